# Sourced by scripts/example.sh, scripts/test.sh and .ci/run: checks the tools that building
# VELTRIX needs and installs what is missing.
#
#   veltrix_prerequisites build    cmake 3.25 or later and a C++20 compiler
#   veltrix_prerequisites tests    the same and GoogleTest
#
# What is missing is installed with apt-get (the packages cmake, g++ and libgtest-dev), as
# root or through sudo when sudo needs no password. Otherwise, or when the installation
# fails, it says what is missing and the one command that would install it, and returns 1.
#
# Two variables change how it installs; the tests of this file use them:
#   VELTRIX_PREREQUISITES=check    never install, only name the command
#   VELTRIX_INSTALL="command"      install with "command PACKAGE..." instead of apt-get

# True when cmake is there in version 3.25 or later.
veltrix_have_cmake() {
  local version major minor
  command -v cmake >/dev/null 2>&1 || return 1
  version=$(cmake --version 2>/dev/null | sed -n '1s/^cmake version \([0-9][0-9]*\)\.\([0-9][0-9]*\).*/\1 \2/p')
  [ -n "$version" ] || return 1
  read -r major minor <<<"$version"
  [ "$major" -gt 3 ] || { [ "$major" -eq 3 ] && [ "$minor" -ge 25 ]; }
}

# The C++ compiler that CMake would take: $CXX, else c++, else g++. Empty when none is there.
veltrix_cxx() {
  local candidate
  for candidate in ${CXX:-} c++ g++; do
    if command -v "$candidate" >/dev/null 2>&1; then
      echo "$candidate"
      return 0
    fi
  done
}

# Compiles, and with "link" links, a small program in a scratch directory: true when that
# works. The remaining arguments go to the compiler after the source.
veltrix_try_compile() {
  local cxx=$1 source=$2 mode=$3
  shift 3
  local scratch status
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/veltrix-prerequisites.XXXXXX") || return 1
  printf '%s\n' "$source" >"$scratch/probe.cpp"
  if [ "$mode" = link ]; then
    "$cxx" -std=c++20 "$scratch/probe.cpp" -o "$scratch/probe" "$@" >/dev/null 2>&1
  else
    "$cxx" -std=c++20 -c "$scratch/probe.cpp" -o "$scratch/probe.o" >/dev/null 2>&1
  fi
  status=$?
  rm -rf "$scratch"
  return $status
}

# True when a C++20 compiler is there.
veltrix_have_cxx20() {
  local cxx
  cxx=$(veltrix_cxx)
  [ -n "$cxx" ] || return 1
  veltrix_try_compile "$cxx" '#include <concepts>
#include <span>
template <std::integral T> T Twice(T n) { return 2 * n; }
int main() { return Twice(0); }' compile
}

# True when GoogleTest's headers and libraries are there (a program using it links).
veltrix_have_gtest() {
  local cxx
  cxx=$(veltrix_cxx)
  [ -n "$cxx" ] || return 1
  veltrix_try_compile "$cxx" '#include <gtest/gtest.h>
TEST(Probe, Runs) { EXPECT_EQ(1, 1); }' link -lgtest -lgtest_main -pthread
}

# The packages for what is missing, on one line; empty when nothing is.
veltrix_missing_packages() {
  local what=$1 packages=()
  veltrix_have_cmake || packages+=(cmake)
  veltrix_have_cxx20 || packages+=(g++)
  if [ "$what" = tests ] && ! veltrix_have_gtest; then packages+=(libgtest-dev); fi
  echo "${packages[*]}"
}

# Installs the packages; false when it cannot or when the installation fails.
veltrix_install() {
  if [ -n "${VELTRIX_INSTALL:-}" ]; then
    # shellcheck disable=SC2086  # the command may hold arguments of its own
    $VELTRIX_INSTALL "$@"
    return
  fi
  command -v apt-get >/dev/null 2>&1 || return 1
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true >/dev/null 2>&1; then
      sudo=(sudo -n)
    else
      return 1
    fi
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update &&
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "$@"
}

veltrix_prerequisites() {
  local what=${1:-build} missing
  missing=$(veltrix_missing_packages "$what")
  [ -n "$missing" ] || return 0
  local command="apt-get install -y $missing"
  [ "$(id -u)" -eq 0 ] || command="sudo $command"
  if [ "${VELTRIX_PREREQUISITES:-}" != check ]; then
    echo "== installing $missing (needed to build VELTRIX)"
    # shellcheck disable=SC2086  # one word per package
    if veltrix_install $missing; then
      missing=$(veltrix_missing_packages "$what")
      [ -n "$missing" ] || return 0
    fi
  fi
  echo "error: VELTRIX needs $missing; install with:" >&2
  echo "  $command" >&2
  return 1
}
