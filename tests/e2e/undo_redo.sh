#!/usr/bin/env bash
# Undo and redo on the real window, with the keys: a state of basic.plx deleted,
# the deletion undone (the title loses its "*": the chart is the one opened),
# redone with Ctrl+Shift+Z, undone again; a state dragged in "Mov" with Ctrl+Z
# pressed in the middle of the drag: the drag goes on, the mode stays "Mov" and
# the whole drag is one step. Screenshots after each step.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup undo_redo "$1" "$2"

ux() { echo $((10 + 30 * $1)); }
uy() { echo $((60 + 30 * $1)); }
MODE_MOV=815
MODE_DEL=845

step_open() {
  e2e_start basic.plx
  e2e_wait_title '^pellox — basic\.plx$'
  e2e_shot 1-opened
}

step_delete_undo_redo() {
  click $MODE_DEL 35
  # The state Unlocked, at (13, 4), with its transitions.
  click "$(ux 13)" "$(uy 4)"
  e2e_wait_title '^pellox — basic\.plx \*$'
  e2e_shot 2-deleted
  xdotool key ctrl+z
  e2e_wait_title '^pellox — basic\.plx$'
  e2e_shot 3-undone
  xdotool key ctrl+shift+z
  e2e_wait_title '^pellox — basic\.plx \*$'
  e2e_shot 4-redone
  xdotool key ctrl+z
  e2e_wait_title '^pellox — basic\.plx$'
  # Nothing is left to undo: the chart opened stays.
  xdotool key ctrl+z
  e2e_shot 5-undone-again
  [ "$(e2e_sheet_diff 1-opened 5-undone-again)" -eq 0 ] ||
    e2e_fail "the sheet after the undos differs from the chart opened"
}

step_undo_during_drag() {
  click $MODE_MOV 35
  # Locked, at (4, 4), dragged to (4, 10) with Ctrl+Z pressed on the way.
  xdotool mousemove $((WX + $(ux 4))) $((WY + $(uy 4))) sleep 0.2 mousedown 1 sleep 0.2
  xdotool mousemove $((WX + $(ux 4))) $((WY + $(uy 7))) sleep 0.2
  xdotool key ctrl+z sleep 0.2
  xdotool mousemove $((WX + $(ux 4))) $((WY + $(uy 10))) sleep 0.2 mouseup 1
  e2e_wait_title '^pellox — basic\.plx \*$'
  e2e_point 500 540
  e2e_shot 6-dragged
  xdotool key ctrl+z
  e2e_wait_title '^pellox — basic\.plx$'
  e2e_shot 7-drag-undone
  [ "$(e2e_sheet_diff 1-opened 7-drag-undone)" -eq 0 ] ||
    e2e_fail "one undo did not take back the whole drag"
}

step_quit() {
  xdotool key ctrl+q
  e2e_wait_exit
}

step_open
step_delete_undo_redo
step_undo_during_drag
step_quit
echo "PASS: screenshots in $E2E_ARTIFACTS"
