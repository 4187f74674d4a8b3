#!/usr/bin/env bash
# Every entry of the I/O and Types menus of every model opens its dialog: for each
# model a new chart is named and saved, then each entry is opened, its dialog (or,
# for the function and constant entries of a chart without types, the "DEFINE
# TYPES FIRST!" message) is seen and shot, and left with "cancel"; the chart must
# stay unsaved-free and a second Save must write the same file. In a Light Esterel
# chart the two entries that needed a type are opened again once a type exists.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup declaration_menus "$1" "$2"

IO_MENU=135
TYPES_MENU=215

# The dialogs have no title: each kind is known by its size, and "cancel" sits at
# a place of its own in each.
declare -A CANCEL=(
  [590x360]="200 270" # inputs, outputs, locals, variables, sensors
  [590x360types]="200 300"
  [690x360]="260 320" # functions
  [800x410]="250 370" # constants
  [640x360]="280 320" # pres
  [660x300]="270 250" # runs
)

# open_entry MENU_X ENTRY SIZE SHOT: opens the ENTRY-th item of the menu and waits
# for its window, which must be a dialog of SIZE ("WxH"), or the message
# window when SIZE is "message".
open_entry() {
  local x=$1 entry=$2 size=$3 keys=() i before
  for ((i = 0; i < entry; i++)); do keys+=(Down); done
  before=$(visible_windows)
  e2e_menu "$x" "${keys[@]}" Return
  if [ "$size" = message ]; then
    WIN=$(e2e_wait_window '^Message$')
    return 0
  fi
  new_window "$before" "$size"
}

# cancel_entry MENU_X ENTRY SIZE SHOT [CANCEL_KEY]: opens, shoots and cancels.
cancel_entry() {
  open_entry "$1" "$2" "$3" "$4"
  e2e_shot "$4"
  if [ "$3" = message ]; then
    e2e_point_at "$WIN"
    xdotool key Return
    e2e_wait_gone '^Message$'
    return 0
  fi
  local place=${CANCEL[${5:-$3}]}
  # shellcheck disable=SC2086
  in_dialog "$WIN" $place
  window_gone "$WIN"
}

# save_chart NAME: Ctrl+S, accepting the proposed NAME.plx; a Light Esterel chart
# without states also gets the LE file's warning.
save_chart() {
  e2e_save_proposed 500 300
  if [ "${2:-}" = le ]; then
    local box
    box=$(e2e_wait_window '^Message$')
    e2e_point_at "$box"
    xdotool key Return
    e2e_wait_gone '^Message$'
  fi
  e2e_wait_title "^pellox — $1\\.plx\$"
}

# new_chart NEW_KEYS NAME: File > New with the keys that reach the model, then
# File > Name.
new_chart() {
  e2e_menu $E2E_FILE_MENU Down Right $1 Return
  e2e_wait_title '^pellox( \*)?$'
  e2e_menu $E2E_FILE_MENU Down Down Return
  local prompt
  prompt=$(e2e_wait_window '^Input$')
  e2e_point_at "$prompt"
  xdotool key ctrl+a
  xdotool type --delay 30 "$2"
  xdotool key Return
  e2e_wait_gone '^Input$'
}

# same_after_cancels NAME [le]: the chart has no unsaved change and Save writes
# the same file again.
same_after_cancels() {
  e2e_wait_title "^pellox — $1\\.plx\$"
  cp "$E2E_WORK/$1.plx" "$E2E_WORK/$1.first.plx"
  save_chart "$1" "${2:-}"
  cmp "$E2E_WORK/$1.first.plx" "$E2E_WORK/$1.plx" ||
    e2e_fail "$1.plx changed after the dialogs were cancelled"
}

e2e_start

# Basic Automaton: Inputs, Outputs; Types.
new_chart "" menus_basic
save_chart menus_basic
cancel_entry $IO_MENU 1 590x360 basic-1-inputs
cancel_entry $IO_MENU 2 590x360 basic-2-outputs
cancel_entry $TYPES_MENU 1 590x360 basic-types 590x360types
same_after_cancels menus_basic

