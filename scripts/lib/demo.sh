# shellcheck shell=bash
# Shared by scripts/run --demo and tests/integration/demo_test.sh: the demo radio. Source
# it; it defines rv38_demo.

# rv38_demo BUILD_DIR [program arguments]
# Starts the radio simulator with a radio full of plausible channels and the program
# (BUILD_DIR/stage/V300/rv38) pointed at it; stops the simulator when the program ends.
# With RV38_DEMO_CHECK=1 no window opens: the program only answers --version and the
# companion reads the simulated radio once, into a folder that goes away afterwards (its
# backups and settings too); the status is 0 only when both succeeded.
rv38_demo() (
  set -euo pipefail
  # A subshell: these names and the trap stay inside it.
  program_dir=$1/stage/V300
  make_default=$1/tools/rv38-make-default
  shift
  work=$(mktemp -d)
  sim_pid=''
  trap '[ -z "$sim_pid" ] || kill "$sim_pid" 2>/dev/null || true; rm -rf "$work"' EXIT

  "$make_default" --demo-image "$work/radio.img"
  mkfifo "$work/device"
  "$program_dir/rv38-radio-sim" --memory "$work/radio.img" --idle-exit 0 >"$work/device" &
  sim_pid=$!
  read -r device <"$work/device"

  if [ "${RV38_DEMO_CHECK:-0}" = 1 ]; then
    echo "Demo radio on $device; checking the program and a read without a window."
    "$program_dir/rv38" --version
    XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config \
      "$program_dir/rv38-cli" read --port "$device" "$work/demo.dat"
    [ -s "$work/demo.dat" ] || { echo "the read saved nothing" >&2; exit 1; }
    echo "Demo check passed."
    exit 0
  fi
  echo "Demo radio on $device (Setup > Communication Port is not needed for this run)."
  "$program_dir/rv38" --port "$device" "$@"
)
