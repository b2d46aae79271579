#!/usr/bin/env bash
# First starts under a window manager that is itself just starting: openbox is started one
# second before the program, on a fresh display, with a fresh home, N times in a row. Each
# start passes when the window's frame (as openbox states it, _NET_FRAME_EXTENTS) lies on
# the screen, title bar and all, twelve seconds later. Not part of scripts/test: twenty
# starts take about five minutes. Load the machine (a build, busy loops) to make the race
# likelier.
#
#   tests/trials/first_starts_under_openbox.sh [RV38_PROGRAM] [N]
#
# Needs xvfb, openbox, xdotool and x11-utils.
set -uo pipefail
program=${1:-build/stage/V300/rv38}
n=${2:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ok=0
for i in $(seq 1 "$n"); do
  display=:91
  Xvfb $display -screen 0 1400x950x24 >/dev/null 2>&1 &
  xvfb=$!
  sleep 0.5
  DISPLAY=$display openbox >/dev/null 2>&1 &
  wm=$!
  sleep 1
  home=$work/home$i
  mkdir -p "$home"
  HOME=$home XDG_CONFIG_HOME=$home/.config DISPLAY=$display "$program" >/dev/null 2>&1 &
  rv38=$!
  sleep 12
  window=$(DISPLAY=$display xdotool search --name 'File Name' | head -1)
  top='' extents='' title=''
  if [ -n "$window" ]; then
    top=$(DISPLAY=$display xwininfo -id "$window" | awk '/Absolute upper-left Y/{print $4}')
    extents=$(DISPLAY=$display xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //')
    title=$(awk -F', ' '{print $3}' <<<"$extents")
  fi
  if [ -n "$title" ] && [ -n "$top" ] && [ "$top" -ge "$title" ]; then
    ok=$((ok + 1))
    echo "$i: on the screen (window at y=$top, frame [$extents])"
  else
    echo "$i: NOT ON THE SCREEN (window ${window:-not found} at y=$top, frame [$extents])"
  fi
  kill $rv38 $wm $xvfb 2>/dev/null
  wait $rv38 $wm $xvfb 2>/dev/null
  sleep 0.5
done
echo "$ok of $n starts had the frame on the screen"
[ "$ok" -eq "$n" ]
