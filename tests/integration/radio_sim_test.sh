#!/usr/bin/env bash
# Talks to rv38-radio-sim over its pseudo-terminal as the program would, and checks every
# reply byte for byte, the stored memory, and each fault option.
#
#   radio_sim_test.sh PATH/TO/rv38-radio-sim
#
# Exits 77 (skipped) when python3, which plays the program's side, is missing.
set -euo pipefail
sim=${1:?usage: radio_sim_test.sh PATH/TO/rv38-radio-sim}
command -v python3 >/dev/null || { echo "python3 missing, skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$(dirname "${BASH_SOURCE[0]}")/radio_sim_test.py" "$sim" "$work"
