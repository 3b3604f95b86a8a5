#!/usr/bin/env python3
"""Ranges of the benchmark ratios over several runs of scripts/bench.sh.

    scripts/bench-ranges.py RUN.tsv RUN.tsv RUN.tsv [--against RUN.tsv ...]

For each figure a benchmark prints with its spread (median, 10th and 90th
percentile over the run's cycles, documents, rounds or scans), in each mode:
each run's median, and the range from the lowest 10th to the highest 90th
percentile of the runs, where four in five of every run's cycles lie. With --against, the medians of further runs are set against
those ranges, and each one outside is marked with a star.
"""
import argparse
import collections
import sys

SUFFIXES = {", median": "median", ", 10th percentile": "lower", ", 90th percentile": "upper"}


def read_run(path):
    """{(mode, benchmark, figure): {"median"|"lower"|"upper": value}}, in file order."""
    figures = collections.OrderedDict()
    units = {}
    with open(path, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 5:
                continue
            mode, benchmark, figure, value, unit = fields[:5]
            for suffix, part in SUFFIXES.items():
                if figure.endswith(suffix):
                    try:
                        number = float(value)
                    except ValueError:
                        break
                    key = (mode, benchmark.strip(), figure[: -len(suffix)].strip())
                    figures.setdefault(key, {})[part] = number
                    units[key] = unit
                    break
    spread = collections.OrderedDict(
        (key, parts) for key, parts in figures.items() if len(parts) == 3)
    return spread, units


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("runs", nargs="+", help="bench.tsv of the runs that make the ranges")
    parser.add_argument("--against", nargs="*", default=[], help="bench.tsv of further runs")
    arguments = parser.parse_args()
    runs = [read_run(path) for path in arguments.runs]
    further = [read_run(path)[0] for path in arguments.against]
    keys = [key for key in runs[0][0] if all(key in run for run, _ in runs)]
    if not keys:
        sys.exit("bench-ranges: no figure with a spread in every run")
    outside = 0
    for mode in sorted({key[0] for key in keys}):
        print(f"== {mode}")
        for key in (key for key in keys if key[0] == mode):
            low = min(run[key]["lower"] for run, _ in runs)
            high = max(run[key]["upper"] for run, _ in runs)
            medians = " ".join(f"{run[key]['median']:.3g}" for run, _ in runs)
            checks = []
            for run in further:
                if key not in run:
                    checks.append("-")
                    continue
                median = run[key]["median"]
                inside = low <= median <= high
                outside += not inside
                checks.append(f"{median:.3g}" + ("" if inside else "*"))
            against = f"   further: {' '.join(checks)}" if checks else ""
            unit = runs[0][1][key]
            print(f"  {key[1]} | {key[2]}: {low:.3g}-{high:.3g} {unit} (medians {medians}){against}")
    if further:
        print(f"\n{outside} median(s) of the further runs outside the ranges")


if __name__ == "__main__":
    main()
