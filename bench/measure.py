#!/usr/bin/env python3
"""measure.py - times veltrix and cat on the same generated inputs, interleaved.

For each size N it writes a listing of N code lines and a kernel template of N lines with
make_inputs into a directory of its own. Then, in rounds that take in every size, it runs
`veltrix bench OPTIONS` and `cat bench.Lst Kernel.Spin > cat.out` in turn in those directories,
and prints the median wall times, their ratio, the growth from 10^5 to 10^6 and veltrix's peak
resident memory over the input bytes. Exits with status 1 when a target is
missed or a run fails.

With --baseline OLD_VELTRIX it runs a second build of veltrix in the same rounds, in turn with
the two others, and prints the median wall and CPU times of both and their ratios per size.
"""

import argparse
import itertools
import os
import statistics
import subprocess
import sys
import tempfile

OPTIONS = ["/SPIN/HYDRA/XTAL1/PLL16X/80MHZ"]
RUN_ONCE = None  # path of the run_once program, set from the command line
BASELINE = None  # path of the baseline's veltrix, when there is one
BASELINE_NAME = ""
SIZES = [10**4, 10**5, 10**6]
# The runs go in rounds, so that a change in the machine's speed during the measurement (a
# shared host speeds up and slows down over tens of seconds) reaches every size alike: each
# round runs both commands at 10^4, every third round also at 10^5, every sixth also at 10^6.
ROUNDS = 45
EVERY = {10**4: 1, 10**5: 3, 10**6: 6}
RUNS = {n: len(range(0, ROUNDS, EVERY[n])) for n in SIZES}  # 45, 15 and 8 runs
# With a baseline the three commands run in each of their six orders in turn, so each follows
# each of the others equally often: what a command leaves behind (cat's output of the input's
# size, a build's freed memory and replaced program) weighs on both builds alike. Measured with
# the same binary as both builds, one that always ran after cat took 2 to 8 % more CPU time at
# 10^5. The rounds are then 72, so every size gets whole cycles of six: 72, 24 and 12 runs.
BASELINE_ROUNDS = 72
ORDERS_OF_THREE = list(itertools.permutations(range(3)))

# The targets: veltrix/cat at 10^6 and at 10^4, T(10^6)/T(10^5), peak RSS / input bytes; with a
# baseline, CPU time new/old at every size.
MAX_RATIO_LARGE = 5.5
MAX_RATIO_SMALL = 2.2
MAX_GROWTH = 10.5
MAX_RSS_PER_INPUT_BYTE = 1.0
MAX_CPU_NEW_PER_OLD = 1.0


def spawn(argv, stdout_path, stderr_path):
    """Runs argv in the current directory through run_once, which times it and reads its peak
    resident memory from a process of its own (a child of this Python process would carry
    Python's memory in its peak). Returns (seconds, exit status, peak RSS in bytes, CPU
    seconds of all its threads)."""
    done = subprocess.run([RUN_ONCE, stdout_path, stderr_path] + argv,
                          stdout=subprocess.PIPE, check=True)
    seconds, rss, code, cpu = done.stdout.split()
    return float(seconds), int(code), int(rss), float(cpu)


def make_size(n, make_inputs, work):
    """Writes the inputs for size n into a directory of their own and returns its state."""
    directory = tempfile.mkdtemp(prefix=f"n{n}-", dir=work)
    status = os.spawnv(os.P_WAIT, make_inputs, [make_inputs, directory, str(n)])
    if status != 0:
        sys.exit(f"make_inputs failed for N = {n}")
    input_bytes = sum(os.path.getsize(os.path.join(directory, f))
                      for f in ("bench.Lst", "Kernel.Spin"))
    return {"n": n, "dir": directory, "input": input_bytes, "veltrix_times": [],
            "veltrix_cpu": [], "old_times": [], "old_cpu": [], "cat_times": [], "rss": 0}


