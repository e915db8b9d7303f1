#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Fails when a C++ file of src/, tests/, bench/ or fuzz/ leaves the style of
# the repository's .clang-format, and names each such file.
# Usage: check_format.sh [--apply]   (--apply formats them in place)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
format=${CLANG_FORMAT:-clang-format-14}
cd "$root"
mapfile -d '' files < <(find src tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if [ "${1:-}" = --apply ]; then
  "$format" -i "${files[@]}"
  exit 0
fi
bad=()
for file in "${files[@]}"; do
  "$format" --dry-run --Werror "$file" >/dev/null 2>&1 || bad+=("$file")
done
[ ${#bad[@]} -eq 0 ] && exit 0
printf 'not in the style of .clang-format: %s\n' "${bad[@]}"
echo "${#bad[@]} file(s); scripts/check_format.sh --apply formats them"
exit 1
