#!/usr/bin/env python3
"""Reference solutions of small quadratic programs for the quadratic
programming tests.

Problem: minimise c'x + x'Hx/2 subject to bl <= (x, Ax) <= bu, H given by
the problem kind from the matrix h (n by n, row-major, stride n):
  kind 2/3: H symmetric, its upper triangle in the leading hrows block of h,
            zero outside that block (kind 2 has no linear term: c = 0);
  kind 4/5: H = R'R with R the upper-trapezoidal first hrows rows of h
            (kind 4 has no linear term).
One row per problem:
  name n nclin kind hrows objf c[n] h[n*n] A[nclin*n] bl[n+nclin] bu[n+nclin] x[n] lambda[n+nclin]
Infinite bounds are written as inf. lambda(j) is the multiplier of
constraint j: Hx + c = sum_j lambda(j) a_j over the active constraints
(a_j the unit vector of a variable or a row of A), positive at a lower
bound, negative at an upper one, 0 for inactive constraints.

The point comes from scipy.optimize.minimize (SLSQP); its active set is
then solved exactly (the equality-constrained KKT system by numpy), and the
result is accepted only when it is feasible, satisfies the KKT conditions
to 1e-12 and has multipliers of the right signs; the Hock-Schittkowski
problems are also checked against their published minima.
Run: python3 quadratic_program_reference.py > quadratic_program_reference.txt
"""
import numpy as np
from scipy.optimize import minimize

INF = np.inf


def hessian(kind, hrows, h, n):
    h = np.asarray(h, dtype=float).reshape(n, n)
    if kind in (2, 3):
        u = np.triu(h[:hrows, :hrows])
        H = np.zeros((n, n))
        H[:hrows, :hrows] = u + np.triu(u, 1).T
        return H
    R = np.triu(h[:hrows, :])
    return R.T @ R


def solve(kind, hrows, c, h, A, bl, bu, x0=None):
    n = len(c)
    A = np.asarray(A, dtype=float).reshape(-1, n)
    m = A.shape[0]
    H = hessian(kind, hrows, h, n)
    c = np.asarray(c, dtype=float)
    if kind in (2, 4):
        c = np.zeros(n)
    f = lambda x: c @ x + 0.5 * x @ H @ x
    g = lambda x: c + H @ x
    cons = []
    for i in range(m):
        if bl[n + i] == bu[n + i]:
            cons.append({'type': 'eq', 'fun': lambda x, i=i: A[i] @ x - bl[n + i], 'jac': lambda x, i=i: A[i]})
            continue
        if bl[n + i] > -INF:
            cons.append({'type': 'ineq', 'fun': lambda x, i=i: A[i] @ x - bl[n + i], 'jac': lambda x, i=i: A[i]})
        if bu[n + i] < INF:
            cons.append({'type': 'ineq', 'fun': lambda x, i=i: bu[n + i] - A[i] @ x, 'jac': lambda x, i=i: -A[i]})
    bounds = [(None if bl[j] == -INF else bl[j], None if bu[j] == INF else bu[j]) for j in range(n)]
    if x0 is None:
        x0 = np.array([min(max(0.0, bl[j]), bu[j]) for j in range(n)])
    res = minimize(f, x0, jac=g, bounds=bounds, constraints=cons, method='SLSQP',
                   options={'ftol': 1e-15, 'maxiter': 2000})
    # Status 8 is SLSQP stopping at the limit of its precision; the exact
    # solve and the checks below decide.
    assert res.status in (0, 8), res.message
    x = res.x
    # The active set and its exact solution.
    rows, rhs, which = [], [], []
    for j in range(n + m):
        a = np.eye(n)[j] if j < n else A[j - n]
        v = a @ x
        for b in (bl[j], bu[j]):
            if abs(b) < INF and abs(v - b) <= 1e-7 * (1 + abs(b)):
                rows.append(a); rhs.append(b); which.append(j)
                break
    k = len(rows)
    W = np.array(rows).reshape(k, n)
    K = np.block([[H, -W.T], [W, np.zeros((k, k))]])
    sol = np.linalg.lstsq(K, np.concatenate([-c, rhs]), rcond=None)[0]
    x, lw = sol[:n], sol[n:]
    lam = np.zeros(n + m)
    for t, j in enumerate(which):
        lam[j] = lw[t]
    # Accept only a KKT point.
    scale = 1 + np.abs(g(x)).max()
    assert np.abs(g(x) - W.T @ lw).max() <= 1e-12 * scale if k else np.abs(g(x)).max() <= 1e-12 * scale
    allv = np.concatenate([x, A @ x])
    tol = 1e-12 * (1 + np.abs(allv).max())
    assert np.all(allv >= np.asarray(bl) - tol) and np.all(allv <= np.asarray(bu) + tol)
    for t, j in enumerate(which):
        if bl[j] == bu[j]:
            continue
        at_lower = abs(allv[j] - bl[j]) <= abs(allv[j] - bu[j])
        assert (lw[t] >= -1e-10 * scale) if at_lower else (lw[t] <= 1e-10 * scale), (j, lw[t])
    return f(x), x, lam


def hs21():
    return 'HS21', 2, 1, 2, 2, [0, 0], [0.02, 0, 0, 2], [10, -1], [2, -50, 10], [50, 50, INF]


