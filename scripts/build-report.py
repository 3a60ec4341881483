#!/usr/bin/env python3
"""Reads a build folder's .ninja_log and prints where the build's time went.

    scripts/build-report.py [build folder or .ninja_log] [--top N]

Prints the build's wall time (first start to last end), the summed time of all steps
(about the CPU time on a machine that is not oversubscribed), the slowest compile units
and links, and the summed time per library or program.
"""
import argparse
import collections
import os
import re
import sys


def read_log(path):
    """The steps of the last build in the log. Ninja appends a line as each step ends, so the
    end times grow within one build; a smaller end time starts the next build."""
    runs = [{}]
    last_end = -1
    with open(path, encoding="utf-8", errors="replace") as log:
        header = log.readline()
        if not header.startswith("# ninja log"):
            sys.exit(f"{path}: not a ninja log")
        for line in log:
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 5:
                continue
            try:
                start, end = int(fields[0]), int(fields[1])
            except ValueError:
                continue
            if end < last_end:
                runs.append({})
            last_end = end
            runs[-1][fields[3]] = (start, end)
    return runs[-1]


def owner(output):
    """The library or program an output belongs to (its CMake target folder)."""
    match = re.search(r"CMakeFiles/([^/]+)\.dir/", output)
    if match:
        return match.group(1)
    base = os.path.basename(output)
    if base.startswith("lib") and base.endswith(".a"):
        return base[3:-2]
    return base


def kind(output):
    if output.endswith(".gch") or output.endswith(".pch"):
        return "pch"
    if output.endswith(".o"):
        return "compile"
    if output.endswith(".a"):
        return "archive"
    if "/" not in output or output.startswith("bin/") or output.startswith("fuzz/"):
        return "link"
    return "other"


def minutes(ms):
    return ms / 60000.0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("log", nargs="?", default="build/test")
    parser.add_argument("--top", type=int, default=15)
    args = parser.parse_args()
    path = args.log
    if os.path.isdir(path):
        path = os.path.join(path, ".ninja_log")
    if not os.path.exists(path):
        sys.exit(f"{path}: no such file (build first)")
    steps = read_log(path)
    if not steps:
        sys.exit(f"{path}: no steps")

    starts = sorted(s for s, _ in steps.values())
    wall = max(e for _, e in steps.values()) - min(starts)
    total = sum(e - s for s, e in steps.values())
    by_kind = collections.Counter()
    by_owner = collections.Counter()
    for output, (s, e) in steps.items():
        by_kind[kind(output)] += e - s
        by_owner[owner(output)] += e - s

    print(f"{path}: {len(steps)} steps")
    print(f"wall {minutes(wall):.1f} min, summed step time {minutes(total):.1f} min "
          f"(parallelism {total / max(wall, 1):.1f})")
    print("by kind: " + ", ".join(f"{k} {minutes(v):.1f} min" for k, v in by_kind.most_common()))

    def table(title, rows):
        print(f"\n{title}")
        for name, ms in rows:
            print(f"  {ms / 1000.0:8.1f} s  {name}")

    compiles = [(o, e - s) for o, (s, e) in steps.items() if kind(o) in ("compile", "pch")]
    links = [(o, e - s) for o, (s, e) in steps.items() if kind(o) == "link"]
    table(f"slowest {args.top} compile units", sorted(compiles, key=lambda r: -r[1])[:args.top])
    table(f"slowest {args.top} links", sorted(links, key=lambda r: -r[1])[:args.top])
    table("summed per target", by_owner.most_common(args.top * 2))


if __name__ == "__main__":
    main()
