#!/usr/bin/env bash
# A new Light Esterel chart: name the module, ask for constants before any type
# (refused), declare a type, two inputs, an output, a constant, a method, a pre and
# a run of an example chart (chosen with "browse") through the I/O and Types
# menus, save, and compare the chart and LE files written.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup declare_signals "$1" "$2"

# The declaration dialogs have no title: a dialog is the shown window of its size
# (DLG, the one open).

e2e_start
# File > New > LightEsterel
e2e_menu $E2E_FILE_MENU Down Right Down Down Return
e2e_wait_title '^pellox$'
# File > Name
e2e_menu $E2E_FILE_MENU Down Down Return
prompt=$(e2e_wait_window '^Input$')
e2e_point_at "$prompt"
xdotool type --delay 30 traffic
xdotool key Return
e2e_wait_gone '^Input$'

IO_MENU=135
TYPES_MENU=215

# I/O > Constants without a type: a message, no dialog.
e2e_menu $IO_MENU Down Down Down Down Down Down Return
box=$(e2e_wait_window '^Message$')
e2e_point_at "$box"
e2e_shot 1-define-types-first
xdotool key Return
e2e_wait_gone '^Message$'

# Types > Modify: "integer"; "2x" is refused with a message.
e2e_menu $TYPES_MENU Down Return
DLG=$(dialog_window 590 360)
type_in_dialog "$DLG" 110 75 "2x"
in_dialog "$DLG" 80 170
box=$(e2e_wait_window '^Message$')
e2e_point_at "$box"
e2e_shot 2-type-refused
xdotool key Return
e2e_wait_gone '^Message$'
type_in_dialog "$DLG" 110 75 "integer"
in_dialog "$DLG" 80 170
e2e_shot 3-types
close_dialog "$DLG" 80 300 # OK

# I/O > Inputs: START (pure, the first type) and COUNT (integer).
e2e_menu $IO_MENU Down Return
DLG=$(dialog_window 590 360)
type_in_dialog "$DLG" 110 75 "START"
in_dialog "$DLG" 80 170
type_in_dialog "$DLG" 110 75 "COUNT"
menu_in_dialog "$DLG" 290 75 Down Return
in_dialog "$DLG" 80 170
e2e_shot 4-inputs
close_dialog "$DLG" 80 270 # OK

# I/O > Outputs: ALARM, pure.
e2e_menu $IO_MENU Down Down Return
DLG=$(dialog_window 590 360)
type_in_dialog "$DLG" 110 75 "ALARM"
in_dialog "$DLG" 80 170
e2e_shot 5-outputs
close_dialog "$DLG" 80 270 # OK

# I/O > Constants: LIMIT, integer, 10 everywhere but C, which has 10u.
e2e_menu $IO_MENU Down Down Down Down Down Down Return
DLG=$(dialog_window 800 410)
type_in_dialog "$DLG" 270 75 "LIMIT"
type_in_dialog "$DLG" 270 115 "10"
type_in_dialog "$DLG" 270 145 "10u"
type_in_dialog "$DLG" 270 175 "10"
type_in_dialog "$DLG" 270 205 "10"
type_in_dialog "$DLG" 270 235 "10"
type_in_dialog "$DLG" 270 265 "10"
in_dialog "$DLG" 80 320 # add signal
# A double quote in a value is refused: the chart file could not hold it.
type_in_dialog "$DLG" 270 75 "QUOTED"
type_in_dialog "$DLG" 270 115 'say "hi"'
in_dialog "$DLG" 80 320
box=$(e2e_wait_window '^Message$')
e2e_point_at "$box"
e2e_shot 6-constant-refused
xdotool key Return
e2e_wait_gone '^Message$'
type_in_dialog "$DLG" 270 115 ""
type_in_dialog "$DLG" 270 75 ""
e2e_shot 7-constants
close_dialog "$DLG" 80 370 # OK

# I/O > Methods: add(integer, integer) made with two "Add param", then one
# parameter taken away with "Del param".
e2e_menu $IO_MENU Down Down Down Down Down Return
DLG=$(dialog_window 690 360)
type_in_dialog "$DLG" 215 75 "add"
in_dialog "$DLG" 145 160 # Add function
in_dialog "$DLG" 400 30  # the line
in_dialog "$DLG" 145 260 # Add param
in_dialog "$DLG" 145 260
e2e_shot 8-functions
in_dialog "$DLG" 265 260 # Del param
e2e_shot 9-functions-del-param
close_dialog "$DLG" 140 320 # OK

# I/O > Pres: LAST_COUNT, the previous value of COUNT (the signals are listed
# inputs first: START, COUNT, ALARM), starting from LIMIT (the first constant).
e2e_menu $IO_MENU Down Down Down Down Down Down Down Return
DLG=$(dialog_window 640 360)
type_in_dialog "$DLG" 275 75 "LAST_COUNT"
menu_in_dialog "$DLG" 275 115 Down Return
menu_in_dialog "$DLG" 275 155 Return
in_dialog "$DLG" 160 220 # add signal
e2e_shot 10-pres
close_dialog "$DLG" 160 320 # OK

# I/O > Runs: "browse" for the basic example, which fills the module, file and
# path fields from the chart read; "add run", then "OK" reads its interface.
e2e_menu $IO_MENU Down Down Down Down Return
DLG=$(dialog_window 660 300)
in_dialog "$DLG" 110 180 # browse
chooser=$(e2e_wait_window '^plx file selection$')
e2e_point_at "$chooser"
sleep 0.3
xdotool type --delay 30 basic.plx
xdotool key Return
e2e_wait_gone '^plx file selection$'
e2e_shot 11-run-browsed
in_dialog "$DLG" 210 180 # add run
e2e_shot 12-runs
close_dialog "$DLG" 140 250 # OK

# Ctrl+S: the chooser proposes traffic.plx; the LE text is written beside it.
e2e_save_proposed 500 300
# The chart has no state yet: the LE export warns about it.
box=$(e2e_wait_window '^Message$')
e2e_point_at "$box"
e2e_shot 13-le-warning
xdotool key Return
e2e_wait_gone '^Message$'
e2e_wait_title '^pellox — traffic\.plx$'
e2e_point 500 300
e2e_shot 14-saved
diff -u "$E2E_SOURCE/tests/e2e/data/traffic.expected.plx" "$E2E_WORK/traffic.plx" ||
  e2e_fail "the saved chart differs from the expected file"
diff -u "$E2E_SOURCE/tests/e2e/data/traffic.expected.le" "$E2E_WORK/traffic.le" ||
  e2e_fail "the LE file differs from the expected file"

xdotool key ctrl+q
e2e_wait_exit
echo "PASS: screenshots in $E2E_ARTIFACTS"
