"""Linear programs whose endings depend on how accurately x is put on its
working set, each beside independent references, for
tests/optim/lp_refinement_test.cpp.

Writes reference.txt, one problem a row:
  name kind status lo hi hstatus hoptimum n m, then A by rows (m n
  values), bl (n + m), bu (n + m), c (n), x0 (n), every number in
  hexadecimal so that it reads back exactly; bounds of 1e20 in size are
  infinite.
status, lo, hi: by a dense two-phase simplex in 80-digit arithmetic
  (mpmath, Bland's rule): status 0 optimal, 2 infeasible as given, 3
  unbounded; lo the optimum with every finite bound moved out by 2 ftol,
  hi the optimum as given, or where the problem as given is infeasible
  (status 2 then) the optimum with the bounds moved out by the least of
  ftol/2, ftol, 2 ftol, 4 ftol ... 16 ftol that admits a point (lo = hi = 0 where none
  does, lo then with the bounds out by twice that).
hstatus, hoptimum: HiGHS (scipy's linprog, primal and dual tolerances
  1e-10) on the problem as given: 0 optimal (hoptimum its optimum), 2
  infeasible, 3 unbounded, 4 no verdict (numerical difficulties).
kind:
  family   nearly dependent rows (a row plus 1e-9 to 1e-6 of another, its
           bounds moved the same), entries spanning 1e-4 to 1e8 within a
           row, bounds of x up to 1e6 around a point that meets every row.
  vertex   the problems of the reproducer folder (the same kind, rows
           computed elsewhere), started from their x0.
  degen    degenerate vertices: 17 and 18 variables, 31 and 49 rows tight
           at one vertex (their bounds the rounded values of the rows
           there, so that they disagree by roundings), entries normal
           times 10^U(-8, 8); x0 = 0. Infeasible as given by those
           roundings, feasible with the bounds moved out by ftol/2.
  singular a problem of the vertex kind whose runs reach working sets
           singular to working precision (condition 1e17 with the rows
           scaled), started from its x0.
  copy     rows stated twice with a sliver between the copies' bounds
           (tools/measurements/lp_sliver_family.py write 1 N -10 -4,
           problems 666 ... 7413 counted from 0); the references leave the
           copy (the last row) out.
  within / beyond
           every variable fixed at 2^53, 0.9 (twenty times) and -2^53, one
           row of ones: its value is 18 (20 fl(0.9)), its value summed in
           working precision 0; a lower bound 15 above the value (within
           the ending rule's allowance ftol + 8 eps sum |a_k x_k| = 16.016,
           status 0) or an upper bound 17 below it (beyond, status 2).
           lo = hi = c'x, formed exactly.
x0 is the start (zeros but for the vertex problems).
ftol = 2^-26.5, eps = 2^-53 (1 + 2^-10): the library's defaults.
Run: /usr/bin/python3 reference.py > reference.txt (a few minutes).
"""
import glob
import os
import random
import subprocess
import sys
import tempfile

import mpmath as mp
import numpy as np
from scipy.optimize import linprog

INF = 1e20
FTOL = 2.0 ** -26.5
HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(HERE, "../../../tools/measurements")


def highs(n, a, bl, bu, c, out=0.0):
    """HiGHS on the problem with every finite bound moved out by out: (status, optimum)."""
    lo = np.where(bl > -INF, bl - out, -np.inf)
    hi = np.where(bu < INF, bu + out, np.inf)
    bounds = [(None if not np.isfinite(lo[j]) else lo[j], None if not np.isfinite(hi[j]) else hi[j])
              for j in range(n)]
    a_eq, b_eq, a_ub, b_ub = [], [], [], []
    for i in range(a.shape[0]):
        l, u = lo[n + i], hi[n + i]
        if l == u:
            a_eq.append(a[i])
            b_eq.append(l)
            continue
        if np.isfinite(u):
            a_ub.append(a[i])
            b_ub.append(u)
        if np.isfinite(l):
            a_ub.append(-a[i])
            b_ub.append(-l)
    opts = {"primal_feasibility_tolerance": 1e-10, "dual_feasibility_tolerance": 1e-10}
    r = linprog(c, A_ub=np.array(a_ub) if a_ub else None, b_ub=b_ub or None,
                A_eq=np.array(a_eq) if a_eq else None, b_eq=b_eq or None, bounds=bounds, method="highs",
                options=opts)
    return r.status, (r.fun if r.status == 0 else 0.0)


