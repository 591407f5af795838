# MuPDF is linked statically; only the engine layer includes its headers.
add_library(zarn_mupdf INTERFACE)
target_link_libraries(zarn_mupdf INTERFACE
  /usr/lib/libmupdf.a /usr/lib/libmupdf-third.a
  mujs gumbo openjp2 jbig2dec jpeg ZLIB::ZLIB m
  PkgConfig::FREETYPE PkgConfig::HARFBUZZ)
# The static archives come late on the link line; keep the shared libraries (zlib, ...)
# that an earlier part already named, instead of dropping them as unneeded.
target_link_options(zarn_mupdf INTERFACE LINKER:--no-as-needed)

# zarn_glob_sources(<out-var> <dir>...) collects C++ sources and headers below the folders.
function(zarn_glob_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# zarn_test(<area> LIBS <targets>...) builds one test program from tests/<area>/*.cpp
# with the shared test main, and registers its cases with ctest.
function(zarn_test area)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(target tests_${area})
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE zarn_test_support ${ARG_LIBS})
  target_compile_definitions(${target} PRIVATE
    ZARN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    ZARN_TEST_AREA="${area}")
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${area})
endfunction()
