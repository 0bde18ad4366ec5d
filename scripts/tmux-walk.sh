#!/usr/bin/env bash
# The newcomer's walk through TovraII in a real terminal: tmux (detached,
# 80 x 24) runs the panel on a fresh device folder and gets its keys with
# send-keys; after each step the captured pane must read as the terminal
# drawing ("draw 24") of the same step in a headless run of the walk.
#
#   scripts/tmux-walk.sh [BUILD_DIR]     (default: build/test)
#
# Ends with 0 when every step matched; on a mismatch it shows both screens
# and ends with 1. Leaves nothing behind but its temporary folder on failure.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test}
program=$(realpath "$build/bin/TovraII")
command -v tmux >/dev/null || { echo "tmux-walk: tmux is not installed" >&2; exit 2; }
[ -x "$program" ] || { echo "tmux-walk: no $program; build it first" >&2; exit 2; }

work=$(mktemp -d /tmp/tmux-walk-XXXXXX)
session="tmux-walk-$$"
cleanup() {
  tmux kill-session -t "$session" 2>/dev/null || true
  [ "${keep:-0}" = 1 ] || rm -rf "$work"
}
trap cleanup EXIT

# The walk: a name, the tmux keys ("+53" and "-53" set and clear a
# condition in the engine's conditions.txt), and the key-script steps of the
# same step. A name ending in "*" is a menu screen, whose key-hint bar (the
# LCD's last 16 pixel rows) rolls on in real time and is not compared.
steps=(
  "status screen   |        |"
  "menu*           |F2      |menu"
  "USB Flash Drive*|Down Down Down Down|down\ndown\ndown\ndown"
  "drives*         |Enter   |return"
  "drive files*    |Enter   |return"
  "printed         |Enter   |return\nwait 6"
  "media out       |+53     |condition 53 on"
  "cleared         |-53     |condition 53 off"
  "Output Settings*|F2 Down Enter|menu\ndown\nreturn"
  "Mirror Print*   |Down Down Down|down\ndown\ndown"
  "Mirror on*      |Enter Down Enter|return\ndown\nreturn"
  "quit            |Escape  |"
  "restarted       |        |"
  "mirror kept*    |F2 Down Enter Down Down Down|menu\ndown\nreturn\ndown\ndown\ndown"
)
trim() { sed -e 's/^ *//' -e 's/ *$//' <<<"$1"; }

# Each device folder starts with an engine without a cutter.
new_device() {
  mkdir -p "$1"
  printf '[engine]\ninstalled_options = 0x0\n' >"$1/engine.ini"
}
new_device "$work/headless"
new_device "$work/terminal"

# The headless walk, in two runs split at the quit: the drawing after
# each step, one file a step.
script=("$work/keys1.txt" "$work/keys2.txt")
: >"${script[0]}"; : >"${script[1]}"
run=0
for i in "${!steps[@]}"; do
  IFS='|' read -r name keys verbs <<<"${steps[$i]}"
  if [ "$(trim "$name")" = quit ]; then run=1; continue; fi
  [ -n "$(trim "$verbs")" ] && printf '%b\n' "$verbs" >>"${script[$run]}"
  echo "draw 24" >>"${script[$run]}"
done
for run in 0 1; do
  "$program" --device "$work/headless" --headless --keys "${script[$run]}" >"$work/headless$run.txt"
done
# Split into one file a step: drawing-N.txt.
cat "$work/headless0.txt" "$work/headless1.txt" |
  awk -v dir="$work" 'BEGIN { n = 0 } /^--$/ { n++; next } { print > (dir "/drawing-" n ".txt") }'

# The terminal walk.
tmux new-session -d -s "$session" -x 80 -y 24 "bash --norc --noprofile"
tmux send-keys -t "$session" "stty -g >'$work/stty-before'; clear" Enter
start_panel() {
  tmux send-keys -t "$session" "'$program' --device '$work/terminal'; stty -g >'$work/stty-after'; clear" Enter
}
start=$EPOCHREALTIME
start_panel

# The lines compared: all, or all but those of the key-hint bar (braille
# cell rows 13 to 16, lines 14 to 17 under the frame's top).
compared() {  # <file> <menu screen: 0 or 1>
  if [ "$2" = 1 ]; then sed '14,17d' "$1"; else cat "$1"; fi
}

# Waits until the pane reads as the drawing, up to 10 s.
matches() {  # <drawing> <menu screen>
  local lines
  lines=$(wc -l <"$1")
  compared "$1" "$2" >"$work/expected.txt"
  for _ in $(seq 100); do
    tmux capture-pane -p -t "$session" | head -n "$lines" >"$work/pane.txt"
    compared "$work/pane.txt" "$2" | cmp -s - "$work/expected.txt" && return 0
    sleep 0.1
  done
  return 1
}

drawing=0
for i in "${!steps[@]}"; do
  IFS='|' read -r name keys verbs <<<"${steps[$i]}"
  name=$(trim "$name")
  menu=0
  [ "${name%\*}" != "$name" ] && menu=1 && name=${name%\*}
  case "$(trim "$keys")" in
    +*) echo "${keys#+}" | tr -d ' ' >"$work/terminal/conditions.txt" ;;
    -*) : >"$work/terminal/conditions.txt" ;;
    *) for key in $keys; do tmux send-keys -t "$session" "$key"; sleep 0.05; done ;;
  esac
  if [ "$name" = quit ]; then
    for _ in $(seq 100); do [ -f "$work/stty-after" ] && break; sleep 0.1; done
    if ! cmp -s "$work/stty-before" "$work/stty-after"; then
      echo "tmux-walk: the terminal's settings differ after the quit" >&2; keep=1; exit 1
    fi
    echo "ok   quit (terminal as it was)"
    rm -f "$work/stty-after"
    start_panel
    continue
  fi
  if ! matches "$work/drawing-$drawing.txt" "$menu"; then
    echo "FAIL $name: the terminal shows" >&2; cat "$work/pane.txt" >&2
    echo "the headless run drew" >&2; cat "$work/drawing-$drawing.txt" >&2
    keep=1; echo "(kept in $work)" >&2
    exit 1
  fi
  [ "$drawing" = 0 ] && awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "first frame after %.2f s\n", b - a }'
  echo "ok   $name"
  drawing=$((drawing + 1))
done
tmux send-keys -t "$session" Escape
if [ ! -f "$work/terminal/Output/label-000001.png" ]; then
  echo "tmux-walk: the sample's label is not in Output/" >&2; keep=1; exit 1
fi
echo "tmux-walk: every step matched"
