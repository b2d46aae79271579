# shellcheck shell=bash
# Shared by scripts/run and scripts/test: installs what a fresh Debian 12 machine lacks and
# builds RV38. Source it; it defines rv38_setup and rv38_build.

RV38_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
RV38_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-serialport-dev qt6-multimedia-dev qt6-svg-dev libgl-dev libxcb1-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation python3 clang-format shellcheck poppler-utils
  desktop-file-utils appstream dpkg-dev file strace
)

rv38_missing_packages() {
  local missing=() p
  for p in "${RV38_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  echo "${missing[@]}"
}

# Installs missing Debian packages when running as root; otherwise prints the command and
# stops, so nothing is changed behind the user's back.
rv38_setup() {
  local missing
  missing=$(rv38_missing_packages)
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "RV38 needs these Debian packages: $missing" >&2
    echo "Install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y $missing" >&2
    exit 1
  fi
  echo "Installing: $missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # shellcheck disable=SC2086
  apt-get install -y -qq $missing
}

# rv38_build DIR BUILD_TYPE [cmake options...]
rv38_build() {
  local dir=$1 type=$2
  shift 2
  cmake -S "$RV38_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
  cmake --build "$dir" -j "$(nproc)"
}
