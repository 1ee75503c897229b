# Makes sure the Debian packages named in "$@" are installed: as root it installs the missing ones, otherwise
# it prints the one command to run and fails. Sourced by tools/play and tools/test.
need_packages() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" = 0 ]; then
    echo "Installing ${missing[*]}" >&2
    apt-get update -q >&2 && DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}" >&2
  else
    echo "Some packages are missing. Run this, then try again:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    return 1
  fi
}

BUILD_PACKAGES=(cmake make g++ pkg-config libsdl2-dev libstb-dev libpng-dev zlib1g-dev)
# The Windows programs: cross-built with mingw-w64 (posix threads), zipped; wine runs their tests.
WINDOWS_PACKAGES=(cmake make g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev libstb-dev python3 zip)
WINE_PACKAGES=(wine wine64 xvfb unzip)
# The page: emscripten builds it; the browser tests drive Debian's chromium from node.
WEB_PACKAGES=(cmake make emscripten python3 brotli)
# The Debian package: debhelper builds it, lintian checks it; the build's own tests need GoogleTest and python3.
PACKAGE_PACKAGES=(debhelper dpkg-dev fakeroot lintian libgtest-dev python3)
