#!/usr/bin/env python3
"""Times the engine and GNU Octave side by side on bench/octave_comparison_cases.tsv and prints
the ratios as a Markdown table for docs/performance.md.

Rounds alternate between the two (Octave's script, then the engine's bench), and each case's
time is the median over the rounds, so a change in the machine's load touches both sides alike.
CI never runs this; it needs GNU Octave with its control package and a built ob_bench:

    tests/oracles/octave_comparison.py build/bench/ob_bench [ROUNDS]
"""
import json
import statistics
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
CASES = ROOT / "bench" / "octave_comparison_cases.tsv"
OCTAVE_SCRIPT = ROOT / "tests" / "oracles" / "octave_timing.m"


def read_cases():
    cases = []
    for line in CASES.read_text().splitlines():
        if line and not line.startswith("#"):
            fields = line.split("\t")
            cases.append((fields[0], fields[1]))
    return cases


def octave_round():
    out = subprocess.run(["octave-cli", "--no-gui", "--norc", "--quiet", str(OCTAVE_SCRIPT), str(CASES)],
                         capture_output=True, text=True, check=False).stdout
    times = {}
    for line in out.splitlines():
        name, _, value = line.partition("\t")
        try:
            times[name] = float(value)
        except ValueError:
            pass  # a call this Octave cannot make: the case has no ratio
    return times


def engine_round(bench):
    out = subprocess.run([bench, "--benchmark_filter=^octave_comparison/", "--benchmark_format=json",
                          "--benchmark_min_time=0.05"], capture_output=True, text=True, check=True).stdout
    times = {}
    for run in json.loads(out)["benchmarks"]:
        if "error_occurred" not in run:
            times[run["name"].split("/", 1)[1]] = run["real_time"]  # microseconds, as registered
    return times


def main():
    bench = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    octave, engine = {}, {}
    for _ in range(rounds):
        for name, us in octave_round().items():
            octave.setdefault(name, []).append(us)
        for name, us in engine_round(bench).items():
            engine.setdefault(name, []).append(us)
    print("| case | capability | engine (µs) | Octave (µs) | Octave ÷ engine |")
    print("|---|---|---:|---:|---:|")
    for name, key in read_cases():
        if name not in engine or name not in octave:
            print(f"| {name} | {key} | {'—' if name not in engine else f'{statistics.median(engine[name]):.1f}'} | "
                  f"{'—' if name not in octave else f'{statistics.median(octave[name]):.1f}'} | — |")
            continue
        e, o = statistics.median(engine[name]), statistics.median(octave[name])
        ratio = o / e
        shown = f"{ratio:.0f}" if ratio >= 10 else f"{ratio:.2g}"
        print(f"| {name} | {key} | {e:.1f} | {o:.1f} | {shown}× |")


if __name__ == "__main__":
    main()
