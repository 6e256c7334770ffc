#!/usr/bin/env python3
"""Writes the verdicts of one bench/run.sh into docs/PERFORMANCE.md, as the
table of its section "The last make bench", between the two marks there:
every figure measured side by side with its yardstick in that run, its
bound and whether it was met, with when the run was, on which commit, on
how many CPUs and at what load (the machine is shared, so a figure means
little without it). Everything outside the marks is left as it is.

Usage: write_figures.py PERFORMANCE.md VERDICTS.tsv STARTED LOAD_AT_START LOAD_AT_END CPUS COMMIT
VERDICTS.tsv holds one verdict a line: name, figure, bound, verdict, by tabs.
"""
import sys

BEGIN = "<!-- bench/run.sh writes from here -->"
END = "<!-- bench/run.sh writes up to here -->"


def table(verdicts_path, started, load_at_start, load_at_end, cpus, commit):
    lines = [
        f"`make bench` at {started}, commit {commit}, on {cpus} CPUs; load average (1, 5 and 15 minutes) "
        f"{load_at_start} at the start and {load_at_end} at the end.",
        "",
        "| Measure | Figure | Bound | |",
        "|---|---|---|---|",
    ]
    with open(verdicts_path, encoding="utf-8") as verdicts:
        for line in verdicts:
            name, figure, bound, verdict = line.rstrip("\n").split("\t")
            lines.append(f"| {name.replace('|', '/')} | {figure} | {bound} | {verdict} |")
    return "\n".join(lines)


def main():
    document, verdicts, started, load_at_start, load_at_end, cpus, commit = sys.argv[1:8]
    with open(document, encoding="utf-8") as text:
        old = text.read()
    if BEGIN not in old or END not in old or old.index(BEGIN) > old.index(END):
        raise SystemExit(f"{document} has no section between {BEGIN} and {END}")
    before, rest = old.split(BEGIN, 1)
    after = rest.split(END, 1)[1]
    new = before + BEGIN + "\n" + table(verdicts, started, load_at_start, load_at_end, cpus, commit) + "\n" + END + after
    with open(document, "w", encoding="utf-8") as text:
        text.write(new)


if __name__ == "__main__":
    main()
