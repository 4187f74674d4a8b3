#!/usr/bin/env bash
# Driving the real pellox binary as a user would, on a virtual display of its own:
# each test starts its own Xvfb, so tests never fight over the pointer or focus.
# Usage from a test: source e2e_lib.sh; e2e_setup NAME PELLOX_BINARY ARTIFACT_DIR
set -euo pipefail

E2E_XVFB_PID=""
E2E_PELLOX_PID=""

e2e_cleanup() {
  if [ -n "$E2E_PELLOX_PID" ] && kill -0 "$E2E_PELLOX_PID" 2>/dev/null; then
    kill "$E2E_PELLOX_PID" 2>/dev/null || true
  fi
  if [ -n "$E2E_XVFB_PID" ]; then
    kill "$E2E_XVFB_PID" 2>/dev/null || true
  fi
}

e2e_fail() {
  echo "FAIL: $*" >&2
  import -window root "$E2E_ARTIFACTS/failure.png" || true
  if [ -f "$E2E_WORK/stderr.txt" ]; then
    echo "--- pellox stderr:" >&2
    cat "$E2E_WORK/stderr.txt" >&2
  fi
  exit 1
}

# e2e_setup NAME PELLOX ARTIFACTS: a fresh work folder holding copies of the
# examples, and a display.
e2e_setup() {
  E2E_NAME=$1
  E2E_PELLOX=$(realpath "$2")
  mkdir -p "$3"
  E2E_ARTIFACTS=$(realpath "$3")/$E2E_NAME
  E2E_SOURCE=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  rm -rf "$E2E_ARTIFACTS"
  mkdir -p "$E2E_ARTIFACTS"
  E2E_WORK=$E2E_ARTIFACTS/work
  mkdir -p "$E2E_WORK"
  cp "$E2E_SOURCE"/examples/*.plx "$E2E_WORK"/
  trap e2e_cleanup EXIT
  # Xvfb picks a free display and writes its number on the descriptor given.
  local fifo=$E2E_ARTIFACTS/display
  Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp 4>"$fifo" >/dev/null 2>&1 &
  E2E_XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$fifo" ] && break
    sleep 0.1
  done
  [ -s "$fifo" ] || e2e_fail "Xvfb did not start"
  export DISPLAY=":$(head -1 "$fifo")"
  # The toolkit places its dialogs at the pointer: start it in the middle.
  xdotool mousemove 640 512
}

# e2e_start ARGS...: pellox in the work folder; waits for its main window.
e2e_start() {
  (cd "$E2E_WORK" && ASAN_OPTIONS=detect_leaks=0 exec "$E2E_PELLOX" "$@" \
    >"$E2E_WORK/stdout.txt" 2>"$E2E_WORK/stderr.txt") &
  E2E_PELLOX_PID=$!
  E2E_WINDOW=$(e2e_wait_window '^pellox')
  e2e_locate
}

# e2e_wait_window REGEX: the id of the first visible window whose name matches,
# waiting up to 30 s for it.
e2e_wait_window() {
  local id
  id=$(timeout 30 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -1) ||
    e2e_fail "no window named $1"
  [ -n "$id" ] || e2e_fail "no window named $1"
  echo "$id"
}

# e2e_wait_gone REGEX: waits up to 30 s until no visible window matches.
e2e_wait_gone() {
  for _ in $(seq 300); do
    if ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; then
      return 0
    fi
    sleep 0.1
  done
  e2e_fail "the window named $1 stayed"
}

# e2e_wait_title REGEX: waits up to 30 s for the main window's title.
e2e_wait_title() {
  local title=""
  for _ in $(seq 300); do
    title=$(xdotool getwindowname "$E2E_WINDOW" 2>/dev/null || true)
    if [[ "$title" =~ $1 ]]; then
      return 0
    fi
    sleep 0.1
  done
  e2e_fail "title is '$title', expected $1"
}

# Where the main window is on the screen (WX, WY).
e2e_locate() {
  eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"
  WX=$X
  WY=$Y
}

# e2e_click X Y: a click at a position of the main window.
e2e_click() {
  xdotool mousemove $((WX + $1)) $((WY + $2)) sleep 0.1 click 1
}

# e2e_point X Y: the pointer over a position of the main window (keys go to the
# window under the pointer: there is no window manager).
e2e_point() {
  xdotool mousemove $((WX + $1)) $((WY + $2)) sleep 0.1
}

# e2e_point_at WINDOW: the pointer in the middle of another window.
e2e_point_at() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) sleep 0.1
}

# e2e_menu X KEYS...: opens the menu button at X on the top row and walks it
# with the keys given once it is shown.
e2e_menu() {
  local x=$1 before
  shift
  before=$(visible_windows)
  e2e_click "$x" 35
  walk_menu "$before" "$@"
}

# walk_menu BEFORE KEYS...: the menu that a click has just opened (the window
# shown now that is not in BEFORE, the visible windows before the click), walked
# with the keys once it is shown. Sets MENU, its id.
walk_menu() {
  local before=$1 menu=""
  shift
  for _ in $(seq 300); do
    menu=$(comm -13 <(echo "$before") <(visible_windows) | head -1)
    [ -n "$menu" ] && break
    sleep 0.1
  done
  [ -n "$menu" ] || e2e_fail "the menu did not open"
  xdotool key --delay 80 "$@"
  MENU=$menu
}

# e2e_sheet_diff A B: how many pixels of the drawing sheet differ between two
# screenshots (the buttons' focus marks do not count).
e2e_sheet_diff() {
  local crop="950x500+$((WX + 10))+$((WY + 60))"
  local result
  convert "$E2E_ARTIFACTS/$1.png" -crop "$crop" +repage "$E2E_WORK/sheet-a.png"
  convert "$E2E_ARTIFACTS/$2.png" -crop "$crop" +repage "$E2E_WORK/sheet-b.png"
  result=$(compare -metric AE "$E2E_WORK/sheet-a.png" "$E2E_WORK/sheet-b.png" null: 2>&1 || true)
  echo "${result%% *}"
}

# e2e_shot NAME: a screenshot once the screen has stopped changing (two dumps in
# a row alike: on a loaded machine a dump alone takes a good part of a second),
# so that a slow machine's repaint is in it; after 30 s of change the last
# picture is kept.
e2e_shot() {
  local last=$E2E_WORK/still-last.xwd next=$E2E_WORK/still-next.xwd alike=0
  xwd -root -silent >"$last"
  for _ in $(seq 300); do
    sleep 0.1
    xwd -root -silent >"$next"
    if cmp -s "$last" "$next"; then
      alike=$((alike + 1))
      [ "$alike" -ge 1 ] && break
    else
      alike=0
      mv "$next" "$last"
    fi
  done
  convert "xwd:$last" "$E2E_ARTIFACTS/$1.png"
  rm -f "$last" "$next"
}

# e2e_save_proposed X Y [SHOT]: Ctrl+S with the pointer at a position of the
# main window, accepting the name that the chooser proposes (after a screenshot
# of it when SHOT is given); waits until the chooser is gone.
e2e_save_proposed() {
  e2e_point "$1" "$2"
  xdotool key ctrl+s
  local chooser
  chooser=$(e2e_wait_window '^save plx file$')
  e2e_point_at "$chooser"
  if [ -n "${3:-}" ]; then
    e2e_shot "$3"
  else
    # The chooser takes the keys only once the toolkit has seen the pointer come.
    sleep 0.3
  fi
  xdotool key Return
  e2e_wait_gone '^save plx file$'
}

# e2e_wait_exit: waits up to 30 s for pellox to end.
e2e_wait_exit() {
  for _ in $(seq 300); do
    if ! kill -0 "$E2E_PELLOX_PID" 2>/dev/null; then
      return 0
    fi
    sleep 0.1
  done
  e2e_fail "pellox did not end"
}

e2e_running() { kill -0 "$E2E_PELLOX_PID" 2>/dev/null; }

# e2e_close WINDOW: the window's close control, sent as a window manager sends it
# (the display has no window manager; the build gives the helper's path).
e2e_close() {
  [ -x "${E2E_CLOSE_WINDOW:-}" ] || e2e_fail "no close-control helper (E2E_CLOSE_WINDOW)"
  ASAN_OPTIONS=detect_leaks=0 "$E2E_CLOSE_WINDOW" "$1" || e2e_fail "the window $1 got no close message"
}

# Positions on the main window's top row.
E2E_FILE_MENU=50
E2E_CHECK_MENU=295
E2E_ZOOM_OUT=351
E2E_ZOOM_IN=385

# e2e_readme_shot NAME WINDOW...: a picture for the README, the part of the screen
# that the given windows cover, in the artifact folder's readme/ (make screenshots
# gathers these into docs/images/NAME.png).
e2e_readme_shot() {
  local name=$1
  shift
  local left=1000000 top=1000000 right=0 bottom=0
  local X Y WIDTH HEIGHT
  for window in "$@"; do
    eval "$(xdotool getwindowgeometry --shell "$window")"
    if ((X < left)); then left=$X; fi
    if ((Y < top)); then top=$Y; fi
    if ((X + WIDTH > right)); then right=$((X + WIDTH)); fi
    if ((Y + HEIGHT > bottom)); then bottom=$((Y + HEIGHT)); fi
  done
  mkdir -p "$E2E_ARTIFACTS/readme"
  import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage \
    "$E2E_ARTIFACTS/readme/$name.png"
}

# Drawing on the sheet and using the untitled dialogs (found by their size).

# drag X1 Y1 X2 Y2: press at one position of the main window, move in steps to
# the other, release there.
drag() {
  local x1=$1 y1=$2 x2=$3 y2=$4
  xdotool mousemove $((WX + x1)) $((WY + y1)) sleep 0.2 mousedown 1 sleep 0.2
  for k in 1 2 3; do
    xdotool mousemove $((WX + x1 + (x2 - x1) * k / 4)) $((WY + y1 + (y2 - y1) * k / 4)) sleep 0.1
  done
  xdotool mousemove $((WX + x2)) $((WY + y2)) sleep 0.2 mouseup 1
}

# click X Y: a click on the main window. The toolkit handles the events in the
# order they were sent: what follows needs no pause, and screenshots wait for a
# still screen.
click() {
  e2e_click "$1" "$2"
}

# The ids of the visible windows, one a line (the dialogs and menus have no title).
visible_windows() {
  xdotool search --onlyvisible --name '' 2>/dev/null | sort || true
}

# dialog_window WIDTH HEIGHT: the id of the visible window of that size, waiting
# up to 30 s for it.
dialog_window() {
  local id X Y WIDTH HEIGHT SCREEN
  for _ in $(seq 300); do
    for id in $(visible_windows); do
      eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)"
      if [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ]; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.1
  done
  e2e_fail "no $1x$2 dialog"
}

# new_window BEFORE SIZE: a visible window of SIZE ("WxH") that is not in the
# list BEFORE (the visible windows before the action that opens it), waiting up
# to 30 s for it. Sets WIN, WINX and WINY (its id and place on the screen).
new_window() {
  local before=$1 id X Y WIDTH HEIGHT SCREEN seen=""
  for _ in $(seq 300); do
    for id in $(comm -13 <(echo "$before") <(visible_windows)); do
      eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
      if [ "${WIDTH}x${HEIGHT}" = "$2" ]; then
        WIN=$id
        WINX=$X
        WINY=$Y
        return 0
      fi
      seen="$seen ${WIDTH}x${HEIGHT}"
    done
    sleep 0.1
  done
  e2e_fail "no new window of $2 appeared (new windows seen:${seen:- none})"
}

# window_gone ID: waits up to 30 s until the window is no longer shown.
window_gone() {
  for _ in $(seq 300); do
    if ! visible_windows | grep -qx "$1"; then
      return 0
    fi
    sleep 0.1
  done
  e2e_fail "the window $1 stayed"
}

# in_dialog ID X Y: a click at a position of the dialog.
in_dialog() {
  local X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3)) sleep 0.2 click 1 sleep 0.2
}

# type_in_dialog ID X Y TEXT: clicks the input at a position of the dialog and
# types the text in place of what it held (an empty text empties it).
type_in_dialog() {
  in_dialog "$1" "$2" "$3"
  xdotool key ctrl+a BackSpace
  xdotool type --delay 30 "$4"
}

# close_dialog ID X Y: presses the button at a position of the dialog ("OK",
# "cancel") and waits until the dialog is gone, so that the next dialog of the
# same size is not taken for it.
close_dialog() {
  in_dialog "$1" "$2" "$3"
  window_gone "$1"
}

# menu_in_dialog ID X Y KEYS...: opens the menu button at a position of the
# dialog, walks its menu with the keys once it is shown, and waits until it is
# closed.
menu_in_dialog() {
  local dialog=$1 x=$2 y=$3 before
  shift 3
  before=$(visible_windows)
  in_dialog "$dialog" "$x" "$y"
  walk_menu "$before" "$@"
  window_gone "$MENU"
}

# e2e_keep_condition: when the transition dialog questions a condition the checks
# cannot read yet (a drawing in progress), answers "Keep it"; waits up to 5 s for
# the question.
e2e_keep_condition() {
  local question=""
  for _ in $(seq 50); do
    question=$(xdotool search --onlyvisible --name '^Condition$' 2>/dev/null | head -1 || true)
    if [ -n "$question" ]; then
      e2e_point_at "$question"
      xdotool key alt+k
      window_gone "$question"
      return 0
    fi
    sleep 0.1
  done
}
