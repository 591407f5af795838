#!/usr/bin/env bash
# Installs what is missing, builds, and starts Zarn. Extra arguments go to the program
# (for example a PDF to open).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exec "${ZARN_BUILD_DIR:-$root/build}/bin/zarn" "$@"
