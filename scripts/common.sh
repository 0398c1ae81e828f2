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
