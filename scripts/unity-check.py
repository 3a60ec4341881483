#!/usr/bin/env python3
"""Checks that every unity batch of a configured build compiles, front end only.

    scripts/unity-check.py <build folder> [--only TEXT] [--jobs N]

Runs the compiler with -fsyntax-only on each unity batch (no sanitizers, no code generation),
which finds the clashes between the file-local names of sources that share a batch in a
fraction of a full build's time. --only keeps the batches whose path contains TEXT (a
target's name, say). Prints each failing batch with its errors; the exit status is 1 when
any failed.
"""
import argparse
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys


def commands(build, only):
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    for entry in entries:
        source = entry["file"]
        if "/Unity/" not in source or (only and only not in source):
            continue
        args = [a for a in shlex.split(entry["command"])
                if not a.endswith("ccache") and not a.startswith(("-fsanitize", "-fno-sanitize"))]
        out = args.index("-o")
        del args[out:out + 2]
        args = [a for a in args if a not in ("-g", "-g1", "-O0", "-O1", "-O2", "-O3")]
        yield source, args + ["-fsyntax-only"], entry["directory"]


def check(job):
    source, args, directory = job
    run = subprocess.run(args, cwd=directory, capture_output=True, text=True)
    return source, run.returncode, run.stderr


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--only")
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    args = parser.parse_args()
    jobs = list(commands(args.build, args.only))
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for source, status, errors in pool.map(check, jobs):
            if status != 0:
                failed += 1
                print(f"=== {source}")
                print("\n".join(line for line in errors.splitlines() if "error" in line))
    print(f"{failed} of {len(jobs)} batches failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
