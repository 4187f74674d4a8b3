#!/usr/bin/env bash
# A click acts where the button was pressed, not where the last motion left the
# pointer: in "Del" mode, with the pointer resting on a state, a move to empty
# space and a click sent in one quick batch delete nothing; the same batch onto
# a state deletes that state alone.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup fast_click "$1" "$2"

# lift.plx at the starting zoom: Idle (2, 4) and Closing (6, 4); empty space
# below the chart.
IDLE_X=70
IDLE_Y=180
CLOSING_X=190
CLOSING_Y=180
EMPTY_X=500
EMPTY_Y=500
MODE_DEL=845

e2e_start lift.plx
e2e_wait_title '^pellox — lift\.plx$'
click $MODE_DEL 35

# Resting on Idle, then a flick and a click with no pause in between.
e2e_point $IDLE_X $IDLE_Y
xdotool mousemove $((WX + EMPTY_X)) $((WY + EMPTY_Y)) click 1
e2e_shot 1-click-on-empty-space
# The screen is still: the click has been handled, and changed nothing.
title=$(xdotool getwindowname "$E2E_WINDOW")
[ "$title" = "pellox — lift.plx" ] || e2e_fail "the click on empty space changed the chart ($title)"

# Resting on empty space, then a flick onto Closing and a click.
e2e_point $EMPTY_X $EMPTY_Y
xdotool mousemove $((WX + CLOSING_X)) $((WY + CLOSING_Y)) click 1
e2e_wait_title '^pellox — lift\.plx \*$'
e2e_shot 2-click-on-closing

echo "PASS: screenshots in $E2E_ARTIFACTS"
