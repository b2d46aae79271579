# shellcheck shell=bash
# Shared by scripts/fuzz and scripts/test: builds the libFuzzer targets of the core library
# in build-fuzz and runs them. Source it; it defines rv38_fuzz_setup, rv38_fuzz_build,
# rv38_fuzz_run and rv38_fuzz_regress.
#
# Folders under build-fuzz: corpus/<target> holds the seeds the program's own code makes
# (remade on every build), found/<target> what the fuzzer added since, crashes/ the inputs
# that broke a target, logs/ the output of the last run. fuzz/regressions/<target> in the
# source tree keeps inputs that once found a fault; they are run as part of every corpus.

RV38_ROOT=${RV38_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
RV38_FUZZ_DIR=$RV38_ROOT/build-fuzz
RV38_FUZZ_TARGETS=(fuzz_data_file fuzz_decode_all fuzz_exchange fuzz_text fuzz_csv)
RV38_FUZZ_PACKAGES=(cmake ninja-build clang-14 libclang-rt-14-dev)

# Installs the compiler and libFuzzer when running as root; otherwise prints the command.
rv38_fuzz_setup() {
  local missing=() p
  for p in "${RV38_FUZZ_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "The fuzz targets need these Debian packages: ${missing[*]}" >&2
    echo "Install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    return 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq && apt-get install -y -qq "${missing[@]}"
}

# clang 14 when installed, else the default clang.
rv38_fuzz_compilers() {
  if command -v clang++-14 >/dev/null && command -v clang-14 >/dev/null; then
    echo "clang-14 clang++-14"
  elif command -v clang++ >/dev/null && command -v clang >/dev/null; then
    echo "clang clang++"
  else
    return 1
  fi
}

# Configures and builds build-fuzz, then writes the seed corpora.
rv38_fuzz_build() {
  rv38_fuzz_setup || return 1
  local compilers cc cxx generator=()
  if ! compilers=$(rv38_fuzz_compilers); then
    echo "No clang found: the fuzz targets need clang and libFuzzer." >&2
    return 1
  fi
  read -r cc cxx <<<"$compilers"
  command -v ninja >/dev/null && generator=(-G Ninja)
  [ -f "$RV38_FUZZ_DIR/CMakeCache.txt" ] && generator=()  # keep the generator it was made with
  CC=$cc CXX=$cxx cmake -S "$RV38_ROOT/fuzz" -B "$RV38_FUZZ_DIR" "${generator[@]}" \
    -DCMAKE_CXX_COMPILER="$cxx" >/dev/null || return 1
  cmake --build "$RV38_FUZZ_DIR" -j "$(nproc)" || return 1
  "$RV38_FUZZ_DIR/make_corpus" "$RV38_FUZZ_DIR/corpus" || return 1
}

# The corpus folders of a target: found first (libFuzzer writes new inputs into the first),
# then the seeds, then the kept regressions when there are any (and for the CSV target the
# files spreadsheets wrote and the channel plans shipped).
rv38_fuzz_corpora() {
  local target=$1
  mkdir -p "$RV38_FUZZ_DIR/found/$target"
  echo "$RV38_FUZZ_DIR/found/$target"
  echo "$RV38_FUZZ_DIR/corpus/$target"
  [ -d "$RV38_ROOT/fuzz/regressions/$target" ] && echo "$RV38_ROOT/fuzz/regressions/$target"
  # Channel lists as spreadsheets write them.
  [ "$target" = fuzz_csv ] && echo "$RV38_ROOT/tests/data/spreadsheet-csv" && echo "$RV38_ROOT/data/plans"
  return 0
}

# The targets write their files into a scratch folder per process (rv38-fuzz-PID under
# /dev/shm, else $TMPDIR or /tmp). libFuzzer ends without running exit handlers, so the
# folders of processes that are gone are removed here.
rv38_fuzz_clean_scratch() {
  local folder pid
  for folder in /dev/shm/rv38-fuzz-* "${TMPDIR:-/tmp}"/rv38-fuzz-*; do
    [ -d "$folder" ] || continue
    pid=${folder##*-}
    [[ $pid =~ ^[0-9]+$ ]] && [ ! -d "/proc/$pid" ] && rm -rf "$folder"
  done
  return 0
}

# Runs one target; prints its final statistics, and the end of its log when it failed.
rv38_fuzz_one() {
  local target=$1 log=$2
  shift 2
  local corpora rc=0
  mapfile -t corpora < <(rv38_fuzz_corpora "$target")
  UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
    "$RV38_FUZZ_DIR/$target" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$RV38_FUZZ_DIR/crashes/$target-" "$@" "${corpora[@]}" >"$log" 2>&1 || rc=$?
  rv38_fuzz_clean_scratch
  local last executed
  last=$(grep -E '^#[0-9]+[[:space:]]+(DONE|INITED|pulse|NEW|REDUCE)' "$log" | tail -n 1)
  executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  printf '%-16s executions: %-9s coverage: %s\n' "$target" "${executed:-?}" \
    "$(sed -n 's/.*\(cov: [0-9]* ft: [0-9]*\).*/\1/p' <<<"$last")"
  if [ "$rc" -ne 0 ]; then
    echo "$target FAILED (exit $rc); log: $log" >&2
    grep -E 'CHECK failed|ERROR: |SUMMARY: |Test unit written|runtime error' "$log" >&2 || tail -n 30 "$log" >&2
  fi
  return "$rc"
}

# rv38_fuzz_run SECONDS_PER_TARGET [extra libFuzzer arguments...]
# Fuzzes every target for the given time; fails when any of them found a fault.
rv38_fuzz_run() {
  local seconds=$1 target failed=0
  shift
  mkdir -p "$RV38_FUZZ_DIR/crashes" "$RV38_FUZZ_DIR/logs"
  for target in "${RV38_FUZZ_TARGETS[@]}"; do
    rv38_fuzz_one "$target" "$RV38_FUZZ_DIR/logs/$target.log" -max_total_time="$seconds" "$@" || failed=1
  done
  return "$failed"
}

# Runs every target once over its seeds, what was found before and the kept regressions.
rv38_fuzz_regress() {
  local target failed=0
  mkdir -p "$RV38_FUZZ_DIR/crashes" "$RV38_FUZZ_DIR/logs"
  for target in "${RV38_FUZZ_TARGETS[@]}"; do
    rv38_fuzz_one "$target" "$RV38_FUZZ_DIR/logs/$target-regress.log" -runs=0 "$@" || failed=1
  done
  return "$failed"
}