def run_pair(size, veltrix, run, record=True):
    """Runs veltrix, the baseline when there is one, and cat once each in the directory of
    size, in an order that turns with run, and records their times unless record is false.
    The baseline writes its program under a name of its own, so each build replaces only its
    own output from the run before."""
    n = size["n"]
    os.chdir(size["dir"])
    cat_argv = ["cat", "bench.Lst", "Kernel.Spin"]
    # Turn which command goes first, so none always runs on a warmer machine.
    order = [("veltrix", [veltrix, "bench"] + OPTIONS), ("cat", cat_argv)]
    if BASELINE:
        order.insert(1, ("old", [BASELINE, "old"] + OPTIONS))
        order = [order[i] for i in ORDERS_OF_THREE[run % len(ORDERS_OF_THREE)]]
    else:
        shift = run % len(order)
        order = order[shift:] + order[:shift]
    for name, argv in order:
        if name == "cat":
            seconds, code, _, _ = spawn(argv, "cat.out", "cat.err")
            if code != 0:
                sys.exit(f"cat ended with status {code} at N = {n}")
            if record:
                size["cat_times"].append(seconds)
            continue
        seconds, code, rss, cpu = spawn(argv, f"{name}.out", f"{name}.err")
        if code != 0:
            sys.exit(f"{name} veltrix ended with status {code} at N = {n}; see {size['dir']}")
        if record:
            size[f"{name}_times"].append(seconds)
            size[f"{name}_cpu"].append(cpu)
            if name == "veltrix":
                size["rss"] = max(size["rss"], rss)


def summarize(size):
    """The figures of one size once its runs are done."""
    os.chdir(size["dir"])
    output_bytes = os.path.getsize("bench.Spin") if os.path.exists("bench.Spin") else 0
    with open("veltrix.out", "rb") as f:
        messages = f.read().count(b"\n")
    with open("veltrix.err", "rb") as f:
        screen = f.read().count(b"\n")
    return {
        "n": size["n"],
        "input": size["input"],
        "output": output_bytes,
        "veltrix": statistics.median(size["veltrix_times"]),
        "veltrix_cpu": statistics.median(size["veltrix_cpu"]),
        "old": statistics.median(size["old_times"]) if BASELINE else 0.0,
        "old_cpu": statistics.median(size["old_cpu"]) if BASELINE else 0.0,
        "cat": statistics.median(size["cat_times"]),
        "rss": size["rss"],
        "messages": messages,
        "screen": screen,
        "dir": size["dir"],
    }


