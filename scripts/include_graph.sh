#!/usr/bin/env bash
# Prints which folder of src/ includes which (one line "from -> to" with the
# number of include lines), then every circle among them. Exits 1 when there
# is a circle: the folders form floors, and a floor includes only those
# below it.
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
