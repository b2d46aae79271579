#!/usr/bin/env bash
# Times full reads and writes of a radio through rv38-cli against rv38-radio-sim, on a
# clean line and on the cables real ones are: lossy, noisy, echoing, bursty, and a radio
# slow to leave programming mode.
#
#   bench/link_timing.sh [--quick] [BUILD_DIR]      (default: build)
#
# Paced: the simulator behaves like a 9600-baud line (10 bits a byte), so the figure to
# watch is the measured time over the line's own time for the bytes exchanged: 26 bytes a
# block read (4 + 22), 23 a block written (22 + 1), 1692 blocks, plus the programming,
# identification and end exchanges (31 bytes). "seconds" runs from starting rv38-cli to
# its exit, so it holds the program's start-up and what it does after the exchange (saving,
# backups); "exchange" runs, on the simulator's timeline, from "PROGRAM" coming in to the
# last byte going out, and its ratio is the exchange's own over the line time. "asked"
# counts the questions the exchange put to the user (none is the goal on every cable);
# "result" is rv38-cli's exit status, and for the verified write whether it verified.
# The slow-exit row is a write with --verify: its line time is a write's and a read's.
# --quick: the clean line only. Unpaced: the program's own time per block.
set -euo pipefail
quick=0
if [ "${1:-}" = --quick ]; then
  quick=1
  shift
fi
build=${1:-build}
bin=$build/stage/V300
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin/rv38-cli" new "$work/doc.dat" >/dev/null
"$bin/rv38-cli" encode "$work/doc.dat" "$work/doc.img"

now() { date +%s%N; }

# run PACED OPERATION [SIMULATOR OPTIONS...]: prints the seconds from start to exit, the
# exchange's seconds on the simulator's timeline (paced), the questions asked and the result
run() {
  local paced=$1 op=$2 args=() start end device status=0
  shift 2
  [ "$paced" = paced ] && args+=(--paced --timeline "$work/timeline")
  coproc SIM { exec "$bin/rv38-radio-sim" --memory "$work/doc.img" --idle-exit 10 "${args[@]}" "$@" 2>/dev/null; }
  read -r device <&"${SIM[0]}"
  start=$(now)
  case $op in
    read) XDG_DATA_HOME=$work "$bin/rv38-cli" read --port "$device" "$work/read.dat" 2>"$work/err" || status=$? ;;
    write) XDG_DATA_HOME=$work "$bin/rv38-cli" write --port "$device" "$work/doc.dat" 2>"$work/err" || status=$? ;;
    verify) XDG_DATA_HOME=$work "$bin/rv38-cli" write --verify --port "$device" "$work/doc.dat" 2>"$work/err" ||
      status=$? ;;
  esac
  end=$(now)
  kill "$SIM_PID" 2>/dev/null || true
  wait "$SIM_PID" 2>/dev/null || true
  printf '%s ' "$(echo "scale=4; ($end - $start) / 1000000000" | bc)"
  if [ "$paced" = paced ]; then
    awk '$1 == "rx" && !first { first = $2 } $1 == "reply" && $7 > last { last = $7 }
         END { printf "%.4f ", (last - first) / 1e9 }' "$work/timeline"
  else
    printf -- '- '
  fi
  local result=ok
  [ "$status" -ne 0 ] && result="exit-$status"
  [ "$op" = verify ] && grep -q 'Verified:' "$work/err" && result=verified
  echo "$(grep -c 'Check Connection' "$work/err" || true) $result"
}

line() {  # line time in seconds for a read, write or verified write
  case $1 in
    read) echo "scale=4; (1692 * 26 + 31) * 10 / 9600" | bc ;;
    write) echo "scale=4; (1692 * 23 + 31) * 10 / 9600" | bc ;;
    verify) echo "scale=4; (1692 * 49 + 62) * 10 / 9600" | bc ;;
  esac
}

# The cables: a name, then the simulator's options for it.
cables=(
  "clean|"
  "loss-1%|--loss 1:1"
  "loss-5%|--loss 5:5"
  "noise-0.01%|--noise 7:0.01"
  "echo|--echo"
  "burst-16ms|--burst 16"
)
[ "$quick" = 1 ] && cables=("clean|")

printf '%-12s %-7s %9s %9s %8s %9s %8s %6s %s\n' cable op seconds line ratio exchange ratio asked result
row() {  # row CABLE OPERATION OPTIONS
  local name=$1 op=$2 options=$3 t x asked result l
  # shellcheck disable=SC2086  # the options are words
  read -r t x asked result < <(run paced "$op" $options)
  l=$(line "$op")
  printf '%-12s %-7s %9s %9s %8s %9s %8s %6s %s\n' "$name" "$op" "$t" "$l" "$(echo "scale=4; $t / $l" | bc)" \
    "$x" "$(echo "scale=4; $x / $l" | bc)" "$asked" "$result"
}
for cable in "${cables[@]}"; do
  for op in read write; do
    row "${cable%%|*}" "$op" "${cable#*|}"
  done
done
[ "$quick" = 1 ] || row slow-exit verify "--slow-exit 1000"

for op in read write; do
  read -r t _ < <(run unpaced "$op")
  printf '%-12s %-7s %9s %9s %8s\n' unpaced "$op" "$t" - "$(echo "scale=1; $t * 1000000 / 1692" | bc)us/block"
done
