#!/usr/bin/env bash
# Dialogs a user can trust, on the real editor. The uses_run example opened from
# another folder keeps its run through I/O > Runs > OK (the run's chart is found
# beside the chart, not in the folder pellox runs in) and passes IO Run; a double
# click on a dialog's OK leaves the sheet under it unchanged; in a list dialog
# Return adds the typed name and, with the field empty, confirms, and Escape asks
# before dropping what was typed. The retitled dialogs are shot.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup dialogs_trust "$1" "$2"

IO_MENU=135

mkdir -p "$E2E_WORK/charts"
mv "$E2E_WORK/uses_run.plx" "$E2E_WORK/lift.plx" "$E2E_WORK/charts/"
cp "$E2E_WORK/charts/uses_run.plx" "$E2E_WORK/original.plx"

# saved_section FILE KEYWORD: the lines of a section of a chart file, without its
# keyword and its closing ";".
saved_section() {
  awk -v k="$2:" '$0 == k { on = 1; next } on && $0 == ";" { exit } on { print }' "$1"
}

e2e_start charts/uses_run.plx
e2e_wait_title 'uses_run\.plx$'

# I/O > Runs, OK without edits: no question, the run stays.
e2e_menu $IO_MENU Down Down Down Down Return
runs=$(e2e_wait_window '^Runs$')
e2e_point_at "$runs"
e2e_shot 1-runs-dialog
in_dialog "$runs" 140 250
window_gone "$runs"
# A confirmed dialog that changes nothing is no change: the title keeps no `*`.
e2e_wait_title 'uses_run\.plx$'
if xdotool search --onlyvisible --name '^Run chart not read$' >/dev/null 2>&1; then
  e2e_fail "the run's chart was not found beside the chart"
fi
# Check > IO Run passes.
e2e_menu $E2E_CHECK_MENU Down Down Down Return
box=$(e2e_wait_window '^Message$')
e2e_point_at "$box"
e2e_shot 2-io-run-passes
xdotool key Return
e2e_wait_gone '^Message$'

# Saved (Save proposes the chart's own file), the chart holds the same bytes.
e2e_save_proposed 500 300
e2e_wait_title 'uses_run\.plx$'
cmp "$E2E_WORK/original.plx" "$E2E_WORK/charts/uses_run.plx" ||
  e2e_fail "OK without edits in Runs changed the chart"

# A new SyncCharts chart, named; it starts in Ins, where a click makes a state.
e2e_menu $E2E_FILE_MENU Down Right Down Down Down Return
e2e_wait_title '^pellox( \*)?$'
e2e_menu $E2E_FILE_MENU Down Down Return
prompt=$(e2e_wait_window '^Input$')
e2e_point_at "$prompt"
xdotool type --delay 30 dbl
xdotool key Return
e2e_wait_gone '^Input$'

# I/O > Inputs, moved so that its OK lies over the sheet; coin typed and OK
# double-clicked: coin is added (OK adds a typed name), no state is made.
e2e_menu $IO_MENU Down Return
inputs=$(e2e_wait_window '^Inputs$')
xdotool windowmove "$inputs" $((WX + 300)) $((WY + 200))
sleep 0.3
type_in_dialog "$inputs" 110 75 coin
e2e_shot 3-inputs-dialog
eval "$(xdotool getwindowgeometry --shell "$inputs")"
xdotool mousemove $((X + 80)) $((Y + 270)) sleep 0.2 click --repeat 2 --delay 60 1
window_gone "$inputs"
sleep 0.5
e2e_shot 4-after-double-click
e2e_save_proposed 500 300
e2e_wait_title 'dbl\.plx$'
[ -z "$(saved_section "$E2E_WORK/dbl.plx" Star)" ] ||
  e2e_fail "the double click on OK made a state: $(saved_section "$E2E_WORK/dbl.plx" Star)"
[ "$(saved_section "$E2E_WORK/dbl.plx" Input)" = "coin: pure" ] ||
  e2e_fail "coin was not declared: $(saved_section "$E2E_WORK/dbl.plx" Input)"

# Return adds what the name field holds; with the field empty it confirms.
e2e_menu $IO_MENU Down Return
inputs=$(e2e_wait_window '^Inputs$')
type_in_dialog "$inputs" 110 75 push
xdotool key Return
xdotool type --delay 30 pull
xdotool key Return
e2e_shot 5-added-with-return
xdotool key Return
window_gone "$inputs"
e2e_save_proposed 500 300
e2e_wait_title 'dbl\.plx$'
[ "$(saved_section "$E2E_WORK/dbl.plx" Input | tr -d '\n')" = "coin: pure,push: pure,pull: pure" ] ||
  e2e_fail "Return did not add push and pull: $(saved_section "$E2E_WORK/dbl.plx" Input)"

# Escape with a name typed asks; Escape on the question goes back to the dialog,
# Its own key on "Discard" drops the name and cancels.
e2e_menu $IO_MENU Down Return
inputs=$(e2e_wait_window '^Inputs$')
type_in_dialog "$inputs" 110 75 zzz
xdotool key Escape
question=$(e2e_wait_window '^Cancel$')
e2e_point_at "$question"
e2e_shot 6-escape-asks
xdotool key Escape
e2e_wait_gone '^Cancel$'
# The dialog is shown again (as a new window of the display).
inputs=$(e2e_wait_window '^Inputs$')
[ "$(xdotool getwindowname "$inputs")" = Inputs ] || e2e_fail "the Inputs dialog closed on the safe answer"
in_dialog "$inputs" 110 75
xdotool key Escape
question=$(e2e_wait_window '^Cancel$')
e2e_point_at "$question"
# "Discard" has its own key; Return would keep what was typed.
xdotool key alt+d
window_gone "$inputs"
e2e_wait_title 'dbl\.plx$'

e2e_point 500 300
xdotool key ctrl+q
e2e_wait_exit
echo "PASS: screenshots in $E2E_ARTIFACTS"
