#!/usr/bin/env python3
"""The dense linear program beside scipy, in one run on the same machine:
runs bench_dense_lp (e04mfc on the problems of bench/dense_lp.cpp, n = 50
to 800 variables, n / 2 range rows) and then scipy.optimize.linprog with
HiGHS (method "highs": its choice of the dual simplex or interior point,
sparse factors) on the same problems, built here by the same generator
and checked against their known optimum x*. Prints the time of a solve
on each side (scipy: the best of several repeats of the processor time of
this process), the ratio ours / peer and the growth exponent of each side
from one size to the next. Run it on one core:

    taskset -c 3 python3 bench/dense_lp_scipy.py build/bench/bench_dense_lp
"""
import json
import math
import subprocess
import sys
import time

import numpy as np
from scipy.optimize import linprog

MASK = (1 << 64) - 1


def make(n):
    """The problem of bench/dense_lp.cpp for n variables, in the same order
    of draws and of sums."""
    m = n // 2
    state = 29 + n

    def unit():
        nonlocal state
        state = (state * 6364136223846793005 + 1442695040888963407) & MASK
        return (state >> 11) * 2.0 ** -53

    a = [[0.0] * n for _ in range(m)]
    for i in range(m):
        for k in range(n):
            a[i][k] = 2 * unit() - 1
    xstar = [0.0] * n
    c = [0.0] * n
    for j in range(n):
        if j < n - m:
            lower = j % 2 == 0
            xstar[j] = 0.0 if lower else 10.0
            c[j] = (1.0 if lower else -1.0) * (0.5 + unit())
        else:
            xstar[j] = 1 + 8 * unit()
    bl = [0.0] * m
    bu = [0.0] * m
    for i in range(m):
        row = a[i]
        ax = 0.0
        for k in range(n):
            ax += row[k] * xstar[k]
        lam = 0.5 + unit()
        for k in range(n):
            c[k] += lam * row[k]
        bl[i] = ax
        bu[i] = ax + 1 + 10 * unit()
    return np.array(a), np.array(bl), np.array(bu), np.array(c), np.array(xstar)


def scipy_time(n, repeats):
    a, bl, bu, c, xstar = make(n)
    # l <= A x <= u as two sets of rows A x <= u, -A x <= -l.
    a_ub = np.vstack([a, -a])
    b_ub = np.concatenate([bu, -bl])
    best = math.inf
    for _ in range(repeats):
        t0 = time.process_time()
        res = linprog(c, A_ub=a_ub, b_ub=b_ub, bounds=[(0.0, 10.0)] * n, method="highs")
        best = min(best, time.process_time() - t0)
    err = float(np.max(np.abs(res.x - xstar)))
    if res.status != 0 or not err <= 1e-6:
        raise SystemExit(f"linprog missed the optimum at n = {n}: status {res.status}, |x - x*| = {err:.2e}")
    return best


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else "build/bench/bench_dense_lp"
    out = subprocess.run([binary, "--benchmark_format=json", "--benchmark_filter=BM_e04mfc_dense/"],
                         check=True, capture_output=True, text=True).stdout
    ours = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") == "iteration" and "error_occurred" not in b:
            n = int(b["name"].split("/")[1])
            scale = {"ms": 1e-3, "us": 1e-6, "ns": 1e-9, "s": 1.0}[b["time_unit"]]
            ours[n] = b["cpu_time"] * scale
    print(f"{'n':>5} {'e04mfc s':>11} {'linprog s':>11} {'ratio':>8} {'growth ours':>12} {'growth peer':>12}")
    prev = None
    for n in sorted(ours):
        peer = scipy_time(n, 5 if n <= 200 else 2)
        line = f"{n:5d} {ours[n]:11.4g} {peer:11.4g} {ours[n] / peer:8.3g}"
        if prev is not None:
            k = math.log(n / prev[0])
            line += f" {math.log(ours[n] / prev[1]) / k:12.2f} {math.log(peer / prev[2]) / k:12.2f}"
        print(line, flush=True)
        prev = (n, ours[n], peer)


if __name__ == "__main__":
    main()
