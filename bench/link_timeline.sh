#!/usr/bin/env bash
# Where the time of a paced exchange goes, block by block: a full read and a full write
# through rv38-cli against rv38-radio-sim --paced, with the simulator's --timeline and,
# with --strace, the program's reads and writes of the port as strace sees them.
#
#   bench/link_timeline.sh [--strace] [--keep DIR] [BUILD_DIR]      (default: build)
#   bench/link_timeline.sh --from DIR      sums up the files a run kept
#
# For every block it prints the median, 90th percentile and largest of each gap, in
# microseconds, and what each part adds to the exchange beyond the line's own time:
#   simulator  request in -> first reply byte out   (the line's share is (request + 1) bytes)
#              last reply byte out -> next request in (nothing of it is the line's)
#              reply byte sent after its due time
#              awake (running or kept from a CPU) while waiting for a request
#   program    request written -> first reply byte read
#              last reply byte read -> next request written
# strace stops the program at every traced call, so its side runs slower than it would
# alone: compare its gaps with one another, and the totals with a run without --strace.
# Exits 77 (skipped) without python3, which does the sums (link_timeline.py).
set -euo pipefail
trace=0 keep='' from=''
while [ $# -gt 0 ]; do
  case $1 in
    --strace) trace=1; shift ;;
    --keep) keep=$2; shift 2 ;;
    --from) from=$2; shift 2 ;;
    *) break ;;
  esac
done
build=${1:-build}
bin=$build/stage/V300
command -v python3 >/dev/null || { echo "python3 missing, skipped"; exit 77; }
if [ "$trace" = 1 ] && ! command -v strace >/dev/null; then echo "strace missing"; exit 2; fi
if [ -n "$from" ]; then
  work=$from
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT

  "$bin/rv38-cli" new "$work/doc.dat" >/dev/null
  "$bin/rv38-cli" encode "$work/doc.dat" "$work/doc.img"

  for op in read write; do
    rm -f "$work/device"
    "$bin/rv38-radio-sim" --memory "$work/doc.img" --idle-exit 10 --paced --timeline "$work/$op.sim" \
      >"$work/device" 2>/dev/null &
    sim=$!
    until [ -s "$work/device" ]; do sleep 0.01; done
    device=$(head -n 1 "$work/device")
    file=$work/doc.dat
    [ "$op" = read ] && file=$work/read.dat
    cli=("$bin/rv38-cli" "$op" --port "$device" "$file")
    [ "$trace" = 1 ] && cli=(strace -f --seccomp-bpf -ttt -e 'trace=openat,read,write' -o "$work/$op.strace" "${cli[@]}")
    "${cli[@]}" 2>/dev/null || { echo "the $op failed"; exit 1; }
    kill "$sim"
    wait "$sim" || true
  done
  if [ -n "$keep" ]; then
    mkdir -p "$keep"
    cp "$work"/*.sim "$work"/*.strace "$keep"/ 2>/dev/null || true
  fi
fi

python3 "$(dirname "${BASH_SOURCE[0]}")/link_timeline.py" "$work"
