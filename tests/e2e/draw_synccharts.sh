#!/usr/bin/env bash
# A new SyncCharts chart drawn with the mouse only: three states, transitions
# between them, a loop, an initial transition and a bend point; in "Edit" mode a
# transition gets a condition, a priority and an action, and a state actions,
# through their dialogs; then a state is moved, a transition deleted and the
# deletion undone; the saved file is compared with the expected one. Each step
# is a function, run in order at the bottom: new steps go in between. No step
# pauses for the editor: each waits on a window, a title or a still screen.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup draw_synccharts "$1" "$2"

# Chart units to window pixels at the starting zoom (30 pixels per unit, sheet at
# (10, 60), not scrolled).
ux() { echo $((10 + 30 * $1)); }
uy() { echo $((60 + 30 * $1)); }
# The mode buttons.
MODE_INS=755
MODE_EDIT=785
MODE_MOV=815
MODE_DEL=845
UNDO=419

step_new_chart() {
  e2e_start
  e2e_wait_title '^pellox$'
  # File > New > SyncCharts
  e2e_menu $E2E_FILE_MENU Down Right Down Down Down Return
}

step_name_module() {
  e2e_menu $E2E_FILE_MENU Down Down Return
  local prompt
  prompt=$(e2e_wait_window '^Input$')
  e2e_point_at "$prompt"
  xdotool type --delay 30 drawn
  xdotool key Return
  e2e_wait_gone '^Input$'
  e2e_wait_title '^pellox \*$'
}

step_states() {
  # Insert mode is on for a new chart: a click on empty space is a state.
  click "$(ux 3)" "$(uy 3)"
  click "$(ux 9)" "$(uy 3)"
  click "$(ux 6)" "$(uy 8)"
  e2e_shot 1-states
}

step_transitions() {
  drag "$(ux 3)" "$(uy 3)" "$(ux 9)" "$(uy 3)"
  drag "$(ux 9)" "$(uy 3)" "$(ux 6)" "$(uy 8)"
  drag "$(ux 6)" "$(uy 8)" "$(ux 3)" "$(uy 3)"
  e2e_shot 2-transitions
}

step_loop() {
  click "$(ux 9)" "$(uy 3)"
}

step_initial_transition() {
  drag "$(ux 1)" "$(uy 1)" "$(ux 3)" "$(uy 3)"
}

step_bend_point() {
  # The middle of the line from the second state to the third, at (7.5, 5.5).
  click 235 225
  e2e_shot 3-drawn
}

step_edit_transition() {
  click $MODE_EDIT 35
  # A press on the line from the first state to the second, between the two.
  e2e_click "$(ux 6)" "$(uy 3)"
  local dialog
  dialog=$(dialog_window 580 360)
  # "Condition"
  in_dialog "$dialog" 385 85
  xdotool type --delay 30 coin
  # The priority menu: " Default ", " No priority ", then 1 to 10.
  menu_in_dialog "$dialog" 70 85 Down Down Down Down Return
  # The first action input.
  in_dialog "$dialog" 150 160
  xdotool type --delay 30 unlock
  e2e_shot 4-transition-dialog
  e2e_readme_shot transition-dialog "$dialog"
  # "Ok"
  in_dialog "$dialog" 195 330
  e2e_keep_condition
  window_gone "$dialog"
}

step_edit_state() {
  # The second state, a little below its centre, away from its loop and lines.
  e2e_click "$(ux 9)" "$(($(uy 3) + 6))"
  local dialog
  dialog=$(dialog_window 350 570)
  # "Label": its text replaced; the spaces inside become "_".
  in_dialog "$dialog" 230 85
  xdotool key ctrl+a
  xdotool type --delay 30 'Unlocked here'
  # The first two action inputs: an action the chart already has, and a new one.
  in_dialog "$dialog" 170 220
  xdotool type --delay 30 unlock
  in_dialog "$dialog" 170 240
  xdotool type --delay 30 ring
  e2e_shot 5-state-dialog
  # "Ok"
  in_dialog "$dialog" 115 530
  window_gone "$dialog"
  e2e_point 500 480
  e2e_shot 6-edited
  e2e_readme_shot first-chart "$E2E_WINDOW"
}

step_move_state() {
  click $MODE_MOV 35
  # The third state from (6, 8) to (6, 10).
  drag "$(ux 6)" "$(uy 8)" "$(ux 6)" "$(uy 10)"
  e2e_shot 7-moved
}

step_delete_and_undo() {
  click $MODE_DEL 35
  # The line from the third state, now at (6, 10), to the first at (3, 3).
  click "$(( (10 + 30 * 6 + 10 + 30 * 3) / 2 ))" "$(( (60 + 30 * 10 + 60 + 30 * 3) / 2 ))"
  e2e_shot 8-deleted
  click $UNDO 35
  e2e_point 500 480
  e2e_shot 9-undone
}

step_save() {
  e2e_save_proposed 500 480
  e2e_wait_title '^pellox — drawn\.plx$'
  diff -u "$E2E_SOURCE/tests/e2e/data/drawn.expected.plx" "$E2E_WORK/drawn.plx" ||
    e2e_fail "the saved chart differs from the expected file"
}

step_quit() {
  xdotool key ctrl+q
  e2e_wait_exit
}

step_new_chart
step_name_module
step_states
step_transitions
step_loop
step_initial_transition
step_bend_point
step_edit_transition
step_edit_state
step_move_state
step_delete_and_undo
step_save
step_quit
echo "PASS: screenshots in $E2E_ARTIFACTS"
