#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Druckerparameter preselects the printer lp would print to: the user's
# own default from lpoptions before the server's, LPDEST before both, and
# the server's where the user chose none.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/cups_lib.sh"
export LC_ALL=C.UTF-8

modules=$(cd "$(dirname "$1")" && pwd)
start_cups
for q in alpha beta gamma; do
  lpadmin -h "$server" -p "$q" -E -v keep:/ 2>/dev/null || skip "no printer $q could be added"
done
lpadmin -h "$server" -d alpha 2>/dev/null || skip "no default could be set"

prepare() {
  rm -rf "$1/.cups"
  printf '%-8s%-10s%-10s' ziridavi X KORDELA >"$1/rueck.dat"
  if [ -n "$user_default" ]; then
    # What lpoptions -d writes for a user.
    mkdir -p "$1/.cups"
    printf 'Default %s\n' "$user_default" >"$1/.cups/lpoptions"
  fi
}

# The user's default, LPDEST, and the printer expected first and marked.
cases=(
  "beta||beta"
  "beta|gamma|gamma"
  "||alpha"
)
for case in "${cases[@]}"; do
  IFS='|' read -r user_default lpdest expected <<<"$case"
  e2e_env=(CUPS_SERVER="$server")
  [ -n "$lpdest" ] && e2e_env+=(LPDEST="$lpdest")
  start "$modules/ziridavi-drucker" prepare
  wait_for "$expected (Standard)" 10 ||
    fail "lpoptions '$user_default', LPDEST '$lpdest': not $expected"
  for other in alpha beta gamma; do
    [ "$other" = "$expected" ] && continue
    ! screen_has "$other (Standard)" || fail "$other also marked as the default"
  done
  e2e_tmux kill-server
done
