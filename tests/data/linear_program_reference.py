#!/usr/bin/env python3
"""Reference solutions of small linear programs for the linear programming
tests, computed with scipy.optimize.linprog (HiGHS).

Problem: minimise c'x subject to bl <= (x, Ax) <= bu. One row per problem:
  name n nclin status objf c[n] A[nclin*n] bl[n+nclin] bu[n+nclin] x[n] lambda[n+nclin]
status 0 optimal (unique x and multipliers, checked here), 2 infeasible,
3 unbounded (x, lambda, objf then 0). lambda(j) is the derivative of the
optimal value with respect to the active bound of constraint j (positive
at a lower bound, negative at an upper one), 0 for inactive constraints.
Run: python3 linear_program_reference.py > linear_program_reference.txt
"""
import numpy as np
from scipy.optimize import linprog

INF = np.inf


def solve(c, A, bl, bu):
    n = len(c)
    A = np.asarray(A, dtype=float).reshape(-1, n)
    m = A.shape[0]
    aub, bub, aeq, beq, rows = [], [], [], [], []
    for i in range(m):
        lo, hi = bl[n + i], bu[n + i]
        if lo == hi:
            aeq.append(A[i]); beq.append(hi); rows.append(('e', len(beq) - 1))
            continue
        up = lo_ = None
        if hi < INF:
            aub.append(A[i]); bub.append(hi); up = len(bub) - 1
        if lo > -INF:
            aub.append(-A[i]); bub.append(-lo); lo_ = len(bub) - 1
        rows.append(('r', up, lo_))
    bounds = [(None if bl[j] == -INF else bl[j], None if bu[j] == INF else bu[j]) for j in range(n)]
    res = linprog(c, A_ub=np.array(aub) if aub else None, b_ub=np.array(bub) if bub else None,
                  A_eq=np.array(aeq) if aeq else None, b_eq=np.array(beq) if beq else None,
                  bounds=bounds, method='highs')
    if res.status != 0:
        return res.status, None, None, None
    lam = np.zeros(n + m)
    for j in range(n):
        lam[j] = res.lower.marginals[j] + res.upper.marginals[j]
    for i, r in enumerate(rows):
        if r[0] == 'e':
            lam[n + i] = res.eqlin.marginals[r[1]]
        else:
            v = 0.0
            if r[1] is not None:
                v += res.ineqlin.marginals[r[1]]
            if r[2] is not None:
                v -= res.ineqlin.marginals[r[2]]
            lam[n + i] = v
    return 0, res.fun, res.x, lam


def nondegenerate(c, A, bl, bu, x, lam):
    n = len(c)
    A = np.asarray(A, dtype=float).reshape(-1, n)
    v = np.concatenate([x, A @ x]) if A.size else x
    active = [(abs(v[j] - bl[j]) < 1e-9 or abs(v[j] - bu[j]) < 1e-9) for j in range(len(v))]
    return sum(active) == n and all(abs(lam[j]) > 1e-6 for j in range(len(v)) if active[j])


def fmt(v):
    return 'inf' if v == INF else '-inf' if v == -INF else repr(float(v))


def emit(name, c, A, bl, bu, status=None):
    n = len(c)
    m = len(bl) - n
    st, f, x, lam = solve(c, A, bl, bu)
    if status is not None:
        assert st == status, (name, st)
    if st == 0:
        assert nondegenerate(c, A, bl, bu, x, lam), name
    else:
        f, x, lam = 0.0, np.zeros(n), np.zeros(n + m)
    fields = [name, str(n), str(m), str(st), fmt(f)] + [fmt(v) for v in c] + \
        [fmt(v) for v in np.asarray(A, dtype=float).ravel()] + [fmt(v) for v in bl] + \
        [fmt(v) for v in bu] + [fmt(v) for v in x] + [fmt(v) for v in lam]
    print(' '.join(fields))


print(__doc__.strip().replace('\n', '\n# ').join(['# ', '']))
# The textbook two-variable product mix.
emit('mix', [-3, -5], [1, 0, 0, 2, 3, 2], [0, 0, -INF, -INF, -INF], [INF, INF, 4, 12, 18], 0)
# Klee-Minty cube of dimension 3: optimum 5^3 at (0, 0, 125).
emit('klee_minty3', [-4, -2, -1], [1, 0, 0, 4, 1, 0, 8, 4, 1],
     [0, 0, 0, -INF, -INF, -INF], [INF, INF, INF, 5, 25, 125], 0)
# An equality row, a range row and a free variable.
emit('mixed', [1, 0.5, -1], [1, 1, 1, 1, -1, 2],
     [0, -INF, -1, 4, -3], [INF, INF, 2.5, 4, 5], 0)
# Upper bounds on variables active at the optimum.
emit('upper', [-1, -2, 1], [1, 1, 1], [0, 0, 0, -INF], [2, 3, 5, 4], 0)
# No general constraints: every variable on a bound.
emit('box', [1, -1, 2], [], [-1, 0, 2], [1, 5, 3], 0)
# More constraints than variables.
emit('many', [1, 1], [1, 2, 2, 1, 1, -1, -1, 1], [-INF, -INF, 2, 2, -3, -3],
     [INF, INF, INF, INF, INF, INF], 0)
# Random problems kept when their solution is unique and nondegenerate.
rng = np.random.default_rng(58)
kept = 0
while kept < 6:
    n = int(rng.integers(2, 6))
    m = int(rng.integers(1, 6))
    A = np.round(rng.uniform(-3, 3, (m, n)), 2)
    c = np.round(rng.uniform(-2, 2, n), 2)
    bl = list(np.round(rng.uniform(-5, 0, n), 2))
    bu = list(np.round(rng.uniform(0.5, 5, n), 2))
    rl = list(np.round(rng.uniform(-6, -1, m), 2))
    ru = list(np.round(rng.uniform(1, 6, m), 2))
    for i in range(m):
        k = rng.integers(0, 4)
        if k == 1: rl[i] = -INF
        if k == 2: ru[i] = INF
    st, f, x, lam = solve(c, A, bl + rl, bu + ru)
    if st != 0 or not nondegenerate(c, A, bl + rl, bu + ru, x, lam):
        continue
    kept += 1
    emit('random%d' % kept, list(c), list(A.ravel()), bl + rl, bu + ru, 0)
# Infeasible: x1 + x2 >= 5 with both variables at most 2.
emit('infeasible', [1, 1], [1, 1], [0, 0, 5], [2, 2, INF], 2)
# Unbounded: minimise -x1 - x2 with x1 - x2 <= 1, both nonnegative.
emit('unbounded', [-1, -1], [1, -1], [0, 0, -INF], [INF, INF, 1], 3)
