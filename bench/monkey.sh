#!/usr/bin/env bash
# The random-action test run long: N actions on the real program through its own widgets,
# with every invariant checked after every action (see tests/gui/monkey).
#
#   bench/monkey.sh [--seed S] [--every K] [--replay FILE [--only CHECK]] [--log] [N] [BUILD_DIR]
#
# Without --seed a seed is drawn and printed, so that a failing run can be run again. N is
# 5000 by default. Prints the seed, the actions per second and the result; a failure is cut
# down to a short list of actions, printed as a test pastes it (--replay runs such a list
# from a file, --only with the one check that failed). --every K saves and reads back every
# K actions (25; 1 for every action); --log prints each action and what it asked and changed.
set -euo pipefail
seed=
count=
build=build
extra=()
while [ $# -gt 0 ]; do
  case $1 in
    --seed) seed=$2; shift ;;
    --every) extra+=(--every "$2"); shift ;;
    --replay) extra+=(--replay "$2"); shift ;;
    --only) extra+=(--only "$2"); shift ;;
    --log) extra+=(--log) ;;
    -*) echo "usage: bench/monkey.sh [--seed S] [--every K] [--replay FILE [--only CHECK]] [--log] [N] [BUILD_DIR]" >&2; exit 2 ;;
    *) if [ -z "$count" ] && [[ $1 =~ ^[0-9]+$ ]]; then count=$1; else build=$1; fi ;;
  esac
  shift
done
[ -z "$count" ] && count=5000
[ -z "$seed" ] && seed=$(( (RANDOM << 15 | RANDOM) % 1000000000 ))
echo "bench/monkey.sh --seed $seed $count $build"
export QT_QPA_PLATFORM=offscreen
exec "$build/bench/rv38-monkey" --install "$build/stage" --sim "$build/stage/V300/rv38-radio-sim" \
  --seed "$seed" --actions "$count" "${extra[@]}"
