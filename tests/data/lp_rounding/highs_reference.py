"""Linear programs whose rows reach 1e7 to 1e10, degenerate ones with
nearly parallel rows of norm near 1e6 and ties in the costs, and the
fixture problems of this folder, each beside its optimum by an independent
LP solver (scipy's linprog, HiGHS, its primal and dual feasibility
tolerances tightened to 1e-10: with its defaults, 1e-7 on the scaled
problem, it stops short of the optimum on rows of 1e9 by up to 6 %; where
it reports numerical difficulties there, with its defaults).

Writes highs_reference.txt, one problem a row:
  name status optimum margin n m, then A by rows (m n values), bl (n + m),
  bu (n + m), c (n), every number in hexadecimal so that it reads back
  exactly; bounds of 1e20 in size are infinite.
status: 0 optimal, 2 infeasible, 3 unbounded; optimum 0 where there is none.
margin: 1 where the outcome stands with room to spare: an optimal problem
stays optimal with every finite bound of an inequality moved inward by
1e-7 (1 + |bound|), an infeasible one stays infeasible with every bound
moved out by 1e-3 (1 + |bound|), an unbounded one is unbounded at HiGHS's
default tolerances too; else 0.
Fixtures: fixture_*.txt of this folder (n m; A by rows; n + m bound pairs;
c).
Run: /usr/bin/python3 highs_reference.py > highs_reference.txt
"""
import glob

import numpy as np
from scipy.optimize import linprog

INF = 1e20


def solve(n, a, bl, bu, c, tight=True):
    bounds = [(None if bl[j] <= -INF else bl[j], None if bu[j] >= INF else bu[j]) for j in range(n)]
    rows_u = bu[n:] < INF
    rows_l = bl[n:] > -INF
    a_ub = np.vstack([a[rows_u], -a[rows_l]]) if a.size else np.zeros((0, n))
    b_ub = np.concatenate([bu[n:][rows_u], -bl[n:][rows_l]])
    opts = {"primal_feasibility_tolerance": 1e-10, "dual_feasibility_tolerance": 1e-10} if tight else {}
    if a_ub.shape[0] == 0:
        return linprog(c, bounds=bounds, method="highs", options=opts)
    return linprog(c, A_ub=a_ub, b_ub=b_ub, bounds=bounds, method="highs", options=opts)


def moved(bl, bu, by, inward):
    bl = bl.copy()
    bu = bu.copy()
    ineq = bl < bu
    s = 1.0 if inward else -1.0
    lo = (bl > -INF) & ineq
    hi = (bu < INF) & ineq
    bl[lo] += s * by * (1 + np.abs(bl[lo]))
    bu[hi] -= s * by * (1 + np.abs(bu[hi]))
    bad = bl > bu
    bl[bad] = bu[bad] = 0.5 * (bl[bad] + bu[bad])
    return bl, bu


def reference(name, n, m, a, bl, bu, c):
    r = solve(n, a, bl, bu, c)
    if r.status == 4:  # numerical difficulties at the tight tolerances
        r = solve(n, a, bl, bu, c, tight=False)
    margin = 0
    if r.status == 0:
        tl, tu = moved(bl, bu, 1e-7, True)
        margin = int(solve(n, a, tl, tu, c).status == 0)
    elif r.status == 3:
        margin = int(solve(n, a, bl, bu, c, tight=False).status == 3)
    elif r.status == 2:
        tl, tu = moved(bl, bu, 1e-3, False)
        margin = int(solve(n, a, tl, tu, c).status == 2)
    opt = r.fun if r.status == 0 else 0.0
    vals = [name, "%d" % r.status, float(opt).hex(), "%d" % margin, "%d" % n, "%d" % m]
    vals += [float(v).hex() for v in a.reshape(-1)]
    vals += [float(v).hex() for v in bl] + [float(v).hex() for v in bu] + [float(v).hex() for v in c]
    print(" ".join(vals))


