#!/usr/bin/env bash
# Installs the identity service's local emulator that the account tests run against: the
# npm packages pinned in tools/emulator/package-lock.json, into tools/emulator/node_modules.
# Node and npm come from Debian (scripts/packages-check.txt installs them when `node` is
# missing). Safe to run any number of times.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tools="$root/tools/emulator"
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  echo "Node or npm is missing; the emulator cannot be installed." >&2
  exit 1
fi
if [ -x "$tools/node_modules/.bin/firebase" ] &&
   cmp -s "$tools/package-lock.json" "$tools/node_modules/.zarn-installed-lock.json"; then
  exit 0
fi
cd "$tools"
npm ci --no-audit --no-fund --loglevel=error
# Notes what was installed, so that a later run with the same lock file does nothing.
cp package-lock.json node_modules/.zarn-installed-lock.json
