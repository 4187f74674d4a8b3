#!/usr/bin/env bash
# A new SyncCharts chart drawn with the mouse only: three states, transitions
# between them, a loop, an initial transition and a bend point; then a state is
# moved, a transition deleted and the deletion undone; the saved file is compared
# with the expected one. Each step is a function, run in order at the bottom:
# new steps go in between.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup draw_synccharts "$1" "$2"

# Chart units to window pixels at the starting zoom (30 pixels per unit, sheet at
# (10, 60), not scrolled).
ux() { echo $((10 + 30 * $1)); }
uy() { echo $((60 + 30 * $1)); }
# The mode buttons.
MODE_INS=755
MODE_MOV=815
MODE_DEL=845
UNDO=475

# drag X1 Y1 X2 Y2: press at one position of the main window, move in steps to
# the other, release there.
drag() {
  local x1=$1 y1=$2 x2=$3 y2=$4
  xdotool mousemove $((WX + x1)) $((WY + y1)) sleep 0.2 mousedown 1 sleep 0.2
  for k in 1 2 3; do
    xdotool mousemove $((WX + x1 + (x2 - x1) * k / 4)) $((WY + y1 + (y2 - y1) * k / 4)) sleep 0.1
  done
  xdotool mousemove $((WX + x2)) $((WY + y2)) sleep 0.2 mouseup 1 sleep 0.3
}

# click X Y, then a pause for the repaint.
click() {
  e2e_click "$1" "$2"
  sleep 0.3
}

step_new_chart() {
  e2e_start
  e2e_wait_title '^pellox$'
  # File > New > SyncCharts
  e2e_menu $E2E_FILE_MENU Down Right Down Down Down Return
  sleep 0.5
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

step_move_state() {
  click $MODE_MOV 35
  # The third state from (6, 8) to (6, 10).
  drag "$(ux 6)" "$(uy 8)" "$(ux 6)" "$(uy 10)"
  e2e_shot 4-moved
}

step_delete_and_undo() {
  click $MODE_DEL 35
  # The line from the third state, now at (6, 10), to the first at (3, 3).
  click "$(( (10 + 30 * 6 + 10 + 30 * 3) / 2 ))" "$(( (60 + 30 * 10 + 60 + 30 * 3) / 2 ))"
  e2e_shot 5-deleted
  click $UNDO 35
  e2e_point 500 480
  sleep 0.5
  e2e_shot 6-undone
}

step_save() {
  e2e_point 500 480
  xdotool key ctrl+s
  local chooser
  chooser=$(e2e_wait_window '^save plx file$')
  e2e_point_at "$chooser"
  sleep 0.3
  xdotool key Return
  e2e_wait_gone '^save plx file$'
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
step_move_state
step_delete_and_undo
step_save
step_quit
echo "PASS: screenshots in $E2E_ARTIFACTS"
