# Shared by the scripts: install what is missing, configure and build.
set -euo pipefail

ZCE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ZCE_JOBS="$(nproc 2>/dev/null || echo 2)"

# Debian packages the build needs (core, tests, window).
ZCE_PACKAGES=(cmake g++ make libgtest-dev qt6-base-dev fonts-noto-cjk python3)

zce_install_missing() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    dpkg -s "$pkg" >/dev/null 2>&1 || missing+=("$pkg")
  done
  if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing: ${missing[*]}" >&2
    if [ "$(id -u)" -ne 0 ]; then
      echo "Missing packages (${missing[*]}); run as root or install them." >&2
      exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq >&2
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
  fi
}

# zce_build DIR [extra cmake args...] -- [targets...]
zce_build() {
  local dir="$1"
  shift
  local args=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    args+=("$1")
    shift
  done
  [ $# -gt 0 ] && shift
  cmake -S "$ZCE_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release "${args[@]}" >/dev/null
  if [ $# -gt 0 ]; then
    cmake --build "$dir" -j "$ZCE_JOBS" --target "$@" >&2
  else
    cmake --build "$dir" -j "$ZCE_JOBS" >&2
  fi
}

# The Windows build: MinGW-w64 cross compiler; Wine runs its tests.
ZCE_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix wine wine64 googletest)

# A Wine prefix of the project's own under build/, quiet and without the
# Mono and Gecko installers.
zce_wine_env() {
  export WINEPREFIX="$ZCE_ROOT/build/wine"
  export WINEARCH=win64
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
}
