#!/usr/bin/env python3
"""Reference fits for the multiple-regression tests.

Each case is a weighted linear model y = X b + e: the model matrix X is the
constant column (when the mean is included) followed by the selected
columns of the data, and every row is multiplied by sqrt(w_i). The results
come from numpy's pseudo-inverse of the weighted design with the rank rule
of the fit (singular values above tol times the largest):

    A = pinv(Xw, rcond=tol), b = A yw, res = yw - Xw b, rss = res'res,
    rank = #(s_k > tol s_0), df = neff - rank, cov = rss/df A A',
    se = sqrt(diag cov), h = diag(Xw A).

For a full-rank design this is the ordinary least-squares solution; for a
design with a duplicated column it is the minimum-norm solution. The inputs
are written with repr, which reads back to the same doubles.

Writes multiple_regression_reference.txt beside this script:
    case <name> <mean 0|1> <n> <m> <ip> <tol> <weighted 0|1>
    sx ...; x ... (one line per observation); y ...; [w ...]
    fit <rss> <df> <rank>
    b ...; se ...; cov ... (upper triangle packed by columns); res ...; h ...
"""
import os

import numpy as np


def fit(mean, x, sx, y, w, tol):
    n = x.shape[0]
    cols = ([np.ones(n)] if mean == 0 else []) + [x[:, j] for j in range(x.shape[1]) if sx[j] > 0]
    X = np.column_stack(cols)
    sw = np.sqrt(w) if w is not None else np.ones(n)
    Xw = X * sw[:, None]
    yw = y * sw
    s = np.linalg.svd(Xw, compute_uv=False)
    rank = int(np.sum(s > tol * s[0])) if tol > 0 else X.shape[1]
    A = np.linalg.pinv(Xw, rcond=tol if tol > 0 else 0.0)
    b = A @ yw
    res = yw - Xw @ b
    rss = float(res @ res)
    neff = int(np.sum(w > 0)) if w is not None else n
    df = neff - rank
    cov = (rss / df) * (A @ A.T)
    se = np.sqrt(np.diag(cov))
    h = np.diag(Xw @ A)
    packed = [cov[i, j] for j in range(X.shape[1]) for i in range(j + 1)]
    return dict(b=b, se=se, cov=packed, res=res, h=h, rss=rss, df=df, rank=rank, ip=X.shape[1])


def line(tag, values):
    return tag + " " + " ".join(repr(float(v)) for v in values)


def main():
    rng = np.random.default_rng(20261215)
    cases = []

    def data(n, m):
        return np.round(rng.normal(size=(n, m)) * 3.0, 3)

    def response(x, coef, noise=0.5):
        return np.round(x @ coef + 1.5 + rng.normal(size=x.shape[0]) * noise, 3)

    x = data(12, 4)
    cases.append(("plain", 0, x, [1, 0, 1, 1], response(x, np.array([1.0, 0.0, -2.0, 0.5])), None, 1e-10))

    x = data(15, 3)
    w = np.round(rng.uniform(0.5, 3.0, size=15), 2)
    w[3] = 0.0
    w[9] = 0.0
    cases.append(("weighted", 0, x, [1, 1, 1], response(x, np.array([0.7, -1.2, 2.0])), w, 1e-10))

    x = data(12, 4)
    x[:, 3] = x[:, 1]
    cases.append(("duplicate", 0, x, [1, 1, 1, 1], response(x, np.array([1.0, 2.0, -1.0, 0.0])), None, 1e-10))

    x = data(14, 3)
    x[:, 2] = x[:, 0]
    w = np.round(rng.uniform(0.2, 4.0, size=14), 2)
    w[0] = 0.0
    w[7] = 0.0
    cases.append(("duplicate_weighted", 0, x, [1, 1, 1], response(x, np.array([-1.0, 0.5, 0.0])), w, 1e-10))

    x = data(10, 3)
    cases.append(("no_constant", 1, x, [1, 1, 0], response(x, np.array([2.0, -3.0, 0.0])) - 1.5, None, 0.0))

    here = os.path.dirname(os.path.abspath(__file__))
    out = ["# Reference fits of weighted linear models by numpy's pseudo-inverse;",
           "# written by multiple_regression_reference.py (see there for the layout)."]
    for name, mean, x, sx, y, w, tol in cases:
        r = fit(mean, x, sx, y, w, tol)
        out.append(f"case {name} {mean} {x.shape[0]} {x.shape[1]} {r['ip']} {tol!r} {0 if w is None else 1}")
        out.append("sx " + " ".join(str(v) for v in sx))
        for row in x:
            out.append(line("x", row))
        out.append(line("y", y))
        if w is not None:
            out.append(line("w", w))
        out.append(f"fit {r['rss']!r} {r['df']} {r['rank']}")
        for key in ("b", "se", "cov", "res", "h"):
            out.append(line(key, r[key]))
    with open(os.path.join(here, "multiple_regression_reference.txt"), "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
