#!/usr/bin/env bash
# Times a full read and a full write of a radio through rv38-cli against rv38-radio-sim.
#
#   bench/link_timing.sh [BUILD_DIR]      (default: build)
#
# Paced: the simulator behaves like a 9600-baud line (10 bits a byte), so the figure to
# watch is the measured time over the line's own time for the bytes exchanged: 26 bytes a
# block read (4 + 22), 23 a block written (22 + 1), 1692 blocks, plus the programming,
# identification and end exchanges (31 bytes). "seconds" runs from starting rv38-cli to
# its exit, so it holds the program's start-up and what it does after the exchange (saving,
# backups); "exchange" runs, on the simulator's timeline, from "PROGRAM" coming in to the
# last acknowledge going out, and its ratio is the exchange's own over the line time.
# Unpaced: the program's own time per block.
set -euo pipefail
build=${1:-build}
bin=$build/stage/V300
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin/rv38-cli" new "$work/doc.dat" >/dev/null
"$bin/rv38-cli" encode "$work/doc.dat" "$work/doc.img"

now() { date +%s%N; }

# run MODE OPERATION: prints the seconds one exchange took, from start to exit and (paced)
# on the simulator's timeline
run() {
  local paced=$1 op=$2 args=() start end device
  [ "$paced" = paced ] && args+=(--paced --timeline "$work/timeline")
  coproc SIM { exec "$bin/rv38-radio-sim" --memory "$work/doc.img" --idle-exit 10 "${args[@]}" 2>/dev/null; }
  read -r device <&"${SIM[0]}"
  start=$(now)
  if [ "$op" = read ]; then
    "$bin/rv38-cli" read --port "$device" "$work/read.dat" 2>/dev/null
  else
    "$bin/rv38-cli" write --port "$device" "$work/doc.dat" 2>/dev/null
  fi
  end=$(now)
  kill "$SIM_PID" 2>/dev/null || true
  wait "$SIM_PID" 2>/dev/null || true
  printf '%s ' "$(echo "scale=4; ($end - $start) / 1000000000" | bc)"
  if [ "$paced" = paced ]; then
    awk '$1 == "rx" && !first { first = $2 } $1 == "reply" { last = $7 }
         END { printf "%.4f\n", (last - first) / 1e9 }' "$work/timeline"
  else
    echo -
  fi
}

line() {  # line time in seconds for a read (26 bytes a block) or write (23)
  local per=$1
  echo "scale=4; (1692 * $per + 31) * 10 / 9600" | bc
}

printf '%-8s %-8s %10s %10s %10s %10s %10s\n' mode op seconds line ratio exchange ratio
for op in read write; do
  per=26; [ "$op" = write ] && per=23
  read -r t x < <(run paced "$op")
  l=$(line "$per")
  printf '%-8s %-8s %10s %10s %10s %10s %10s\n' paced "$op" "$t" "$l" "$(echo "scale=4; $t / $l" | bc)" \
    "$x" "$(echo "scale=4; $x / $l" | bc)"
done
for op in read write; do
  read -r t _ < <(run unpaced "$op")
  printf '%-8s %-8s %10s %10s %9sus/block\n' unpaced "$op" "$t" - "$(echo "scale=1; $t * 1000000 / 1692" | bc)"
done
