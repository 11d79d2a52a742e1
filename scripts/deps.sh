# Debian packages the build needs; sourced by play and test.
PW_PACKAGES="build-essential cmake ninja-build pkg-config nlohmann-json3-dev libgtest-dev \
libgmock-dev libbenchmark-dev libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev \
fonts-comic-neue fonts-dejavu-core"

pw_install_deps() {
  local missing=""
  for p in $PW_PACKAGES; do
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
