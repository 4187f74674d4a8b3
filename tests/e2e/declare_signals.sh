#!/usr/bin/env bash
# A new Light Esterel chart: name the module, ask for constants before any type
# (refused), declare a type, two inputs, an output, a constant, a method, a pre and
# a run of an example chart (chosen with "browse") through the I/O and Types
# menus, save, and compare the chart and LE files written.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup declare_signals "$1" "$2"

# The declaration dialogs have no title: a dialog is the shown window of its size.
# Sets DLG, DX and DY (its id and place on the screen).
e2e_wait_dialog() {
  local want_w=$1 want_h=$2 id
  for _ in $(seq 300); do
    for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
      eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
      if [ "$WIDTH" = "$want_w" ] && [ "$HEIGHT" = "$want_h" ]; then
        DLG=$id
        DX=$X
        DY=$Y
        return 0
      fi
    done
    sleep 0.1
  done
  e2e_fail "no dialog of ${want_w}x${want_h}"
}

# dlg_close X Y: presses the button at that place ("OK") and waits until the
# dialog is gone, so that the next dialog of the same size is not taken for it.
dlg_close() {
  dlg_click "$1" "$2"
  for _ in $(seq 300); do
    if ! xdotool search --onlyvisible --name '' 2>/dev/null | grep -qx "$DLG"; then
      return 0
    fi
    sleep 0.1
  done
  e2e_fail "the dialog stayed open"
}

# dlg_click X Y: a click at a position of the dialog (the pointer stays there, so
# typed keys go to the dialog).
dlg_click() {
  xdotool mousemove $((DX + $1)) $((DY + $2)) sleep 0.1 click 1
  sleep 0.2
}

# dlg_type X Y TEXT: clicks the input at that place and types the text.
dlg_type() {
  dlg_click "$1" "$2"
  xdotool key ctrl+a BackSpace
  xdotool type --delay 30 "$3"
  sleep 0.2
}

# dlg_choose X Y N: opens the choice at that place and moves N items down.
dlg_choose() {
  dlg_click "$1" "$2"
  sleep 0.3
  local i
  for ((i = 0; i < $3; i++)); do
    xdotool key Down
    sleep 0.1
  done
  xdotool key Return
  sleep 0.3
}

dlg_shot() {
  sleep 0.4
  e2e_shot "$1"
}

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

IO_MENU=140
TYPES_MENU=235

# I/O > Constants without a type: a message, no dialog.
e2e_menu $IO_MENU Down Down Down Down Down Down Return
box=$(e2e_wait_window '^Message$')
e2e_point_at "$box"
sleep 0.3
e2e_shot 1-define-types-first
xdotool key Return
e2e_wait_gone '^Message$'

# Types > Modify: "integer"; "2x" is refused with a message.
e2e_menu $TYPES_MENU Down Return
e2e_wait_dialog 590 360
dlg_type 110 75 "2x"
dlg_click 80 170
box=$(e2e_wait_window '^Message$')
e2e_point_at "$box"
sleep 0.3
e2e_shot 2-type-refused
xdotool key Return
e2e_wait_gone '^Message$'
dlg_type 110 75 "integer"
dlg_click 80 170
dlg_shot 3-types
dlg_close 80 300 # OK

# I/O > Inputs: START (pure, the first type) and COUNT (integer).
e2e_menu $IO_MENU Down Return
e2e_wait_dialog 590 360
dlg_type 110 75 "START"
dlg_click 80 170
dlg_type 110 75 "COUNT"
dlg_choose 290 75 1
dlg_click 80 170
dlg_shot 4-inputs
dlg_close 80 270 # OK

# I/O > Outputs: ALARM, pure.
e2e_menu $IO_MENU Down Down Return
e2e_wait_dialog 590 360
dlg_type 110 75 "ALARM"
dlg_click 80 170
dlg_shot 5-outputs
dlg_close 80 270 # OK

# I/O > Constants: LIMIT, integer, 10 everywhere but C, which has 10u.
e2e_menu $IO_MENU Down Down Down Down Down Down Return
e2e_wait_dialog 800 410
dlg_type 270 75 "LIMIT"
dlg_type 270 115 "10"
dlg_type 270 145 "10u"
dlg_type 270 175 "10"
dlg_type 270 205 "10"
dlg_type 270 235 "10"
dlg_type 270 265 "10"
dlg_click 80 320 # add signal
# A double quote in a value is refused: the chart file could not hold it.
dlg_type 270 75 "QUOTED"
dlg_type 270 115 'say "hi"'
dlg_click 80 320
box=$(e2e_wait_window '^Message$')
e2e_point_at "$box"
sleep 0.3
e2e_shot 6-constant-refused
xdotool key Return
e2e_wait_gone '^Message$'
dlg_type 270 115 ""
dlg_type 270 75 ""
dlg_shot 7-constants
dlg_close 80 370 # OK

# I/O > Methods: add(integer, integer) made with two "Add param", then one
# parameter taken away with "Del param".
e2e_menu $IO_MENU Down Down Down Down Down Return
e2e_wait_dialog 690 360
dlg_type 215 75 "add"
dlg_click 145 160 # Add function
dlg_click 400 30  # the line
dlg_click 145 260 # Add param
dlg_click 145 260
dlg_shot 8-functions
dlg_click 265 260 # Del param
dlg_shot 9-functions-del-param
dlg_close 140 320 # OK

# I/O > Pres: LAST_COUNT, the previous value of COUNT (the signals are listed
# inputs first: START, COUNT, ALARM), starting from LIMIT (the first constant).
e2e_menu $IO_MENU Down Down Down Down Down Down Down Return
e2e_wait_dialog 640 360
dlg_type 275 75 "LAST_COUNT"
dlg_choose 275 115 1
dlg_choose 275 155 0
dlg_click 160 220 # add signal
dlg_shot 10-pres
dlg_close 160 320 # OK

# I/O > Runs: "browse" for the basic example, which fills the module, file and
# path fields from the chart read; "add run", then "OK" reads its interface.
e2e_menu $IO_MENU Down Down Down Down Return
e2e_wait_dialog 660 300
dlg_click 110 180 # browse
chooser=$(e2e_wait_window '^plx file selection$')
e2e_point_at "$chooser"
sleep 0.3
xdotool type --delay 30 basic.plx
xdotool key Return
e2e_wait_gone '^plx file selection$'
dlg_shot 11-run-browsed
dlg_click 210 180 # add run
dlg_shot 12-runs
dlg_close 140 250 # OK

# Ctrl+S: the chooser proposes traffic.plx; the LE text is written beside it.
e2e_point 500 300
xdotool key ctrl+s
chooser=$(e2e_wait_window '^save plx file$')
e2e_point_at "$chooser"
sleep 0.3
xdotool key Return
e2e_wait_gone '^save plx file$'
# The chart has no state yet: the LE export warns about it.
box=$(e2e_wait_window '^Message$')
e2e_point_at "$box"
sleep 0.3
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
