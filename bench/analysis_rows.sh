#!/usr/bin/env bash
# Table mode over field rows that each carry a lab analysis of their own
# (bench/make_analysis_table.py), at --jobs 1: rows a second on one core with
# --reference aga8 and with --reference gerg, beside the same rows without a
# reference in the same hyperfine run, against the aims of a straightforward
# double-precision DETAIL (0.5 million cases a second on one core of these
# machines) and GERG-2008 (0.3 million). bench/run.sh runs it; alone:
# bench/analysis_rows.sh BUILD_DIR [VERDICTS.tsv] (the verdicts appended).
set -euo pipefail

build=$(cd "${1:-build-bench}" && pwd)
verdicts=${2:-/dev/null}
here=$(cd "$(dirname "$0")" && pwd)
veldran=$build/veldran
data=$build/bench-data
mkdir -p "$data"
cd "$data"
rows=200000

aim_at_least() {  # name, figure, floor: said, but no failure of the run
    if python3 -c "import sys; sys.exit(0 if $2 >= $3 else 1)"; then
        echo "  $1: $2 (aim >= $3): met"
        printf '%s\t%s\t%s\t%s\n' "$1" "$2" "aim >= $3" "met" >> "$verdicts"
    else
        echo "  $1: $2 (aim >= $3): NOT met (an aim, not a target; see docs/PERFORMANCE.md)"
        printf '%s\t%s\t%s\t%s\n' "$1" "$2" "aim >= $3" "NOT met (an aim)" >> "$verdicts"
    fi
}

echo "== Table: $rows field rows, a lab analysis on each, --reference aga8 and gerg at --jobs 1"
python3 "$here/make_analysis_table.py" "$rows" 1 > analysis.csv
for method in aga8 gerg; do
  "$veldran" --table --jobs 1 --reference "$method" analysis.csv > "analysis_$method.csv"
  # Every row written, and every one with the equation's Z: a refused or
  # empty row would make the rate look good.
  [ "$(wc -l < "analysis_$method.csv")" -eq $((rows + 1)) ] ||
    { echo "--reference $method did not write all $rows rows"; exit 1; }
  python3 - "analysis_$method.csv" "$method" <<'PY'
import sys
path, method = sys.argv[1:3]
with open(path, encoding="utf-8") as table:
    header = table.readline().rstrip("\r\n").split(",")
    column = header.index(f"z_{method}")
    empty = sum(1 for line in table if line.rstrip("\r\n").split(",")[column] == "")
if empty:
    sys.exit(f"{empty} rows of {path} have no z_{method}")
PY
done
hyperfine --style none -w 1 -r 7 --export-json analysis_rows.json \
    "$veldran --table --jobs 1 --reference aga8 analysis.csv > /dev/null" \
    "$veldran --table --jobs 1 --reference gerg analysis.csv > /dev/null" \
    "$veldran --table --jobs 1 analysis.csv > /dev/null" > /dev/null 2>> hyperfine.log
read -r aga8_rate gerg_rate plain_rate < <(python3 - "$rows" <<'PY'
import json, sys
rows = int(sys.argv[1])
results = json.load(open("analysis_rows.json"))["results"]
for r in results:
    print(f"  {r['command']:<70} median {r['median'] * 1000:9.3f} ms", file=sys.stderr)
print(" ".join(str(round(rows / r["median"])) for r in results))
PY
)
echo "  rows a second, medians: aga8 $aga8_rate, gerg $gerg_rate, no reference $plain_rate"
aim_at_least "Table, a lab analysis a row, --reference aga8 --jobs 1, rows a second" "$aga8_rate" 500000
aim_at_least "Table, a lab analysis a row, --reference gerg --jobs 1, rows a second" "$gerg_rate" 300000
