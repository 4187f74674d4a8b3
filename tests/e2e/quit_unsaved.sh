#!/usr/bin/env bash
# Quitting with unsaved changes asks first; "Go back" (Escape, Enter) keeps the
# window and the changes, "Discard" (a click or Alt+D) ends the editor.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup quit_unsaved "$1" "$2"

e2e_start lift.plx
e2e_wait_title '^pellox — lift\.plx$'
# A change: File > Name
e2e_menu $E2E_FILE_MENU Down Down Return
prompt=$(e2e_wait_window '^Input$')
e2e_point_at "$prompt"
xdotool key ctrl+a
xdotool type --delay 30 lift2
xdotool key Return
e2e_wait_gone '^Input$'
e2e_wait_title '^pellox — lift\.plx \*$'

e2e_point 500 300
xdotool key ctrl+q
question=$(e2e_wait_window '^Unsaved changes$')
e2e_point_at "$question"
e2e_shot 1-question
# Escape is "Go back".
xdotool key Escape
e2e_wait_gone '^Unsaved changes$'
# Time for a wrong ending to show.
sleep 0.5
e2e_running || e2e_fail "pellox ended although the user went back"
e2e_wait_title '^pellox — lift\.plx \*$'
e2e_point 500 300
e2e_shot 2-went-back

# Enter is "Go back" too: the safe answer is the default.
xdotool key ctrl+q
question=$(e2e_wait_window '^Unsaved changes$')
e2e_point_at "$question"
xdotool key Return
e2e_wait_gone '^Unsaved changes$'
sleep 0.5
e2e_running || e2e_fail "Enter discarded the changes"

# The window's close control asks the same question; this time the user discards,
# with the key of "Discard" (Alt+D).
e2e_close "$E2E_WINDOW"
question=$(e2e_wait_window '^Unsaved changes$')
e2e_point_at "$question"
e2e_shot 3-question-again
xdotool key alt+d
e2e_wait_exit
[ ! -e "$E2E_WORK/lift2.plx" ] || e2e_fail "a file was written"
echo "PASS: screenshots in $E2E_ARTIFACTS"
