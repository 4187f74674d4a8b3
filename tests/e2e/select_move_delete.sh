#!/usr/bin/env bash
# The selection of "Mov" on the real window: a rubber band drawn around the two
# states of basic.plx selects them (painted in blue), a drag of one moves both,
# Delete deletes both, and two Ctrl+Z bring the chart opened back (the title
# loses its "*", the sheet is the one opened). Screenshots after each step.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup select_move_delete "$1" "$2"

ux() { echo $((10 + 30 * $1)); }
uy() { echo $((60 + 30 * $1)); }

step_open() {
  e2e_start basic.plx
  e2e_wait_title '^pellox — basic\.plx$'
  e2e_point 500 540
  e2e_shot 1-opened
}

step_band() {
  # From empty space below the loops of Locked to above Unlocked's loop: both
  # centres, (4, 4) and (13, 4), lie inside.
  xdotool mousemove $((WX + 19)) $((WY + $(uy 8))) sleep 0.2 mousedown 1 sleep 0.2
  xdotool mousemove $((WX + 300)) $((WY + 200)) sleep 0.2
  xdotool mousemove $((WX + $(ux 16))) $((WY + 75)) sleep 0.2
  e2e_shot 2-banding
  xdotool mouseup 1
  e2e_point 500 540
  e2e_shot 3-selected
  [ "$(e2e_sheet_diff 1-opened 3-selected)" -gt 0 ] ||
    e2e_fail "the selection is not painted"
  [[ "$(xdotool getwindowname "$E2E_WINDOW")" =~ \*$ ]] &&
    e2e_fail "selecting changed the chart"
  return 0
}

step_move_and_delete() {
  # Locked dragged three units down: Unlocked goes along.
  xdotool mousemove $((WX + $(ux 4))) $((WY + $(uy 4))) sleep 0.2 mousedown 1 sleep 0.2
  xdotool mousemove $((WX + $(ux 4))) $((WY + $(uy 6))) sleep 0.2
  xdotool mousemove $((WX + $(ux 4))) $((WY + $(uy 7))) sleep 0.2 mouseup 1
  e2e_wait_title '^pellox — basic\.plx \*$'
  e2e_point 500 540
  e2e_shot 4-moved
  xdotool key Delete
  e2e_shot 5-deleted
  xdotool key ctrl+z
  e2e_shot 6-delete-undone
  [ "$(e2e_sheet_diff 4-moved 6-delete-undone)" -gt 0 ] ||
    e2e_fail "the undo did not clear the selection"
  xdotool key ctrl+z
  e2e_wait_title '^pellox — basic\.plx$'
  e2e_shot 7-move-undone
  [ "$(e2e_sheet_diff 1-opened 7-move-undone)" -eq 0 ] ||
    e2e_fail "two undos did not bring back the chart opened"
}

step_quit() {
  xdotool key ctrl+q
  e2e_wait_exit
}

step_open
step_band
step_move_and_delete
step_quit
echo "PASS: screenshots in $E2E_ARTIFACTS"
