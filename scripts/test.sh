#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZARN_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
# Programs only some tests use as independent readers; a test whose reader is missing
# skips with a notice, so a failed install here does not stop the run.
"$root/scripts/install-deps.sh" "$root/scripts/packages-check.txt" ||
  echo "Could not install the packages of scripts/packages-check.txt; the tests that need them will be skipped." >&2
"$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "$build"
# A test that hangs is stopped after ten minutes and counts as failed.
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"
