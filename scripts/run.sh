#!/usr/bin/env bash
# Builds, starts the phone emulator with its demo phone, and starts the program configured to it.
# The program's settings live in a folder of the demo's, never in the user's own settings.
set -euo pipefail
cd "$(dirname "$0")/.."

# Without a display the window could show nowhere: say so at once, before anything is built.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'TEXT'
scripts/run.sh: no display found (DISPLAY and WAYLAND_DISPLAY are both unset), so the
program's window cannot be shown. Nothing was built or started.
To see the window, run this command in a terminal of your desktop session, or point it at
a desktop that is running: DISPLAY=:0 bash scripts/run.sh on this machine, or connect
with "ssh -X" from a machine with a desktop. To build and test without a display, run
bash scripts/test.sh.
TEXT
  exit 1
fi

bash scripts/build.sh

demo=$(mktemp -d "${TMPDIR:-/tmp}/korven-demo.XXXXXX")
link="$demo/phone"
./build/bin/korven-phonesim --link "$link" --baud 115200 --log "$demo/phone.log" \
  >"$demo/phonesim.out" 2>"$demo/phonesim.log" &
phonesim=$!
cleanup() {
  kill "$phonesim" 2>/dev/null || true
  wait "$phonesim" 2>/dev/null || true
  rm -rf "$demo"
}
trap cleanup EXIT
trap 'exit 130' INT TERM  # so that an interrupted demo still cleans up
for _ in $(seq 100); do [ -e "$link" ] && break; sleep 0.05; done
[ -e "$link" ] || { echo "The phone emulator did not start:"; cat "$demo/phonesim.log"; exit 1; }

case "${LANG:-}" in
  cs*) language=CZ ;;
  de*) language=DE ;;
  *) language=EN ;;
esac
mkdir -p "$demo/config/Korven Controller"
cat >"$demo/config/Korven Controller/settings.json" <<JSON
{
  "číslo portu": "$link",
  "rychlost": 115200,
  "číslo portu2": "$link",
  "rychlost2": 115200,
  "jazyk": "$language"
}
JSON

echo "Demo phone on $(head -n 1 "$demo/phonesim.out") (link $link). Use Connect > OBEX to browse it."
XDG_CONFIG_HOME="$demo/config" ./build/bin/korven-controller
