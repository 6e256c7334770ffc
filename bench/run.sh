#!/usr/bin/env bash
# Runs every performance measure of veldran side by side with its yardstick
# and prints the figures and ratios. Usage: bench/run.sh BUILD_DIR
# BUILD_DIR holds a Release build configured with -DVELDRAN_BENCH=ON and
# -DVELDRAN_PYTHON=ON. VELDRAN_OXT names the Calc extension to time in a
# headless LibreOffice (make bench builds it).
set -euo pipefail

build=$(cd "${1:-build-bench}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
veldran=$build/veldran
floor=$build/bench/floor
data=$build/bench-data
# The software extended type's build, when one is named (make bench makes it).
software=${VELDRAN_SOFTWARE_BUILD:+$(cd "$VELDRAN_SOFTWARE_BUILD" && pwd)/veldran}
# The Calc extension, when one is named (make bench makes it).
calc_extension=${VELDRAN_OXT:+$(cd "$(dirname "$VELDRAN_OXT")" && pwd)/$(basename "$VELDRAN_OXT")}
# The web page, when one is named (make bench makes it).
web_page=${VELDRAN_WEB_PAGE:+$(cd "$(dirname "$VELDRAN_WEB_PAGE")" && pwd)/$(basename "$VELDRAN_WEB_PAGE")}
mkdir -p "$data"
cd "$data"
failures=0
# Every verdict of the run, one a line (name, figure, bound, verdict), which
# bench/write_figures.py writes into docs/PERFORMANCE.md at the end.
verdicts=$data/verdicts.tsv
: > "$verdicts"
load_at_start=$(cut -d' ' -f1-3 /proc/loadavg)
started_at=$(date -u '+%Y-%m-%d %H:%M UTC')

# Prints the mean and median of each command of a hyperfine (or
# bench/interleaved.py) JSON export, in ms, and the ratio of the first to the
# second: of the means, or of the medians when $2 is "median".
hyperfine_ratio() {
    python3 - "$1" "${2:-mean}" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
means = [r["mean"] * 1000 for r in results]
medians = [r["median"] * 1000 for r in results]
for r, mean, median in zip(results, means, medians):
    print(f"  {r['command']:<46} mean {mean:9.3f} ms  median {median:9.3f} ms")
chosen = medians if sys.argv[2] == "median" else means
print(f"ratio {chosen[0] / chosen[1]:.3f}")
PY
}

# Checks "figure <= limit" (verdict) or "figure >= floor" (verdict_at_least)
# and says so.
check_target() {
    local name=$1 figure=$2 relation=$3 bound=$4
    if python3 -c "import sys; sys.exit(0 if $figure $relation $bound else 1)"; then
        echo "  $name: $figure (target $relation $bound): met"
        printf '%s\t%s\t%s\t%s\n' "$name" "$figure" "target $relation $bound" "met" >> "$verdicts"
    else
        echo "  $name: $figure (target $relation $bound): NOT met"
        printf '%s\t%s\t%s\t%s\n' "$name" "$figure" "target $relation $bound" "NOT met" >> "$verdicts"
        failures=$((failures + 1))
    fi
}
verdict() { check_target "$1" "$2" "<=" "$3"; }
# An aim that the design does not reach yet: said, but no failure of the run.
aim() {
    if python3 -c "import sys; sys.exit(0 if $2 <= $3 else 1)"; then
        echo "  $1: $2 (aim <= $3): met"
        printf '%s\t%s\t%s\t%s\n' "$1" "$2" "aim <= $3" "met" >> "$verdicts"
    else
        echo "  $1: $2 (aim <= $3): NOT met (an aim, not a target; see docs/PERFORMANCE.md)"
        printf '%s\t%s\t%s\t%s\n' "$1" "$2" "aim <= $3" "NOT met (an aim)" >> "$verdicts"
    fi
}
verdict_at_least() { check_target "$1" "$2" ">=" "$3"; }

echo "== Microbenchmarks"
"$build/bench/microbench" --benchmark_min_time=0.5 2>&1 | grep -v 'built as DEBUG'

# GERG-2008's Z over a gas analysis that changes on every case, on one core:
# a straightforward double-precision GERG-2008 does about 0.3 million cases
# a second on these machines, 3333 ns a case.
gerg_ns=$("$build/bench/microbench" --benchmark_filter='^gerg_z_changing_gas$' --benchmark_min_time=0.5 \
  --benchmark_format=json 2>/dev/null |
  python3 -c 'import json, sys; b = json.load(sys.stdin)["benchmarks"][0]; print(round(1e9 / b["items_per_second"]))')
aim "GERG-2008 Z, ns a case over a changing gas analysis" "$gerg_ns" 3333

# The same equations in table mode, a lab analysis on every row, at --jobs 1.
echo
bash "$here/analysis_rows.sh" "$build" "$verdicts"

echo
echo "== Batch: 200,000 seeded cases from a file"
# Made afresh each run, so a change to the generator is always measured.
python3 "$here/make_cases.py" 200000 1 > cases
"$veldran" < cases > veldran.out
"$floor" < cases > floor.out
echo "  input $(wc -c < cases) bytes; output: veldran $(wc -c < veldran.out) bytes, floor $(wc -c < floor.out) bytes"
# A yardstick that stopped early would make any ratio look good.
floor_bytes=$(wc -c < floor.out); veldran_bytes=$(wc -c < veldran.out)
if [ $((floor_bytes * 10)) -lt $((veldran_bytes * 9)) ]; then
  echo "the floor wrote $floor_bytes bytes against veldran's $veldran_bytes: it did not run every case"; exit 1
fi
# Buffering must not change a byte: the same cases through a pipe.
cat cases | "$veldran" | cmp -s - veldran.out || { echo "veldran writes other bytes when its input is a pipe"; exit 1; }
# The software extended type's build (VELDRAN_EXTENDED=software, Release)
# beside it when make bench has made one: the same bytes, and its batch
# against the same floor in the same hyperfine run.
software_command=()
if [ -n "$software" ]; then
  "$software" < cases | cmp -s - veldran.out || { echo "the software extended type writes other bytes"; exit 1; }
  software_command=("$software < cases > /dev/null")
fi
hyperfine --style none -w 2 -r 10 --export-json batch.json \
    "$veldran < cases > /dev/null" "$floor < cases > /dev/null" "${software_command[@]}" > /dev/null 2>> hyperfine.log
batch=$(hyperfine_ratio batch.json)
echo "${batch%ratio*}"
batch_ratio=${batch##*ratio }
# The second floor, the fastest plain program (bench/fast_floor.cpp), writes
# the old floor's bytes; veldran against it, a run of each in turn for 20
# rounds (bench/interleaved.py), so that a neighbour's burst on the shared
# machine falls on both alike: the ratio of the medians.
fast_floor=$build/bench/fast_floor
"$fast_floor" < cases | cmp -s - floor.out || { echo "the fast floor writes other bytes than the floor"; exit 1; }
python3 "$here/interleaved.py" 20 "$veldran < cases > /dev/null" "$fast_floor < cases > /dev/null" > batch_fast.json
batch_fast=$(hyperfine_ratio batch_fast.json median)
echo "${batch_fast%ratio*}"
batch_fast_ratio=${batch_fast##*ratio }
echo "  veldran / fast floor (medians): $batch_fast_ratio"
if [ -n "$software" ]; then
  software_ratio=$(python3 -c "import json; r = json.load(open('batch.json'))['results']; print(f\"{r[2]['mean'] / r[1]['mean']:.3f}\")")
  echo "  software extended type / floor: $software_ratio (the same bytes as veldran's)"
fi

echo "== System calls (strace -c)"
count_calls() {  # $1 = strace -c summary, $2 = syscall name
    awk -v name="$2" '$NF == name { print $4 }' "$1" | grep . || echo 0
}
strace -c -e trace=read,write -o strace_file.txt "$veldran" < cases > /dev/null
cat cases | strace -c -e trace=read,write -o strace_pipe.txt "$veldran" > /dev/null
output_bytes=$(wc -c < veldran.out)
file_writes=$(count_calls strace_file.txt write)
file_reads=$(count_calls strace_file.txt read)
pipe_writes=$(count_calls strace_pipe.txt write)
pipe_reads=$(count_calls strace_pipe.txt read)
write_limit=$(( (output_bytes + 4095) / 4096 ))
echo "  file input: $file_writes writes, $file_reads reads; pipe input: $pipe_writes writes, $pipe_reads reads"
echo "  output $output_bytes bytes: $(( output_bytes / file_writes )) bytes per write from a file"

echo
echo "== Start-up: veldran < /dev/null > /dev/null against /bin/true"
hyperfine --style none -N -w 200 -r 2000 --export-json startup.json "$veldran" /bin/true > /dev/null 2>> hyperfine.log
startup=$(hyperfine_ratio startup.json)
echo "${startup%ratio*}"
startup_ratio=${startup##*ratio }
linking=static
readelf -l "$veldran" 2>/dev/null | grep -q INTERP && linking=dynamic
echo "  binary: $(stat -c %s "$veldran") bytes, $linking"

echo
echo "== Peak resident set size (/usr/bin/time -v)"
rss_of() { sed -n 's/.*Maximum resident set size (kbytes): //p' "$1"; }
/usr/bin/time -v -o time_batch.txt "$veldran" < cases > /dev/null
/usr/bin/time -v -o time_floor.txt "$floor" < cases > /dev/null
/usr/bin/time -v -o time_true.txt /bin/true
batch_rss=$(rss_of time_batch.txt)
session_rss=$(python3 "$here/pty_session.py" "$veldran" time_session.txt)
echo "  batch:       veldran $batch_rss KiB, floor $(rss_of time_floor.txt) KiB, /bin/true $(rss_of time_true.txt) KiB"
echo "  interactive: veldran $session_rss KiB (three cases on an 80x25 pseudo-terminal)"

echo
echo "== Table: 10^6 seeded rows through --table against the table floor"
python3 "$here/make_table.py" 1000000 1 > table.csv
table_floor=$build/bench/table_floor
"$veldran" --table table.csv > table_veldran.csv
"$table_floor" table.csv > table_floor.csv
echo "  input $(wc -c < table.csv) bytes; output: veldran $(wc -c < table_veldran.csv) bytes, floor $(wc -c < table_floor.csv) bytes"
# Both must have written every row, or the ratio means nothing.
[ "$(wc -l < table_veldran.csv)" -eq 1000001 ] && [ "$(wc -l < table_floor.csv)" -eq 1000001 ] ||
  { echo "a table run did not write all 10^6 rows"; exit 1; }
# One thread against the plain programs, which have one.
hyperfine --style none -w 1 -r 10 --export-json table.json \
    "$veldran --table --jobs 1 table.csv > /dev/null" "$table_floor table.csv > /dev/null" > /dev/null 2>> hyperfine.log
table=$(hyperfine_ratio table.json)
echo "${table%ratio*}"
table_ratio=${table##*ratio }
fast_table_floor=$build/bench/fast_table_floor
[ "$("$fast_table_floor" table.csv | wc -l)" -eq 1000001 ] || { echo "the fast table floor did not write all 10^6 rows"; exit 1; }
hyperfine --style none -w 1 -r 10 --export-json table_fast.json \
    "$veldran --table --jobs 1 table.csv > /dev/null" "$fast_table_floor table.csv > /dev/null" > /dev/null 2>> hyperfine.log
table_fast=$(hyperfine_ratio table_fast.json)
echo "${table_fast%ratio*}"
table_fast_ratio=${table_fast##*ratio }
echo "  veldran --jobs 1 / fast table floor: $table_fast_ratio"
# The software extended type's build beside the native one, both at one
# thread: what an aarch64 server or the page pays for the same digits. Two
# hyperfine runs, one in each order, so that a change in the machine's load
# between the first command's runs and the second's does not favour either;
# the figure is the geometric mean of the two ratios of means.
if [ -n "$software" ]; then
  "$software" --table table.csv | cmp -s - table_veldran.csv ||
    { echo "the software extended type writes another table"; exit 1; }
  software_table_command="$software --table --jobs 1 table.csv > /dev/null"
  native_table_command="$veldran --table --jobs 1 table.csv > /dev/null"
  hyperfine --style none -w 1 -r 10 --export-json table_software.json \
      "$software_table_command" "$native_table_command" > /dev/null 2>> hyperfine.log
  hyperfine --style none -w 1 -r 10 --export-json table_software_reversed.json \
      "$native_table_command" "$software_table_command" > /dev/null 2>> hyperfine.log
  table_software=$(hyperfine_ratio table_software.json)
  echo "${table_software%ratio*}"
  table_software_reversed=$(hyperfine_ratio table_software_reversed.json)
  echo "${table_software_reversed%ratio*}"
  table_software_ratio=$(python3 -c "import math; print(f'{math.sqrt(${table_software##*ratio } / ${table_software_reversed##*ratio }):.3f}')")
  echo "  software extended type / native, table at --jobs 1: $table_software_ratio" \
       "(${table_software##*ratio } and 1 / ${table_software_reversed##*ratio }; the same bytes)"
fi
/usr/bin/time -v -o time_table.txt "$veldran" --table --jobs 1 table.csv > /dev/null
/usr/bin/time -v -o time_table_all.txt "$veldran" --table table.csv > /dev/null
/usr/bin/time -v -o time_table_floor.txt "$table_floor" table.csv > /dev/null
table_rss=$(rss_of time_table.txt)
table_all_rss=$(rss_of time_table_all.txt)
cpus=$(python3 -c "import os; print(len(os.sched_getaffinity(0)))")
echo "  peak RSS: veldran --jobs 1 $table_rss KiB, at its default of $cpus threads $table_all_rss KiB, floor $(rss_of time_table_floor.txt) KiB"

echo
echo "== Table with every column, and each reference method's column: --jobs 1, against plain table mode"
# Both methods' roots, the properties' slope, pow and exp per row, against
# the plain row of the same 10^6 cases; and DAK's and Hall-Yarborough's
# columns each by itself, in the same hyperfine run, so that what each
# method adds per row over the plain row is measured side by side.
"$veldran" --table --jobs 1 --reference dak,hy --properties table.csv > table_everything.csv
[ "$(wc -l < table_everything.csv)" -eq 1000001 ] || { echo "the table with every column did not write all 10^6 rows"; exit 1; }
hyperfine --style none -w 1 -r 5 --export-json table_everything.json \
    "$veldran --table --jobs 1 --reference dak,hy --properties table.csv > /dev/null" \
    "$veldran --table --jobs 1 table.csv > /dev/null" \
    "$veldran --table --jobs 1 --reference dak table.csv > /dev/null" \
    "$veldran --table --jobs 1 --reference hy table.csv > /dev/null" > /dev/null 2>> hyperfine.log
everything=$(hyperfine_ratio table_everything.json)
echo "${everything%ratio*}"
everything_ratio=${everything##*ratio }
echo "  --reference dak,hy --properties / plain table mode, per row: $everything_ratio"
# (dak - plain) / (hy - plain), of the means: what DAK's column adds to a
# row against what Hall-Yarborough's adds (the root and two figures each).
dak_against_hy=$(python3 - table_everything.json <<'PY'
import json, sys
everything, plain, dak, hy = (r["mean"] for r in json.load(open(sys.argv[1]))["results"])
print(f"{(dak - plain) / (hy - plain):.3f}")
PY
)
echo "  per row over plain, --reference dak / --reference hy: $dak_against_hy"

# The median of the first command over the second's in each of two hyperfine
# runs, one in each order, as one figure: their geometric mean.
both_orders_ratio() {
    local name=$1 first=$2 second=$3
    hyperfine --style none -w 1 -r 10 --export-json "$name.json" "$first" "$second" > /dev/null 2>> hyperfine.log
    hyperfine --style none -w 1 -r 10 --export-json "${name}_reversed.json" "$second" "$first" > /dev/null 2>> hyperfine.log
    local forward reversed
    forward=$(hyperfine_ratio "$name.json" median)
    reversed=$(hyperfine_ratio "${name}_reversed.json" median)
    echo "${forward%ratio*}" >&2
    echo "${reversed%ratio*}" >&2
    python3 -c "import math; print(f'{math.sqrt(${forward##*ratio } / ${reversed##*ratio }):.3f}')"
}

echo
echo "== Table at --jobs 1 against the build of 03c1c6d (before the row description), side by side"
# The commit's sources from the repository this script is in, built as
# this build is; the same 10^6 rows, the same bytes out.
baseline_commit=03c1c6d
baseline=$data/baseline-$baseline_commit
if [ ! -x "$baseline/build/veldran" ]; then
  rm -rf "$baseline"
  mkdir -p "$baseline"
  git -C "$here/.." archive "$baseline_commit" | tar -x -C "$baseline"
  cmake -S "$baseline" -B "$baseline/build" -DCMAKE_BUILD_TYPE=Release -DVELDRAN_TESTS=OFF > /dev/null
  cmake --build "$baseline/build" --target veldran -j "$(nproc)" > /dev/null
fi
"$baseline/build/veldran" --table --jobs 1 table.csv | cmp -s - table_veldran.csv ||
  { echo "the build of $baseline_commit writes another table"; exit 1; }
baseline_ratio=$(both_orders_ratio table_baseline "$veldran --table --jobs 1 table.csv > /dev/null" \
    "$baseline/build/veldran --table --jobs 1 table.csv > /dev/null")
echo "  veldran --jobs 1 / the build of $baseline_commit --jobs 1: $baseline_ratio"

echo
echo "== Table with four extra columns: the same 10^6 rows as a field file has them, read by name, --jobs 1"
python3 "$here/make_table.py" 1000000 1 --extra > table_extra.csv
"$veldran" --table --jobs 1 table_extra.csv > table_extra_veldran.csv
[ "$(wc -l < table_extra_veldran.csv)" -eq 1000001 ] || { echo "the table with extra columns did not write all 10^6 rows"; exit 1; }
extra_ratio=$(both_orders_ratio table_extra "$veldran --table --jobs 1 table_extra.csv > /dev/null" \
    "$veldran --table --jobs 1 table.csv > /dev/null")
echo "  four extra columns / the three alone, per row: $extra_ratio"

echo
echo "== Table on several threads: 10^7 rows, --jobs N against N processes of --jobs 1 on N pieces"
python3 "$here/make_table.py" 10000000 2 > table7.csv
"$veldran" --table --jobs 1 table7.csv | md5sum > table7.one
# N up to the CPUs this process may use, and at most 12.
most=$(( cpus < 12 ? cpus : 12 ))
job_counts=()
for n in 2 4 8 12; do
  [ "$n" -le "$most" ] && job_counts+=("$n")
done
[ "$most" -gt 1 ] && [ "${#job_counts[@]}" -gt 0 ] && [ "${job_counts[-1]}" -ne "$most" ] && job_counts+=("$most")
together=$here/run_together.sh
# The yardstick for N threads is what the machine gives N processes at the
# same moment: N --jobs 1 runs started together, each on one of N pieces of
# the same file cut at line ends (the first piece keeps the header). Each N
# is timed beside its processes in turn, a run of each a round
# (bench/interleaved.py), so that both meet the same load; --jobs 1 on the
# whole file is shown for the speed-up.
python3 "$here/interleaved.py" 5 "$together $veldran 1 table7.csv" > jobs_one.json
for n in "${job_counts[@]}"; do
  [ "$("$veldran" --table --jobs "$n" table7.csv | md5sum)" = "$(cat table7.one)" ] ||
    { echo "--jobs $n writes other bytes than --jobs 1"; exit 1; }
  rm -rf "pieces$n" && mkdir "pieces$n"
  (cd "pieces$n" && split -n "l/$n" -d -a 2 ../table7.csv piece)
  # Every row once, and a header from each piece.
  rows=0
  for piece in "pieces$n"/piece*; do
    rows=$(( rows + $("$veldran" --table --jobs 1 "$piece" | wc -l) ))
  done
  [ "$rows" -eq $(( 10000000 + n )) ] || { echo "the $n pieces gave $rows lines"; exit 1; }
  python3 "$here/interleaved.py" 9 "$together $veldran $n table7.csv" "$together $veldran 1 pieces$n/piece*" > "jobs$n.json"
done
jobs_figures=$(python3 - "${job_counts[*]}" <<'PY'
import json, sys
counts = [int(n) for n in sys.argv[1].split()]
one = json.load(open("jobs_one.json"))["results"][0]["median"]
print(f"  --jobs 1   median {one * 1000:7.1f} ms on the whole file")
worst = None
for n in counts:
    threads, processes = json.load(open(f"jobs{n}.json"))["results"]
    # Medians: a neighbour's burst on the shared machine moves a mean more.
    speed = processes["median"] / threads["median"]
    print(f"  --jobs {n:<3} median {threads['median'] * 1000:7.1f} ms (mean {threads['mean'] * 1000:7.1f});"
          f" {n} processes median {processes['median'] * 1000:7.1f} ms (mean {processes['mean'] * 1000:7.1f});"
          f" threads / processes speed {speed:.3f}; speed-up over --jobs 1 {one / threads['median']:.2f}")
    if worst is None or speed < worst[0]:
        worst = (speed, n)
print(f"worst {worst[0]:.3f} {worst[1]}" if worst else "worst 1 1")
PY
)
echo "${jobs_figures%worst*}"
jobs_worst=${jobs_figures##*worst }
jobs_worst_share=${jobs_worst% *}
jobs_worst_n=${jobs_worst#* }

echo
echo "== The correctly rounded pow over the power rule's bases (ns per call, Google Benchmark)"
"$build/bench/microbench" --benchmark_filter='rules_bases' --benchmark_min_time=0.3 --benchmark_repetitions=5 \
    --benchmark_format=json > pow_bench.json 2>/dev/null
pow_figures=$(python3 - pow_bench.json <<'PY'
import json, sys
runs = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") == "iteration" and not b.get("error_occurred"):
        runs.setdefault(b["run_name"], []).append(b["real_time"] / 4096)
# The least of the repetitions: what the machine gives when nothing else runs.
best = {name.split("<")[1].split(">")[0]: min(times) for name, times in runs.items()}
for name, ns in best.items():
    print(f"  {name:<24} {ns:6.1f} ns per call")
glibc = best["platform_pow"]
print(f"figures {best['correctly_rounded_pow'] / glibc:.3f} {best.get('fused_kernel_pow', float('nan')) / glibc:.3f} "
      f"{best['plain_kernel_pow'] / best['earlier_route_pow']:.3f}")
PY
)
echo "${pow_figures%figures*}"
read -r pow_ratio fused_ratio plain_against_earlier <<< "${pow_figures##*figures }"
echo "  correctly_rounded_pow / glibc pow: $pow_ratio (the fused kernel alone: $fused_ratio);" \
     "plain kernel / the route before the first phase: $plain_against_earlier"
strace -c -e trace=read,write -o strace_table.txt "$veldran" --table table.csv > /dev/null
table_writes=$(count_calls strace_table.txt write)
table_write_limit=$(( ($(wc -c < table_veldran.csv) + 4095) / 4096 ))
echo "  $table_writes writes, $(count_calls strace_table.txt read) reads for $(wc -c < table_veldran.csv) bytes of output"

if [ -n "$web_page" ]; then
  echo
  echo "== Web page: its size, its opening in headless Chromium, and the table panel over 10^5 rows"
  python3 "$here/make_table.py" 100000 1 > web_table.csv
  /usr/bin/python3 "$here/web_page.py" "$web_page" "$veldran" web_table.csv > web_page.txt
  grep -v '=' web_page.txt
  web_figure() { sed -n "s/^$1=//p" web_page.txt; }
fi

echo
echo "== Library: cost per case through libveldran.so.1 against table mode's time per row"
"$build/bench/api_bench" --benchmark_min_time=0.5 --benchmark_format=json > api_bench.json 2>/dev/null
python3 - api_bench.json table.json <<'PY'
import json, sys
library = {b["name"]: b["real_time"] for b in json.load(open(sys.argv[1]))["benchmarks"]}
table = json.load(open(sys.argv[2]))["results"][0]
per_row = table["mean"] / 1e6 * 1e9
rows = [("veldran_compute", library["api_compute"], "per case"),
        ("veldran_compute and five figure texts", library["api_compute_and_texts"], "per case"),
        ("veldran --table, 10^6 rows from a file", per_row, "per row (read, compute, format, write)")]
for label, ns, unit in rows:
    print(f"  {label:<40} {ns:7.1f} ns {unit}")
print(f"  library with texts / table row: {library['api_compute_and_texts'] / per_row:.3f}")
PY

echo
echo "== Python module: compute against a C loop through the C interface, threads, table, and Dask"
# Debian's interpreter, for which the module is built (the first python3 on
# PATH may be another). PYTHON_DASK_ROWS=0 leaves out the Dask job.
/usr/bin/python3 "$here/python_bench.py" "$build" "$data" "${PYTHON_DASK_ROWS:-10000000}" > python_bench.txt
grep -v '^figure ' python_bench.txt
python_figure() { sed -n "s/^figure $1=//p" python_bench.txt; }

echo
echo "== Targets"
if [ -n "$calc_extension" ]; then
  echo
  echo "== The Calc extension: a recalculation in headless LibreOffice"
  /usr/bin/python3 "$here/calc_bench.py" "$calc_extension" 10000 11 > calc_bench.txt
  grep -v '^figure ' calc_bench.txt
  calc_figure() { sed -n "s/^figure $1=//p" calc_bench.txt; }
fi
verdict "batch wall time, veldran / floor" "$batch_ratio" 1.0
[ -z "$software" ] || verdict "batch wall time, software extended type / floor" "$software_ratio" 3.0
verdict "start-up, veldran / /bin/true" "$startup_ratio" 1.5
verdict "writes from a file input" "$file_writes" "$write_limit"
verdict "interactive peak RSS, KiB" "$session_rss" 2048
verdict "batch peak RSS, KiB" "$batch_rss" 4096
verdict "batch wall time, veldran / fast floor" "$batch_fast_ratio" 1.25
verdict "table wall time, veldran --jobs 1 / table floor" "$table_ratio" 1.0
verdict "table wall time, veldran --jobs 1 / fast table floor" "$table_fast_ratio" 1.25
verdict "table peak RSS at --jobs 1, KiB" "$table_rss" 4096
[ -z "$software" ] ||
  verdict "table wall time at --jobs 1, software extended type / native" "$table_software_ratio" 1.3
verdict "table --reference dak,hy --properties / plain table, --jobs 1" "$everything_ratio" 3.0
verdict "table wall time at --jobs 1 / the build of $baseline_commit" "$baseline_ratio" 1.0
verdict "table with four extra columns read by name / the three alone, per row, --jobs 1" "$extra_ratio" 1.2
verdict "DAK's column / Hall-Yarborough's, each over the plain row, --jobs 1" "$dak_against_hy" 1.2
verdict "table peak RSS at $cpus threads, KiB" "$table_all_rss" 65536
verdict_at_least "--jobs N on 10^7 rows, speed against N --jobs 1 processes on N pieces, the worst N ($jobs_worst_n)" "$jobs_worst_share" 0.95
if grep -q fma /proc/cpuinfo; then
  verdict "correctly_rounded_pow / glibc pow over the rule's bases (FMA)" "$pow_ratio" 2.0
fi
verdict "pow's plain kernel / the route before the first phase" "$plain_against_earlier" 1.0
verdict "table writes" "$table_writes" "$table_write_limit"
if [ -n "$web_page" ]; then
  verdict "web page, bytes" "$(web_figure page_bytes)" 1500000
  verdict "web page gzipped, bytes" "$(web_figure page_gzip_bytes)" 600000
  verdict "web page, opening to the logo, s" "$(web_figure open_to_logo_seconds)" 0.5
  verdict "web table panel over 10^5 rows / native veldran --table --jobs 1" "$(web_figure panel_ratio)" 2.0
fi
if [ -n "$calc_extension" ]; then
  aim "Calc, 10^4 cases as one array formula / =EXP(A1)*B1/C1 in 10^4 cells" "$(calc_figure array_over_builtin)" 5.0
fi
verdict "Python compute, 10^6 elements, threads=1 / C loop" "$(python_figure compute_ratio)" 1.5
# The threads against what the machine gives N processes on N pieces in the
# same moments, at every N; the speed-up over one thread is printed above.
for n in $(python_figure compute_thread_counts); do
  verdict_at_least "Python compute, 10^6 elements, threads=$n / $n processes on $n pieces, speed" \
    "$(python_figure "compute_threads_against_processes_$n")" 0.8
done
verdict "Python table, 10^6 rows / veldran --table, one thread each" "$(python_figure table_ratio_one_thread)" 2.0
verdict "Python table, 10^6 rows / veldran --table, every CPU each" "$(python_figure table_ratio_all_cpus)" 2.0
verdict "Python table_bytes, 10^6 rows / veldran --table, every CPU each" "$(python_figure bytes_ratio_all_cpus)" 1.5
if [ -n "$(python_figure dask_speedup)" ]; then
  verdict_at_least "Dask table, 10^7 rows, 4 workers against 1" "$(python_figure dask_speedup)" 3.0
fi
# The run's verdicts into docs/PERFORMANCE.md, with when and at what load.
python3 "$here/write_figures.py" "$here/../docs/PERFORMANCE.md" "$verdicts" "$started_at" "$load_at_start" \
  "$(cut -d' ' -f1-3 /proc/loadavg)" "$cpus" "$(git -C "$here" rev-parse --short HEAD 2>/dev/null || echo unknown)"
echo "  written into docs/PERFORMANCE.md (\"The last make bench\")"
[ "$failures" -eq 0 ] || { echo "$failures target(s) not met"; exit 1; }
