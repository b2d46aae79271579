#!/usr/bin/env bash
# Runs a fixed set of rv38-cli commands over a fixed set of documents and keeps what each
# one gave: stdout, stderr, exit status and the files it wrote. Two runs over builds of the
# same behaviour give trees that `diff -r` finds equal, so a change meant to keep every
# output (a refactoring) can be checked against a run from before it:
#
#   tests/trials/cli_outputs.sh BUILD_DIR OUT_DIR
#   diff -r BEFORE_DIR OUT_DIR
#
# The documents: the CSV fixtures' data file, the start-up document, the factory default of
# the installed tree, and documents decoded from radio images made at random from fixed
# seeds (whole images of noise, and the fixture's image with a few hundred bytes changed),
# each opened, dumped, encoded, exported, compared and printed, in English and Chinese.
# Then every CSV fixture imported, a few refused inputs, the usage mistakes, and a read and
# a write through the radio simulator.
#
# Each case is a folder OUT_DIR/LANGUAGE/NAME holding `command` (the arguments), `stdout`,
# `stderr`, `status` and the files the command wrote. Commands run in a folder of their
# own with relative names, so messages hold no temporary paths; a PDF is kept as its text
# (pdftotext -layout) with the day it was printed replaced by DATE, and the simulator's
# device and the backups' times are replaced by fixed words.
#
# Needs python3 (the random images) and poppler-utils (pdftotext); not part of scripts/test.
set -euo pipefail
build=${1:?usage: cli_outputs.sh BUILD_DIR OUT_DIR}
out=${2:?usage: cli_outputs.sh BUILD_DIR OUT_DIR}
build=$(cd "$build" && pwd)
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cli=$build/stage/V300/rv38-cli
sim=$build/stage/V300/rv38-radio-sim
fixtures=$root/tests/data/spreadsheet-csv
[ -x "$cli" ] || { echo "no rv38-cli in $build/stage/V300" >&2; exit 2; }
command -v python3 >/dev/null || { echo "python3 is needed" >&2; exit 2; }
command -v pdftotext >/dev/null || { echo "pdftotext (poppler-utils) is needed" >&2; exit 2; }

mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
in=$work/in
mkdir -p "$in"

export TZ=UTC LC_ALL=C.UTF-8 LANG=C.UTF-8 RV38_PROGRAM_FOLDER=$build/stage/V300
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY
today=$(date +%Y-%m-%d)

# A home of its own for one language: the user's settings copy names the language, the
# backups go below XDG_DATA_HOME.
use_language() {
  language=$1
  local home=$work/home-$language
  mkdir -p "$home/.config/RV38/RV38" "$home/.local/share"
  chmod 700 "$home"
  if [ "$language" = zh ]; then
    printf '[language]\nIsFirstRun=0\nCurrentLanguage=2\nSingleLanguage=0\ncomPort=1\nHandshaking=0\nStopBit=1\n' \
      >"$home/.config/RV38/RV38/mysetup.ini"
  else
    printf '[language]\nIsFirstRun=0\nCurrentLanguage=1\nSingleLanguage=1\ncomPort=1\nHandshaking=0\nStopBit=1\n' \
      >"$home/.config/RV38/RV38/mysetup.ini"
  fi
  export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$home
}

# run NAME ARGS...: rv38-cli ARGS in a fresh folder; "IN/" in an argument stands for the
# folder of input documents.
run() {
  local name=$1
  shift
  local case=$out/$language/$name dir=$work/run/$language/$name
  mkdir -p "$case" "$dir"
  local args=() a
  for a in "$@"; do args+=("${a//IN\//$in/}"); done
  printf '%s\n' "$@" | sed "s|$fixtures/|FIXTURES/|g; s|$in/|IN/|g" >"$case/command"
  local status=0
  (cd "$dir" && "$cli" "${args[@]}" >"$case/stdout" 2>"$case/stderr") || status=$?
  echo "$status" >"$case/status"
  keep_files "$dir" "$case"
}

