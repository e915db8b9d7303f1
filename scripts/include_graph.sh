#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Prints which folder of src/ includes which (one line "from -> to" with the
# number of include lines), then every circle among them and every include
# that goes where its folder may not (the floors of docs/ARCHITECTURE.md).
# Exits 1 on a circle or such an include: the folders form floors, and a
# floor includes only those below it.
# Usage: include_graph.sh [SRC_DIR]   (default: the src/ beside this script)
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/.." && pwd)/src}
[ -d "$src" ] || { echo "include_graph.sh: no folder $src" >&2; exit 2; }

edges=$(
  cd "$src"
  find . -type f \( -name '*.h' -o -name '*.cpp' \) | sort | while read -r file; do
    from=$(dirname "${file#./}")
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" |
      while read -r header; do
        # Only the project's own headers: those that exist under src/.
        [ -f "$header" ] || continue
        to=$(dirname "$header")
        [ "$from" = "$to" ] || echo "$from $to"
      done
  done | sort | uniq -c | awk '{ print $2, $3, $1 }'
)

echo "$edges" | awk 'NF { printf "%-22s -> %-22s %3d\n", $1, $2, $3 }'

# What each folder may include, bottom up. A folder not named here is new:
# it has to be given its floor first.
allowed=$(cat <<'FLOORS'
platform
platform/terminal  platform
platform/headless  platform
screenkit          platform
store              platform
music              platform store
import             platform store music
cli                platform store
program            platform screenkit store music
songs              platform screenkit store music program
editor             platform screenkit store music program
shell              platform screenkit store music program songs editor
modules/common     platform screenkit store music cli platform/terminal
modules/sound      platform screenkit store music modules/common
modules/score      platform screenkit store music modules/common
modules/printer    platform screenkit store music modules/common
.                  platform platform/terminal cli shell import
FLOORS
)

wrong=$(
  { echo "$allowed" | sed 's/^/floor /'; echo "$edges" | sed 's/^/edge /'; } | awk '
    $1 == "floor" { known[$2] = 1; for (i = 3; i <= NF; ++i) may[$2 " " $i] = 1; next }
    $1 == "edge" && NF >= 3 {
      if (!($2 in known)) print "folder without a floor: " $2
      else if (!(($2 " " $3) in may)) print "include the wrong way: " $2 " -> " $3
    }' | sort -u
)
if [ -n "$wrong" ]; then
  echo "$wrong"
  floors_ok=0
else
  echo "every include on its floor"
  floors_ok=1
fi

# A depth-first search over the folders; every back edge closes a circle.
echo "$edges" | awk '
  NF { next_of[$1] = next_of[$1] " " $2; node[$1]; node[$2] }
  function visit(n,    list, count, i, m, k, circle) {
    state[n] = 1; stack[++depth] = n
    count = split(next_of[n], list, " ")
    for (i = 1; i <= count; ++i) {
      m = list[i]
      if (state[m] == 1) {
        circle = m
        for (k = depth; k >= 1 && stack[k] != m; --k) circle = stack[k] " -> " circle
        circle = m " -> " circle
        print "circle: " circle
        found = 1
      } else if (state[m] == 0) {
        visit(m)
      }
    }
    --depth; state[n] = 2
  }
  END {
    for (n in node) state[n] = 0
    for (n in node) if (state[n] == 0) visit(n)
    if (found) exit 1
    print "no circle"
  }'
[ "$floors_ok" = 1 ]
