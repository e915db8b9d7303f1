#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The licence-header script on a small tree, once as plain folders and once
# as a git work tree: --check names exactly the source files without the
# header, --apply adds it after a "#!" line and keeps the file's mode and
# the rest of it, a second --apply changes nothing, and files that are no
# source files, build folders, ignored files and files under another
# licence are left alone.
# Usage: test_license_headers.sh SCRIPT
set -euo pipefail
script=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/zd-headers.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
copyright='Copyright (C) 2026 The ziridavi developers'
identifier='SPDX-License-Identifier: GPL-3.0-or-later'

# make_tree DIR: a few files of every kind, some with the header already.
make_tree() {
  local tree=$1
  mkdir -p "$tree/src/x" "$tree/tests" "$tree/build/gen" "$tree/docs"
  printf '// What x is for.\nint x;\n' >"$tree/src/x/x.cpp"
  printf '#pragma once\n' >"$tree/src/x/x.h"
  printf '// %s\n// %s\n\n// Already there.\nint y;\n' "$copyright" "$identifier" >"$tree/src/x/y.cpp"
  printf '#!/usr/bin/env bash\n# Runs a test.\necho ok\n' >"$tree/tests/t.sh"
  chmod 755 "$tree/tests/t.sh"
  printf '#!/bin/sh\n\necho tool\n' >"$tree/tool"
  chmod 750 "$tree/tool"
  printf 'add_subdirectory(src)\n' >"$tree/CMakeLists.txt"
  printf 'set(A 1)\n' >"$tree/src/CMakeLists.txt"
  : >"$tree/empty.sh"
  printf '// SPDX-License-Identifier: MIT\nint z;\n' >"$tree/src/x/theirs.cpp"
  printf '# Notes\n#! not a script\n' >"$tree/docs/notes.md"
  printf '\x00\x01binary' >"$tree/docs/data.bin"
  printf 'int generated;\n' >"$tree/build/gen/g.cpp"
}

# expect_missing TREE EXPECTED...: --check fails and names just these files.
expect_missing() {
  local tree=$1 rc=0 named
  shift
  named=$(bash "$script" --check "$tree" 2>&1 >/dev/null) || rc=$?
  [ "$rc" = 1 ] || fail "--check exited $rc on a tree with files lacking the header"
  named=$(sed -n 's/: no licence header$//p; s/: another licence identifier$/ (foreign)/p' <<<"$named" | sort)
  [ "$named" = "$(printf '%s\n' "$@" | sort)" ] || fail "--check named:
$named
expected:
$(printf '%s\n' "$@" | sort)"
}

check_tree() {
  local tree=$1
  expect_missing "$tree" src/x/x.cpp src/x/x.h tests/t.sh tool CMakeLists.txt src/CMakeLists.txt \
    empty.sh "src/x/theirs.cpp (foreign)"
  cp -a "$tree" "$work/before"

  bash "$script" --apply "$tree" >/dev/null 2>&1 || true
  [ "$(cat "$tree/src/x/x.cpp")" = "// $copyright
// $identifier

// What x is for.
int x;" ] || fail "x.cpp after --apply: $(cat "$tree/src/x/x.cpp")"
  [ "$(cat "$tree/tests/t.sh")" = "#!/usr/bin/env bash
# $copyright
# $identifier

# Runs a test.
echo ok" ] || fail "t.sh after --apply: $(cat "$tree/tests/t.sh")"
  # A blank line after the "#!" line is not doubled.
  [ "$(cat "$tree/tool")" = "#!/bin/sh
# $copyright
# $identifier

echo tool" ] || fail "tool after --apply: $(cat "$tree/tool")"
  [ "$(cat "$tree/CMakeLists.txt")" = "# $copyright
# $identifier

add_subdirectory(src)" ] || fail "CMakeLists.txt after --apply: $(cat "$tree/CMakeLists.txt")"
  [ "$(cat "$tree/empty.sh")" = "# $copyright
# $identifier" ] || fail "empty.sh after --apply: $(cat "$tree/empty.sh")"
  [ "$(stat -c %a "$tree/tests/t.sh") $(stat -c %a "$tree/tool")" = "755 750" ] ||
    fail "modes after --apply: $(stat -c %a "$tree/tests/t.sh") $(stat -c %a "$tree/tool")"
  "$tree/tests/t.sh" >/dev/null || fail "the script no longer runs after --apply"
  for kept in src/x/y.cpp src/x/theirs.cpp docs/notes.md docs/data.bin build/gen/g.cpp; do
    cmp -s "$work/before/$kept" "$tree/$kept" || fail "--apply changed $kept"
  done

  # Only the foreign file is left to name; a second --apply changes nothing.
  expect_missing "$tree" "src/x/theirs.cpp (foreign)"
  rm "$tree/src/x/theirs.cpp"
  bash "$script" --check "$tree" || fail "--check fails after --apply"
  rm -rf "$work/before"
  cp -a "$tree" "$work/before"
  [ -z "$(bash "$script" --apply "$tree")" ] || fail "a second --apply reported changes"
  diff -r "$work/before" "$tree" >/dev/null || fail "a second --apply changed files"
  rm -rf "$work/before"
}

make_tree "$work/plain"
check_tree "$work/plain"

# The script in the tree it works on: bash reads a script as it runs, so one
# that rewrote itself halfway would go on with the wrong lines.
mkdir -p "$work/self/scripts"
sed '/SPDX-License-Identifier: GPL-3.0-or-later$/d; /^# Copyright (C) 2026 The ziridavi developers$/d' \
  "$script" >"$work/self/scripts/license_headers.sh"
printf '// One file.\nint one;\n' >"$work/self/one.cpp"
rc=0
out=$(bash "$work/self/scripts/license_headers.sh" --apply 2>&1) || rc=$?
[ "$rc" = 0 ] && [ "$(sort <<<"$out")" = "one.cpp
scripts/license_headers.sh" ] || fail "--apply on its own file: exit $rc, $out"
bash "$work/self/scripts/license_headers.sh" --check || fail "--check fails after --apply on its own tree"

if command -v git >/dev/null; then
  make_tree "$work/repo"
  git -C "$work/repo" init -q
  printf '/build/\n*.gen.cpp\n' >"$work/repo/.gitignore"
  printf 'int ignored;\n' >"$work/repo/src/x/i.gen.cpp"
  git -C "$work/repo" add src/x/x.cpp CMakeLists.txt .gitignore
  # Tracked and untracked files count alike, ignored ones not.
  check_tree "$work/repo"
  [ "$(cat "$work/repo/src/x/i.gen.cpp")" = "int ignored;" ] || fail "--apply changed an ignored file"
fi
echo "license headers: passed"
