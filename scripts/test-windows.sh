#!/usr/bin/env bash
# Cross-builds VELTRIX for 64-bit Windows with MinGW-w64, runs the whole test suite under wine
# (veltrix-as's tests among them), and runs the example program with the Windows and the Linux
# build side by side: the generated program, the log and the console bytes must be the same, as
# must the listings that both builds of veltrix-as write.
#
# Needs x86_64-w64-mingw32-g++-posix, wine, the GoogleTest sources in /usr/src/googletest (on
# Debian: g++-mingw-w64-x86-64-posix wine wine64 googletest) and a native C++ compiler. Build
# trees go to build/windows/ and build/example-linux/, the wine prefix to build/wine/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc 2>/dev/null || echo 2)
toolchain=$root/cmake/mingw-w64.cmake

export WINEPREFIX=$root/build/wine
export WINEDEBUG=-all
# A program that wine starts must not open a window or ask for anything.
export DISPLAY=
# The outside tools that some tests run are Linux programs: under wine those tests skip.
unset VELTRIX_REQUIRE_TOOLS

echo "== GoogleTest for MinGW-w64 (from /usr/src/googletest)"
gtest=$root/build/windows/gtest-install
if [ ! -f "$gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
  cmake -S /usr/src/googletest -B build/windows/gtest -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$gtest" >/dev/null
  cmake --build build/windows/gtest -j "$jobs" >/dev/null
  cmake --install build/windows/gtest >/dev/null
fi

echo "== Windows build (MinGW-w64, static)"
cmake -S . -B build/windows/tests -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRIX_WERROR=ON -DGTest_DIR="$gtest/lib/cmake/GTest" \
  >/dev/null
cmake --build build/windows/tests -j "$jobs"
exe=$root/build/windows/tests/veltrix.exe

# The release is one .exe: it may import only DLLs that every Windows has.
as_exe=$root/build/windows/tests/veltrix-as.exe
for program in "$exe" "$as_exe"; do
  imports=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p')
  for dll in $imports; do
    case "${dll,,}" in
      kernel32.dll | msvcrt.dll | ucrtbase.dll | api-ms-win-crt-*.dll | shell32.dll | advapi32.dll) ;;
      *)
        echo "error: $(basename "$program") needs $dll, which Windows does not have" >&2
        exit 1
        ;;
    esac
  done
  echo "$(basename "$program") imports only:" $imports
done

echo "== tests under wine"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1
fi
status=0
# Now and then wine fails to start one of the many child processes that the suite starts (seen
# as a run that never began, in a different test each time, and never on Linux). A suite that
# fails runs once more, so only a failure that repeats fails the step.
ctest --test-dir build/windows/tests --output-on-failure --repeat until-pass:2 || status=$?

echo "== the example with both builds"
cmake -S . -B build/example-linux -DCMAKE_BUILD_TYPE=Release -DVELTRIX_TESTS=OFF >/dev/null
cmake --build build/example-linux -j "$jobs" >/dev/null
linux=$root/build/example-linux/veltrix
scratch=$(mktemp -d "${TMPDIR:-/tmp}/veltrix-windows.XXXXXX")
for options in "/SPIN/LOG" "/DEBUG/LOG" "/HYDRA/BATCH" "/TEST/LOG/KERNEL:Kernel"; do
  for side in linux windows; do
    mkdir -p "$scratch/$side"
    rm -f "$scratch/$side"/*
    cp examples/hello/* "$scratch/$side"/
  done
  (cd "$scratch/linux" && "$linux" hello "$options" </dev/null >../linux.out 2>../linux.err) ||
    echo "exit status $?" >>"$scratch/linux.out"
  (cd "$scratch/windows" && wine "$exe" hello "$options" </dev/null >../windows.out 2>../windows.err) ||
    echo "exit status $?" >>"$scratch/windows.out"
  if cmp -s "$scratch/linux.out" "$scratch/windows.out" &&
    cmp -s "$scratch/linux.err" "$scratch/windows.err" &&
    diff -r "$scratch/linux" "$scratch/windows" >/dev/null; then
    echo "hello $options: program, log and console the same"
  else
    echo "error: hello $options differs between the Linux and the Windows build:" >&2
    diff -r "$scratch/linux" "$scratch/windows" >&2 || true
    cmp "$scratch/linux.out" "$scratch/windows.out" >&2 || true
    cmp "$scratch/linux.err" "$scratch/windows.err" >&2 || true
    status=1
  fi
done
# A closed standard output is the null device, as on Linux: the run builds and ends with 0.
for side in linux windows; do
  rm -rf "$scratch/$side" && mkdir -p "$scratch/$side" && cp examples/hello/* "$scratch/$side"/
done
(cd "$scratch/linux" && "$linux" hello /SPIN </dev/null >&- 2>../linux.err) && linux_status=0 ||
  linux_status=$?
(cd "$scratch/windows" && wine "$exe" hello /SPIN </dev/null >&- 2>../windows.err) &&
  windows_status=0 || windows_status=$?
if [ "$linux_status" = "$windows_status" ] && cmp -s "$scratch/linux.err" "$scratch/windows.err" &&
  diff -r "$scratch/linux" "$scratch/windows" >/dev/null; then
  echo "hello /SPIN >&-: status $windows_status on both"
else
  echo "error: hello /SPIN with standard output closed: status $linux_status on Linux," \
    "$windows_status on Windows" >&2
  cat "$scratch/windows.err" >&2
  status=1
fi
# The assembler writes the same listing on both.
for side in linux windows; do
  rm -rf "$scratch/$side" && mkdir -p "$scratch/$side" && cp tests/fixtures/as/data.asm "$scratch/$side"/
done
(cd "$scratch/linux" && "$root/build/example-linux/veltrix-as" -g -o data.Lst data.asm) &&
  (cd "$scratch/windows" && wine "$as_exe" -g -o data.Lst data.asm </dev/null) &&
  cmp -s "$scratch/linux/data.Lst" "$scratch/windows/data.Lst" &&
  echo "veltrix-as data.asm: the same listing on both" ||
  {
    echo "error: veltrix-as writes another listing on Windows" >&2
    status=1
  }
rm -rf "$scratch"
wineserver -k 2>/dev/null || true
exit $status
