# Sourced by scripts/example.sh, scripts/test.sh, scripts/package.sh and .ci/run: checks the
# tools that building VELTRIX needs and installs what is missing.
#
#   veltrix_prerequisites build    cmake 3.25 or later and a C++20 compiler
#   veltrix_prerequisites tests    the same and GoogleTest
#
# A tool that is missing is installed with apt-get (the packages cmake, g++ and libgtest-dev)
# when that can be done: as root, or through sudo when sudo needs no password. Only then does
# it say "installing". Otherwise, or when the installation fails, it names what is missing and
# the whole command that would install it (apt-get update && apt-get install -y ..., each part
# with sudo when not root and sudo is there), and returns 1. A tool that is there but too old
# is not installed again (the package manager would keep the version it has): one line names
# the version found, where it was found and the version needed.
#
# Variables that change how it works; the tests of this file use them:
#   VELTRIX_PREREQUISITES=check    never install, only name the command
#   VELTRIX_INSTALL="command"      install with "command PACKAGE..." instead of apt-get
#   VELTRIX_UID=n                  the user id to act as, instead of that of `id -u`

veltrix_cmake_needed=3.25

veltrix_uid() {
  echo "${VELTRIX_UID:-$(id -u)}"
}

# The version of the cmake at path ("3.25.1"); empty when it gives none.
veltrix_cmake_version() {
  "$1" --version 2>/dev/null | sed -n '1s/^cmake version \([0-9][0-9.]*\).*/\1/p'
}

# True when version (major.minor...) is at least needed (major.minor).
veltrix_version_at_least() {
  local major minor need_major need_minor
  IFS=. read -r major minor _ <<<"$1"
  IFS=. read -r need_major need_minor <<<"$2"
  [[ $major =~ ^[0-9]+$ && ${minor:-0} =~ ^[0-9]+$ ]] || return 1
  [ "$major" -gt "$need_major" ] || { [ "$major" -eq "$need_major" ] && [ "${minor:-0}" -ge "$need_minor" ]; }
}

# Empty when cmake is there in the version needed; "missing" when there is none on PATH;
# otherwise the line that says what is wrong.
veltrix_cmake_problem() {
  local cmake version
  cmake=$(command -v cmake 2>/dev/null) || {
    echo missing
    return
  }
  version=$(veltrix_cmake_version "$cmake")
  veltrix_version_at_least "$version" "$veltrix_cmake_needed" && return
  local line="VELTRIX needs cmake $veltrix_cmake_needed or later, but the cmake first on the PATH"
  line+=", $cmake, is ${version:-of no version it tells}"
  # A newer cmake further down the PATH only needs to come first.
  local dir candidate other dirs=()
  IFS=: read -r -a dirs <<<"$PATH"
  for dir in "${dirs[@]}"; do
    candidate=${dir:-.}/cmake
    [ -x "$candidate" ] && [ "$candidate" != "$cmake" ] || continue
    other=$(veltrix_cmake_version "$candidate")
    if veltrix_version_at_least "$other" "$veltrix_cmake_needed"; then
      line+=" ($candidate is $other: put ${candidate%/cmake} before ${cmake%/cmake} on the PATH)"
      break
    fi
  done
  echo "$line"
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

# Empty when a C++20 compiler is there; "missing" when there is no compiler; otherwise the
# line that names the compiler that fails and its version.
veltrix_cxx_problem() {
  local cxx
  cxx=$(veltrix_cxx)
  if [ -z "$cxx" ]; then
    echo missing
    return
  fi
  veltrix_try_compile "$cxx" '#include <concepts>
#include <span>
template <std::integral T> T Twice(T n) { return 2 * n; }
int main() { return Twice(0); }' compile && return
  local version
  version=$("$cxx" --version 2>/dev/null | sed -n 1p)
  echo "VELTRIX needs a C++20 compiler (such as g++ 12 or clang++ 14), but $cxx" \
    "(${version:-of no version it tells}) does not compile C++20"
}

# True when GoogleTest's headers and libraries are there (a program using it links).
veltrix_have_gtest() {
  local cxx
  cxx=$(veltrix_cxx)
  [ -n "$cxx" ] || return 1
  veltrix_try_compile "$cxx" '#include <gtest/gtest.h>
TEST(Probe, Runs) { EXPECT_EQ(1, 1); }' link -lgtest -lgtest_main -pthread
}

# Sets veltrix_missing (the packages of the tools that are not there) and veltrix_too_old
# (one line per tool that is there in a version too old).
veltrix_survey() {
  local what=$1 problem packages=()
  veltrix_too_old=
  problem=$(veltrix_cmake_problem)
  case "$problem" in
    "") ;;
    missing) packages+=(cmake) ;;
    *) veltrix_too_old+="$problem"$'\n' ;;
  esac
  problem=$(veltrix_cxx_problem)
  case "$problem" in
    "") ;;
    missing) packages+=(g++) ;;
    *) veltrix_too_old+="$problem"$'\n' ;;
  esac
  # GoogleTest is probed with the compiler; without one, its header tells.
  if [ "$what" = tests ]; then
    case "$problem" in
      "") veltrix_have_gtest || packages+=(libgtest-dev) ;;
      missing) [ -f /usr/include/gtest/gtest.h ] || packages+=(libgtest-dev) ;;
    esac
  fi
  veltrix_missing="${packages[*]}"
}

