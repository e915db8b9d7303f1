#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# A terminal larger than 80 x 25: the screen stands in the middle on black,
# and clicks count from its corner; a click in the margin hits nothing.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

# 101 x 31: three rows and ten columns of margin above and left.
e2e_cols=101 e2e_rows=31 start "$1"
wait_for "Einstellungen" || fail "no menu bar"
[ "$(cells 4 14 10)" = " XKORDELA " ] || fail "name box not at row 4, column 14: '$(cells 4 14 10)'"
[ "$(cells 6 77 4)" = "Info" ] || fail "Info not at row 6, column 77: '$(cells 6 77 4)'"
[ -z "$(row 1)" ] && [ -z "$(row 31)" ] || fail "margin rows not blank"

# The margin is black (tmux prints a colour only where it changes).
screen_colours | sed -n 1p | grep -q '48;5;16m' || fail "top margin not black: $(screen_colours | sed -n 1p | cat -v)"

# Where the menu bar's Info would be without the margin: nothing happens.
click 3 67
sleep 0.5
screen_has "Ok" && fail "a click in the margin opened something"

# On Info itself: the notice opens, and its Ok button closes it.
click 6 77
wait_for "Ok" || fail "no info notice after clicking Info"
click_text "Ok"
wait_gone "Ok" || fail "info notice stays after clicking Ok"
wait_for "Einstellungen" || fail "menu not back"
