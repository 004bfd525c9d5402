#!/usr/bin/env bash
# Builds the packages of VELTRIX into build/packages/:
#   veltrix_VERSION_ARCH.deb and veltrix-VERSION-Linux.tar.gz   the Linux release, built
#                                    profile-guided where the compiler is GCC (build/package/linux)
#   veltrix-VERSION-win64.zip        the Windows release from the MinGW-w64 cross build
#                                    (build/package/windows); needs x86_64-w64-mingw32-g++-posix
#                                    and groff, and is left out with a note when they are missing
# What goes into them is set by cmake/packaging.cmake; the version is the project's.
#
# With --check (as CI runs it) every package must be made, and each is checked: its files are
# listed and compared with what it must hold, the .deb is installed with dpkg -i into a
# private root (the system's own packages stay as they are) and the veltrix there runs
# --version, the .tar.gz is unpacked and its veltrix runs, and the veltrix.exe of the .zip
# runs under wine (prefix build/wine).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
check=0
case "${1:-}" in
  --check) check=1 ;;
  "") ;;
  *)
    echo "usage: bash scripts/package.sh [--check]" >&2
    exit 2
    ;;
esac
source scripts/prerequisites.sh
veltrix_prerequisites build
if [ "$check" -eq 1 ]; then
  for tool in dpkg dpkg-deb readelf tar unzip wine wineboot; do
    command -v "$tool" >/dev/null 2>&1 || {
      echo "error: checking the packages needs $tool" >&2
      exit 1
    }
  done
fi
jobs=$(nproc 2>/dev/null || echo 2)
out=$root/build/packages
rm -rf "$out"
mkdir -p "$out"

echo "== Linux release (.deb, .tar.gz) in build/package/linux"
cmake -S . -B build/package/linux -DCMAKE_BUILD_TYPE=Release -DVELTRIX_PGO=ON \
  -DVELTRIX_TESTS=OFF >/dev/null