def large(rng, k):
    n = int(rng.integers(6, 13))
    m = int(rng.integers(4, 10))
    x0 = rng.uniform(-3, 3, n)
    a = rng.normal(size=(m, n)) * (rng.uniform(size=(m, n)) > 0.4)
    a[:, 0] += 0.5
    for i in range(m):
        a[i] *= 10.0 ** rng.uniform(6.5, 9.5)
    r0 = a @ x0
    scale = np.abs(a) @ np.ones(n)
    bl = np.concatenate([np.full(n, -5.0), r0 - scale * rng.uniform(0.01, 0.3, m)])
    bu = np.concatenate([np.full(n, 5.0), r0 + scale * rng.uniform(0.01, 0.3, m)])
    for i in range(m):
        u = rng.uniform()
        if u < 0.25:
            bl[n + i] = -INF
        elif u < 0.5:
            bu[n + i] = INF
    for j in range(n):
        if rng.uniform() < 0.2:
            bl[j] = -INF
    c = rng.normal(size=n)
    return "large_%02d" % k, n, m, a, bl, bu, c


def degenerate(rng, k):
    n = int(rng.integers(6, 11))
    m = int(rng.integers(4, 7))
    x0 = rng.uniform(-2, 2, n)
    a = rng.normal(size=(m, n)) * (rng.uniform(size=(m, n)) > 0.3)
    # pairs of nearly parallel rows of norm near 1e6, sharing a bound
    for i in range(0, m - 1, 2):
        a[i] *= 1e6 / np.linalg.norm(a[i])
        a[i + 1] = a[i] * (1 + 1e-8 * rng.normal(size=n))
    r0 = a @ x0
    bl = np.concatenate([x0 - rng.uniform(0.5, 3, n), r0 - np.abs(r0) * 1e-9])
    bu = np.concatenate([x0 + rng.uniform(0.5, 3, n), np.full(m, INF)])
    for j in range(n):
        if rng.uniform() < 0.3:
            bu[j] = INF
    # ties: costs that vanish or repeat, so that optima need not be unique
    c = np.round(rng.normal(size=n), 1) * (rng.uniform(size=n) > 0.4)
    return "degenerate_%02d" % k, n, m, a, bl, bu, c


def weak(rng, k):
    # Free variables (held by temporary bounds at a vertex start) beside a
    # pair of nearly parallel rows of norm near 2e6 bounded below alike.
    n = int(rng.integers(7, 12))
    m = 4
    x0 = rng.uniform(-2, 2, n)
    a = np.zeros((m, n))
    a[0] = rng.normal(size=n) * 1e-3
    a[1] = rng.normal(size=n) * (rng.uniform(size=n) > 0.4)
    a[1] *= 2e6 / np.linalg.norm(a[1])
    a[2] = rng.normal(size=n) * 1e3 * (rng.uniform(size=n) > 0.5)
    a[3] = a[1] * (1 + 1e-8 * rng.normal(size=n))
    r0 = a @ x0
    bl = np.concatenate([x0 - rng.uniform(0.5, 5, n), r0 - np.abs(r0) * rng.uniform(0, 1e-3, m)])
    bu = np.concatenate([x0 + rng.uniform(0.5, 5, n), r0 + np.abs(r0) * rng.uniform(0.5, 2, m)])
    bu[n + 1] = bu[n + 3] = INF
    bl[n + 3] = bl[n + 1]
    for j in range(n):
        if rng.uniform() < 0.35:
            bu[j] = INF
    c = np.abs(np.round(rng.normal(size=n), 2)) * (rng.uniform(size=n) > 0.4)
    return "weak_%02d" % k, n, m, a, bl, bu, c


def fixture(path):
    t = np.array(open(path).read().split(), float)
    n, m = int(t[0]), int(t[1])
    a = t[2:2 + n * m].reshape(m, n)
    pairs = t[2 + n * m:2 + n * m + 2 * (n + m)].reshape(n + m, 2)
    c = t[2 + n * m + 2 * (n + m):][:n]
    bl = np.maximum(pairs[:, 0], -INF)
    bu = np.minimum(pairs[:, 1], INF)
    return path[:-4], n, m, a, bl, bu, c


print(__doc__.strip().replace("\n", "\n# ").join(["# ", ""]))
for path in sorted(glob.glob("fixture_*.txt")):
    reference(*fixture(path))
rng = np.random.default_rng(20261217)
for k in range(30):
    reference(*large(rng, k))
for k in range(30):
    reference(*degenerate(rng, k))
for k in range(40):
    reference(*weak(rng, k))
