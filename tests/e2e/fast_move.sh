#!/usr/bin/env bash
# A fast drag in "Mov" on the real window: the press on Unlocked of basic.plx,
# the move and the release reach pellox in one batch (sent while it is stopped,
# so that it reads them together, as on a loaded machine; the toolkit then drops
# the motion): Unlocked ends where the button was released, as after a slow drag
# of the same way. Ctrl+Z takes it back. Screenshots after each step.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup fast_move "$1" "$2"

ux() { echo $((10 + 30 * $1)); }
uy() { echo $((60 + 30 * $1)); }

e2e_start basic.plx
e2e_wait_title '^pellox — basic\.plx$'
e2e_point 500 540
e2e_shot 1-opened

# The slow way first, for the picture to compare with; then undone.
drag "$(ux 13)" "$(uy 4)" "$(ux 13)" "$(uy 10)"
e2e_wait_title '^pellox — basic\.plx \*$'
e2e_point 500 540
e2e_shot 2-slow-drag
xdotool key ctrl+z
e2e_wait_title '^pellox — basic\.plx$'

# Unlocked (13, 4) to (13, 10) in one batch.
e2e_point "$(ux 13)" "$(uy 4)"
kill -STOP "$E2E_PELLOX_PID"
xdotool mousedown 1 mousemove $((WX + $(ux 13))) $((WY + $(uy 10))) mouseup 1
kill -CONT "$E2E_PELLOX_PID"
e2e_wait_title '^pellox — basic\.plx \*$'
e2e_point 500 540
e2e_shot 3-fast-drag
[ "$(e2e_sheet_diff 1-opened 3-fast-drag)" -gt 0 ] || e2e_fail "the fast drag moved nothing"
[ "$(e2e_sheet_diff 2-slow-drag 3-fast-drag)" -eq 0 ] ||
  e2e_fail "the fast drag did not end where the button was released"
xdotool key ctrl+z
e2e_wait_title '^pellox — basic\.plx$'
e2e_shot 4-undone
[ "$(e2e_sheet_diff 1-opened 4-undone)" -eq 0 ] || e2e_fail "Ctrl+Z did not take the move back"

xdotool key ctrl+q
e2e_wait_exit
echo "PASS: screenshots in $E2E_ARTIFACTS"
