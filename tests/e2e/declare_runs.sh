#!/usr/bin/env bash
# Load the Light Esterel example (it has inputs and constants), rename its module,
# declare a pre and a run of another example chosen with "browse", save, and
# compare the chart file and the LE file written with the expected ones.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup declare_runs "$1" "$2"

E2E_IO_MENU=135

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
pres=$(dialog_window 640 360)
e2e_shot 1-pres-dialog
menu_in_dialog "$pres" 275 115 Down Down Down Down Down Down Down Return
type_in_dialog "$pres" 275 75 "prev_cycles"
in_dialog "$pres" 160 220
type_in_dialog "$pres" 275 75 "prev_cycles"
in_dialog "$pres" 160 220
box=$(e2e_wait_window '^Message$')
e2e_point_at "$box"
e2e_shot 2-pre-refused
xdotool key Return
e2e_wait_gone '^Message$'
e2e_shot 3-pres-added
in_dialog "$pres" 160 320
window_gone "$pres"

# I/O > Runs: "browse" for the basic example, which fills the three fields from
# the chart read, then "add run" and "OK".
e2e_menu $E2E_IO_MENU Down Down Down Down Return
runs=$(dialog_window 660 300)
in_dialog "$runs" 110 180
chooser=$(e2e_wait_window '^plx file selection$')
e2e_point_at "$chooser"
e2e_shot 4-browse-chooser
xdotool type --delay 30 basic.plx
xdotool key Return
e2e_wait_gone '^plx file selection$'
e2e_shot 5-browsed
in_dialog "$runs" 210 180
e2e_shot 6-run-added
# A folder with a double quote could not be read back from the chart file: it
# is refused by name and the dialog stays open with its fields.
type_in_dialog "$runs" 225 75 "Other"
type_in_dialog "$runs" 225 135 'lib"x'
in_dialog "$runs" 210 180
box=$(e2e_wait_window '^Message$')
e2e_point_at "$box"
e2e_shot 7-run-refused
xdotool key Return
e2e_wait_gone '^Message$'
# OK would add the run left typed (and refuse it again): its fields cleared first.
type_in_dialog "$runs" 225 75 ""
type_in_dialog "$runs" 225 135 ""
in_dialog "$runs" 140 250
window_gone "$runs"

# Ctrl+S: the chooser proposes the chart's own file; the LE file comes with it.
e2e_save_proposed 500 300 8-save-chooser
e2e_wait_title '^pellox — two_automata\.plx$'
e2e_point 500 300
e2e_shot 9-saved

for file in two_automata.plx two_automata.le; do
  diff -u "$E2E_SOURCE/tests/e2e/data/declare_runs.expected.${file##*.}" "$E2E_WORK/$file" ||
    e2e_fail "$file differs from the expected file"
done

xdotool key ctrl+q
e2e_wait_exit
echo "PASS: screenshots in $E2E_ARTIFACTS"
