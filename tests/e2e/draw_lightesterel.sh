#!/usr/bin/env bash
# A new Light Esterel chart drawn with the mouse only: two states, a transition
# with a bend point and an initial transition; in "Edit" mode the transition gets
# a kind, a condition and an action, and a state actions, through their dialogs;
# then the sheet is scrolled, and a third state with its final and initial
# transitions are drawn where the sheet now shows; the saved chart and its LE text
# are compared with the expected ones. Each step is a
# function, run in order at the bottom: new steps go in between.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup draw_lightesterel "$1" "$2"

# Chart units to window pixels at the starting zoom (30 pixels per unit, sheet at
# (10, 60), not scrolled).
ux() { echo $((10 + 30 * $1)); }
uy() { echo $((60 + 30 * $1)); }
# The fine scroll sliders: their knobs start at the left and top ends.
H_SLIDER_Y=570
V_SLIDER_X=970
# The mode buttons.
MODE_INS=755
MODE_EDIT=785

step_new_chart() {
  e2e_start
  e2e_wait_title '^pellox$'
  # File > New > LightEsterel
  e2e_menu $E2E_FILE_MENU Down Right Down Down Return
}

step_name_module() {
  e2e_menu $E2E_FILE_MENU Down Down Return
  local prompt
  prompt=$(e2e_wait_window '^Input$')
  e2e_point_at "$prompt"
  xdotool type --delay 30 lightdrawn
  xdotool key Return
  e2e_wait_gone '^Input$'
  e2e_wait_title '^pellox \*$'
}

step_states() {
  click "$(ux 3)" "$(uy 3)"
  click "$(ux 9)" "$(uy 3)"
}

step_transition() {
  drag "$(ux 3)" "$(uy 3)" "$(ux 9)" "$(uy 3)"
}

step_initial_transition() {
  drag "$(ux 1)" "$(uy 1)" "$(ux 3)" "$(uy 3)"
}

step_bend_point() {
  click "$(ux 6)" "$(uy 3)"
  e2e_shot 1-drawn
}

step_edit_transition() {
  click $MODE_EDIT 35
  # A press on the line from the first state to its bend point.
  e2e_click "$(ux 5)" "$(uy 3)"
  local dialog
  dialog=$(dialog_window 580 360)
  # The kind menu: " Weak transition " first.
  menu_in_dialog "$dialog" 240 35 Down Return
  in_dialog "$dialog" 385 85
  xdotool type --delay 30 'go and not stop'
  # The first action input of the second column.
  in_dialog "$dialog" 420 160
  xdotool type --delay 30 beep
  e2e_shot 2-transition-dialog
  in_dialog "$dialog" 195 330
  e2e_keep_condition
  window_gone "$dialog"
}

step_edit_state() {
  # The second state: two actions, the second one already in the chart's table.
  e2e_click "$(ux 9)" "$(uy 3)"
  local dialog
  dialog=$(dialog_window 350 570)
  in_dialog "$dialog" 170 220
  xdotool type --delay 30 done
  in_dialog "$dialog" 170 240
  xdotool type --delay 30 beep
  e2e_shot 3-state-dialog
  in_dialog "$dialog" 115 530
  window_gone "$dialog"
  # Back to drawing.
  click $MODE_INS 35
}

step_scroll() {
  # The knobs dragged right and down: the chart goes left and up.
  drag 14 $H_SLIDER_Y 250 $H_SLIDER_Y
  drag $V_SLIDER_X 64 $V_SLIDER_X 150
  e2e_point 500 480
  e2e_shot 4-scrolled
}

step_final_transition() {
  # A state where the pointer is, then a drag from it to empty space: the
  # transition ends where the button is released.
  click 400 300
  drag 400 300 550 420
  # Its own automaton needs an initial transition too.
  drag 330 240 400 300
  e2e_shot 5-final
}

step_save() {
  e2e_save_proposed 500 480
  e2e_wait_title '^pellox — lightdrawn\.plx$'
  diff -u "$E2E_SOURCE/tests/e2e/data/lightdrawn.expected.plx" "$E2E_WORK/lightdrawn.plx" ||
    e2e_fail "the saved chart differs from the expected file"
  diff -u "$E2E_SOURCE/tests/e2e/data/lightdrawn.expected.le" "$E2E_WORK/lightdrawn.le" ||
    e2e_fail "the LE text differs from the expected file"
}

step_quit() {
  xdotool key ctrl+q
  e2e_wait_exit
}

step_new_chart
step_name_module
step_states
step_transition
step_initial_transition
step_bend_point
step_edit_transition
step_edit_state
step_scroll
step_final_transition
step_save
step_quit
echo "PASS: screenshots in $E2E_ARTIFACTS"
