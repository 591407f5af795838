#!/usr/bin/env bash
# Starts the identity service's local emulator (from tools/emulator, installed there by
# scripts/install-emulator.sh) in the background, waits until it answers, and prints its
# process id; the emulator runs in its own process group, so `kill -- -<pid>` stops it.
#   scripts/start-auth-emulator.sh [port]     (default 9099, always on 127.0.0.1)
# The emulator works in $ZARN_EMULATOR_DIR (default: a fresh temporary folder) and logs to
# $ZARN_EMULATOR_LOG (default: auth-emulator.log in that folder). Exits 1, stopping what it
# started, when the emulator is not answering within $ZARN_EMULATOR_WAIT seconds (default 60).
# With $ZARN_EMULATOR_OWNER set to a process id, the emulator is stopped once that process
# has ended, however it ended.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tools="$root/tools/emulator"
port="${1:-9099}"
wait_s="${ZARN_EMULATOR_WAIT:-60}"
firebase="$tools/node_modules/.bin/firebase"
if [ ! -x "$firebase" ] || ! command -v node >/dev/null; then
  echo "The emulator is not installed: run scripts/install-emulator.sh." >&2
  exit 1
fi
case "$port" in '' | *[!0-9]*) echo "Not a port: $port" >&2; exit 1 ;; esac

# The emulator's own folder: its settings (the port of this run) and its debug logs.
work="${ZARN_EMULATOR_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/zarn-auth-emulator.XXXXXX")}"
mkdir -p "$work"
if [ "$port" = 9099 ]; then
  cp "$tools/firebase.json" "$work/firebase.json"
else
  sed "s/\"port\": 9099/\"port\": $port/" "$tools/firebase.json" >"$work/firebase.json"
fi
log="${ZARN_EMULATOR_LOG:-$work/auth-emulator.log}"

answers() { curl -fsS -o /dev/null "http://127.0.0.1:$port/emulator/v1/projects/demo-zarn/config" 2>/dev/null; }
if answers; then
  echo "Something already answers on 127.0.0.1:$port." >&2
  exit 1
fi

cd "$work"
export NO_UPDATE_NOTIFIER=1 CI=1
setsid "$firebase" emulators:start --only auth --project demo-zarn --config "$work/firebase.json" \
  >"$log" 2>&1 </dev/null &
pid=$!

deadline=$((SECONDS + wait_s))
# Ready when this emulator says so (not another one that took the port meanwhile) and answers.
until kill -0 "$pid" 2>/dev/null && grep -q "All emulators ready" "$log" && answers; do
  if ! kill -0 "$pid" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; then
    kill -- -"$pid" 2>/dev/null || true
    echo "The emulator did not answer on 127.0.0.1:$port within ${wait_s} s; its log:" >&2
    tail -n 20 "$log" >&2 || true
    exit 1
  fi
  sleep 0.5
done
if [ -n "${ZARN_EMULATOR_OWNER:-}" ]; then
  owner="$ZARN_EMULATOR_OWNER"
  setsid bash -c 'while kill -0 "$1" 2>/dev/null && kill -0 "$2" 2>/dev/null; do sleep 2; done
                  kill -- -"$2" 2>/dev/null' watch "$owner" "$pid" >/dev/null 2>&1 </dev/null &
fi
echo "$pid"
