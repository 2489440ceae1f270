# Shared by ./run and ./test: install what is missing, then configure and build.
# shellcheck shell=bash

BW_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BW_BUILD="${BW_BUILD:-$BW_ROOT/build}"

# All that a bare Debian 12 (debootstrap --variant=minbase) needs to
# configure, build, make the media and run every test. The engine's packages
# pull in neither python3 (the end-to-end tests; CMake looks for it) nor
# libx11-dev (the build links X11 itself).
BW_PACKAGES=(
  cmake g++ make pkg-config ccache python3
  libogre-1.12-dev ogre-1.12-tools libx11-dev
  libcegui-mk2-dev libcegui-mk2-data fonts-cegui
  libois-dev libode-dev libopenal-dev libsndfile1-dev
  libboost-serialization-dev libboost-filesystem-dev libboost-system-dev libboost-dev
  libgtest-dev libgmock-dev
  xvfb x11-utils xdotool libgl1-mesa-dri imagemagick sox
  fonts-dejavu-core fonts-freefont-ttf fonts-urw-base35
)

# What the sanitizer build and the fuzz targets need on top: clang, its
# sanitizer and libFuzzer runtimes, and llvm-symbolizer for readable reports.
BW_SANITIZE_PACKAGES=(clang libclang-rt-14-dev llvm)

# Installs BW_PACKAGES and any further packages given.
bw_install_packages() {
  local missing=()
  local pkg
  for pkg in "${BW_PACKAGES[@]}" "$@"; do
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

# Starts a private Xvfb on a free display for the tests that need a screen,
# exports DISPLAY and sets BW_XVFB_PID. The server's output goes to the log
# file given. When the display does not come up (Xvfb missing, failing, or
# silent for BW_XVFB_WAIT seconds) it says so once, naming the log, and
# returns 1 with no server left running. -noreset: without it the server
# resets whenever its last client leaves, and a client connecting just then
# (the game opens its window right after checking the display) is refused.
bw_start_xvfb() {
  local log=$1
  local display=99
  while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do
    display=$((display + 1))
  done
  Xvfb ":${display}" -screen 0 1280x1024x24 +extension GLX -nolisten tcp -noreset >"$log" 2>&1 &
  BW_XVFB_PID=$!
  local tenths=$(( ${BW_XVFB_WAIT:-10} * 10 ))
  local waited=0
  while [ ! -e "/tmp/.X11-unix/X${display}" ] && [ "$waited" -lt "$tenths" ]; do
    kill -0 "$BW_XVFB_PID" 2>/dev/null || break
    sleep 0.1
    waited=$((waited + 1))
  done
  if [ ! -e "/tmp/.X11-unix/X${display}" ] || ! kill -0 "$BW_XVFB_PID" 2>/dev/null; then
    kill "$BW_XVFB_PID" 2>/dev/null || true
    wait "$BW_XVFB_PID" 2>/dev/null || true
    BW_XVFB_PID=""
    echo "The test display did not start (Xvfb :${display}); no tests were run. See $log:" >&2
    tail -n 5 "$log" 2>/dev/null | sed 's/^/  /' >&2
    return 1
  fi
  export DISPLAY=":${display}"
}

# The build of scripts/sanitize and scripts/fuzz: clang with AddressSanitizer,
# UndefinedBehaviorSanitizer and libFuzzer's coverage hooks, in its own folder
# (BW_SANITIZE_BUILD, default build-asan). Little debug information (-g1:
# enough for file and line in reports) keeps the folder small.
BW_SANITIZE_BUILD="${BW_SANITIZE_BUILD:-$BW_ROOT/build-asan}"

bw_configure_sanitized() {
  CC=clang CXX=clang++ cmake -S "$BW_ROOT" -B "$BW_SANITIZE_BUILD" \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DBW_FUZZ=ON "$@" >/dev/null
}

# How sanitized programs report: stop at the first fault of either sanitizer,
# with a stack; known faults inside the third-party libraries (never ours)
# are listed in config/sanitizers/.
bw_sanitizer_env() {
  local supp="$BW_ROOT/config/sanitizers"
  # OGRE's image codec allocates pixels with malloc and its images free them
  # with delete[]; AddressSanitizer cannot suppress that by function, so the
  # malloc/delete pairing is not checked (every other fault still is).
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:check_initialization_order=1:alloc_dealloc_mismatch=0:suppressions=$supp/asan.supp}"
  export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$supp/lsan.supp:print_suppressions=0}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1:suppressions=$supp/ubsan.supp}"
}
