#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Keeps the copyright line and the licence identifier at the top of every
# source file: C++ sources and headers, CMake files, shell scripts and any
# other script that starts with "#!" (after which the lines go, so that the
# script still runs).
#   license_headers.sh --check [ROOT]   lists the files without them; exits 1 if any
#   license_headers.sh --apply [ROOT]   adds them where they are missing
# ROOT is the source tree (default: the one this script belongs to). In a git
# work tree the files are the ones git knows and the untracked ones it does not
# ignore; elsewhere every file outside the build folders. A second --apply
# changes nothing.
set -euo pipefail

copyright='Copyright (C) 2026 The ziridavi developers'
identifier='SPDX-License-Identifier: GPL-3.0-or-later'
# The lines are looked for among the first ones of a file only: a script that
# prints them further down has no header yet.
head_lines=5

usage() {
  echo "Usage: $0 --check|--apply [ROOT]" >&2
  exit 2
}
[ $# -ge 1 ] && [ $# -le 2 ] || usage
mode=$1
case $mode in --check | --apply) ;; *) usage ;; esac
self=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
root=${2:-$(dirname "$(dirname "$self")")}
cd "$root"

# list_files: the tree's files, NUL-separated, as paths relative to ROOT.
list_files() {
  if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
    git ls-files -z --cached --others --exclude-standard
  else
    find . \( -name .git -o -path './build*' -o -path './obj-*' -o -path './lieder' \
      -o -path './fuzz/corpus*' -o -path './debian/.debhelper' -o -path './debian/ziridavi' \
      -o -path './debian/ziridavi-dbgsym' -o -path './debian/tmp' \) -prune -o -type f -print0 |
      sed -z 's|^\./||'
  fi
}

# comment_of FILE: prints the comment leader the file's language uses, or
# nothing for a file that is no source file.
comment_of() {
  case $1 in
    *.cpp | *.cc | *.h | *.hpp) echo '//' ;;
    *.sh | *.cmake | CMakeLists.txt | */CMakeLists.txt) echo '#' ;;
    *) [ "$(head -c 2 -- "$1" | tr -d '\0')" != '#!' ] || echo '#' ;;
  esac
}

# has_header FILE LEADER: both lines stand near the top.
has_header() {
  local top
  top=$(head -n "$head_lines" -- "$1")
  grep -qxF -- "$2 $copyright" <<<"$top" && grep -qxF -- "$2 $identifier" <<<"$top"
}

# add_header FILE LEADER: puts the two lines first, after a "#!" line, with a
# blank line before what follows. The file is rewritten in place, so that
# its mode and its links stay.
add_header() {
  local file=$1 leader=$2 new
  new=$(mktemp "${TMPDIR:-/tmp}/zd-header.XXXXXX")
  awk -v first="$leader $copyright" -v second="$leader $identifier" '
    function header() { print first; print second; done = 1 }
    NR == 1 && /^#!/ { print; next }
    !done { header(); if ($0 != "") print "" }
    { print }
    END { if (!done) header() }' "$file" >"$new"
  cat "$new" >"$file"
  rm -f "$new"
}

# Bash reads a script as it runs it; this one may rewrite itself, so all of
# the work is in a function that is read whole before it starts, and the
# script ends on the line that calls it.
main() {
  missing=0
  foreign=0
  while IFS= read -r -d '' file; do
    [ -f "$file" ] && [ ! -L "$file" ] || continue
    leader=$(comment_of "$file")
    [ -n "$leader" ] || continue
    has_header "$file" "$leader" && continue
    if head -n "$head_lines" -- "$file" | grep -q 'SPDX-License-Identifier:'; then
      # Someone else's file under its own licence: named, never rewritten.
      echo "$file: another licence identifier" >&2
      foreign=$((foreign + 1))
    elif [ "$mode" = --apply ]; then
      add_header "$file" "$leader"
      echo "$file"
    else
      echo "$file: no licence header" >&2
      missing=$((missing + 1))
    fi
  done < <(list_files)

  if [ "$missing" -gt 0 ]; then
    echo "$missing file(s) without the licence header; run $self --apply" >&2
  fi
  [ "$missing" = 0 ] && [ "$foreign" = 0 ]
}
main; exit
