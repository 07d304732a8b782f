#!/usr/bin/env bash
# Every source file that a comment or a document names ("lines.h", "core/lines.h",
# "tests/e2e/phone_fixture.h") must be a file of the tree, so that the map the comments draw
# stays true when files move. A name counts when it is a whole path or the end of one
# ("core/lines.h" is src/core/lines.h); a system header in angle brackets is not ours.
# Only prose is read: the comments of the sources, build files and scripts, and the Markdown
# documents. String literals, the fuzzers' seeds, the recorded wire and the files the tests
# read are data, left alone.
# Usage: named_files.sh SOURCE_DIR
set -euo pipefail
cd "$1"

roots=(src tests phonesim bench fuzz tools scripts desktop docs .ci)
data='^(fuzz/corpus|tests/golden|tests/fixtures)/'
mapfile -t files < <(find "${roots[@]}" -type f 2>/dev/null | grep -Ev "$data" | sort)
files+=(CMakeLists.txt README.md)

# The comments of C++ files, line by line: what follows "//" and what stands between "/*"
# and "*/", never what is inside a string or character literal.
cpp_comments='
FNR == 1 { inblock = 0 }
{
  line = $0; out = ""
  while (line != "") {
    if (inblock) {
      p = index(line, "*/")
      if (p == 0) { out = out " " line; line = "" }
      else { out = out " " substr(line, 1, p - 1); line = substr(line, p + 2); inblock = 0 }
      continue
    }
    if (!match(line, /"([^"\\]|\\.)*"|'\''([^'\''\\]|\\.)*'\''|\/\/|\/\*/)) break
    token = substr(line, RSTART, RLENGTH)
    line = substr(line, RSTART + RLENGTH)
    if (token == "//") { out = out " " line; line = "" }
    else if (token == "/*") inblock = 1
  }
  if (out != "") print FILENAME "\t" FNR "\t" out
}'
# Build files, scripts and suppression lists comment from "#" to the end of the line.
hash_comments='{ p = index($0, "#"); if (p) print FILENAME "\t" FNR "\t" substr($0, p + 1) }'
whole_text='{ print FILENAME "\t" FNR "\t" $0 }'

prose() {
  local cpp=() hash=() text=() f
  for f in "${files[@]}"; do
    case "$f" in
      *.cpp | *.h) cpp+=("$f") ;;
      *.md) text+=("$f") ;;
      *CMakeLists.txt | *.cmake | *.sh | *.py | *.supp | .ci/*) hash+=("$f") ;;
    esac
  done
  awk "$cpp_comments" "${cpp[@]}" </dev/null
  awk "$hash_comments" "${hash[@]}" </dev/null
  awk "$whole_text" "${text[@]}" </dev/null
}

tree() {
  find "${roots[@]}" LNG -type f 2>/dev/null
  find . -maxdepth 1 -type f | sed 's|^\./||'
}

# Each name in the prose that is neither a path of the tree nor the end of one. The tree's
# paths come first, each known by every end it has.
unknown=$(prose | awk -F '\t' '
  NR == FNR {
    n = split($0, part, "/"); path = part[n]; known[path] = 1
    for (i = n - 1; i >= 1; i--) { path = part[i] "/" path; known[path] = 1 }
    next
  }
  {
    text = $3
    gsub(/<[A-Za-z0-9_.\/+-]+>/, " ", text)
    while (match(text, /(^|[^A-Za-z0-9_.\/-])([A-Za-z0-9_.-]+\/)*[A-Za-z0-9_]+\.(cpp|h)([^A-Za-z0-9_]|$)/)) {
      name = substr(text, RSTART, RLENGTH)
      text = substr(text, RSTART + RLENGTH)
      sub(/^[^A-Za-z0-9_.\/-]/, "", name)
      sub(/[^A-Za-z0-9_]$/, "", name)
      sub(/^(\.\.?\/)+/, "", name)
      if (!(name in known)) print $1 ":" $2 ": names " name ", which is not a file of the tree"
    }
  }' <(tree) -)

if [[ -n "$unknown" ]]; then
  printf '%s\n' "$unknown"
  exit 1
fi
echo "Every source file named in a comment or a document is in the tree."
