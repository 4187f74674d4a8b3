#!/usr/bin/env bash
# Loading a chart with a syntax error keeps the chart on screen and says why.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup load_syntax_error "$1" "$2"
cp "$E2E_SOURCE/tests/e2e/data/syntax_error.plx" "$E2E_WORK/"

e2e_start lift.plx
e2e_wait_title '^pellox — lift\.plx$'
e2e_point 500 300
e2e_shot 1-lift
e2e_readme_shot editor-lift "$E2E_WINDOW"

xdotool key ctrl+o
chooser=$(e2e_wait_window '^plx file selection$')
e2e_point_at "$chooser"
sleep 0.3
# The chooser opens in the folder pellox runs in.
xdotool type --delay 30 syntax_error.plx
xdotool key Return
box=$(e2e_wait_window '^Message$')
e2e_point_at "$box"
e2e_shot 2-message
grep -q "syntax error" "$E2E_WORK/stderr.txt" || e2e_fail "the reader's message was not given"
xdotool key Return
e2e_wait_gone '^Message$'

# The lift chart is still the one shown, and unchanged.
e2e_wait_title '^pellox — lift\.plx$'
e2e_point 500 300
e2e_shot 3-still-lift
same=$(e2e_sheet_diff 1-lift 3-still-lift)
[ "$same" = "0" ] || e2e_fail "the window changed after the failed load ($same pixels differ)"

xdotool key ctrl+q
e2e_wait_exit
echo "PASS: screenshots in $E2E_ARTIFACTS"
