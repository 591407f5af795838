#include <gtest/gtest.h>

#include "main.h"

// App links as one shared library and exposes its entry point.
TEST(AppLibrary, ExportsEntryPoint) {
  EXPECT_NE(reinterpret_cast<void*>(&zarn_app_main), nullptr);
}