def hs35():
    return ('HS35', 3, 1, 3, 3, [-8, -6, -4], [4, 2, 2, 0, 4, 0, 0, 0, 2], [1, 1, 2],
            [0, 0, 0, -INF], [INF, INF, INF, 3])


def hs76():
    return ('HS76', 4, 3, 3, 4, [-1, -3, 1, -1],
            [2, 0, -1, 0, 0, 1, 0, 0, 0, 0, 2, 1, 0, 0, 0, 1],
            [1, 2, 1, 1, 3, 1, 2, -1, 0, 1, 4, 0],
            [0, 0, 0, 0, -INF, -INF, 1.5], [INF, INF, INF, INF, 5, 4, INF])


def hs118():
    n = 15
    c = [2.3, 1.7, 2.2] * 5
    h = np.zeros((n, n))
    for k in range(5):
        h[3 * k, 3 * k] = 0.0002
        h[3 * k + 1, 3 * k + 1] = 0.0002
        h[3 * k + 2, 3 * k + 2] = 0.0003
    A, lo, hi = [], [], []
    for j in range(1, 5):
        for p, (l, u) in enumerate([(-7, 6), (-7, 7), (-7, 6)]):
            row = np.zeros(n)
            row[3 * j + p] = 1
            row[3 * j + p - 3] = -1
            A.append(row); lo.append(l); hi.append(u)
    for k, d in enumerate([60, 50, 70, 85, 100]):
        row = np.zeros(n)
        row[3 * k:3 * k + 3] = 1
        A.append(row); lo.append(d); hi.append(INF)
    bl = [8, 43, 3] + [0] * 12
    bu = [21, 57, 16] + [90, 120, 60] * 4
    return 'HS118', n, len(A), 3, n, c, list(h.ravel()), list(np.ravel(A)), bl + lo, bu + hi


def random_problem(name, rng, n, nclin, kind, hrows, neq=0, free=False, rank=None):
    c = list(rng.normal(size=n).round(3))
    if kind in (2, 3):
        r = rank or n
        M = rng.normal(size=(r, n)).round(2)
        H = M.T @ M + (0.1 * np.eye(n) if rank is None else 0)
        h = np.triu(H)
        h[hrows:, :] = 0
        h[:, hrows:] = 0
    else:
        h = np.triu(rng.normal(size=(n, n)).round(2))
        for i in range(min(hrows, n)):
            h[i, i] = abs(h[i, i]) + 1.0
        h[hrows:, :] = 0
    A = rng.normal(size=(nclin, n)).round(2)
    x0 = rng.normal(size=n)
    ax = A @ x0
    bl = [(-INF if free else -1.0 - j % 3) for j in range(n)]
    bu = [(INF if free else 1.0 + (j % 2)) for j in range(n)]
    for i in range(nclin):
        if i < neq:
            v = round(ax[i], 2)
            bl.append(v); bu.append(v)
        elif i % 2:
            bl.append(round(ax[i] - 0.5, 2)); bu.append(INF)
        else:
            bl.append(-INF); bu.append(round(ax[i] + 0.3, 2))
    return name, n, nclin, kind, hrows, c, list(h.ravel()), list(A.ravel()), bl, bu


def fmt(v):
    if v == INF:
        return 'inf'
    if v == -INF:
        return '-inf'
    return repr(float(v))


def main():
    rng = np.random.default_rng(59)
    probs = [hs21(), hs35(), hs76(), hs118(),
             random_problem('dense_qp2', rng, 5, 3, 3, 5),
             random_problem('equalities_qp2', rng, 6, 4, 3, 6, neq=2),
             random_problem('free_qp2', rng, 4, 2, 3, 4, free=True),
             random_problem('bounds_only_qp1', rng, 5, 0, 2, 5),
             random_problem('bounds_only_qp2', rng, 6, 0, 3, 6),
             random_problem('short_h_qp2', rng, 5, 2, 3, 3),
             random_problem('factor_qp4', rng, 5, 3, 5, 5),
             random_problem('factor_qp3', rng, 4, 2, 4, 4),
             random_problem('short_factor_qp4', rng, 5, 2, 5, 3),
             random_problem('many_rows_qp2', rng, 4, 7, 3, 4, neq=1),
             random_problem('low_rank_qp2', rng, 5, 2, 3, 5, rank=2)]
    published = {'HS21': -99.96 + 100, 'HS35': 1 / 9 - 9, 'HS76': -4.681818181818182, 'HS118': 664.82045}
    print(__doc__.strip().replace('\n', '\n# ').join(['# ', '']))
    for name, n, nclin, kind, hrows, c, h, A, bl, bu in probs:
        # HS118 starts from its published point.
        x0 = np.array([20.0, 55, 15] + [20, 60, 20] * 4) if name == 'HS118' else None
        objf, x, lam = solve(kind, hrows, c, h, A, bl, bu, x0)
        if name in published:
            assert abs(objf - published[name]) <= 1e-7 * (1 + abs(objf)), (name, objf)
        if kind in (2, 4):
            c = [0.0] * n
        vals = [name, n, nclin, kind, hrows, fmt(objf)] + [fmt(v) for v in c] + [fmt(v) for v in h] + \
            [fmt(v) for v in A] + [fmt(v) for v in bl] + [fmt(v) for v in bu] + [fmt(v) for v in x] + \
            [fmt(v) for v in lam]
        print(' '.join(str(v) for v in vals))


if __name__ == '__main__':
    main()