cmake --build build/package/linux -j "$jobs" >/dev/null
(cd build/package/linux && cpack -G "DEB;TGZ" -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' build/package/linux/CPackConfig.cmake)

windows=1
for tool in x86_64-w64-mingw32-g++-posix groff; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    windows=0
    if [ "$check" -eq 1 ]; then
      echo "error: the Windows package needs $tool" >&2
      exit 1
    fi
    echo "== no $tool: the Windows package is left out"
  fi
done
if [ "$windows" -eq 1 ]; then
  echo "== Windows release (.zip) in build/package/windows"
  cmake -S . -B build/package/windows -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DVELTRIX_TESTS=OFF >/dev/null
  cmake --build build/package/windows -j "$jobs" >/dev/null
  (cd build/package/windows && cpack -G ZIP -B "$out" >/dev/null)
  rm -rf "$out/_CPack_Packages"
fi
echo "== the packages of veltrix $version:"
(cd "$out" && ls -l -- *)
[ "$check" -eq 1 ] || exit 0

failed=0
fail() {
  echo "error: $*" >&2
  failed=1
}
# Every name of the expected list must be among the names of the listing on standard input.
expect_files() {
  local package=$1 listing name
  shift
  listing=$(cat)
  for name in "$@"; do
    grep -qxF -- "$name" <<<"$listing" || fail "$package lacks $name"
  done
}
# The command (a program, with the words before it that start it) answers --version with
# "veltrix VERSION"; otherwise the failure is message.
expect_version() {
  local message=$1
  shift
  [ "$("$@" --version </dev/null)" = "veltrix $version"$'\r' ] || fail "$message"
}
# The same for veltrix-as and veltrix-cc, which name themselves: "NAME VERSION".
expect_named_version() {
  local name=$1 message=$2
  shift 2
  [ "$("$@" --version </dev/null | tr -d '\r')" = "$name $version" ] || fail "$message"
}
# A binary of the package is stripped: no symbol table left.
expect_stripped() {
  if readelf -S "$1" | grep -q '\.symtab'; then fail "$2: veltrix is not stripped"; fi
}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/veltrix-packages.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

echo "== checking the .deb"
deb=$(ls "$out"/veltrix_"$version"_*.deb)
dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./|/|' | expect_files "$deb" \
  /usr/bin/veltrix /usr/share/man/man1/veltrix.1 /usr/share/doc/veltrix/LICENSE \
  /usr/share/doc/veltrix/CHANGELOG.md /usr/share/doc/veltrix/README.md \
  /usr/share/veltrix/examples/hello/Kernel.Spin /usr/share/veltrix/examples/hello/hello.Lst \
  /usr/share/veltrix/examples/hello/hello.c /usr/share/bash-completion/completions/veltrix \
  /usr/bin/veltrix-as /usr/bin/veltrix-cc /usr/share/man/man1/veltrix-as.1 \
  /usr/share/man/man1/veltrix-cc.1 /usr/share/veltrix/machine/Kernel.Spin \
  /usr/share/veltrix/machine/README.md /usr/share/veltrix/machine/float_cog.spin \
  /usr/share/veltrix/libc/include/stdio.h \
  /usr/share/veltrix/libc/src/printf.c /usr/share/veltrix/examples/c/hello.c \
  /usr/share/doc/veltrix/CONTRIBUTING.md /usr/share/doc/veltrix/doc/reference.md
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$deb: version is not $version"
# dpkg itself installs it, into a root of its own with an empty package database.
system=$scratch/deb-root
mkdir -p "$system/var/lib/dpkg/info" "$system/var/lib/dpkg/updates"
touch "$system/var/lib/dpkg/status"
dpkg --root="$system" --force-not-root --force-depends --log=/dev/null -i "$deb" >/dev/null
expect_version "the veltrix of the .deb does not say veltrix $version" \
  "$system/usr/bin/veltrix"
expect_stripped "$system/usr/bin/veltrix" "$deb"
for program in veltrix-as veltrix-cc; do
  expect_named_version "$program" "the $program of the .deb does not say $program $version" \
    "$system/usr/bin/$program"
done
compiler=$(sed -n 's/^set(CMAKE_CXX_COMPILER_ID "\(.*\)")$/\1/p' \
  build/package/linux/CMakeFiles/*/CMakeCXXCompiler.cmake)
if [ "$compiler" = GNU ] && [ ! -f build/package/linux/training/profile.stamp ]; then
  fail "the Linux release was not built profile-guided"
fi

echo "== checking the .tar.gz"
tgz=$out/veltrix-$version-Linux.tar.gz
top=veltrix-$version-Linux
tar -tzf "$tgz" | expect_files "$tgz" "$top/bin/veltrix" "$top/share/man/man1/veltrix.1" \
  "$top/share/doc/veltrix/LICENSE" "$top/share/doc/veltrix/CHANGELOG.md" \
  "$top/share/bash-completion/completions/veltrix" "$top/share/veltrix/examples/hello/hello.Lst" \
  "$top/bin/veltrix-as" "$top/bin/veltrix-cc" "$top/share/man/man1/veltrix-cc.1" \
  "$top/share/veltrix/machine/Kernel.Spin" "$top/share/veltrix/libc/include/stdlib.h"
tar -xzf "$tgz" -C "$scratch"
expect_version "the veltrix of the .tar.gz does not say veltrix $version" \
  "$scratch/$top/bin/veltrix"
expect_stripped "$scratch/$top/bin/veltrix" "$tgz"

echo "== checking the .zip"
zip=$out/veltrix-$version-win64.zip
top=veltrix-$version-win64
unzip -Z1 "$zip" | expect_files "$zip" "$top/veltrix.exe" "$top/README.md" "$top/LICENSE" \
  "$top/CHANGELOG.md" "$top/veltrix.txt" "$top/veltrix-as.exe" "$top/veltrix-cc.exe" \
  "$top/veltrix-cc.txt" "$top/veltrix-as.txt" "$top/share/veltrix/machine/Kernel.Spin" \
  "$top/share/veltrix/libc/include/stdio.h" "$top/share/veltrix/libc/src/printf.c" \
  "$top/CONTRIBUTING.md" "$top/doc/reference.md" "$top/examples/hello/hello.Lst" \
  "$top/examples/hello/Kernel.Spin"
unzip -q "$zip" -d "$scratch"
grep -q "veltrix $version" "$scratch/$top/veltrix.txt" || fail "$zip: veltrix.txt lacks the version"
export WINEPREFIX=$root/build/wine WINEDEBUG=-all DISPLAY=
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1
fi
expect_version "the veltrix.exe of the .zip does not say veltrix $version under wine" \
  wine "$scratch/$top/veltrix.exe"
wineserver -k 2>/dev/null || true

[ "$failed" -eq 0 ] || exit 1
echo "== all three packages hold what they must"
