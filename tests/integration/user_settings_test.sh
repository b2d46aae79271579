#!/usr/bin/env bash
# Where an ordinary user's settings go. Copies of the staged installation, some of them
# read-only, are started with rv38 (which writes its settings at start-up) and rv38-cli
# (which only reads them); each run shows whether the installation's language/mysetup.ini
# or the user's copy (~/.config/RV38/RV38/mysetup.ini) was used, and a read-only
# installation must come out byte for byte, mode for mode as it went in.
#
#   user_settings_test.sh PATH/TO/stage
#
# Run by the superuser, the programs run as "nobody" (the superuser may write anywhere, so
# only an ordinary user shows the rules) and a read-only installation is owned by root, as
# a packaged one is; run by anyone else, they run as that user and a read-only
# installation is one without write permission.
set -euo pipefail
stage=${1:?usage: user_settings_test.sh PATH/TO/stage}
stage=$(cd "$stage" && pwd)
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"

if [ "$(id -u)" -eq 0 ]; then
  run_uid=$(id -u nobody)
  run_gid=$(id -g nobody)
  as_user=(setpriv --reuid="$run_uid" --regid="$run_gid" --clear-groups)
else
  run_uid=$(id -u)
  run_gid=$(id -g)
  as_user=()
fi
give() { [ "$(id -u)" -ne 0 ] || chown -R "$run_uid:$run_gid" "$@"; }

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The settings every installation starts with: a first run, so the program's start-up
# write (IsFirstRun=0, and the port) changes whichever file it writes.
installed_text=$'[language]\r\nIsFirstRun=1\r\nCurrentLanguage=1\r\ncomPort=1\r\nHandshaking=0\r\nStopBit=1\r\n'

# make_installation NAME: a copy of the staged installation at $work/NAME, owned by the
# user who runs the programs, everything writable.
make_installation() {
  local root=$work/$1
  cp -R "$stage" "$root"
  printf '%s' "$installed_text" >"$root/language/mysetup.ini"
  chmod -R u+w,go-w "$root"
  give "$root"
}

# make_home NAME: an empty home folder of the user's own.
make_home() {
  local home=$work/$1
  mkdir -p "$home/.config" "$home/.local/share" "$home/run"
  chmod 700 "$home/run"
  give "$home"
}

# run_as NAME PROGRAM ARGS...: PROGRAM (a path in the installation NAME) as the user, with
# home NAME-home and an off-screen display.
run_as() {
  local home=$work/$1-home
  shift
  timeout 60 "${as_user[@]}" env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=offscreen "$@"
}

# Every file's bytes and every entry's type, mode and owner.
fingerprint() {
  (cd "$1" && find . -printf '%y %m %u:%g %p\n' | LC_ALL=C sort &&
    find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
}

user_copy() { echo "$work/$1-home/.config/RV38/RV38/mysetup.ini"; }
first_run_written() { grep -q '^IsFirstRun=0' "$1" 2>/dev/null; }
# Whether the program wrote its start-up settings into FILE (made it, or changed it).
written() { [ -f "$1" ] && [ "$(cat "$1")" != "$(printf '%s' "$installed_text")" ]; }

# ---- the program at start-up, installations of every kind ---------------------------------
# name | how the installation is made read-only, if at all | where the settings go
cases=(
  "writable||installation"
  "file-read-only|chmod a-w language/mysetup.ini|user"
  "folder-read-only|chmod a-w language|user"
  "folder-missing|rm -r language|installation"
  "folder-missing-base-read-only|rm -r language && chmod a-w .|user"
  "all-read-only|chmod -R a-w .|user"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name lock expected <<<"$entry"
  make_installation "$name"
  make_home "$name-home"
  root=$work/$name
  if [ -n "$lock" ]; then (cd "$root" && eval "$lock"); fi
  before=$(fingerprint "$root")
  if ! run_as "$name" "$root/V300/rv38" --quit-when-shown >"$work/$name.out" 2>&1; then
    fail "$name: rv38 did not start: $(cat "$work/$name.out")"
    continue
  fi
  copy=$(user_copy "$name")
  case $expected in
    installation)
      written "$root/language/mysetup.ini" || fail "$name: the installation's settings were not written"
      [ ! -e "$copy" ] || fail "$name: a copy was made although the installation may be written"
      ;;
    user)
      written "$copy" || fail "$name: the user's copy was not made or not written"
      [ "$before" = "$(fingerprint "$root")" ] || fail "$name: the installation changed"
      ;;
  esac
done

# ---- a packaged installation: owned by root when the superuser runs this ------------------
make_installation packaged
make_home packaged-home
root=$work/packaged
[ "$(id -u)" -ne 0 ] || chown -R root:root "$root"
[ "$(id -u)" -eq 0 ] || chmod -R a-w "$root"
before=$(fingerprint "$root")
copy=$(user_copy packaged)
out=$work/packaged-out
mkdir "$out"
give "$out"

# The companion reads the settings only: its first run seeds the user's copy, unchanged.
if run_as packaged "$root/V300/rv38-cli" new "$out/fresh.dat" >"$work/cli.out" 2>&1 &&
  run_as packaged "$root/V300/rv38-cli" dump "$out/fresh.dat" >"$work/dump.out" 2>&1; then
  grep -q '"DataVersion": "V300"' "$work/dump.out" || fail "packaged: rv38-cli dump printed $(head -c 200 "$work/dump.out")"
  [ "$(cat "$copy" 2>/dev/null)" = "$(printf '%s' "$installed_text")" ] ||
    fail "packaged: rv38-cli did not seed the user's copy from the installation"
else
  fail "packaged: rv38-cli failed: $(cat "$work/cli.out" "$work/dump.out" 2>/dev/null)"
fi

# The user's own settings, already there, win over the installation's: the program keeps
# them and writes beside them.
mkdir -p "$(dirname "$copy")"
printf '[language]\nIsFirstRun=1\nCurrentLanguage=2\ncomPort=3\nStopBit=2\n' >"$copy"
give "$work/packaged-home"
if run_as packaged "$root/V300/rv38" --quit-when-shown >"$work/packaged.out" 2>&1; then
  first_run_written "$copy" || fail "packaged: the program did not write the user's copy"
  grep -q '^CurrentLanguage=2' "$copy" && grep -q '^comPort=3' "$copy" && grep -q '^StopBit=2' "$copy" ||
    fail "packaged: the user's settings were lost: $(cat "$copy")"
else
  fail "packaged: rv38 did not start: $(cat "$work/packaged.out")"
fi
[ "$before" = "$(fingerprint "$root")" ] || fail "packaged: the installation changed"

# An existing copy wins even where the installation could be written.
make_installation open
make_home open-home
copy=$(user_copy open)
mkdir -p "$(dirname "$copy")"
printf '[language]\nIsFirstRun=1\ncomPort=2\n' >"$copy"
give "$work/open-home"
if run_as open "$work/open/V300/rv38" --quit-when-shown >"$work/open.out" 2>&1; then
  first_run_written "$copy" || fail "open: the user's existing copy was not used"
  [ "$(cat "$work/open/language/mysetup.ini")" = "$(printf '%s' "$installed_text")" ] ||
    fail "open: the installation's settings were written although the user has a copy"
else
  fail "open: rv38 did not start: $(cat "$work/open.out")"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "user settings: every case passed"
