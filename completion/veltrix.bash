# bash completion for veltrix.
#
#   veltrix hel<Tab>         the listings of the current directory: hello for hello.Lst
#   veltrix hello /sp<Tab>   the options: /spin (in the letter case typed), also inside a run
#                            of options such as /SPIN/LO<Tab>
#   veltrix hello /kernel:<Tab>  the kernel templates here: Kernel, Kernel_101 and 101 for
#                            Kernel.Spin and Kernel_101.Spin
#   veltrix -C <Tab>         the folders, for the run's folder; the name follows as without it
#   veltrix --v<Tab>         the flags, which come before the name; after --help or
#                            --version nothing more is read
#
# Installed as share/bash-completion/completions/veltrix; `source completion/veltrix.bash`
# in a clone.

# The flags, with each value of a flag that takes one from a fixed set; a flag that takes a
# file name ends in "=". A new flag is added here.
_veltrix_flags=(--help --directory= --version --message-format=gnu --message-format=msvc --werror --quiet
  --depfile= --if-changed --line-map= --map-messages=)

# The options that VELTRIX acts on itself, as the README and the manual page list them, but the
# three ignored ones, /? and the /KERNAL: spelling; /KERNEL: takes a name after its colon.
_veltrix_options=(
  /SPIN /TEST /DEBUG /OBJECT
  /KERNEL: /LOG /BATCH /QUIET /NOOPT
  /XTAL1 /XTAL2 /XTAL3 /XINPUT /RCFAST /RCSLOW
  /PLL1X /PLL2X /PLL4X /PLL8X /PLL16X
  /5MHZ /6MHZ /10MHZ /80MHZ /96MHZ /100MHZ /118MHZ
  /KORVEL /PROTO /DEMO /HYDRA
)

_veltrix() {
  local line=${COMP_LINE:0:COMP_POINT}
  # The word being completed, whole: bash's own split would cut it at the colon of /KERNEL:.
  local cur=${line##*[[:space:]]}
  local words=()
  read -r -a words <<<"${line%"$cur"}"
  COMPREPLY=()
  # The flags come first; "--" alone ends them. The name is the first word after them.
  local first=1 ended=0
  while [ "$first" -lt "${#words[@]}" ] && [[ ${words[first]} == --* || ${words[first]} == -[hC]* ]]; do
    case ${words[first]} in
      --help | --version | -h) return 0 ;;  # nothing more is read
      --) ended=1 first=$((first + 1)) && break ;;
      -C) first=$((first + 1)) ;;  # its folder is the next word
    esac
    first=$((first + 1))
  done
  # The folder after -C: the folders of the directory.
  if [ "$first" -gt "${#words[@]}" ]; then
    local folder
    while IFS= read -r folder; do COMPREPLY+=("$folder"); done < <(compgen -d -- "$cur")
    compopt -o filenames 2>/dev/null || true
    return 0
  fi
  local position=$((${#words[@]} - first + 1))

  if [ "$position" -le 1 ] && [ "$ended" -eq 0 ] && [[ $cur == -* ]]; then
    # A flag that takes a file name: the files of the directory, after the "=".
    case $cur in
      --depfile=* | --line-map=* | --map-messages=* | --directory=*)
        local name
        while IFS= read -r name; do COMPREPLY+=("$name"); done < <(compgen -f -- "${cur#*=}")
        compopt -o filenames 2>/dev/null || true
        return 0
        ;;
    esac
    local flag
    for flag in "${_veltrix_flags[@]}"; do
      [[ $flag == "$cur"* ]] || continue
      # bash puts the reply in place of the text after the "=" of the word.
      if [[ $cur == *=* ]]; then flag=${flag#"${cur%=*}"=}; fi
      COMPREPLY+=("$flag")
    done
    # A flag that takes a file name is followed by it: no space after its "=".
    if [ "${#COMPREPLY[@]}" -eq 1 ] && [[ ${COMPREPLY[0]} == *= ]]; then compopt -o nospace 2>/dev/null || true; fi
    return 0
  fi

  local upper_cur=${cur^^}
  if [[ $upper_cur == */KERNEL:* || $upper_cur == */KERNAL:* ]] && [[ ${cur##*:} != */* ]]; then
    # The name after /KERNEL: is a kernel template of the directory: NAME for each
    # Kernel*.Spin (any letter case), and the version V of each Kernel_V.Spin. bash puts the
    # reply in place of the text after the colon.
    local typed=${cur##*:} file base
    while IFS= read -r file; do
      [ -f "$file" ] || continue
      [[ ${file,,} == kernel*.spin ]] || continue
      base=${file%.*}
      [[ $base == "$typed"* ]] && COMPREPLY+=("$base")
      if [[ ${base,,} == kernel_* ]] && [[ ${base#*_} == "$typed"* ]]; then COMPREPLY+=("${base#*_}"); fi
    done < <(compgen -f)
    return 0
  fi

  if [[ $cur == /* ]]; then
    # Options may follow each other without a space: the last one is completed.
    local before=${cur%/*} last=/${cur##*/}
    local upper=${last^^} option reply
    local lower=0
    [[ $last == *[[:lower:]]* ]] && lower=1
    for option in "${_veltrix_options[@]}"; do
      [[ $option == "$upper"* ]] || continue
      reply=$option
      [ "$lower" -eq 1 ] && reply=${option,,}
      reply=$before$reply
      # bash puts the reply in place of the text after the last colon of the word.
      if [[ $cur == *:* ]]; then reply=${reply#"${cur%:*}":}; fi
      [ -n "$reply" ] && COMPREPLY+=("$reply")
    done
    # The colon of /KERNEL: is followed by the name: no space after it.
    if [ "${#COMPREPLY[@]}" -eq 1 ] && [[ ${COMPREPLY[0]} == *: ]]; then compopt -o nospace 2>/dev/null || true; fi
    return 0
  fi

  if [ "$position" -le 1 ]; then
    # The name: each listing NAME.Lst of the directory (any letter case of .Lst) as NAME.
    local file
    compopt -o filenames 2>/dev/null || true
    while IFS= read -r file; do
      [ -f "$file" ] || continue
      [[ ${file,,} == *.lst ]] && COMPREPLY+=("${file%.*}")
    done < <(compgen -f -- "$cur")
  fi
  return 0
}
complete -F _veltrix veltrix
