#!/usr/bin/env bash
# Time from starting rv38 to its main window shown with the document and the channel
# window (off-screen), and the program's peak memory. Needs GNU time (/usr/bin/time).
#
#   bench/startup_time.sh [BUILD_DIR] [RUNS]      (defaults: build, 9)
set -euo pipefail
build=${1:-build}
runs=${2:-9}
program=$build/stage/V300/rv38
export QT_QPA_PLATFORM=offscreen
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_CONFIG_HOME=$home  # placement store of its own

times=() peaks=() walls=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  out=$(/usr/bin/time -f 'peak %M' "$program" --quit-when-shown 2>&1 >/dev/null)
  end=$(date +%s%N)
  walls+=("$(( (end - start) / 1000000 ))")
  times+=("$(sed -n 's/^shown after \([0-9]*\) ms$/\1/p' <<<"$out")")
  peaks+=("$(sed -n 's/^peak \([0-9]*\)$/\1/p' <<<"$out")")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "runs: $runs"
echo "main() to main window shown: median $(median "${times[@]}") ms (all: ${times[*]})"
echo "whole process, launch to exit: median $(median "${walls[@]}") ms (all: ${walls[*]})"
echo "peak resident memory: median $(median "${peaks[@]}") KiB"
