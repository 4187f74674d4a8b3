#!/usr/bin/env bash
# Load the Light Esterel example (it has inputs and constants), rename its module,
# declare a pre and a run of another example chosen with "browse", save, and
# compare the chart file and the LE file written with the expected ones.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup declare_runs "$1" "$2"

E2E_IO_MENU=140

# wait_dialog WIDTH HEIGHT: the id of the visible window of that size, waiting up
# to 30 s for it (the declaration dialogs have no title).
wait_dialog() {
  local id
  for _ in $(seq 300); do
    for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
      eval "$(xdotool getwindowgeometry --shell "$id")"
      if [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ]; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.1
  done
  e2e_fail "no dialog of $1 x $2"
}

# wait_dialog_gone ID: waits up to 30 s until that window is no longer shown.
wait_dialog_gone() {
  for _ in $(seq 300); do
    if ! xdotool search --onlyvisible --name '' 2>/dev/null | grep -qx "$1"; then
      return 0
    fi
    sleep 0.1
  done
  e2e_fail "the dialog $1 stayed"
}

# dialog_click WINDOW X Y: a click at a position of a dialog window.
dialog_click() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3)) sleep 0.1 click 1
}

# dialog_type WINDOW X Y TEXT: types into the input field at that position.
dialog_type() {
  dialog_click "$1" "$2" "$3"
  xdotool key ctrl+a
  xdotool type --delay 30 "$4"
}

e2e_start two_automata.plx
e2e_wait_title '^pellox — two_automata\.plx$'

# File > Name
e2e_menu $E2E_FILE_MENU Down Down Return
prompt=$(e2e_wait_window '^Input$')
e2e_point_at "$prompt"
xdotool key ctrl+a
xdotool type --delay 30 crossing_runs
xdotool key Return
e2e_wait_gone '^Input$'
e2e_wait_title '^pellox — two_automata\.plx \*$'

# I/O > Pres: the signal list holds the inputs, then the outputs, then the
# locals; the eighth is the output "cycles", and the first constant is chosen. A
# second pre of the same name is refused and the dialog stays.
e2e_menu $E2E_IO_MENU Down Down Down Down Down Down Down Return
pres=$(wait_dialog 640 360)
sleep 0.3
e2e_shot 1-pres-dialog
dialog_click "$pres" 275 115
sleep 0.3
xdotool key --delay 80 Down Down Down Down Down Down Down Return
sleep 0.3
dialog_type "$pres" 275 75 "prev_cycles"
dialog_click "$pres" 160 220
sleep 0.3
dialog_type "$pres" 275 75 "prev_cycles"
dialog_click "$pres" 160 220
box=$(e2e_wait_window '^Message$')
e2e_point_at "$box"
sleep 0.3
e2e_shot 2-pre-refused
xdotool key Return
e2e_wait_gone '^Message$'
e2e_shot 3-pres-added
dialog_click "$pres" 160 320
wait_dialog_gone "$pres"

# I/O > Runs: "browse" for the basic example, which fills the three fields from
# the chart read, then "add run" and "OK".
e2e_menu $E2E_IO_MENU Down Down Down Down Return
runs=$(wait_dialog 660 300)
sleep 0.3
dialog_click "$runs" 110 180
chooser=$(e2e_wait_window '^plx file selection$')
e2e_point_at "$chooser"
sleep 0.3
e2e_shot 4-browse-chooser
xdotool type --delay 30 basic.plx
xdotool key Return
e2e_wait_gone '^plx file selection$'
sleep 0.3
e2e_shot 5-browsed
dialog_click "$runs" 210 180
sleep 0.3
e2e_shot 6-run-added
# A folder with a double quote could not be read back from the chart file: it
# is refused by name and the dialog stays open with its fields.
dialog_type "$runs" 225 75 "Other"
dialog_type "$runs" 225 135 'lib"x'
dialog_click "$runs" 210 180
box=$(e2e_wait_window '^Message$')
e2e_point_at "$box"
sleep 0.3
e2e_shot 7-run-refused
xdotool key Return
e2e_wait_gone '^Message$'
dialog_click "$runs" 140 250
wait_dialog_gone "$runs"

# Ctrl+S: the chooser proposes the module's name; the LE file comes with it.
e2e_point 500 300
xdotool key ctrl+s
chooser=$(e2e_wait_window '^save plx file$')
e2e_point_at "$chooser"
sleep 0.3
e2e_shot 8-save-chooser
xdotool key Return
e2e_wait_gone '^save plx file$'
e2e_wait_title '^pellox — crossing_runs\.plx$'
e2e_point 500 300
e2e_shot 9-saved

for file in crossing_runs.plx crossing_runs.le; do
  diff -u "$E2E_SOURCE/tests/e2e/data/declare_runs.expected.${file##*.}" "$E2E_WORK/$file" ||
    e2e_fail "$file differs from the expected file"
done

xdotool key ctrl+q
e2e_wait_exit
echo "PASS: screenshots in $E2E_ARTIFACTS"
