#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in their own build folder (build/fuzz, from the
# project's sources, with the address and undefined-behaviour sanitizers) and runs each for SECONDS
# (default 60) from a seed corpus made of the test fixtures. Not part of the build or the tests.
#
#   bench/fuzz.sh [SECONDS] [TARGET...]      TARGET: builder, txml, validate, formatter, conversions
#
# Prints one line per target with its executions per second and libFuzzer's coverage (cov: edges,
# ft: features). Exits 1 when a target found a crash, a leak, a hang or a broken promise; the input
# is kept under build/fuzz/artifacts/TARGET/ and can be replayed with build/fuzz/fuzz_TARGET FILE.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(builder txml validate formatter conversions)

if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh needs clang (Debian package clang)" >&2
  exit 2
fi

build=build/fuzz
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S fuzz -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

# Seeds: every XML fixture. The formatter and the conversions read a first byte of their own (the
# forced encoding, the kind of value), so their seeds carry one; the conversions start from the
# element values of the fixtures; the validate target also gets one edit seed per fixture.
seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds/xml" "$seeds/prefixed" "$seeds/values" "$seeds/validate"
mapfile -t fixtures < <(find tests/fixtures -name '*.xml' | sort)
n=0
for f in "${fixtures[@]}"; do
  n=$((n + 1))
  cp "$f" "$seeds/xml/$n.xml"
  { printf '\001'; cat "$f"; } >"$seeds/prefixed/$n.xml"
  cp "$f" "$seeds/validate/$n.xml"
  # The validate target also edits a fixture it picks by the second byte.
  printf "\\x80\\x$(printf %02x $((n - 1)))" >"$seeds/validate/edit$n"
done
n=0
while IFS= read -r value; do
  for kind in 0 1 2; do
    n=$((n + 1))
    { printf "\\00$kind"; printf '%s' "$value"; } >"$seeds/values/$n"
  done
done < <(grep -ohE '>[^<>]{1,40}<' "${fixtures[@]}" | sed 's/^>//; s/<$//' | grep -v '^[[:space:]]*$' | sort -u | head -400)

# A dictionary of the fixtures' element names and of XML's own tokens.
dict="$build/tiss.dict"
{
  for token in '<?xml version="1.0" encoding="ISO-8859-1"?>' '<!DOCTYPE' '<!ENTITY' '<![CDATA[' ']]>' '<!--' '-->' \
    '&amp;' '&#x' 'xmlns:ans="http://www.ans.gov.br/padroes/tiss/schemas"' '</' '/>' ' standalone="yes"'; do
    printf '"%s"\n' "$(printf '%s' "$token" | sed 's/\\/\\\\/g; s/"/\\"/g')"
  done
  grep -ohE '<[A-Za-z]+:[A-Za-z_0-9]+' "${fixtures[@]}" | sort -u | sed 's/.*/"&>"/'
} >"$dict"

seeds_of() {
  case "$1" in
    formatter) echo "$seeds/prefixed" ;;
    conversions) echo "$seeds/values" ;;
    validate) echo "$seeds/validate" ;;
    *) echo "$seeds/xml" ;;
  esac
}

run_target() {
  local t=$1 corpus="$build/corpus/$1" artifacts="$build/artifacts/$1/" log="$build/logs/$1.log"
  rm -rf "$corpus" "$artifacts"
  mkdir -p "$corpus" "$artifacts" "$build/logs"
  local extra=()
  [ "$t" != conversions ] && extra=(-dict="$dict" -max_len=65536)
  # A run that outlives the time limit by a minute is a hang of the fuzzer itself.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    timeout $((seconds + 60)) "$build/fuzz_$t" "$corpus" "$(seeds_of "$t")" -max_total_time="$seconds" \
    -timeout=20 -rss_limit_mb=4096 -artifact_prefix="$artifacts" -print_final_stats=1 "${extra[@]}" \
    >"$log" 2>&1 || true
}

# All targets at once when the machine has a core for each, else one after another.
if [ "$(nproc)" -gt "${#targets[@]}" ]; then
  for t in "${targets[@]}"; do run_target "$t" & done
  wait
else
  for t in "${targets[@]}"; do run_target "$t"; done
fi

status=0
printf '%-12s %10s %8s %8s %8s  %s\n' target exec/s cov ft corpus result
for t in "${targets[@]}"; do
  log="$build/logs/$t.log"
  stats=$(grep -E '^#[0-9]+.*cov: ' "$log" | tail -1 || true)
  cov=$(sed -nE 's/.*cov: ([0-9]+).*/\1/p' <<<"$stats")
  ft=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$stats")
  corp=$(sed -nE 's/.* corp: ([0-9]+)\/.*/\1/p' <<<"$stats")
  eps=$(sed -nE 's/^stat::average_exec_per_sec: *([0-9]+).*/\1/p' "$log")
  found=$(find "$build/artifacts/$t" -type f | head -1)
  result=ok
  if [ -n "$found" ]; then
    result="FOUND $found (see $log)"
    status=1
  elif ! grep -q 'Done [0-9]* runs' "$log"; then
    result="DID NOT FINISH (see $log)"
    status=1
  fi
  printf '%-12s %10s %8s %8s %8s  %s\n' "$t" "${eps:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}" "$result"
done
exit $status
