#!/usr/bin/env bash
# Runs the fuzz targets of a fuzz build (TOVRA_FUZZ), each for a while on its
# seed and regression corpora and its dictionary, one after another.
#   fuzz/run.sh [-t SECONDS | -n INPUTS] [-b BUILD_DIR] [TARGET...] [-- libFuzzer options]
# Defaults: 10 seconds a target, build/fuzz, every target built. -n has each
# target read its corpus and then try that many inputs of its own, however
# long that takes on a loaded machine (ten minutes at most). Inputs that
# reach new code gather in BUILD_DIR/fuzz/corpus/TARGET (kept between runs);
# a crash, hang, leak, sanitizer report or a run past 1 GB of memory (a
# runaway parse) fails the target and leaves its input in
# BUILD_DIR/fuzz/findings/, and so does a target that read its corpus but
# never went on to fuzz. Exit status 1 when any target failed.
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=10
inputs=
build=build/fuzz
targets=()
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    -t) seconds=$2; shift 2 ;;
    -n) inputs=$2; shift 2 ;;
    -b) build=$2; shift 2 ;;
    --) shift; extra=("$@"); break ;;
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$build"/fuzz/*.corpora; do
    [ -e "$f" ] && targets+=("$(basename "$f" .corpora)")
  done
fi
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz/run.sh: no fuzz targets in $build (build them with ./setup.sh fuzz)" >&2
  exit 1
fi

passed=0
failed=0
for target in "${targets[@]}"; do
  program=$build/bin/$target
  if [ ! -x "$program" ]; then
    echo "$target: not built in $build" >&2
    failed=$((failed + 1))
    continue
  fi
  corpus=$build/fuzz/corpus/$target
  findings=$build/fuzz/findings
  mkdir -p "$corpus" "$findings"
  folders=()
  while IFS= read -r folder; do
    [ -d "$folder" ] && folders+=("$folder")
  done < "$build/fuzz/$target.corpora"
  dict=()
  [ -s "$build/fuzz/$target.dict" ] && dict=(-dict="$build/fuzz/$target.dict")
  log=$findings/$target.log
  # An input of the panel target runs a whole panel through minutes of
  # virtual time, so it gets longer before it counts as a hang, and reading
  # its seeds alone takes seconds: it gets 30 s at least, to go on to fuzz.
  timeout=10
  target_seconds=$seconds
  if [ "$target" = fuzz_panel ]; then
    timeout=30
    [ "$target_seconds" -lt 30 ] && target_seconds=30
  fi
  # A count of inputs: reading the corpus counts too, up to twice a file
  # (libFuzzer runs again what it keeps), so three times its files are
  # left for it.
  limit=(-max_total_time="$target_seconds")
  if [ -n "$inputs" ]; then
    read_first=$(find "$corpus" "${folders[@]}" -type f 2>/dev/null | wc -l)
    limit=(-max_total_time=600 -runs=$((3 * read_first + inputs)))
  fi
  started=$SECONDS
  "$program" "${limit[@]}" -timeout="$timeout" -rss_limit_mb=1024 -print_final_stats=1 \
    -artifact_prefix="$findings/$target-" "${dict[@]}" "${extra[@]}" \
    "$corpus" "${folders[@]}" > "$log" 2>&1
  status=$?
  took=$((SECONDS - started))
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
  # Runs up to "INITED" read the corpus; those after it are libFuzzer's own.
  read_corpus=$(grep -o '^#[0-9]*[[:space:]]*INITED' "$log" | grep -o '[0-9]*' | head -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
  if [ $status -eq 0 ] && [ -n "$read_corpus" ] && [ "${runs:-0}" -gt "$read_corpus" ]; then
    echo "$target: ok, ${runs} runs in ${took} s (${read_corpus} reading its corpus), ${cov:-cov: ?}"
    passed=$((passed + 1))
  elif [ $status -eq 0 ]; then
    echo "$target: FAILED, it never went on from its corpus to fuzz in ${took} s (${runs:-0} runs;" \
         "a corpus grown large needs a longer run, -t), see $log"
    failed=$((failed + 1))
  else
    echo "$target: FAILED (exit $status), see $log:"
    grep -E 'ERROR|SUMMARY|Test unit written|==[0-9]+==' "$log" | head -20
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ $failed -eq 0 ]