# The files a case wrote, into its output folder; a PDF as its text.
keep_files() {
  local dir=$1 case=$2 f
  for f in "$dir"/* "$case"/stdout; do
    [ -f "$f" ] || continue
    if [ "$(head -c 5 "$f" | tr -d '\0')" = "%PDF-" ]; then
      {
        pdfinfo "$f" | grep -E '^(Pages|Page size):' || true
        pdftotext -layout "$f" - | sed "s/$today/DATE/g"
      } >"$case/$(basename "$f").txt"
      if [ "$f" = "$case/stdout" ]; then : >"$f"; else rm "$f"; fi
      continue
    fi
    [ "$f" = "$case/stdout" ] || mv "$f" "$case/files-$(basename "$f")"
  done
  sed -i "s|$in/|IN/|g; s|$fixtures/|FIXTURES/|g; s|$work|WORK|g" "$case"/stdout "$case"/stderr
}

# ---- The documents ------------------------------------------------------------------

use_language en
cp "$fixtures"/expected.dat "$fixtures"/expected.fre "$in"/
cp "$build"/stage/V300/Init/ZB7171M_New.dat "$in"/factory.dat
cp "$build"/stage/V300/Init/ZB7171M_New.fre "$in"/factory.fre
"$cli" new "$in"/startup.dat
"$cli" encode "$in"/expected.dat "$in"/expected.img

python3 - "$in" <<'PYTHON'
import random, sys
folder = sys.argv[1]
with open(folder + "/expected.img", "rb") as f:
    expected = f.read()
for seed in (1, 2, 3):
    rng = random.Random(seed)
    with open(f"{folder}/noise{seed}.img", "wb") as f:
        f.write(bytes(rng.randrange(256) for _ in expected))
for seed in (4, 5, 6):
    rng = random.Random(seed)
    image = bytearray(expected)
    for _ in range(300):
        image[rng.randrange(len(image))] = rng.randrange(256)
    with open(f"{folder}/changed{seed}.img", "wb") as f:
        f.write(image)
# Refused inputs: an image one byte short, a data file cut short, a CSV of noise.
with open(folder + "/short.img", "wb") as f:
    f.write(expected[:-1])
with open(folder + "/expected.dat", "rb") as f:
    data = f.read()
with open(folder + "/cut.dat", "wb") as f:
    f.write(data[: len(data) // 2])
with open(folder + "/expected.fre", "rb") as f:
    fre = f.read()
with open(folder + "/cut.fre", "wb") as f:
    f.write(fre)
rng = random.Random(7)
with open(folder + "/noise.csv", "wb") as f:
    f.write(bytes(rng.randrange(256) for _ in range(3000)))
PYTHON

documents=(expected startup factory)
for image in noise1 noise2 noise3 changed4 changed5 changed6; do
  "$cli" decode "$in/$image.img" "$in"/startup.dat "$in/$image.dat" 2>/dev/null
  documents+=("$image")
done
: >"$in"/empty.dat

# A CSV the import refuses: values out of range, a bank that does not exist, a bad tone.
python3 - "$fixtures/exported.csv" "$in/refused.csv" <<'PYTHON'
import sys
rows = open(sys.argv[1], encoding="utf-8").read().splitlines()
bad = []
for i, row in enumerate(rows):
    cells = row.split(",")
    if i in (1, 2, 3, 5, 8) and len(cells) > 3:
        cells[i % len(cells)] = ["99999.99999", "-1", "Z", "abc", ""][[1, 2, 3, 5, 8].index(i)]
    bad.append(",".join(cells))
open(sys.argv[2], "w", encoding="utf-8").write("\n".join(bad) + "\n")
PYTHON

# ---- The commands -------------------------------------------------------------------

for language in en zh; do
  use_language "$language"
  run help
  run help-all-commands --help
  for c in new dump encode decode read write backups export-csv import-csv diff print ports help; do
    run "help-$c" help "$c"
  done
  run version --version

  for d in "${documents[@]}"; do
    run "dump-$d" dump "IN/$d.dat"
    run "encode-$d" encode "IN/$d.dat" out.img
    run "encode-stdout-$d" encode "IN/$d.dat" -
    run "export-$d" export-csv "IN/$d.dat" out.csv
    run "print-$d" print "IN/$d.dat" out.pdf
    run "decode-expected-onto-$d" decode IN/expected.img "IN/$d.dat" out.dat
    for e in "${documents[@]}"; do
      run "diff-$d-$e" diff --language "$language" "IN/$d.dat" "IN/$e.dat"
      run "diff-radio-$d-$e" diff --radio --language "$language" "IN/$d.dat" "IN/$e.dat"
    done
  done
  run diff-default-language diff IN/expected.dat IN/startup.dat
  run print-letter print --page letter IN/expected.dat out.pdf
  run print-stdout print IN/noise1.dat -
  run export-stdout export-csv IN/expected.dat -
  run new new out.dat

  for csv in "$fixtures"/*.csv "$in"/noise.csv "$in"/refused.csv; do
    base=$(basename "$csv" .csv)
    run "import-$base-into-expected" import-csv "$csv" IN/expected.dat out.dat
    run "import-$base-into-startup" import-csv "$csv" IN/startup.dat out.dat
  done

  # Refused files.
  for d in empty cut missing; do
    run "dump-refused-$d" dump "IN/$d.dat"
    run "encode-refused-$d" encode "IN/$d.dat" out.img
    run "export-refused-$d" export-csv "IN/$d.dat" out.csv
    run "print-refused-$d" print "IN/$d.dat" out.pdf
    run "diff-refused-$d" diff IN/expected.dat "IN/$d.dat"
    run "import-refused-$d" import-csv "$fixtures"/exported.csv "IN/$d.dat" out.dat
  done
  run decode-refused-short decode IN/short.img IN/startup.dat out.dat
  run decode-refused-missing decode IN/missing.img IN/startup.dat out.dat
  run import-refused-missing-csv import-csv IN/missing.csv IN/expected.dat out.dat
  run encode-unwritable encode IN/expected.dat no-such-folder/out.img
  run export-unwritable export-csv IN/expected.dat no-such-folder/out.csv
  run print-unwritable print IN/expected.dat no-such-folder/out.pdf
  run new-unwritable new no-such-folder/out.dat
  run decode-unwritable decode IN/expected.img IN/startup.dat no-such-folder/out.dat
  run import-unwritable import-csv "$fixtures"/exported.csv IN/startup.dat no-such-folder/out.dat

  # Usage mistakes.
  run usage-unknown-command frobnicate
  run usage-help-unknown help frobnicate
  run usage-unknown-top-option --bogus
  run usage-version-arguments --version read
  run usage-none
  run usage-read-unknown-option read --bogus --port ttyNONE out.dat
  run usage-read-unknown-option-value read --bogus=1 --port ttyNONE out.dat
  run usage-read-image read --image out.dat --port ttyNONE
  run usage-dump-short-option dump -x out.dat
  run usage-read-port-value read out.dat --port
  run usage-read-port-twice read --port ttyNONE --port ttyNONE out.dat
  run usage-read-no-port read out.dat
  run usage-read-retries-negative read --port ttyNONE --retries -1 out.dat
  run usage-read-retries-word read --port ttyNONE --retries many out.dat
  run usage-ports-switch-value ports --json=yes
  run usage-print-page print --page a3 out.dat out.pdf
  run usage-read-port-empty read --port= out.dat
  run usage-dump-none dump
  run usage-dump-extra dump out.dat extra.dat
  run usage-decode-two decode out.dat out.dat
  run usage-read-extra read --port ttyNONE out.dat "a b.dat" c.dat
  run usage-backups-argument backups x
  run usage-help-two help read write
  run usage-write-both write --port ttyNONE --image out.img out.dat
  run usage-write-none write --port ttyNONE
  run usage-write-image-empty write --port ttyNONE --image=
  run usage-diff-language diff --language fr IN/expected.dat IN/startup.dat
  run usage-new-stdout new -
  run usage-decode-stdout decode IN/expected.img IN/startup.dat -
  run usage-import-stdout import-csv "$fixtures"/exported.csv IN/startup.dat -
  run usage-read-dash-help read --bogus --help
  run read-no-port read --port ttyNONE out.dat
  run write-no-port write --port ttyNONE IN/expected.dat
done

# ---- Through the radio simulator ----------------------------------------------------

# link NAME SIMULATOR-OPTIONS -- CLI-ARGUMENTS: a command against a fresh simulator, PORT
# standing for its device; the simulator's memory after it is kept as radio.bin.
link() {
  local name=$1
  shift
  local options=()
  while [ "$1" != -- ]; do
    options+=("$1")
    shift
  done
  shift
  local radio=$work/radio-$language-$name.bin device path simulator
  exec {device}< <(exec "$sim" --idle-exit 20 --save "$radio" "${options[@]}" 2>/dev/null)
  simulator=$!
  read -r path <&"$device"
  run "$name" "${@//PORT/$path}"
  exec {device}<&-
  # The simulator saves its memory as it exits.
  kill "$simulator" 2>/dev/null || true
  while kill -0 "$simulator" 2>/dev/null; do sleep 0.1; done
  sed -i "s|$path|PORT|g" "$out/$language/$name"/stderr "$out/$language/$name"/command
  if [ -f "$radio" ]; then cp "$radio" "$out/$language/$name/radio.bin"; fi
}

for language in en zh; do
  use_language "$language"
  link write-expected --memory "$in"/noise1.img -- write --port PORT IN/expected.dat
  link write-image --memory "$in"/noise1.img -- write --port PORT --image IN/changed4.img
  link read-expected --memory "$in"/expected.img -- read --port PORT out.dat
  link read-noise --memory "$in"/noise2.img -- read --port PORT out.dat
  link read-retries-failing --memory "$in"/expected.img --corrupt-block 4096 -- \
    read --port PORT --retries 2 out.dat
  link write-failing-first --memory "$in"/expected.img --fail-first-program -- \
    write --port PORT --retries 1 IN/startup.dat
  run backups backups
  # Backups are named by the second they were made in, which also decides their order.
  sed -E 's|[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{6}(-[0-9]+)?_|TIME_|' "$out/$language"/backups/stdout |
    sort >"$work"/backups && mv "$work"/backups "$out/$language"/backups/stdout
done
