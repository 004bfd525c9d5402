#!/usr/bin/env bash
# Builds the outside tools that the tests (and later the C pipeline) run into build/toolchain/bin:
#   q3rcc, q3cpp   LCC's compiler proper and preprocessor
#   openspin       a Spin compiler
#   spinsim        a Propeller 1 emulator; its serial port (pins 30 and 31) is the console
#   flexspin       a second Spin compiler
# They are ordinary dependencies at pinned commits, not part of VELTRIX. The sources come from
# the folder of archives that VELTRIX_SOURCES names (each archive checked against the sha256
# below), else from a clone of the public repository at the pinned commit. A tool is built
# again only when it is missing or was built from another commit (or by another recipe).
# One line per tool says what was built or found; the last line is the one that puts the tools
# on PATH. The status is 1 when a tool could not be had (the tests that need it then skip,
# or fail with VELTRIX_REQUIRE_TOOLS=1).
#
# What the builds need (make, a C and C++ compiler, git for a clone, bison for flexspin) is
# installed when missing, the way scripts/prerequisites.sh installs tools.
#
# Usage: [VELTRIX_SOURCES=DIR] bash scripts/toolchain.sh
set -euo pipefail
# A relative VELTRIX_SOURCES is taken from where the script was started.
sources=
if [ -n "${VELTRIX_SOURCES:-}" ]; then
  sources=$(cd "$VELTRIX_SOURCES" 2>/dev/null && pwd) || sources=$VELTRIX_SOURCES
fi
cd "$(dirname "$0")/.."
root=$PWD
source scripts/prerequisites.sh
# The builds are small: eight jobs are plenty.
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8

toolchain=$root/build/toolchain
bin=$toolchain/bin
mkdir -p "$bin" "$toolchain/stamps" "$toolchain/logs" "$toolchain/src"

# The pinned sources: name, archive, its sha256, repository, commit, the folder of the
# repository that holds the project (the archive's top folder holds the same).
# Raise recipe when a build below changes, so that tools built the old way are built again.
recipe=1
pins=(
  "lcc|lcc-q3-dbe4ddb1.tar.gz|011936a1de6d3bccacf08db1848eb400126b22a98ac86d5c2c305e9740714516|https://github.com/id-Software/Quake-III-Arena.git|dbe4ddb10315479fc00086f08e25d968b4b43c49|lcc"
  "openspin|openspin-d1991aa.tar.gz|729d3e6a8fd1a5a6c9cdf642e40e08db441c2214d25ade0fe1e73d17ffdaebcc|https://github.com/parallaxinc/OpenSpin.git|d1991aa821179209cbd21396dfd1d88f226eb99d|."
  "spinsim|spinsim-77f7331.tar.gz|8ee38a603503cbadb06084c25ddc52d24e8a9d2a2bc4a297124c0c4719783926|https://github.com/parallaxinc/spinsim.git|77f7331974de88e18c69a90f450feb70a979979c|."
  "spin2cpp|spin2cpp-3251bfc.tar.gz|629625be456710e24840eae7960b4ec9d5fba0f80add933df8a34a24daa3f988|https://github.com/totalspectrum/spin2cpp.git|3251bfc7fbae058492b0ff652da04a795c27cb0a|."
)

# The tools each source gives.
tools_of() {
  case $1 in
    lcc) echo q3rcc q3cpp ;;
    openspin) echo openspin ;;
    spinsim) echo spinsim ;;
    spin2cpp) echo flexspin ;;
  esac
}

# Installs the packages when this user can; a build that still lacks one says so itself.
need_packages() {
  local packages=("$@")
  [ ${#packages[@]} -gt 0 ] || return 0
  if veltrix_can_install; then
    echo "== installing ${packages[*]} (needed to build the outside tools)"
    veltrix_install "${packages[@]}" >"$toolchain/logs/install.log" 2>&1 || true
  fi
}

# The package that gives a missing command; empty when the command is there.
package_for() {
  command -v "$1" >/dev/null 2>&1 && return 0
  case $1 in
    cc) echo gcc ;;
    c++) echo g++ ;;
    *) echo "$1" ;;
  esac
}

