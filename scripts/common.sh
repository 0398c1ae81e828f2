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
ZCE_WINDOWS_PACKAGES=(cmake make g++-mingw-w64-x86-64-posix libcli11-dev googletest wine wine64)
ZCE_WINDOWS_ARGS=(-DCMAKE_TOOLCHAIN_FILE="$ZCE_ROOT/cmake/mingw-w64-x86_64.cmake" -DZCE_BUILD_UI=OFF)

# Sets up a Wine prefix of the project's own under build/ (quiet, without the
# Mono and Gecko installers); non-zero when Wine cannot start a program here.
zce_wine_start() {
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

# Release packages (scripts/release; scripts/test checks them). Packing needs
# dpkg-shlibdeps (dpkg-dev) and file, for the .deb's dependencies.
ZCE_RELEASE_PACKAGES=(dpkg-dev file)

# The project version a build was configured with.
zce_build_version() {
  sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt"
}

# Writes NAME.sha256 beside FILE, as sha256sum -c reads it.
zce_sha256() {
  (cd "$(dirname "$1")" && sha256sum "$(basename "$1")" >"$(basename "$1").sha256")
}

# zce_package_deb BUILD_DIR OUT_DIR: the .deb of a Linux build, made by CPack.
zce_package_deb() {
  local dir="$1" out="$2" log="$1/package.log"
  rm -rf "$dir/package"
  if ! (cd "$dir" && cpack -G DEB -B "$dir/package") >"$log" 2>&1; then
    echo "Packing the .deb failed." >&2
    zce_show_log "$log"
    return 1
  fi
  local deb
  deb="$(cd "$dir/package" && ls zorcodeeditor_*.deb)"
  mv "$dir/package/$deb" "$out/$deb"
  zce_sha256 "$out/$deb"
}

# zce_package_zip BUILD_DIR OUT_DIR: the zip of a Windows build, one folder
# named as the zip. CPack's ZIP generator packs in directory order, so Python's
# zipfile writes it: entries sorted, each with SOURCE_DATE_EPOCH's time (or
# now), the same bytes from the same files.
zce_package_zip() {
  local dir="$1" out="$2" log="$1/package.log"
  local name="ZorCodeEditor-$(zce_build_version "$dir")-windows-x64"
  rm -rf "$dir/package"
  if ! cmake --install "$dir" --prefix "$dir/package/$name" >"$log" 2>&1; then
    echo "Installing the Windows build failed." >&2
    zce_show_log "$log"
    return 1
  fi
  python3 - "$dir/package" "$name" "$out/$name.zip" <<'PY'
import os
import sys
import time
import zipfile
root, name, target = sys.argv[1:]
stamp = time.gmtime(int(os.environ.get("SOURCE_DATE_EPOCH", time.time())))[:6]
stamp = max(stamp, (1980, 1, 1, 0, 0, 0))
files = []
for folder, dirs, names in os.walk(os.path.join(root, name)):
    files += [os.path.join(folder, n) for n in names]
with zipfile.ZipFile(target + ".tmp", "w", zipfile.ZIP_DEFLATED) as z:
    for path in sorted(files, key=lambda p: os.path.relpath(p, root).replace(os.sep, "/")):
        info = zipfile.ZipInfo(os.path.relpath(path, root).replace(os.sep, "/"), stamp)
        info.compress_type = zipfile.ZIP_DEFLATED
        info.external_attr = 0o644 << 16
        with open(path, "rb") as f:
            z.writestr(info, f.read(), compresslevel=9)
os.replace(target + ".tmp", target)
PY
  zce_sha256 "$out/$name.zip"
}

# zce_check_release OUT_DIR VERSION SCRATCH_DIR WINE: checks the packages in
# OUT_DIR by running what they hold; prints a line per failure and returns
# non-zero when any check failed. With WINE 0 (Wine cannot start) the zip's
# programs are not run, and a line says so. Call it as a condition.
zce_check_release() {
  local out="$1" version="$2" scratch="$3" wine="$4" failed=0
  zce_release_fail() { echo "release check: $*"; failed=1; }
  rm -rf "$scratch"
  mkdir -p "$scratch"
  (cd "$out" && sha256sum -c --quiet ./*.sha256) >"$scratch/sha256.log" 2>&1 ||
    zce_release_fail "sha256sum -c: $(tr '\n' ' ' <"$scratch/sha256.log")"

  local deb="$out/zorcodeeditor_${version}_$(dpkg --print-architecture).deb" root="$scratch/deb"
  if [ ! -f "$deb" ]; then
    zce_release_fail "$(basename "$deb") missing"
  elif ! dpkg-deb -x "$deb" "$root"; then
    zce_release_fail "dpkg-deb -x $(basename "$deb") failed"
  else
    local depends got
    depends="$(dpkg-deb -f "$deb" Depends)"
    for pkg in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 qt6-qpa-plugins; do
      [[ "$depends" == *"$pkg"* ]] || zce_release_fail ".deb does not depend on $pkg (Depends: $depends)"
    done
    for file in README.md licenses/CLI11.txt licenses/GCC-runtime.txt licenses/Qt.txt; do
      [ -s "$root/usr/share/doc/zorcodeeditor/$file" ] || zce_release_fail ".deb lacks /usr/share/doc/zorcodeeditor/$file"
    done
    got="$("$root/usr/bin/zce" --version 2>&1)"
    [ "$got" = "zce (ZorCodeEditor) $version" ] || zce_release_fail ".deb: zce --version printed '$got'"
    got="$("$root/usr/bin/zorcodeeditor" --version 2>&1)"
    [ "$got" = "zorcodeeditor $version" ] || zce_release_fail ".deb: zorcodeeditor --version printed '$got'"
    if ! "$root/usr/bin/zce" decompile "$ZCE_ROOT/examples/sample_module" -o "$scratch/sample" \
         >"$scratch/decompile.log" 2>&1; then
      zce_release_fail ".deb: zce decompile of examples/sample_module failed: $(tail -n 3 "$scratch/decompile.log")"
    elif [ "$(ls "$scratch/sample"/module_*.py | wc -l)" -ne 27 ]; then
      zce_release_fail ".deb: zce decompile of examples/sample_module wrote $(ls "$scratch/sample"/module_*.py | wc -l) module_*.py, not 27"
    fi
  fi

  local name="ZorCodeEditor-$version-windows-x64"
  local folder="$scratch/zip/$name"
  if [ ! -f "$out/$name.zip" ]; then
    zce_release_fail "$name.zip missing"
  elif ! python3 -m zipfile -e "$out/$name.zip" "$scratch/zip"; then
    zce_release_fail "$name.zip does not unzip"
  else
    for file in zce.exe README.md licenses/MinGW-w64.txt licenses/GCC-runtime.txt licenses/CLI11.txt; do
      [ -s "$folder/$file" ] || zce_release_fail "$name.zip lacks $name/$file"
    done
    local programs=(zce.exe) expected=("zce (ZorCodeEditor) $version")
    if [ -f "$folder/zorcodeeditor.exe" ]; then
      programs+=(zorcodeeditor.exe)
      expected+=("zorcodeeditor $version")
    fi
    if [ "$wine" -eq 0 ]; then
      echo "release check: Wine cannot start here, ${programs[*]} not run"
    else
      local i
      for i in "${!programs[@]}"; do
        got="$(wine "$folder/${programs[$i]}" --version 2>&1 | tr -d '\r')"
        [ "$got" = "${expected[$i]}" ] || zce_release_fail "$name.zip: ${programs[$i]} --version printed '$got'"
      done
    fi
  fi
  unset -f zce_release_fail
  return "$failed"
}
