#!/usr/bin/env bash
# scripts/run --demo without a window, on a build as it is (nothing is rebuilt): the demo
# radio is made and served by the simulator, the program starts far enough to answer
# --version, and rv38-cli reads the simulated radio. A tool moved in the build breaks it.
#
#   demo_test.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: demo_test.sh BUILD_DIR}
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/demo.sh"
RV38_DEMO_CHECK=1 rv38_demo "$build"