# Puts the source of a pin into dir: from the archive when there is one that matches its
# sha256, else from a clone. Sets origin to where it came from, or why to why it failed.
fetch() {
  local name=$1 archive=$2 sha=$3 repo=$4 commit=$5 folder=$6 dir=$7
  rm -rf "$dir" "$dir.clone"
  if [ -n "$sources" ] && [ -f "$sources/$archive" ]; then
    local actual
    actual=$(sha256sum "$sources/$archive" | cut -d' ' -f1)
    if [ "$actual" != "$sha" ]; then
      why="$sources/$archive has sha256 $actual, not the pinned $sha"
      return 1
    fi
    mkdir -p "$dir.unpack"
    if ! tar xzf "$sources/$archive" -C "$dir.unpack"; then
      rm -rf "$dir.unpack"
      why="cannot unpack $sources/$archive"
      return 1
    fi
    mv "$dir.unpack"/* "$dir"
    rmdir "$dir.unpack"
    origin=$archive
    return 0
  fi
  local missing
  if [ -n "$sources" ]; then
    missing="no $archive in $sources"
  else
    missing="VELTRIX_SOURCES names no folder of archives"
  fi
  if ! command -v git >/dev/null 2>&1; then
    why="$missing, and git is missing to clone $repo"
    return 1
  fi
  # Only the pinned commit is fetched, without its history.
  if ! { git init -q "$dir.clone" && git -C "$dir.clone" fetch -q --depth 1 "$repo" "$commit" &&
    git -C "$dir.clone" -c advice.detachedHead=false checkout -q FETCH_HEAD; } \
    >>"$toolchain/logs/$name.log" 2>&1; then
    rm -rf "$dir.clone"
    why="$missing, and cloning $repo at ${commit:0:7} failed (no network?)"
    return 1
  fi
  mv "$dir.clone/$folder" "$dir"
  rm -rf "$dir.clone"
  origin="$repo at ${commit:0:7}"
}

# Builds the source in dir and copies its tools into bin; the output goes to the log.
build() {
  local name=$1 dir=$2
  case $name in
    lcc)
      mkdir -p "$dir/out"
      make -C "$dir" BUILDDIR="$dir/out" HOSTFILE=etc/linux.c CFLAGS="-g -std=gnu89 -w" rcc cpp &&
        cp "$dir/out/rcc" "$bin/q3rcc" && cp "$dir/out/cpp" "$bin/q3cpp"
      ;;
    openspin)
      make -C "$dir" -j "$jobs" && cp "$dir/build/openspin" "$bin/openspin"
      ;;
    spinsim)
      make -C "$dir" -j "$jobs" && cp "$dir/build/spinsim" "$bin/spinsim"
      ;;
    spin2cpp)
      make -C "$dir" -j "$jobs" && cp "$dir/build/flexspin" "$bin/flexspin"
      ;;
  esac
}

# What each source needs to build, as commands.
needs_of() {
  case $1 in
    lcc) echo make cc ;;
    openspin) echo make c++ ;;
    spinsim) echo make cc ;;
    spin2cpp) echo make cc bison ;;
  esac
}

# The packages of every command that a build still to be made needs, installed at once.
missing_packages=()
for pin in "${pins[@]}"; do
  IFS='|' read -r name archive sha repo commit folder <<<"$pin"
  stamp="recipe $recipe commit $commit"
  up_to_date=yes
  for tool in $(tools_of "$name"); do
    [ -x "$bin/$tool" ] || up_to_date=no
  done
  [ "$(cat "$toolchain/stamps/$name" 2>/dev/null)" = "$stamp" ] || up_to_date=no
  [ $up_to_date = yes ] && continue
  needs=$(needs_of "$name")
  [ -n "$sources" ] && [ -f "$sources/$archive" ] || needs+=" git"
  for command in $needs; do
    package=$(package_for "$command")
    if [ -n "$package" ] && [[ " ${missing_packages[*]} " != *" $package "* ]]; then
      missing_packages+=("$package")
    fi
  done
done
need_packages "${missing_packages[@]}"

status=0
for pin in "${pins[@]}"; do
  IFS='|' read -r name archive sha repo commit folder <<<"$pin"
  tools=$(tools_of "$name")
  stamp="recipe $recipe commit $commit"
  up_to_date=yes
  for tool in $tools; do
    [ -x "$bin/$tool" ] || up_to_date=no
  done
  [ "$(cat "$toolchain/stamps/$name" 2>/dev/null)" = "$stamp" ] || up_to_date=no
  if [ $up_to_date = yes ]; then
    for tool in $tools; do
      echo "$tool: up to date (${commit:0:7}) in build/toolchain/bin"
    done
    continue
  fi
  why=
  lacking=()
  for command in $(needs_of "$name"); do
    [ -n "$(package_for "$command")" ] && lacking+=("$(package_for "$command")")
  done
  dir=$toolchain/src/$name
  log=$toolchain/logs/$name.log
  : >"$log"
  if [ ${#lacking[@]} -gt 0 ]; then
    why="it needs ${lacking[*]}, which this machine lacks; install with: $(veltrix_install_command "${lacking[@]}")"
  elif ! fetch "$name" "$archive" "$sha" "$repo" "$commit" "$folder" "$dir"; then
    :
  elif ! build "$name" "$dir" >>"$log" 2>&1; then
    why="its build from $origin failed; see build/toolchain/logs/$name.log"
  fi
  if [ -n "$why" ]; then
    rm -f "$toolchain/stamps/$name"
    for tool in $tools; do
      rm -f "$bin/$tool"
      echo "$tool: not built: $why"
    done
    status=1
    continue
  fi
  echo "$stamp" >"$toolchain/stamps/$name"
  rm -rf "$dir"
  for tool in $tools; do
    echo "$tool: built from $origin"
  done
done
echo "export PATH=\"$bin:\$PATH\""
exit $status
