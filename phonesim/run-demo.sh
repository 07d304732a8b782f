#!/usr/bin/env bash
# Starts the emulated phone with its demo files and messages, and the program configured to
# it. Everything (settings, link, trace) lives in a temporary folder of the demo's own and is
# removed when the program closes; the user's own settings are never touched.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
bin="${KORVEN_BIN:-$top/build/bin}"
if [ ! -x "$bin/korven-controller" ] || [ ! -x "$bin/korven-phonesim" ]; then
  bash "$top/scripts/build.sh"
fi

demo="$(mktemp -d "${TMPDIR:-/tmp}/korven-demo-XXXXXX")"
sim=""
cleanup() {
  if [ -n "$sim" ]; then kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true; fi
  rm -rf "$demo"
}
trap cleanup EXIT

"$bin/korven-phonesim" --link "$demo/phone" --baud 115200 --log "$demo/phone.log" >"$demo/device" &
sim=$!
for _ in $(seq 50); do [ -L "$demo/phone" ] && break; sleep 0.1; done
[ -L "$demo/phone" ] || { echo "the phone emulator did not start" >&2; exit 1; }

mkdir -p "$demo/config/Korven Controller"
printf '{"číslo portu": "%s", "rychlost": 115200, "jazyk": "%s"}\n' "$demo/phone" "${KORVEN_LANGUAGE:-EN}" \
  >"$demo/config/Korven Controller/settings.json"
echo "Phone on $(cat "$demo/device") (link $demo/phone); trace in $demo/phone.log"
XDG_CONFIG_HOME="$demo/config" "$bin/korven-controller" "$@"
