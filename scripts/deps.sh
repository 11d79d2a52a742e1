# Debian packages the game's build needs; sourced by play and test.
PW_PACKAGES="build-essential cmake ninja-build pkg-config python3 nlohmann-json3-dev libsdl2-dev \
libsdl2-image-dev libsdl2-ttf-dev fonts-comic-neue fonts-dejavu-core"
# What the tests and benchmarks need besides: GoogleTest, Google Benchmark, and the
# validators of the installed desktop entry and AppStream file.
PW_TEST_PACKAGES="libgtest-dev libgmock-dev libbenchmark-dev desktop-file-utils appstream"
# The browser build: Debian's emscripten, and node (18 or later) to run its tests.
PW_WEB_PACKAGES="emscripten nodejs"
# The page's tests: headless Chromium, driven by playwright-core from npm (tests/web).
PW_WEB_TEST_PACKAGES="chromium"
# clang for the fuzz targets and the clang sanitizer build (fuzz/run, .ci/run); clang 16
# because clang 14 lacks std::source_location with Debian 12's libstdc++.
PW_CLANG_PACKAGES="clang-16 libclang-rt-16-dev llvm-16"

# pw_install_deps [PACKAGES]: PW_PACKAGES unless told others.
pw_install_deps() {
  local missing="" want="${1:-$PW_PACKAGES}"
  for p in $want; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "installing:$missing"
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing >/dev/null ||
      { apt-get update >/dev/null && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing >/dev/null; } ||
      { echo "apt-get failed for:$missing" >&2; return 1; }
  else
    echo "missing packages; install them with:" >&2
    echo "  sudo apt-get install -y$missing" >&2
    return 1
  fi
}
