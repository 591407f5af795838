#!/usr/bin/env bash
# Builds the engine-layer fuzz target with clang, AddressSanitizer and libFuzzer, and
# runs it for N seconds (default 120) over a seed corpus of small PDFs.
#   scripts/fuzz-pdf.sh [seconds] [extra libFuzzer options...]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SECONDS_TO_RUN="${1:-120}"
shift || true
BUILD="${ZARN_FUZZ_BUILD:-$ROOT/build-fuzz-pdf}"
SAN="-fsanitize=address,fuzzer-no-link -fno-omit-frame-pointer"

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$SAN" -DCMAKE_CXX_FLAGS="$SAN" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address" \
  -DZARN_FUZZ=ON -DZARN_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" --target fuzz_pdf_engine -j"$(nproc)"

CORPUS="$BUILD/fuzz-corpus"
mkdir -p "$CORPUS"
# Seeds: a one-page document with text, a rotated page with an annotation and a link,
# a document whose cross-reference table is wrong (the engine repairs it), documents
# of no pages (well-formed, and with a page tree that loops), and a page filled with a
# tiling pattern of a thousandth of a point (countless cells).
seed() {
  local name="$1" body="$2"
  printf '%s' "$body" >"$CORPUS/$name"
}
seed text.pdf '%PDF-1.4
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >> endobj
4 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj
5 0 obj << /Length 40 >> stream
BT /F1 12 Tf 20 100 Td (Hello) Tj ET
endstream endobj
trailer << /Root 1 0 R /Size 6 >>
%%EOF
'
seed annots.pdf '%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R /Outlines 8 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R 7 0 R] /Count 2 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Rotate 90 /Annots [4 0 R 5 0 R] /Contents 6 0 R >> endobj
4 0 obj << /Type /Annot /Subtype /Square /Rect [10 10 50 50] /C [1 0 0] /P 3 0 R >> endobj
5 0 obj << /Type /Annot /Subtype /Link /Rect [10 60 90 80] /Dest [7 0 R /Fit] /P 3 0 R >> endobj
6 0 obj << /Length 20 >> stream
0 0 1 rg 5 5 20 20 re f
endstream endobj
7 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots [9 0 R] >> endobj
8 0 obj << /Type /Outlines /First 10 0 R /Last 10 0 R /Count 1 >> endobj
9 0 obj << /Type /Annot /Subtype /Widget /FT /Tx /T (f) /V (v) /Rect [5 5 60 20] /P 7 0 R >> endobj
10 0 obj << /Title (One) /Parent 8 0 R /Dest [3 0 R /Fit] >> endobj
trailer << /Root 1 0 R /Size 11 >>
%%EOF
'
seed badxref.pdf '%PDF-1.4
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 50 50] >> endobj
xref
0 4
0000000000 65535 f 
0000000999 00000 n 
0000000999 00000 n 
0000000999 00000 n 
trailer << /Root 1 0 R /Size 4 >>
startxref
12345
%%EOF
'
seed nopages.pdf '%PDF-1.4
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj
trailer << /Root 1 0 R /Size 3 >>
%%EOF
'
seed looping.pdf '%PDF-1.4
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [2 0 R] /Count 1 >> endobj
trailer << /Root 1 0 R /Size 3 >>
%%EOF
'
seed tinytile.pdf '%PDF-1.4
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Pattern << /P 5 0 R >> >> /Contents 4 0 R >> endobj
4 0 obj << /Length 37 >> stream
/Pattern cs /P scn 0 0 200 200 re f
endstream endobj
5 0 obj << /Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 0.001 0.001] /XStep 0.001 /YStep 0.001 /Resources << >> /Length 32 >> stream
0 0 1 rg 0 0 0.001 0.001 re f
endstream endobj
trailer << /Root 1 0 R /Size 6 >>
%%EOF
'

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
cd "$BUILD"
exec "$BUILD/bin/fuzz_pdf_engine" "$CORPUS" -max_total_time="$SECONDS_TO_RUN" -timeout=20 -rss_limit_mb=4096 \
  -max_len=65536 -print_final_stats=1 "$@"
