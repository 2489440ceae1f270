# Shared by ./run and ./test: install what is missing, then configure and build.
# shellcheck shell=bash

BW_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BW_BUILD="${BW_BUILD:-$BW_ROOT/build}"

BW_PACKAGES=(
  cmake g++ make pkg-config ccache
  libogre-1.12-dev ogre-1.12-tools
  libcegui-mk2-dev libcegui-mk2-data fonts-cegui
  libois-dev libode-dev libopenal-dev libsndfile1-dev
  libboost-serialization-dev libboost-filesystem-dev libboost-system-dev libboost-dev
  libgtest-dev libgmock-dev
  xvfb x11-utils xdotool libgl1-mesa-dri imagemagick sox
  fonts-dejavu-core fonts-freefont-ttf fonts-urw-base35
)

bw_install_packages() {
  local missing=()
  local pkg
  for pkg in "${BW_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing missing Debian packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "These Debian packages are missing. Install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
}

bw_build() {
  local jobs
  jobs="$(nproc 2>/dev/null || echo 2)"
  cmake -S "$BW_ROOT" -B "$BW_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$BW_BUILD" -j "$jobs"
}
