#!/usr/bin/env bash
# Builds the benchmark program and runs it: our operations beside mutool, pdftoppm, gs,
# pdftotext and qpdf on inputs it makes itself. Extra arguments go to the program
# (--runs N, --keep DIR).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${ZARN_BENCH_BUILD:-$ROOT/build-bench}"
for tool in mutool pdftoppm pdftotext qpdf gs; do
  command -v "$tool" >/dev/null || { echo "missing $tool (mupdf-tools, poppler-utils, qpdf, ghostscript)" >&2; exit 1; }
done
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARN_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target zarn_bench zarn_bench_protect zarn_viewer_bench zarn_editor_bench zarn_preview_bench zarn_thumbnails_bench zarn_organize_bench zarn_image_bench zarn_image_preview_bench zarn_ocr_bench zarn_compare_bench -j"$(nproc)"
QT_QPA_PLATFORM=offscreen "$BUILD/bin/zarn_bench" "$@"
# Stamping and protection beside qpdf --encrypt, and the viewer on a 1,000-page document.
QT_QPA_PLATFORM=offscreen "$BUILD/bin/zarn_bench_protect"
QT_QPA_PLATFORM=offscreen "$BUILD/bin/zarn_viewer_bench"
# The stamping tools' live preview following option changes on a 200-page document.
QT_QPA_PLATFORM=offscreen "$BUILD/bin/zarn_preview_bench"
# The desktop viewer's thumbnails of a 1,000-page document beside pdftoppm.
QT_QPA_PLATFORM=offscreen "$BUILD/bin/zarn_thumbnails_bench"
# The organize screen's page grid on a 500-page document beside pdftoppm.
QT_QPA_PLATFORM=offscreen "$BUILD/bin/zarn_organize_bench"
# The picture operations beside ImageMagick and img2pdf.
QT_QPA_PLATFORM=offscreen "$BUILD/bin/zarn_image_bench"
# The page editor: painting overlays, saving edited pages beside mutool draw, the first page.
QT_QPA_PLATFORM=offscreen "$BUILD/bin/zarn_editor_bench"
# Text recognition beside tesseract, pdftoppm and ocrmypdf.
QT_QPA_PLATFORM=offscreen "$BUILD/bin/zarn_ocr_bench"
# The single-image tool's live preview after an option change.
QT_QPA_PLATFORM=offscreen "$BUILD/bin/zarn_image_preview_bench"
# Comparing two 100-page documents beside pdftoppm -r 72 drawing both.
QT_QPA_PLATFORM=offscreen "$BUILD/bin/zarn_compare_bench"
