#!/usr/bin/env bash
# Start on the lift example, zoom in and out, make a new SyncCharts chart, name it,
# save it through the file chooser and compare the file written.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup new_name_save "$1" "$2"

e2e_start lift.plx
e2e_wait_title '^pellox — lift\.plx$'
# The pointer rests in the sheet's top left corner, where nothing of the chart
# lies at either zoom: an object under it would be highlighted in one picture
# and not in the other.
e2e_point 20 75
e2e_shot 1-lift
# One step in changes the picture; one step out brings the same picture back.
e2e_click $E2E_ZOOM_IN 35
e2e_point 20 75
e2e_shot 2-zoomed-in
e2e_click $E2E_ZOOM_OUT 35
e2e_point 20 75
e2e_shot 3-zoomed-out
changed=$(e2e_sheet_diff 1-lift 2-zoomed-in)
same=$(e2e_sheet_diff 1-lift 3-zoomed-out)
[ "$changed" != "0" ] || e2e_fail "zooming in changed nothing"
[ "$same" = "0" ] || e2e_fail "zooming out did not bring the picture back ($same pixels differ)"

# File > New > SyncCharts: the chart was not changed, so nothing is asked.
e2e_menu $E2E_FILE_MENU Down Right Down Down Down Return
e2e_wait_title '^pellox$'

# File > Name
e2e_menu $E2E_FILE_MENU Down Down Return
prompt=$(e2e_wait_window '^Input$')
e2e_point_at "$prompt"
xdotool type --delay 30 elevator
e2e_shot 4-name
xdotool key Return
e2e_wait_gone '^Input$'
e2e_wait_title '^pellox \*$'

# Ctrl+S: the chooser proposes the module's name in the folder pellox runs in.
e2e_save_proposed 500 300 5-save-chooser
e2e_wait_title '^pellox — elevator\.plx$'
e2e_point 500 300
e2e_shot 6-saved
diff -u "$E2E_SOURCE/tests/e2e/data/elevator.expected.plx" "$E2E_WORK/elevator.plx" ||
  e2e_fail "the saved chart differs from the expected file"

xdotool key ctrl+q
e2e_wait_exit
echo "PASS: screenshots in $E2E_ARTIFACTS"
