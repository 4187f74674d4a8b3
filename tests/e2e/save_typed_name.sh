#!/usr/bin/env bash
# Save of a chart opened from a sub-folder proposes that very file; Save as takes
# a bare name (in the folder the chooser shows), a relative path and an absolute
# path exactly as typed; another existing file is replaced only when the user
# says so.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup save_typed_name "$1" "$2"

mkdir -p "$E2E_WORK/charts/sub" "$E2E_WORK/elsewhere"
cp "$E2E_WORK/basic.plx" "$E2E_WORK/charts/basic_v2.plx"
echo "an unrelated file" >"$E2E_WORK/turnstile.plx"

e2e_start charts/basic_v2.plx
e2e_wait_title '^pellox — basic_v2\.plx$'

# A change: File > Name, "gate".
e2e_menu $E2E_FILE_MENU Down Down Return
prompt=$(e2e_wait_window '^Input$')
e2e_point_at "$prompt"
xdotool key ctrl+a
xdotool type --delay 30 gate
xdotool key Return
e2e_wait_gone '^Input$'
e2e_wait_title '^pellox — basic_v2\.plx \*$'

# Ctrl+S proposes charts/basic_v2.plx: Enter saves there.
e2e_save_proposed 500 300 1-save-proposes-own-file
e2e_wait_title '^pellox — basic_v2\.plx$'
grep -q '^Name: gate : basic_model:;$' "$E2E_WORK/charts/basic_v2.plx" ||
  e2e_fail "the chart's own file was not saved"
[ "$(cat "$E2E_WORK/turnstile.plx")" = "an unrelated file" ] ||
  e2e_fail "an unrelated file was overwritten"
[ ! -e "$E2E_WORK/gate.plx" ] || e2e_fail "Save wrote the module's name in the start folder"

# save_as TEXT SHOT: Ctrl+Shift+S, select all in the name field, type TEXT, Enter.
save_as() {
  e2e_point 500 300
  xdotool key ctrl+shift+s
  local chooser
  chooser=$(e2e_wait_window '^save plx file as$')
  e2e_point_at "$chooser"
  sleep 0.3
  xdotool key ctrl+a
  xdotool type --delay 40 "$1"
  e2e_shot "$2"
  xdotool key Return
  e2e_wait_gone '^save plx file as$'
}

# A bare name: in the folder shown, the chart's own.
save_as copy1 2-typed-bare-name
e2e_wait_title '^pellox — copy1\.plx$'
cmp "$E2E_WORK/charts/basic_v2.plx" "$E2E_WORK/charts/copy1.plx" ||
  e2e_fail "the bare name did not give charts/copy1.plx"

# A relative path, within the folder shown.
save_as sub/copy2.plx 3-typed-relative-path
e2e_wait_title '^pellox — copy2\.plx$'
cmp "$E2E_WORK/charts/basic_v2.plx" "$E2E_WORK/charts/sub/copy2.plx" ||
  e2e_fail "the relative path did not give charts/sub/copy2.plx"

# An absolute path.
save_as "$E2E_WORK/elsewhere/copy3.plx" 4-typed-absolute-path
e2e_wait_title '^pellox — copy3\.plx$'
cmp "$E2E_WORK/charts/basic_v2.plx" "$E2E_WORK/elsewhere/copy3.plx" ||
  e2e_fail "the absolute path did not give elsewhere/copy3.plx"

# Over another existing file: asked first; Enter goes back and keeps it.
save_as "$E2E_WORK/turnstile.plx" 5-over-another-file
question=$(e2e_wait_window '^Replace file$')
e2e_point_at "$question"
e2e_shot 6-replace-question
xdotool key Return
e2e_wait_gone '^Replace file$'
[ "$(cat "$E2E_WORK/turnstile.plx")" = "an unrelated file" ] ||
  e2e_fail "Enter replaced another file"
e2e_wait_title '^pellox — copy3\.plx$'

e2e_point 500 300
xdotool key ctrl+q
e2e_wait_exit
echo "PASS: screenshots in $E2E_ARTIFACTS"
