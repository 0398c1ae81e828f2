# Shared by the scripts: install what is missing, configure and build.
set -euo pipefail

ZCE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ZCE_JOBS="${ZCE_JOBS:-$(nproc 2>/dev/null || echo 2)}"

# Debian packages the build needs (core, command line, tests, window).
ZCE_PACKAGES=(cmake g++ make libcli11-dev libgtest-dev qt6-base-dev fonts-noto-cjk python3)

# Prints a log file to standard error, framed, after a failed step.
zce_show_log() {
  echo "---- $1" >&2
  cat "$1" >&2
  echo "----" >&2
}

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
    mkdir -p "$ZCE_ROOT/build"
    local log="$ZCE_ROOT/build/apt.log"
    export DEBIAN_FRONTEND=noninteractive
    if ! { apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
      echo "Installing failed." >&2
      zce_show_log "$log"
      exit 1
    fi
  fi
}

# zce_build DIR [extra cmake args...] -- [targets...]
# Configures and builds quietly: the output goes to DIR.log and is shown only
# when a step fails. Returns non-zero on failure.
zce_build() {
  local dir="$1"
  shift
  local args=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    args+=("$1")
    shift
  done
  [ $# -gt 0 ] && shift
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  mkdir -p "$(dirname "$dir")"
  local log="$dir.log"
  if ! { cmake -S "$ZCE_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release "${args[@]}" &&
         cmake --build "$dir" -j "$ZCE_JOBS" "${targets[@]}"; } >"$log" 2>&1; then
    echo "Build failed in $dir." >&2
    zce_show_log "$log"
    return 1
  fi
}

# The Windows build: MinGW-w64 cross compiler; Wine runs its tests.
# The window's tests need an X server for Wine to draw on (Xvfb) and the CJK
# font its texts are drawn with.
ZCE_WINDOWS_PACKAGES=(cmake make g++-mingw-w64-x86-64-posix libcli11-dev googletest wine wine64 xvfb xauth fonts-noto-cjk)
ZCE_WINDOWS_ARGS=(-DCMAKE_TOOLCHAIN_FILE="$ZCE_ROOT/cmake/mingw-w64-x86_64.cmake" -DZCE_BUILD_UI=OFF)

# Without a display, starts a virtual X server (Xvfb) for Wine to draw the
# window on, stopped when the script ends; non-zero when there is none.
zce_display_start() {
  [ -n "${DISPLAY:-}" ] && return 0
  command -v Xvfb >/dev/null 2>&1 || return 1
  local number_file
  number_file="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  ZCE_XVFB_PID=$!
  trap 'kill "$ZCE_XVFB_PID" 2>/dev/null || true' EXIT
  local tries=0
  while [ ! -s "$number_file" ] && [ "$tries" -lt 100 ]; do
    sleep 0.1
    tries=$((tries + 1))
  done
  local number
  number="$(tr -d '[:space:]' <"$number_file")"
  rm -f "$number_file"
  [ -n "$number" ] || return 1
  export DISPLAY=":$number"
}

# Sets up a Wine prefix of the project's own under build/ (quiet, without the
# Mono and Gecko installers); non-zero when Wine cannot start a program here.
zce_wine_start() {
  zce_display_start || true
  export WINEPREFIX="$ZCE_ROOT/build/wine"
  export WINEARCH=win64
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  mkdir -p "$WINEPREFIX"
  local log="$ZCE_ROOT/build/wine.log"
  { wineboot --init && wineserver -w; } >"$log" 2>&1 || return 1
  [ "$(wine cmd /c echo ready 2>>"$log" | tr -d '\r')" = ready ]
}

# Decompiles ../shared/modules/real_a with the Linux zce and with zce.exe under
# Wine and compares every byte; non-zero when they differ.
zce_compare_real_a() {
  local real="$ZCE_ROOT/../shared/modules/real_a" out="$ZCE_ROOT/build/windows-compare"
  if [ ! -d "$real" ]; then
    echo "real_a not found at $real: Linux/Windows comparison skipped"
    return 0
  fi
  zce_build "$ZCE_ROOT/build/release" -- zce || return 1
  rm -rf "$out"
  "$ZCE_ROOT/build/release/zce" decompile "$real" -o "$out/linux" >/dev/null 2>&1 || true
  wine "$ZCE_ROOT/build/windows/zce.exe" decompile "$real" -o "$out/windows" >/dev/null 2>&1 || true
  if [ -z "$(ls -A "$out/linux" 2>/dev/null)" ] || ! diff -r "$out/linux" "$out/windows" >&2; then
    echo "real_a: zce.exe output differs from the Linux build's (see $out)"
    return 1
  fi
  echo "real_a: zce.exe under Wine wrote the Linux build's bytes ($(ls "$out/linux" | wc -l) files)"
}
