#!/usr/bin/env bash
# Every declaration dialog, and the state and transition dialogs, found on the
# real editor by the title naming what it edits, each shot alone at its size and
# enlarged (window-<title>.png, window-<title>-wide.png) for a person to look at.
# The keyboard starts in the dialog's first field: a name typed at once, without
# a click, and Return add it, a second Return confirms.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup dialog_titles "$1" "$2"

IO_MENU=135
TYPES_MENU=215
MODE_EDIT=785
ux() { echo $((10 + 30 * $1)); }
uy() { echo $((60 + 30 * $1)); }

# shoot_window ID NAME: the window alone, once drawn.
shoot_window() {
  e2e_shot still-screen # waits for a still screen
  rm -f "$E2E_ARTIFACTS/still-screen.png"
  import -window "$1" "$E2E_ARTIFACTS/window-$2.png"
}

# shoot_dialog TITLE [NAME]: the dialog on top, found by its title (a pattern),
# shot at its size and enlarged as NAME (the title by default), then left with
# Escape (nothing was typed: it closes at once).
shoot_dialog() {
  local title=$1 name=${2:-$1} id WIDTH HEIGHT X Y SCREEN
  id=$(e2e_wait_window "^$title\$")
  xdotool getwindowname "$id" >>"$E2E_ARTIFACTS/titles.txt"
  e2e_point_at "$id"
  shoot_window "$id" "$name"
  eval "$(xdotool getwindowgeometry --shell "$id")"
  xdotool windowsize "$id" $((WIDTH + 240)) $((HEIGHT + 160))
  shoot_window "$id" "$name-wide"
  e2e_point_at "$id"
  xdotool key Escape
  window_gone "$id"
}

# open_io ENTRY: the ENTRY-th item of the I/O menu.
open_io() {
  local keys=() i
  for ((i = 0; i < $1; i++)); do keys+=(Down); done
  e2e_menu $IO_MENU "${keys[@]}" Return
}

e2e_start uses_run.plx
e2e_wait_title 'uses_run\.plx$'

# A SyncCharts chart: its eight I/O entries and Types.
entry=1
for title in Inputs Outputs Locals Runs Functions Constants Variables Sensors; do
  open_io $entry
  shoot_dialog "$title"
  entry=$((entry + 1))
done
e2e_menu $TYPES_MENU Down Return
shoot_dialog Types
e2e_wait_title 'uses_run\.plx$'

# Typing starts in the name field: no click, a name, Return adds it, Return
# (the field empty) confirms.
open_io 1
inputs=$(e2e_wait_window '^Inputs$')
e2e_point_at "$inputs"
xdotool type --delay 30 typed_at_once
xdotool key Return
e2e_shot typed-at-once
xdotool key Return
window_gone "$inputs"
e2e_wait_title 'uses_run\.plx \*$'
e2e_save_proposed 500 300
e2e_wait_title 'uses_run\.plx$'
grep -qx 'typed_at_once: pure' "$E2E_WORK/uses_run.plx" ||
  e2e_fail "the name typed at once was not declared"

# A Light Esterel chart, given a type: Methods, Constants and Pres; then a state
# and a transition and their dialogs.
e2e_menu $E2E_FILE_MENU Down Right Down Down Return
e2e_wait_title '^pellox( \*)?$'
e2e_menu $E2E_FILE_MENU Down Down Return
prompt=$(e2e_wait_window '^Input$')
e2e_point_at "$prompt"
xdotool type --delay 30 titles
xdotool key Return
e2e_wait_gone '^Input$'
e2e_menu $TYPES_MENU Down Return
types=$(e2e_wait_window '^Types$')
e2e_point_at "$types"
xdotool type --delay 30 integer
xdotool key Return Return
window_gone "$types"
open_io 5
shoot_dialog Methods
open_io 6
shoot_dialog Constants le-Constants
open_io 7
shoot_dialog Pres

# A new chart starts in Ins: two states, a transition between them.
click "$(ux 3)" "$(uy 3)"
click "$(ux 9)" "$(uy 3)"
drag "$(ux 3)" "$(uy 3)" "$(ux 9)" "$(uy 3)"
click $MODE_EDIT 35
e2e_click "$(ux 6)" "$(uy 3)"
shoot_dialog 'Transition state0 .* state1' Transition
e2e_click "$(ux 9)" "$(($(uy 3) + 6))"
shoot_dialog 'State state1' State

echo "PASS: the dialogs' pictures in $E2E_ARTIFACTS"
