#!/bin/bash
# The engine without a window against the emulator program on a real pseudo-terminal: the
# probe lists a phone folder and downloads a file of it, byte for byte.
#   headless_probe_test.sh PROBE PHONESIM
set -euo pipefail
probe=$1
phonesim=$2
work=$(mktemp -d)
trap 'kill "$phone" 2>/dev/null || true; wait "$phone" 2>/dev/null || true; rm -rf "$work"' EXIT

mkdir -p "$work/root/mmc/Pictures" "$work/root/user" "$work/pc"
head -c 30000 /dev/urandom >"$work/root/mmc/Pictures/photo.jpg"
printf 'ahoj' >"$work/root/mmc/Pictures/Čeština.txt"
"$phonesim" --root "$work/root" --link "$work/phone" >"$work/phone.out" 2>&1 &
phone=$!
for _ in $(seq 100); do [ -e "$work/phone" ] && break; sleep 0.05; done
[ -e "$work/phone" ] || { echo "the emulator did not start"; cat "$work/phone.out"; exit 1; }

"$probe" "$work/phone" mmc/Pictures photo.jpg "$work/pc" >"$work/out.txt"
grep -q "^photo.jpg	30000" "$work/out.txt" || { echo "no photo.jpg in the listing:"; cat "$work/out.txt"; exit 1; }
grep -q "^Čeština.txt	4" "$work/out.txt" || { echo "no Czech name in the listing:"; cat "$work/out.txt"; exit 1; }
grep -q "^downloaded photo.jpg$" "$work/out.txt" || { cat "$work/out.txt"; exit 1; }
cmp "$work/root/mmc/Pictures/photo.jpg" "$work/pc/photo.jpg"

# A folder the phone does not have: a word and exit 2, no file.
set +e
"$probe" "$work/phone" mmc/Nothing photo.jpg "$work/pc/none" >/dev/null 2>"$work/err.txt"
code=$?
set -e
[ "$code" = 2 ] || { echo "exit $code for a missing folder"; exit 1; }
grep -q 'mmc\\Nothing' "$work/err.txt" || { echo "the missing folder is not named:"; cat "$work/err.txt"; exit 1; }
echo "headless probe: listed and downloaded"
