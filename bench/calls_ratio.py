#!/usr/bin/env python3
"""Call rate of one script function against the bare C call, quickly.

Runs the call-overhead scene (scenes/calls.lua) with the interpreter and with
the floor's bare Lua state (floor/calls.cpp), in turn, headless, and prints
the median calls per second of each and their ratio:

    bench/calls_ratio.py build/vorlune build-bench-floor/calls [--function boxcoll8] [--runs 7]
                         [--before OTHER_VORLUNE]

--before measures another build of the interpreter in the same rotation
(an older commit, say), so both meet the same machine load.

A run of the whole benchmark (run.sh) measures the same loops with LÖVE too.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def rate(command, env):
    out = subprocess.run(command, cwd=os.path.join(HERE, "scenes"), env=env, capture_output=True, text=True,
                         timeout=120).stdout
    match = re.search(r"^RESULT cps ([0-9.]+)", out, re.M)
    if not match:
        sys.exit("no result from %s:\n%s" % (" ".join(command), out))
    return float(match.group(1))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("vorlune")
    parser.add_argument("floor")
    parser.add_argument("--function", default="boxcoll8", help="boxcoll, boxcoll8 or len")
    parser.add_argument("--count", type=int, default=10_000_000)
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--before", help="another interpreter to measure in the same rotation")
    args = parser.parse_args()
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_RENDER_DRIVER="software", SDL_AUDIODRIVER="dummy")
    env.pop("DISPLAY", None)
    programs = {"vorlune": os.path.abspath(args.vorlune), "floor": os.path.abspath(args.floor)}
    if args.before:
        programs["before"] = os.path.abspath(args.before)
    samples = {name: [] for name in programs}
    for _ in range(args.runs):
        for name, program in programs.items():
            samples[name].append(rate([program, "calls.lua", args.function, str(args.count)], env))
    for name in programs:
        s = samples[name]
        print("%-8s %6.2f M calls/s (%.2f-%.2f)" % (name, statistics.median(s) / 1e6, min(s) / 1e6, max(s) / 1e6))
    for name in programs:
        if name != "floor":
            print("%-8s %.2fx the bare C call" % (name, statistics.median(samples[name]) / statistics.median(samples["floor"])))


if __name__ == "__main__":
    main()