def exact(n, a, bl, bu, c, out):
    """min c'x over bl - out ftol <= (x, A x) <= bu + out ftol (finite bounds moved), by a dense two-phase simplex
    in 80-digit arithmetic with Bland's rule on the standard form of y = x - lower bound: (status, optimum, x),
    status 0 optimal, 2 infeasible, 3 unbounded. Every variable needs a finite lower bound."""
    mp.mp.dps = 80
    m = a.shape[0]
    d = mp.mpf(out) * mp.mpf(2) ** mp.mpf(-26.5)
    lo = [mp.mpf(float(v)) - d if v > -INF else None for v in bl]
    hi = [mp.mpf(float(v)) + d if v < INF else None for v in bu]
    am = [[mp.mpf(float(v)) for v in row] for row in a]
    assert all(lo[j] is not None for j in range(n))
    cols, rows = n, []
    for j in range(n):
        if hi[j] is not None:
            rows.append(({j: mp.mpf(1), cols: mp.mpf(1)}, hi[j] - lo[j]))
            cols += 1
    for i in range(m):
        alo = mp.fsum(am[i][k] * lo[k] for k in range(n))
        base = {k: am[i][k] for k in range(n) if am[i][k] != 0}
        if lo[n + i] is not None and hi[n + i] is not None and lo[n + i] == hi[n + i]:
            rows.append((dict(base), lo[n + i] - alo))
            continue
        if lo[n + i] is not None:
            r = dict(base)
            r[cols] = mp.mpf(-1)
            rows.append((r, lo[n + i] - alo))
            cols += 1
        if hi[n + i] is not None:
            r = dict(base)
            r[cols] = mp.mpf(1)
            rows.append((r, hi[n + i] - alo))
            cols += 1
    big_m = len(rows)
    width = cols + big_m
    t = []
    for k, (r, b) in enumerate(rows):
        line = [mp.mpf(0)] * (width + 1)
        sgn = 1 if b >= 0 else -1
        for j, v in r.items():
            line[j] = sgn * v
        line[cols + k] = mp.mpf(1)
        line[width] = sgn * b
        t.append(line)
    basis = [cols + k for k in range(big_m)]
    tol = mp.mpf(10) ** -60

    def pivot(i, j):
        p = t[i][j]
        t[i] = [v / p for v in t[i]]
        for k in range(big_m):
            if k != i and t[k][j] != 0:
                f = t[k][j]
                t[k] = [u - f * w for u, w in zip(t[k], t[i])]
        basis[i] = j

    def simplex(cost, allowed):
        while True:
            z = [cost[j] - mp.fsum(cost[basis[i]] * t[i][j] for i in range(big_m)) for j in range(width)]
            enter = next((j for j in range(width) if allowed(j) and z[j] < -tol and j not in basis), None)
            if enter is None:
                return True
            best = None
            for i in range(big_m):
                if t[i][enter] > tol:
                    ratio = t[i][width] / t[i][enter]
                    if best is None or ratio < best[0] - tol or (abs(ratio - best[0]) <= tol and
                                                                basis[i] < basis[best[1]]):
                        best = (ratio, i)
            if best is None:
                return False
            pivot(best[1], enter)

    simplex([mp.mpf(0)] * cols + [mp.mpf(1)] * big_m, lambda j: True)
    if mp.fsum(t[i][width] for i in range(big_m) if basis[i] >= cols) > mp.mpf(10) ** -40:
        return 2, 0.0, None
    for i in range(big_m):
        if basis[i] >= cols:
            j = next((j for j in range(cols) if abs(t[i][j]) > tol and j not in basis), None)
            if j is not None:
                pivot(i, j)
    if not simplex([mp.mpf(float(v)) for v in c] + [mp.mpf(0)] * (width - n), lambda j: j < cols):
        return 3, 0.0, None
    y = [mp.mpf(0)] * width
    for i in range(big_m):
        y[basis[i]] = t[i][width]
    x = [y[j] + lo[j] for j in range(n)]
    return 0, float(mp.fsum(mp.mpf(float(c[j])) * x[j] for j in range(n))), [float(v) for v in x]


def family(rng):
    n = int(rng.integers(8, 30))
    m = int(rng.integers(4, n + 5))
    xf = rng.uniform(-100, 100, n)
    a = rng.standard_normal((m, n)) * 10 ** rng.uniform(-4, 8, (m, n))
    a[rng.random((m, n)) < 0.4] = 0.0
    for i in range(m):
        if not a[i].any():
            a[i, rng.integers(n)] = 1.0
    for i in range(1, m):
        if rng.random() < 0.35:
            k = int(rng.integers(i))
            a[i] = a[k] + 10 ** rng.uniform(-9, -6) * a[int(rng.integers(m))]
    ax = a @ xf
    bl = np.concatenate([xf - rng.uniform(1, 1e6, n), np.empty(m)])
    bu = np.concatenate([xf + rng.uniform(1, 1e6, n), np.empty(m)])
    for i in range(m):
        k = rng.choice(3, p=[.5, .25, .25])
        bl[n + i], bu[n + i] = [(ax[i], ax[i]), (ax[i], INF), (-INF, ax[i])][k]
    c = rng.standard_normal(n)
    return n, m, a, bl, bu, c


