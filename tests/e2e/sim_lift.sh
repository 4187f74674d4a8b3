#!/usr/bin/env bash
# The lift run instant by instant in Sim mode: Ctrl+R opens the simulation panel,
# inputs are toggled and stepped (Space and the Step button), the trace saved is
# the one `pellox lift.plx -sim` writes for the same inputs, the saved trace loaded
# back agrees, and a trace whose expected outputs differ is pointed out. Leaving
# the mode leaves the chart as it was.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup sim_lift "$1" "$2"

e2e_start lift.plx
e2e_wait_title '^pellox — lift\.plx$'

# At the screen's left edge, the panel fits best beside it.
xdotool windowmove "$E2E_WINDOW" 0 0
sleep 0.3
e2e_locate
e2e_point 500 300
xdotool key ctrl+r
PANEL=$(e2e_wait_window '^Simulation$')
eval "$(xdotool getwindowgeometry --shell "$PANEL")"
PX=$X
PY=$Y
# The panel: one row per input (call, target_above, target_below, at_floor,
# door_closed, door_open, alarm) 26 pixels apart, the check box at the left; the
# Step button below the rows.
toggle() { xdotool mousemove $((PX + 24)) $((PY + 24 + 26 * $1)) sleep 0.1 click 1 sleep 0.1; }
# Space with the pointer over the status line at the panel's foot.
step_key() { xdotool mousemove $((PX + 190)) $((PY + 560)) sleep 0.1 key space sleep 0.2; }
STEP_Y=$((10 + 7 * 26 + 4 + 8 + 14))
SAVE_Y=$((STEP_Y + 36 + 34))
step_button() { xdotool mousemove $((PX + 50)) $((PY + STEP_Y)) sleep 0.1 click 1 sleep 0.2; }
button() { xdotool mousemove $((PX + $1)) $((PY + SAVE_Y)) sleep 0.1 click 1; }

step_key             # 1: Idle entered
toggle 0             # call
step_key             # 2: Closing
toggle 1             # target_above
toggle 4             # door_closed
step_button          # 3: MovingUp
step_key             # 4: MovingUp stays
toggle 3             # at_floor
step_key             # 5: Opening
e2e_shot 1-five-instants
e2e_readme_shot sim-lift "$E2E_WINDOW" "$PANEL"

# choose TITLE TEXT: in the chooser of that title, the name typed, then Enter.
choose() {
  local chooser
  chooser=$(e2e_wait_window "^$1\$")
  e2e_point_at "$chooser"
  sleep 0.3
  xdotool key ctrl+a
  xdotool type --delay 30 "$2"
  xdotool key Return
  e2e_wait_gone "^$1\$"
}

button 70 # Save trace
choose 'save trace' "$E2E_WORK/run.eso"
for _ in $(seq 100); do
  [ -s "$E2E_WORK/run.eso" ] && break
  sleep 0.1
done
printf '; call; target_above door_closed; ; at_floor;\n' >"$E2E_WORK/inputs.esi"
(cd "$E2E_WORK" && ASAN_OPTIONS=detect_leaks=0 "$E2E_PELLOX" lift.plx -sim inputs.esi >batch.eso) ||
  e2e_fail "pellox -sim failed"
diff "$E2E_WORK/batch.eso" "$E2E_WORK/run.eso" >&2 ||
  e2e_fail "the trace saved by the editor differs from pellox -sim on the same inputs"

# Loaded back, the saved trace agrees: no message.
button 200 # Load trace
choose 'load trace' "$E2E_WORK/run.eso"
sleep 1
if xdotool search --onlyvisible --name '^Message$' >/dev/null 2>&1; then
  e2e_shot 2-unexpected-message
  e2e_fail "the trace saved did not agree with itself"
fi
e2e_shot 2-saved-trace-replayed

# The same trace expecting another output in its second instant.
sed 's/^% Output: close_door$/% Output: open_door/' "$E2E_WORK/run.eso" >"$E2E_WORK/wrong.eso"
button 200
choose 'load trace' "$E2E_WORK/wrong.eso"
message=$(e2e_wait_window '^Message$')
e2e_shot 3-difference-pointed-out
e2e_point_at "$message"
xdotool key Return
e2e_wait_gone '^Message$'

# Ctrl+R again leaves Sim: the panel goes, the chart is as it was.
e2e_point 500 300
xdotool key ctrl+r
e2e_wait_gone '^Simulation$'
e2e_shot 4-left-sim
title=$(xdotool getwindowname "$E2E_WINDOW")
[ "$title" = "pellox — lift.plx" ] || e2e_fail "Sim mode changed the chart ($title)"
cmp "$E2E_WORK/lift.plx" "$E2E_SOURCE/examples/lift.plx" || e2e_fail "the chart file was touched"

xdotool key ctrl+q
e2e_wait_exit
echo "PASS: screenshots in $E2E_ARTIFACTS"
