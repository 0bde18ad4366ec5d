#!/bin/sh
# Two builds' print_job side by side: the same job of 200 labels (the sample
# 4 x 6 inch label in KVN, its serial counting through them) printed by each
# in turn, pinned to one core, in alternating pairs; then each build's
# median time a label, user and system time and minor page faults. Each
# build prints into a device folder of its own, made by a first run that is
# not counted; Output/ is emptied before every run.
#
#   bench/print_job_side_by_side.sh OLD_PRINT_JOB NEW_PRINT_JOB [PAIRS] [CORE] [FOLDER]
#
# PAIRS defaults to 7, CORE to 2; FOLDER (default: a new folder under
# ${TMPDIR:-/tmp}) is where the device folders go: a card's own file system,
# mounted there, measures what a job's end costs on a card.
set -eu

old=$(realpath "$1")
new=$(realpath "$2")
pairs=${3:-7}
core=${4:-2}
if [ -n "${5:-}" ]; then
  work=$(mktemp -d "$5/print-job-side-by-side.XXXXXX")
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/print-job-side-by-side.XXXXXX")
fi
trap 'rm -rf "$work"' EXIT
labels=200

cat > "$work/sample.kvn" <<KVN
STARTKVN
LABELWIDTH 6
STARTLABEL
STARTTEXT
TEXT TOVRA SAMPLE
POSITION 0.25, 0.25
FONTTYPE FREEFORM 24
STYLES B
ENDTEXT
STARTTEXT
GETSERIAL 0001,1,$labels,SN ,
POSITION 0.25, 4
FONTTYPE FREEFORM 12
ENDTEXT
STARTBARCODE
BARCODETYPE Code 128 Auto
GETSERIAL 0001,1,$labels,TOVRA-,
POSITION 0.25, 1
HEIGHT 0.75
DENSITY 20
ENDBARCODE
STARTBARCODE
BARCODETYPE QRCode
DATA HTTPS://TOVRA.EXAMPLE/LABEL?ID=42
POSITION 0.25, 2.25
HEIGHT 1
DENSITY 20
ENDBARCODE
STARTBARCODE
BARCODETYPE Datamatrix
DATA DM 4X6 SAMPLE
POSITION 2.25, 2.25
HEIGHT 1
DENSITY 30
ENDBARCODE
STARTSHAPE
SHAPETYPE RECTANGLE
POSITION 0.1, 0.1
WIDTH 3.8
HEIGHT 5.8
LINETHICKNESS 2
ENDSHAPE
STARTLINE
STARTPOINT 0.1, 3.75
ENDPOINT 3.9, 3.75
LINETHICKNESS 3
ENDLINE
ENDLABEL
ENDKVN
KVN

# One run of a build: "seconds user system faults" appended to its figures;
# the time its own, to the nanosecond, time's to the hundredth.
run() {
  rm -rf "$work/$1/Output"
  start=$(date +%s%N)
  /usr/bin/time -f '%U %S %R' -o "$work/$1.last" taskset -c "$core" "$2" "$work/$1" "$work/sample.kvn" \
    > /dev/null
  end=$(date +%s%N)
  printed=$(find "$work/$1/Output" -name 'label-*.png' | wc -l)
  if [ "$printed" -ne "$labels" ]; then
    echo "$1: $printed labels printed, not $labels" >&2
    exit 1
  fi
  echo "$(( (end - start) / 1000 ))e-6 $(tail -n 1 "$work/$1.last")" >> "$work/$1.figures"
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

report() {
  ms=$(cut -d' ' -f1 "$work/$1.figures" | awk '{ printf "%.6f\n", $1 }' | median)
  user=$(cut -d' ' -f2 "$work/$1.figures" | median)
  system=$(cut -d' ' -f3 "$work/$1.figures" | median)
  faults=$(cut -d' ' -f4 "$work/$1.figures" | median)
  awk -v b="$1" -v s="$ms" -v u="$user" -v y="$system" -v f="$faults" -v n="$labels" -v p="$pairs" 'BEGIN {
    printf "%s: %.3f ms a label, %.3f s user, %.3f s system, %d minor faults (median of %d)\n",
           b, s * 1000 / n, u, y, f, p }'
}

mkdir "$work/old" "$work/new"
run old "$old" && run new "$new" # the device folders made; not counted
rm -f "$work/old.figures" "$work/new.figures"
i=0
while [ "$i" -lt "$pairs" ]; do
  if [ $((i % 2)) -eq 0 ]; then run old "$old"; run new "$new"; else run new "$new"; run old "$old"; fi
  i=$((i + 1))
done
report old
report new
