#!/bin/bash
# Runs `tissprobe convert` of a reference build and of this build over many sources, every version target and
# every way of answering the fill questions, and compares what each said: exit code, standard output (the
# converted file) and standard error. Any difference is listed and makes the exit code 1.
#
#   convert_compare.sh [-j N] [-w WORKDIR] [-o] REFERENCE_PROBE PROBE [SOURCE...]
#
# Sources: every .xml under tests/fixtures and the files given, and, for each lote of tests/fixtures/conversion
# and each file given, that file converted by the reference probe to every version it reaches (so every source
# version of each kind of guide is covered). With -o, only the files given, as they are (for large files).
# Each source is converted to every version from 3.02.00 to 4.03.00 and to one no chain reaches, without fill
# answers and with both (a lote is asked at most one of the two questions).
# The reference outputs are kept in WORKDIR/reference by the source's content, and reused.
set -u
jobs=4
work=""
only=0
while getopts "j:w:o" opt; do
  case $opt in
    j) jobs=$OPTARG ;;
    w) work=$OPTARG ;;
    o) only=1 ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ $# -lt 2 ]; then
  echo "usage: $0 [-j N] [-w WORKDIR] [-o] REFERENCE_PROBE PROBE [SOURCE...]" >&2
  exit 2
fi
reference=$(realpath "$1")
probe=$(realpath "$2")
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
[ -n "$work" ] || work=$(mktemp -d)
mkdir -p "$work/reference" "$work/probe" "$work/sources"
work=$(realpath "$work")

versions="3.02.00 3.02.01 3.02.02 3.03.00 3.03.01 3.03.02 3.03.03 3.04.00 3.04.01 3.05.00 4.00.00 4.00.01 4.01.00 4.02.00 4.03.00"
targets="$versions 4.04.00"

sources=()
derive=()
for s in "$@"; do derive+=("$(realpath "$s")"); done
if [ $only = 1 ]; then
  sources=("${derive[@]}")
  derive=()
else
  while IFS= read -r f; do sources+=("$f"); done < <(find "$root/tests/fixtures" -name '*.xml' | sort)
  derive+=("$root"/tests/fixtures/conversion/*.xml)
  for s in "$@"; do sources+=("$(realpath "$s")"); done
fi
for lote in "${derive[@]}"; do
  name=$(basename "$lote" .xml)
  for v in $versions; do
    derived="$work/sources/${name}__${v}.xml"
    [ -s "$derived" ] || "$reference" convert "$lote" "$v" > "$derived" 2> /dev/null || rm -f "$derived"
    [ -s "$derived" ] && sources+=("$derived")
  done
done

# One case a line: source, target, options (joined by "+", "-" for none).
cases="$work/cases"
: > "$cases"
for s in "${sources[@]}"; do
  sum=$(md5sum < "$s" | cut -c1-16)
  for t in $targets; do
    for o in - --regime+05+--carater+2; do
      echo "$s $sum $t $o" >> "$cases"
    done
  done
done

run_case() {
  local probe=$1 out=$2 source=$3 sum=$4 target=$5 options=$6
  local key
  key=$(printf '%s %s %s' "$sum" "$target" "$options" | md5sum | cut -c1-16)
  local dir="$out/$key"
  [ -f "$dir/rc" ] && return 0
  mkdir -p "$dir"
  local args=()
  [ "$options" = "-" ] || IFS=+ read -r -a args <<< "$options"
  "$probe" convert "$source" "$target" "${args[@]}" > "$dir/stdout" 2> "$dir/stderr"
  echo $? > "$dir/rc"
  echo "$source $target $options" > "$dir/case"
}
export -f run_case

# The reference outputs are kept by the source's content, target and options.
xargs -P "$jobs" -L 1 bash -c 'run_case "$0" "$1" "$2" "$3" "$4" "$5"' "$reference" "$work/reference" < "$cases"
rm -rf "$work/probe"
mkdir -p "$work/probe"
xargs -P "$jobs" -L 1 bash -c 'run_case "$0" "$1" "$2" "$3" "$4" "$5"' "$probe" "$work/probe" < "$cases"

total=0
differ=0
converted=0
while read -r source sum target options; do
  key=$(printf '%s %s %s' "$sum" "$target" "$options" | md5sum | cut -c1-16)
  total=$((total + 1))
  same=1
  for part in rc stdout stderr; do
    cmp -s "$work/reference/$key/$part" "$work/probe/$key/$part" || same=0
  done
  [ "$(cat "$work/reference/$key/rc")" = 0 ] && converted=$((converted + 1))
  if [ $same = 0 ]; then
    differ=$((differ + 1))
    echo "DIFFERS: $source $target $options ($work/reference/$key vs $work/probe/$key)"
  fi
done < "$cases"
echo "$total cases over ${#sources[@]} sources, $converted converted by the reference, $differ differ"
[ $differ = 0 ]