# How this user installs a package, as words before "apt-get ...": nothing for root, "sudo -n"
# when sudo works without a password. False when this user cannot install.
veltrix_install_prefix() {
  command -v apt-get >/dev/null 2>&1 || return 1
  [ "$(veltrix_uid)" -eq 0 ] && return 0
  command -v sudo >/dev/null 2>&1 && sudo -n true >/dev/null 2>&1 && echo "sudo -n"
}

# True when packages can be installed here (and installing is not turned off).
veltrix_can_install() {
  [ "${VELTRIX_PREREQUISITES:-}" != check ] || return 1
  [ -n "${VELTRIX_INSTALL:-}" ] && return 0
  veltrix_install_prefix >/dev/null
}

# Installs the packages; false when the installation fails.
veltrix_install() {
  if [ -n "${VELTRIX_INSTALL:-}" ]; then
    # shellcheck disable=SC2086  # the command may hold arguments of its own
    $VELTRIX_INSTALL "$@"
    return
  fi
  local prefix
  prefix=$(veltrix_install_prefix) || return 1
  # shellcheck disable=SC2086  # no words, or "sudo -n"
  $prefix env DEBIAN_FRONTEND=noninteractive apt-get update &&
    $prefix env DEBIAN_FRONTEND=noninteractive apt-get install -y "$@"
}

# The whole command that installs the packages, for this user to run, alone on its line; for
# a user without sudo a second line says that it needs root.
veltrix_install_command() {
  if [ "$(veltrix_uid)" -ne 0 ] && command -v sudo >/dev/null 2>&1; then
    echo "sudo apt-get update && sudo apt-get install -y $*"
    return
  fi
  echo "apt-get update && apt-get install -y $*"
  [ "$(veltrix_uid)" -ne 0 ] && echo "(as root: this machine has no sudo)"
  return 0
}

veltrix_prerequisites() {
  local what=${1:-build}
  veltrix_survey "$what"
  [ -n "$veltrix_missing$veltrix_too_old" ] || return 0
  if [ -n "$veltrix_missing" ] && veltrix_can_install; then
    echo "== installing $veltrix_missing (needed to build VELTRIX)"
    # shellcheck disable=SC2086  # one word per package
    veltrix_install $veltrix_missing || true
    veltrix_survey "$what"
    [ -n "$veltrix_missing$veltrix_too_old" ] || return 0
  fi
  local line
  while IFS= read -r line; do
    [ -n "$line" ] && echo "error: $line" >&2
  done <<<"$veltrix_too_old"
  if [ -n "$veltrix_missing" ]; then
    echo "error: VELTRIX needs $veltrix_missing, which this machine lacks; install with:" >&2
    veltrix_install_command "$veltrix_missing" | sed 's/^/  /' >&2
  fi
  return 1
}