def row(name, kind, status, lo, hi, n, m, a, bl, bu, c, x0, hs=0, hf=0.0):
    vals = [name, kind, "%d" % status, float(lo).hex(), float(hi).hex(), "%d" % hs, float(hf).hex(), "%d" % n,
            "%d" % m]
    for v in list(np.asarray(a, float).ravel()) + list(bl) + list(bu) + list(c) + list(x0):
        vals.append(float(v).hex())
    print(" ".join(vals))
    sys.stdout.flush()


def read_vertex(path):
    lines = open(path).read().split("\n")
    n, m = map(int, lines[0].split())
    a = np.array([[float(v) for v in lines[1 + i].split()] for i in range(m)]).reshape(m, n)
    bl, bu, c, x0 = (np.array([float(v) for v in lines[1 + m + k].split()]) for k in range(4))
    return n, m, a, bl, bu, c, x0


def sliver_problems(indices):
    """The problems indices (counted from 0) of lp_sliver_family.py write 1 N -10 -4."""
    sys.path.insert(0, TOOLS)
    import lp_sliver_family
    text = subprocess.run([sys.executable, os.path.join(TOOLS, "lp_sliver_family.py"), "write", "1",
                           str(max(indices) + 1), "-10", "-4"], capture_output=True, text=True, check=True).stdout
    with tempfile.NamedTemporaryFile("w", suffix=".txt") as f:
        f.write(text)
        f.flush()
        for p, problem in enumerate(lp_sliver_family.problems(f.name)):
            if p in indices:
                yield (p,) + problem


def band(n, a, bl, bu, c, far=None):
    """(status, lo, hi) by the exact simplex: hi the optimum as given, or where the problem as given is infeasible
    with the bounds moved out by the least of ftol/2, ftol, 2 ftol ... 16 ftol that admits a point (lo = hi = 0
    where none does); lo the optimum with the bounds moved out by twice that, at least 2 ftol. far: the lower
    bound put in for a variable without one; an optimum that reaches it stands for an unbounded problem."""
    def solve(out):
        st, f, x = exact(n, a, bl, bu, c, out)
        if st == 0 and far is not None and any(bl[j] == far and x[j] < 0.5 * far for j in range(n)):
            return 3, 0.0
        return st, f
    st, hi = solve(0.0)
    if st == 3:
        return 3, 0.0, 0.0
    out = 0.0
    for out in ((0.0,) if st == 0 else (0.5, 1.0, 2.0, 4.0, 8.0, 16.0)):
        st_out, hi = solve(out)
        if st_out == 0:
            break
    if st_out != 0:
        return st_out, 0.0, 0.0
    st_lo, lo = solve(max(2.0, 2.0 * out))
    return st, lo, hi


print(__doc__.strip().replace("\n", "\n# ").join(["# ", ""]))
rng = np.random.default_rng(20261218)
for k in range(60):
    n, m, a, bl, bu, c = family(rng)
    st, lo, hi = band(n, a, bl, bu, c)
    hs, hf = highs(n, a, bl, bu, c)
    row("family_%02d" % k, "family", st, lo, hi, n, m, a, bl, bu, c, np.zeros(n), hs, hf)
for kind in ("vertex", "degen", "singular"):
    for path in sorted(glob.glob(os.path.join(HERE, kind + "_*.txt")), key=lambda p: int(p.split("_")[-1][:-4])):
        n, m, a, bl, bu, c, x0 = read_vertex(path)
        st, lo, hi = band(n, a, bl, bu, c)
        hs, hf = highs(n, a, bl, bu, c)
        row(os.path.basename(path)[:-4], kind, st, lo, hi, n, m, a, bl, bu, c, x0, hs, hf)
for p, n, m, a, bl, bu, c in sliver_problems({666, 964, 1335, 1442, 1797, 2591, 5085, 6315, 7413}):
    # The references leave the copy (the last row) out. A variable without a lower bound gets the one the
    # simplex needs far below the data (the solver sees none); an optimum that reaches it stands for an
    # unbounded problem.
    keep = np.r_[np.arange(n + m - 1)]
    blx = bl[keep].copy()
    blx[:n] = np.where(bl[:n] > -INF, bl[:n], -1e12)
    st, lo, hi = band(n, a[:-1], blx, bu[keep], c, -1e12)
    hs, hf = highs(n, a[:-1], bl[keep], bu[keep], c)
    row("copy_%d" % p, "copy", st, lo, hi, n, m, a, bl, bu, c, np.zeros(n), hs, hf)
x = [2.0 ** 53] + [0.9] * 20 + [-2.0 ** 53]
n = len(x)
cx = float(sum(mp.mpf(v) for v in x))
for name, lo_row, hi_row in (("within", cx + 15.0, INF), ("beyond", -INF, cx - 17.0)):
    row(name, name, 0 if name == "within" else 2, cx, cx, n, 1, np.ones((1, n)), x + [lo_row], x + [hi_row],
        np.ones(n), np.zeros(n))
