#!/usr/bin/env bash
# The Check menu's Determinism entry on a chart with a conflict opens the report
# window; Escape closes it and the editor goes on.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup check_report "$1" "$2"
cp "$E2E_SOURCE/tests/e2e/data/nondeterministic.plx" "$E2E_WORK/"

e2e_start nondeterministic.plx
e2e_wait_title '^pellox — nondeterministic\.plx$'
# Check > Determinism
e2e_menu $E2E_CHECK_MENU Down Down Return
report=$(e2e_wait_window '^Messages$')
e2e_point_at "$report"
e2e_shot 1-report
e2e_readme_shot check-report "$report"
xdotool key Escape
e2e_wait_gone '^Messages$'
sleep 0.3
e2e_running || e2e_fail "pellox ended with the report window"

# Check > IO and other signals passes: a message box says so.
e2e_menu $E2E_CHECK_MENU Down Return
box=$(e2e_wait_window '^Message$')
e2e_point_at "$box"
e2e_shot 2-no-error
xdotool key Return
e2e_wait_gone '^Message$'

e2e_point 500 300
xdotool key ctrl+q
e2e_wait_exit
echo "PASS: screenshots in $E2E_ARTIFACTS"
