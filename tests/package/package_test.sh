#!/usr/bin/env bash
# The Debian package made by scripts/package: its control fields, where every file goes,
# and the programs run from its contents unpacked into a folder.
#
#   tests/package/package_test.sh PATH/TO/rv38_VERSION_ARCH.deb
#
# Unpacked under a folder ROOT, the package's /usr/bin links still point at /opt/rv38 and
# so lead nowhere; the programs run from ROOT/opt/rv38/V300 and find their installation
# beside themselves, as they do at /opt/rv38.
set -euo pipefail
deb=${1:?usage: package_test.sh PATH/TO/rv38_VERSION_ARCH.deb}
source_root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# ---- control fields ----------------------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = rv38 ] || fail "Package is '$(field Package)'"
version=$(sed -n 's/^project(RV38 VERSION \([0-9.]*\).*/\1/p' "$source_root/CMakeLists.txt")
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', the project's is $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = hamradio ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "no Maintainer or Description"
# The libraries come from dpkg-shlibdeps; the display plugins are named by the package.
depends=$(field Depends)
for needed in libqt6core6 libqt6widgets6 libqt6serialport6 libc6 qt6-qpa-plugins; do
  grep -q "\(^\|, \)$needed\( \|,\|$\)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

# ---- contents: the installation under /opt/rv38, the desktop's files under /usr ----------
dpkg-deb -c "$deb" >"$work/contents"
not_root=$(awk '$2 != "root/root"' "$work/contents")
[ -z "$not_root" ] || fail "entries not owned by root: $not_root"

# Qt's translations are recommended: without them Qt's dialogs stay English in Chinese.
recommends=$(dpkg-deb -f "$deb" Recommends)
[[ $recommends == *qt6-translations-l10n* ]] || fail "Recommends is '$recommends'"

dpkg-deb -x "$deb" "$root"
expected=(
  opt/rv38/Version.ini
  opt/rv38/language/mysetup.ini
  opt/rv38/V300/rv38
  opt/rv38/V300/rv38-cli
  opt/rv38/V300/rv38-radio-sim
  opt/rv38/V300/Init/ZB7171M_New.dat
  opt/rv38/V300/Init/ZB7171M_New.fre
  opt/rv38/V300/PIC/BK_1.jpg
  opt/rv38/V300/PIC/BK_2.jpg
  usr/bin/rv38
  usr/bin/rv38-cli
  usr/bin/rv38-radio-sim
  usr/share/applications/org.rv38.RV38.desktop
  usr/share/metainfo/org.rv38.RV38.metainfo.xml
  usr/share/icons/hicolor/scalable/apps/rv38.svg
)
for size in 16 32 48 64 128 256; do expected+=("usr/share/icons/hicolor/${size}x${size}/apps/rv38.png"); done
for plan in "$source_root"/data/plans/*.csv; do expected+=("usr/share/rv38/plans/${plan##*/}"); done
for path in "${expected[@]}"; do
  [ -e "$root/$path" ] || [ -L "$root/$path" ] || fail "missing /$path"
done
# Nothing else: no share/ inside the installation, nothing elsewhere in the system.
(cd "$root" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort) >"$work/packaged"
printf '%s\n' "${expected[@]}" | LC_ALL=C sort >"$work/expected"
extra=$(LC_ALL=C comm -23 "$work/packaged" "$work/expected")
[ -z "$extra" ] || fail "files that do not belong: $extra"

for program in rv38 rv38-cli rv38-radio-sim; do
  target=$(readlink "$root/usr/bin/$program" || true)
  [ "$target" = "/opt/rv38/V300/$program" ] || fail "/usr/bin/$program points at '$target'"
  [ -x "$root$target" ] || fail "/usr/bin/$program leads to no program in the package"
done
for program in rv38 rv38-cli rv38-radio-sim; do
  [ -x "$root/opt/rv38/V300/$program" ] || fail "/opt/rv38/V300/$program is not executable"
done

# The desktop files are the project's own, unchanged; the icons were rendered in their
# sizes.
cmp -s "$root/usr/share/applications/org.rv38.RV38.desktop" "$source_root/data/org.rv38.RV38.desktop" ||
  fail "the packaged desktop entry differs from data/org.rv38.RV38.desktop"
cmp -s "$root/usr/share/metainfo/org.rv38.RV38.metainfo.xml" "$source_root/data/org.rv38.RV38.metainfo.xml" ||
  fail "the packaged metainfo differs from data/org.rv38.RV38.metainfo.xml"
cmp -s "$root/usr/share/icons/hicolor/scalable/apps/rv38.svg" "$source_root/data/icons/rv38.svg" ||
  fail "the packaged drawing differs from data/icons/rv38.svg"
cmp -s "$root/opt/rv38/language/mysetup.ini" "$source_root/data/mysetup.ini" ||
  fail "the packaged settings differ from data/mysetup.ini"
# Docks match the window to the menu entry: by its class under X11 (the program names
# itself RV38), by the desktop file name it gives under Wayland.
grep -qx 'StartupWMClass=RV38' "$root/usr/share/applications/org.rv38.RV38.desktop" ||
  fail "the desktop entry names no StartupWMClass=RV38"
grep -qa 'org\.rv38\.RV38' "$root/opt/rv38/V300/rv38" || fail "the program gives no desktop file name"
for size in 16 32 48 64 128 256; do
  kind=$(file -b "$root/usr/share/icons/hicolor/${size}x${size}/apps/rv38.png")
  [[ $kind == "PNG image data, $size x $size, "* ]] || fail "${size}x${size} icon is: $kind"
done

# ---- the programs, run from the unpacked package ------------------------------------------
home=$work/home
mkdir -p "$home/.config" "$home/.local/share" "$work/out"
run() {
  timeout 60 env -u RV38_PROGRAM_FOLDER HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    XDG_DATA_HOME="$home/.local/share" QT_QPA_PLATFORM=offscreen "$@"
}
program_dir=$root/opt/rv38/V300
if run "$program_dir/rv38-cli" new "$work/out/fresh.dat" >"$work/new.out" 2>&1; then
  cmp -s "$work/out/fresh.fre" "$program_dir/Init/ZB7171M_New.fre" ||
    fail "rv38-cli new did not start from the package's factory document"
  if run "$program_dir/rv38-cli" dump "$work/out/fresh.dat" >"$work/dump.out" 2>"$work/dump.err"; then
    grep -q '^{"Settings": {"DataVersion": "V300", "WorkBand": 1,' "$work/dump.out" ||
      fail "rv38-cli dump printed: $(head -c 300 "$work/dump.out")"
  else
    fail "rv38-cli dump failed: $(cat "$work/dump.err")"
  fi
else
  fail "rv38-cli new failed: $(cat "$work/new.out")"
fi
run "$program_dir/rv38" --quit-when-shown >"$work/rv38.out" 2>&1 ||
  fail "rv38 did not start: $(cat "$work/rv38.out")"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package: every check passed ($deb)"