def measure(veltrix, make_inputs, work):
    sizes = [make_size(n, make_inputs, work) for n in SIZES]
    if BASELINE:
        # The baseline builds the same listing under a name of its own, with the same template.
        for size in sizes:
            os.link(os.path.join(size["dir"], "bench.Lst"), os.path.join(size["dir"], "old.Lst"))
    # One run of each first, so both find the inputs in the page cache.
    for size in sizes:
        run_pair(size, veltrix, 0, record=False)
    for run in range(ROUNDS):
        for size in sizes:
            if run % EVERY[size["n"]] == 0:
                run_pair(size, veltrix, run // EVERY[size["n"]])
    results = [summarize(size) for size in sizes]
    os.chdir(work)
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--veltrix", required=True)
    parser.add_argument("--make-inputs", required=True)
    parser.add_argument("--run-once", required=True)
    parser.add_argument("--work", help="directory for the inputs (default: a new temporary one)")
    parser.add_argument("--keep", action="store_true", help="keep the inputs and outputs")
    parser.add_argument("--baseline", help="another build of veltrix to measure beside it")
    parser.add_argument("--baseline-name", default="", help="what to call the baseline")
    args = parser.parse_args()
    veltrix = os.path.abspath(args.veltrix)
    make_inputs = os.path.abspath(args.make_inputs)
    global RUN_ONCE
    RUN_ONCE = os.path.abspath(args.run_once)
    global BASELINE, BASELINE_NAME
    BASELINE = os.path.abspath(args.baseline) if args.baseline else None
    BASELINE_NAME = args.baseline_name or BASELINE
    if BASELINE:
        global ROUNDS, RUNS
        ROUNDS = BASELINE_ROUNDS
        RUNS = {n: len(range(0, ROUNDS, EVERY[n])) for n in SIZES}
    work = os.path.abspath(args.work) if args.work else tempfile.mkdtemp(prefix="veltrix-bench-")
    os.makedirs(work, exist_ok=True)

    results = measure(veltrix, make_inputs, work)

    print(f"veltrix {' '.join(OPTIONS)} against cat of the same two files; "
          f"medians of {', '.join(str(RUNS[n]) for n in SIZES)} runs, interleaved in {ROUNDS} rounds")
    print(f"{'N':>9} {'input MB':>9} {'output MB':>10} {'veltrix ms':>11} {'cat ms':>8} "
          f"{'veltrix/cat':>12} {'peak RSS MB':>12} {'RSS/input':>10} {'stdout':>7} {'stderr':>7}")
    for r in results:
        print(f"{r['n']:>9} {r['input'] / 1e6:>9.2f} {r['output'] / 1e6:>10.2f} "
              f"{r['veltrix'] * 1e3:>11.2f} {r['cat'] * 1e3:>8.2f} "
              f"{r['veltrix'] / r['cat']:>12.2f} {r['rss'] / 1e6:>12.1f} "
              f"{r['rss'] / r['input']:>10.2f} {r['messages']:>7} {r['screen']:>7}")
    by_n = {r["n"]: r for r in results}
    growth = by_n[10**6]["veltrix"] / by_n[10**5]["veltrix"]
    print(f"T(10^6)/T(10^5) = {growth:.2f}")
    if BASELINE:
        print(f"against the baseline {BASELINE_NAME} on the same inputs, in the same rounds "
              f"(CPU: user + system time of all threads)")
        print(f"{'N':>9} {'wall new ms':>12} {'wall old ms':>12} {'wall new/old':>13} "
              f"{'CPU new ms':>11} {'CPU old ms':>11} {'CPU new/old':>12} {'old/cat':>8}")
        for r in results:
            print(f"{r['n']:>9} {r['veltrix'] * 1e3:>12.2f} {r['old'] * 1e3:>12.2f} "
                  f"{r['veltrix'] / r['old']:>13.2f} {r['veltrix_cpu'] * 1e3:>11.2f} "
                  f"{r['old_cpu'] * 1e3:>11.2f} {r['veltrix_cpu'] / r['old_cpu']:>12.2f} "
                  f"{r['old'] / r['cat']:>8.2f}")

    checks = [
        (f"veltrix/cat at N = 10^6 <= {MAX_RATIO_LARGE:g}",
         by_n[10**6]["veltrix"] / by_n[10**6]["cat"], MAX_RATIO_LARGE),
        (f"veltrix/cat at N = 10^4 <= {MAX_RATIO_SMALL:g}",
         by_n[10**4]["veltrix"] / by_n[10**4]["cat"], MAX_RATIO_SMALL),
        (f"T(10^6)/T(10^5) <= {MAX_GROWTH:g}", growth, MAX_GROWTH),
        (f"peak RSS / input bytes at N = 10^6 <= {MAX_RSS_PER_INPUT_BYTE:g}",
         by_n[10**6]["rss"] / by_n[10**6]["input"], MAX_RSS_PER_INPUT_BYTE),
    ]
    if BASELINE:
        for r in results:
            checks.append((f"CPU time new/old at N = {r['n']} <= {MAX_CPU_NEW_PER_OLD:g}",
                           r["veltrix_cpu"] / r["old_cpu"], MAX_CPU_NEW_PER_OLD))
    failed = False
    for text, value, limit in checks:
        ok = value <= limit
        failed |= not ok
        print(f"{'met   ' if ok else 'MISSED'} {text}: {value:.2f}")

    if args.keep:
        print(f"inputs and outputs kept in {work}")
    else:
        for r in results:
            for name in os.listdir(r["dir"]):
                os.remove(os.path.join(r["dir"], name))
            os.rmdir(r["dir"])
        if not args.work:
            os.rmdir(work)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
