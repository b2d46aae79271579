#!/usr/bin/env bash
# Times a paced write of one document into one radio simulator, then into N simulators at
# once from one rv38-cli (write --port A --port B ...), and prints the ratio of the two.
# Each radio has its own port and thread, and the line is the slow part, so N at once
# should take about as long as one.
#
#   bench/several_radios.sh [--verify] [N] [BUILD_DIR]      (N: 4, BUILD_DIR: build)
set -euo pipefail
verify=()
count=4
build=build
while [ $# -gt 0 ]; do
  case $1 in
    --verify) verify=(--verify) ;;
    -*) echo "usage: bench/several_radios.sh [--verify] [N] [BUILD_DIR]" >&2; exit 2 ;;
    *) if [[ $1 =~ ^[0-9]+$ ]]; then count=$1; else build=$1; fi ;;
  esac
  shift
done
bin=$build/stage/V300
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_DATA_HOME=$work/data  # the backups of the run stay in its folder

"$bin/rv38-cli" new "$work/doc.dat" >/dev/null

now() { date +%s%N; }

# write N: starts N paced simulators, writes into all of them at once, prints the seconds
write() {
  local n=$1 ports=() start end i
  for ((i = 0; i < n; i++)); do
    "$bin/rv38-radio-sim" --paced --idle-exit 300 --link "$work/radio$i" 2>/dev/null >/dev/null &
    pids+=($!)
    ports+=(--port "$work/radio$i")
  done
  for ((i = 0; i < n; i++)); do
    while [ ! -e "$work/radio$i" ]; do sleep 0.05; done
  done
  start=$(now)
  "$bin/rv38-cli" write "${verify[@]}" "${ports[@]}" "$work/doc.dat" >/dev/null 2>&1 ||
    { echo "the write into $n radios failed" >&2; exit 1; }
  end=$(now)
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  pids=()
  rm -f "$work"/radio*
  echo "scale=3; ($end - $start) / 1000000000" | bc
}

one=$(write 1)
several=$(write "$count")
printf '%-10s %10s\n' radios seconds
printf '%-10s %10s\n' 1 "$one"
printf '%-10s %10s\n' "$count" "$several"
printf 'ratio %s\n' "$(echo "scale=4; $several / $one" | bc)"
