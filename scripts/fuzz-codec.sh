#!/usr/bin/env bash
# Builds the message-decoder fuzzer with clang and runs it for N seconds: scripts/fuzz-codec.sh [N=60]
set -euo pipefail; root="$(cd "$(dirname "$0")/.." && pwd)"; b="${ZARN_FUZZ_DIR:-$root/build-fuzz}"; CC=clang CXX=clang++ cmake -S "$root" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARN_FUZZ=ON -DZARN_BUILD_TESTS=OFF -DZARN_BUILD_BENCH=OFF >/dev/null && cmake --build "$b" --target codec_fuzzer && mkdir -p "$b/codec-corpus" && "$b/bin/codec_fuzzer" -max_total_time="${1:-60}" -max_len=8192 -timeout=10 -print_final_stats=1 "$b/codec-corpus"
