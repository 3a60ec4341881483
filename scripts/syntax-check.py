#!/usr/bin/env python3
"""Parses every source one target of a configured build compiles, without generating code.

    syntax-check.py BUILD TARGET [--jobs N]

Takes the compile commands of BUILD's compile_commands.json whose objects TARGET needs
(`ninja -t inputs`), runs each with -fsyntax-only in place of writing its object, several at
once, and prints the diagnostics of those that fail. A syntax pass still instantiates the
templates, so it rejects what the compiler would reject in a build, at a fraction of the cost.
The precompiled headers the commands read are built first, as the build would. Sources the
build generates while it runs (moc output, compiled resources) are left out: they do not exist
before a build. Exits 1 when a source fails, 2 when the build cannot be read or prepared.
"""
import argparse
import concurrent.futures
import json
import os
import resource
import shlex
import subprocess
import sys
import time


def objects_needed(build, target):
    result = subprocess.run(["ninja", "-C", build, "-t", "inputs", target], capture_output=True, text=True)
    if result.returncode != 0:
        print(f"syntax-check: ninja cannot list the inputs of {target}: {result.stderr.strip()}", file=sys.stderr)
        sys.exit(2)
    return {line.strip() for line in result.stdout.splitlines() if line.strip().endswith(".o")}


def syntax_command(entry):
    """The entry's command with its object output replaced by -fsyntax-only; None without -o."""
    words = shlex.split(entry["command"])
    if "-o" not in words:
        return None, None
    at = words.index("-o")
    output = words[at + 1]
    return words[:at] + words[at + 2:] + ["-fsyntax-only"], output


def precompiled_headers(command):
    """The precompiled headers a command reads (-Xclang -include-pch -Xclang FILE)."""
    return {command[i + 2] for i in range(len(command) - 2)
            if command[i] == "-include-pch" and command[i + 1] == "-Xclang"}


def is_generated(path, build):
    """A source the build writes while it runs (the unity batches exist once configured)."""
    real = os.path.realpath(path)
    if not real.startswith(os.path.realpath(build) + os.sep):
        return False
    return "/Unity/" not in real


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("target")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    args = parser.parse_args()

    try:
        with open(os.path.join(args.build, "compile_commands.json"), encoding="utf-8") as file:
            entries = json.load(file)
    except (OSError, ValueError) as error:
        print(f"syntax-check: cannot read the compile commands of {args.build}: {error}", file=sys.stderr)
        return 2
    needed = objects_needed(args.build, args.target)
    jobs = []
    for entry in entries:
        command, output = syntax_command(entry)
        if command is None or output not in needed or is_generated(entry["file"], args.build):
            continue
        jobs.append((entry["file"], entry["directory"], command))
    if not jobs:
        print(f"syntax-check: no sources of {args.target} in {args.build}", file=sys.stderr)
        return 2

    started = time.monotonic()
    headers = sorted({os.path.relpath(h, args.build) for _, _, command in jobs for h in precompiled_headers(command)})
    if headers:
        built = subprocess.run(["ninja", "-C", args.build, "-j", str(max(1, args.jobs))] + headers,
                               capture_output=True, text=True)
        if built.returncode != 0:
            print(f"syntax-check: the precompiled headers do not build:\n{built.stdout}{built.stderr}", file=sys.stderr)
            return 2

    def run(job):
        source, directory, command = job
        done = subprocess.run(command, cwd=directory, capture_output=True, text=True)
        return source, done.returncode, done.stderr

    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for source, status, errors in pool.map(run, jobs):
            if status != 0:
                failed.append(source)
                print(f"== {source}\n{errors}", end="" if errors.endswith("\n") else "\n", flush=True)
    children = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu_minutes = (children.ru_utime + children.ru_stime) / 60.0
    print(f"== syntax check of {args.target}: {len(jobs)} sources, {len(failed)} rejected, "
          f"{time.monotonic() - started:.0f} s, {cpu_minutes:.1f} CPU-min")
    for source in failed:
        print(f"rejected: {source}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