# Parallel Automata: Inputs, Outputs, Locals; Types.
new_chart "Down" menus_parallel
save_chart menus_parallel
cancel_entry $IO_MENU 1 590x360 parallel-1-inputs
cancel_entry $IO_MENU 2 590x360 parallel-2-outputs
cancel_entry $IO_MENU 3 590x360 parallel-3-locals
cancel_entry $TYPES_MENU 1 590x360 parallel-types 590x360types
same_after_cancels menus_parallel

# Light Esterel: Inputs, Outputs, Locals, Runs, Methods, Constants, Pres; Types.
# A new chart has no type: Methods and Constants only ask for one.
new_chart "Down Down" menus_le
save_chart menus_le le
cancel_entry $IO_MENU 1 590x360 le-1-inputs
cancel_entry $IO_MENU 2 590x360 le-2-outputs
cancel_entry $IO_MENU 3 590x360 le-3-locals
cancel_entry $IO_MENU 4 660x300 le-4-runs
cancel_entry $IO_MENU 5 message le-5-methods-no-type
cancel_entry $IO_MENU 6 message le-6-constants-no-type
cancel_entry $IO_MENU 7 640x360 le-7-pres
cancel_entry $TYPES_MENU 1 590x360 le-types 590x360types
same_after_cancels menus_le le
# With a type (added with "add type" and "OK"), they open their dialogs.
open_entry $TYPES_MENU 1 590x360 le-types-add
in_dialog "$WIN" 110 75
xdotool type --delay 30 integer
in_dialog "$WIN" 80 170 # add type
in_dialog "$WIN" 80 300 # OK
window_gone "$WIN"
e2e_wait_title '^pellox — menus_le\.plx \*$'
save_chart menus_le le
grep -qx integer "$E2E_WORK/menus_le.plx" || e2e_fail "the type was not saved"
cancel_entry $IO_MENU 5 690x360 le-5-methods
cancel_entry $IO_MENU 6 800x410 le-6-constants
same_after_cancels menus_le le

# SyncCharts: Inputs, Outputs, Locals, Runs, Functions, Constants, Variables,
# Sensors; Types. Its charts come with their types.
new_chart "Down Down Down" menus_sync
save_chart menus_sync
# The README's picture of the INPUTS monitor: two inputs added, then cancelled
# like the others, so they must not reach the chart.
open_entry $IO_MENU 1 590x360 sync-1-inputs
for name in coin push; do
  in_dialog "$WIN" 110 75
  xdotool key ctrl+a BackSpace
  xdotool type --delay 30 "$name"
  in_dialog "$WIN" 80 170 # add signal
done
e2e_shot sync-1-inputs
e2e_readme_shot inputs-monitor "$WIN"
in_dialog "$WIN" ${CANCEL[590x360]}
window_gone "$WIN"
cancel_entry $IO_MENU 2 590x360 sync-2-outputs
cancel_entry $IO_MENU 3 590x360 sync-3-locals
cancel_entry $IO_MENU 4 660x300 sync-4-runs
cancel_entry $IO_MENU 5 690x360 sync-5-functions
cancel_entry $IO_MENU 6 800x410 sync-6-constants
cancel_entry $IO_MENU 7 590x360 sync-7-variables
cancel_entry $IO_MENU 8 590x360 sync-8-sensors
cancel_entry $TYPES_MENU 1 590x360 sync-types 590x360types
same_after_cancels menus_sync
if grep -qw 'coin\|push' "$E2E_WORK/menus_sync.plx"; then
  e2e_fail "a cancelled input reached the chart"
fi

e2e_point 500 300
xdotool key ctrl+q
e2e_wait_exit
echo "PASS: screenshots in $E2E_ARTIFACTS"
