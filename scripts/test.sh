#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZARN_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
# What only the account's emulator test uses; that test skips with a notice where it is
# missing, so a failed install here does not stop the run.
"$root/scripts/install-deps.sh" "$root/scripts/packages-check.txt" ||
  echo "Could not install the packages of scripts/packages-check.txt; the tests that need them will be skipped." >&2
"$root/scripts/install-emulator.sh" ||
  echo "Could not install the identity service's emulator; the account tests against it will be skipped." >&2
"$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "$build"
# A test that hangs is stopped after ten minutes and counts as failed.
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"
