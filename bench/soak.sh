#!/usr/bin/env bash
# Endurance of one running program (off screen), through its own windows and serial port host.
#
#   bench/soak.sh [--editors] [--strict] [--seed S] [N] [BUILD_DIR]
#
# Without --editors: N read-then-write cycles (default 100) against the radio simulator,
# unpaced, which loses and delays replies by a profile drawn for each cycle. With --editors:
# N random edits through the editor windows (default 1000), saved every 100.
# Every 10 cycles (100 edits) it prints resident memory, heap in use, open descriptors, live
# QObjects, widgets and open child windows. It fails when a cycle leaves the document
# damaged or the port open, or a saved document does not open; with --strict also when the
# open descriptors grew after the first cycle.
set -euo pipefail
mode=--link
count=
build=build
extra=()
while [ $# -gt 0 ]; do
  case $1 in
    --editors) mode=--editors ;;
    --strict) extra+=(--strict) ;;
    --seed) extra+=(--seed "$2"); shift ;;
    -*) echo "usage: bench/soak.sh [--editors] [--strict] [--seed S] [N] [BUILD_DIR]" >&2; exit 2 ;;
    *) if [ -z "$count" ] && [[ $1 =~ ^[0-9]+$ ]]; then count=$1; else build=$1; fi ;;
  esac
  shift
done
if [ -z "$count" ]; then
  count=100
  [ "$mode" = --editors ] && count=1000
fi
export QT_QPA_PLATFORM=offscreen
args=(--install "$build/stage" "$mode" "$count" "${extra[@]}")
[ "$mode" = --link ] && args+=(--sim "$build/stage/V300/rv38-radio-sim")
exec "$build/bench/rv38-soak" "${args[@]}"
