#!/usr/bin/env python3
"""Reference values for constrained estimates, estimable functions and
influence statistics of regression fits, computed independently in numpy.

Constrained estimates: analysis-of-variance designs (a constant and one
indicator column per level of each factor) are rank-deficient. The
estimates under constraints C'b = 0 come from a reparametrisation, not from
the null space of the design: with Z an orthonormal basis of the null space
of C', b = Z theta, and

    theta = lstsq(X Z, y), b_c = Z theta,
    cov = s Z ((X Z)'(X Z))^-1 Z',  s = rss/df,  se = sqrt(diag cov),

where rss and df are those of the unconstrained fit (df = n - rank).

Estimable functions of the same fits: F = f'b_mn (b_mn = pinv(X) y),
se = sqrt(s f' pinv(X'X) f), estimable when f lies in the row space of X
(checked here by the residual of projecting f onto that row space).

Influence statistics of a full-rank fit: residuals e and leverages h from
the hat matrix; with p parameters, s^2 = rss/(n-p),
    standardised r = e / (s sqrt(1-h)),
    studentised t = e / (s_(i) sqrt(1-h)), s_(i) from the fit refitted
        without observation i,
    Cook's D = r^2 h / (p (1-h)),
    Atkinson's T = sqrt((n-p)/p h/(1-h)) t.

Writes constrained_estimates_reference.txt beside this script:
    case <name> <n> <m> <ip> <iconst>; x ... (one line per observation, the
    m data columns without the constant); y ...; c ... (ip rows of iconst);
    fit <rss> <df> <rank>; bmn ...; b ...; se ...; cov ... (upper triangle
    packed by columns)
    func <name> <estimable 0|1> <stat> <se> <t> f ...   (for the case above)
    infl <n> <ip> <rms>; res ...; h ...; row <r> <t> <D> <T> (one per residual)
"""
import os

import numpy as np


def packed(a):
    n = a.shape[0]
    return [a[i, j] for j in range(n) for i in range(j + 1)]


def line(tag, values):
    return tag + " " + " ".join(repr(float(v)) for v in values)


def null_basis(m, tol=1e-12):
    u, s, vt = np.linalg.svd(m)
    r = int(np.sum(s > tol * s[0]))
    return vt[r:].T


def anova_case(out, name, levels, y):
    """levels: list of factor level arrays (0-based) per observation."""
    n = len(y)
    cols = []
    for lv in levels:
        k = max(lv) + 1
        for j in range(k):
            cols.append([1.0 if lv[i] == j else 0.0 for i in range(n)])
    xd = np.array(cols).T
    X = np.hstack([np.ones((n, 1)), xd])
    ip = X.shape[1]
    # Constraints: the effects of each factor sum to zero.
    cons = []
    start = 1
    for lv in levels:
        k = max(lv) + 1
        c = np.zeros(ip)
        c[start:start + k] = 1.0
        cons.append(c)
        start += k
    C = np.array(cons).T
    iconst = C.shape[1]
    rank = np.linalg.matrix_rank(X)
    assert rank == ip - iconst
    bmn = np.linalg.pinv(X) @ y
    res = y - X @ bmn
    rss = float(res @ res)
    df = n - rank
    s = rss / df
    Z = null_basis(C.T)
    XZ = X @ Z
    theta = np.linalg.lstsq(XZ, y, rcond=None)[0]
    bc = Z @ theta
    cov = s * Z @ np.linalg.inv(XZ.T @ XZ) @ Z.T
    out.append("case %s %d %d %d %d" % (name, n, xd.shape[1], ip, iconst))
    for row in xd:
        out.append(line("x", row))
    out.append(line("y", y))
    for row in C:
        out.append(line("c", row))
    out.append("fit %r %r %d" % (rss, float(df), rank))
    out.append(line("bmn", bmn))
    out.append(line("b", bc))
    out.append(line("se", np.sqrt(np.diag(cov))))
    out.append(line("cov", packed(cov)))
    # Estimable functions.
    V = s * np.linalg.pinv(X.T @ X)
    rowspace = np.linalg.pinv(X) @ X  # projector onto the row space of X
    funcs = [("row0", X[0]), ("rowlast", X[-1])]
    f = np.zeros(ip); f[1] = 1.0; f[2] = -1.0
    funcs.append(("contrast", f))
    f = np.zeros(ip); f[1] = 1.0
    funcs.append(("single", f))
    funcs.append(("null", null_basis(X)[:, 0]))
    for fname, f in funcs:
        estimable = np.linalg.norm(f - rowspace @ f) < 1e-10
        stat = se = t = 0.0
        if estimable:
            stat = float(f @ bmn)
            se = float(np.sqrt(f @ V @ f))
            t = stat / se
        out.append("func %s %d %r %r %r %s" % (fname, int(estimable), stat, se, t,
                                               " ".join(repr(float(v)) for v in f)))


def influence_case(out, X, y):
    n, p = X.shape
    b = np.linalg.lstsq(X, y, rcond=None)[0]
    e = y - X @ b
    h = np.diag(X @ np.linalg.inv(X.T @ X) @ X.T)
    rss = float(e @ e)
    s2 = rss / (n - p)
    out.append("infl %d %d %r" % (n, p, s2))
    out.append(line("res", e))
    out.append(line("h", h))
    for i in range(n):
        keep = np.arange(n) != i
        bi = np.linalg.lstsq(X[keep], y[keep], rcond=None)[0]
        ei = y[keep] - X[keep] @ bi
        si = np.sqrt(float(ei @ ei) / (n - 1 - p))
        r = e[i] / np.sqrt(s2 * (1 - h[i]))
        t = e[i] / (si * np.sqrt(1 - h[i]))
        d = r * r * h[i] / (p * (1 - h[i]))
        at = np.sqrt((n - p) / p * h[i] / (1 - h[i])) * t
        out.append(line("row", [r, t, d, at]))


def main():
    out = ["# generated by constrained_estimates_reference.py"]
    g = [0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2]
    y = np.array([4.1, 5.3, 4.8, 5.0, 7.2, 6.6, 7.9, 7.1, 6.8, 3.2, 2.5, 3.9])
    anova_case(out, "oneway", [g], y)
    a = [0, 0, 1, 1, 2, 2, 0, 1, 2, 0, 1, 2, 0, 2]
    bl = [0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 1, 0, 0, 1]
    y2 = np.array([10.2, 12.9, 14.1, 15.8, 9.4, 11.7, 10.9, 13.6, 12.2, 13.1, 16.4, 8.8, 9.9, 12.5])
    anova_case(out, "twoway", [a, bl], y2)
    rng = np.random.default_rng(75)
    n = 12
    xc = np.round(rng.uniform(-2, 3, size=(n, 2)), 2)
    X = np.hstack([np.ones((n, 1)), xc])
    yi = np.round(1.5 + 0.8 * xc[:, 0] - 1.1 * xc[:, 1] + rng.normal(0, 0.7, n), 2)
    yi[7] += 4.0  # an outlier, so that the statistics spread
    out.append(line("ix", xc.ravel()))
    out.append(line("iy", yi))
    influence_case(out, X, yi)
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "constrained_estimates_reference.txt")
    with open(path, "w") as fh:
        fh.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
