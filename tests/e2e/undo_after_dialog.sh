#!/usr/bin/env bash
# Undo right after a dialog opened from the sheet, on the real window. In "Edit",
# a click on Locked of basic.plx opens its dialog, which takes the click's
# release: Locked renamed Locked2, OK, and Ctrl+Z at once gives the chart opened
# back (title without "*", the sheet as opened); Ctrl+Shift+Z renames it again.
# Then the dialog cancelled, "Mov", I/O > Inputs adds zz (the title shows "*" at
# once), Unlocked dragged: one Ctrl+Z takes back the drag alone (zz stays, so the
# "*" too), a second one takes back zz. Screenshots after each step.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup undo_after_dialog "$1" "$2"

ux() { echo $((10 + 30 * $1)); }
uy() { echo $((60 + 30 * $1)); }
IO_MENU=135
MODE_EDIT=785
MODE_MOV=815

# open_locked: a click a little below Locked's centre, (4, 4), in "Edit"; sets
# DIALOG, the state dialog it opens.
open_locked() {
  click "$(ux 4)" "$(($(uy 4) + 6))"
  DIALOG=$(dialog_window 350 570)
}

step_open() {
  e2e_start basic.plx
  e2e_wait_title '^pellox — basic\.plx$'
  e2e_point 500 540
  e2e_shot 1-opened
}

step_rename_then_undo() {
  click $MODE_EDIT 35
  open_locked
  in_dialog "$DIALOG" 230 85
  xdotool key ctrl+a
  xdotool type --delay 30 Locked2
  e2e_shot 2-dialog
  close_dialog "$DIALOG" 115 530 # OK
  e2e_wait_title '^pellox — basic\.plx \*$'
  e2e_point 500 540
  e2e_shot 3-renamed
  [ "$(e2e_sheet_diff 1-opened 3-renamed)" -gt 0 ] || e2e_fail "the new name is not shown"
  # No click on the sheet in between: the key works at once.
  xdotool key ctrl+z
  e2e_wait_title '^pellox — basic\.plx$'
  e2e_shot 4-undone
  [ "$(e2e_sheet_diff 1-opened 4-undone)" -eq 0 ] ||
    e2e_fail "the sheet after Ctrl+Z differs from the chart opened"
  xdotool key ctrl+shift+z
  e2e_wait_title '^pellox — basic\.plx \*$'
  e2e_shot 5-redone
  [ "$(e2e_sheet_diff 3-renamed 5-redone)" -eq 0 ] || e2e_fail "Ctrl+Shift+Z did not rename again"
  xdotool key ctrl+z
  e2e_wait_title '^pellox — basic\.plx$'
}

step_cancel_declare_drag() {
  open_locked
  close_dialog "$DIALOG" 210 530 # Cancel
  click $MODE_MOV 35
  e2e_menu $IO_MENU Down Return
  local inputs
  inputs=$(e2e_wait_window '^Inputs$')
  type_in_dialog "$inputs" 110 75 zz
  close_dialog "$inputs" 80 270 # OK
  # The declaration is a change of its own, shown at once.
  e2e_wait_title '^pellox — basic\.plx \*$'
  drag "$(ux 13)" "$(uy 4)" "$(ux 13)" "$(uy 9)"
  e2e_point 500 540
  e2e_shot 6-dragged
  [ "$(e2e_sheet_diff 1-opened 6-dragged)" -gt 0 ] || e2e_fail "Unlocked did not move"
  xdotool key ctrl+z
  e2e_shot 7-drag-undone
  [ "$(e2e_sheet_diff 1-opened 7-drag-undone)" -eq 0 ] || e2e_fail "Ctrl+Z did not take back the drag"
  [[ "$(xdotool getwindowname "$E2E_WINDOW")" =~ \*$ ]] ||
    e2e_fail "one Ctrl+Z took back the declaration of zz with the drag"
  xdotool key ctrl+z
  e2e_wait_title '^pellox — basic\.plx$'
}

step_quit() {
  xdotool key ctrl+q
  e2e_wait_exit
}

step_open
step_rename_then_undo
step_cancel_declare_drag
step_quit
echo "PASS: screenshots in $E2E_ARTIFACTS"
