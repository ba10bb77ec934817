#!/usr/bin/env python3
"""Reference values for the summary statistics, the product-moment
correlation and the simple linear regression, written to
moments_regression_reference.txt beside this script.

Every value comes from the direct textbook formulas evaluated in 40-digit
arithmetic (mpmath) on the data as stored (doubles), two passes about the
exact mean; the t deviates of the limits come from scipy.stats.t.ppf.

Rows (blank-separated, '#' comments):
  moments <case> <n>               a sample for the summary statistics
  x <n values>    w <n values> | w none
  want <nvalid> <mean> <sd> <skew> <kurt> <xmin> <xmax> <wsum>
  corr <case> <n> <m>              a data matrix, all variables
  row <m values>                   n of them
  w <n values> | w none
  sw <value>
  mean <m values>   v <m values> (m rows)   r <m values> (m rows)
  line <case> <about> <n> <clm> <clp>   about: 0 the mean, 1 zero
  x ...  y ...  w ... | w none
  fit <a> <b> <err_a> <err_b> <rsq> <rss> <df> <rms> <t_m> <t_p>
  obs <yhat> <res> <h> <yml> <ymu> <yl> <yu>    n of them
"""
import os

import mpmath as mp
import numpy as np
from scipy import stats

mp.mp.dps = 40
rng = np.random.default_rng(20261215)
out = []


def f(v):
    return repr(float(v))


def moments(case, x, w):
    n = len(x)
    ww = [1.0] * n if w is None else w
    keep = [(mp.mpf(a), mp.mpf(b)) for a, b in zip(x, ww) if b > 0]
    W = sum(b for _, b in keep)
    mean = sum(a * b for a, b in keep) / W
    m2 = sum(b * (a - mean) ** 2 for a, b in keep)
    m3 = sum(b * (a - mean) ** 3 for a, b in keep)
    m4 = sum(b * (a - mean) ** 4 for a, b in keep)
    r = W / (W * W - sum(b * b for _, b in keep))
    var = r * m2
    sd = mp.sqrt(var)
    out.append(f"moments {case} {n}")
    out.append("x " + " ".join(f(v) for v in x))
    out.append("w none" if w is None else "w " + " ".join(f(v) for v in w))
    vals = [a for a, _ in keep]
    out.append("want %d %s %s %s %s %s %s %s" % (len(keep), f(mean), f(sd), f(r * m3 / (sd * var)),
                                                 f(r * m4 / (var * var) - 3), f(min(vals)), f(max(vals)), f(W)))


def corr(case, X, w):
    n, m = X.shape
    ww = [1.0] * n if w is None else w
    W = sum(mp.mpf(b) for b in ww)
    means = [sum(mp.mpf(b) * mp.mpf(X[i, j]) for i, b in enumerate(ww)) / W for j in range(m)]
    S = [[sum(mp.mpf(b) * (mp.mpf(X[i, k]) - means[k]) * (mp.mpf(X[i, l]) - means[l]) for i, b in enumerate(ww))
          for l in range(m)] for k in range(m)]
    out.append(f"corr {case} {n} {m}")
    for i in range(n):
        out.append("row " + " ".join(f(v) for v in X[i]))
    out.append("w none" if w is None else "w " + " ".join(f(v) for v in w))
    out.append("sw " + f(W))
    out.append("mean " + " ".join(f(v) for v in means))
    for k in range(m):
        out.append("v " + " ".join(f(S[k][l] / (W - 1)) for l in range(m)))
    for k in range(m):
        out.append("r " + " ".join(f(S[k][l] / mp.sqrt(S[k][k] * S[l][l])) for l in range(m)))


def line(case, about, x, y, w, clm, clp):
    n = len(x)
    ww = [1.0] * n if w is None else w
    X = [mp.mpf(v) for v in x]
    Y = [mp.mpf(v) for v in y]
    Wt = [mp.mpf(v) for v in ww]
    W = sum(Wt)
    if about == 0:
        xbar = sum(a * b for a, b in zip(X, Wt)) / W
        ybar = sum(a * b for a, b in zip(Y, Wt)) / W
    else:
        xbar = ybar = mp.mpf(0)
    sxx = sum(b * (a - xbar) ** 2 for a, b in zip(X, Wt))
    syy = sum(b * (a - ybar) ** 2 for a, b in zip(Y, Wt))
    sxy = sum(c * (a - xbar) * (b - ybar) for a, b, c in zip(X, Y, Wt))
    b = sxy / sxx
    a = ybar - b * xbar
    if w is None:
        df = mp.mpf(n - 2 if about == 0 else n - 1)
    else:
        df = W - 2 if about == 0 else W - 1
    yhat = [a + b * v for v in X]
    res = [v - u for v, u in zip(Y, yhat)]
    rss = sum(c * e * e for c, e in zip(Wt, res))
    s2 = rss / df
    share = 1 / W
    err_a = mp.sqrt((share + xbar ** 2 / sxx) * s2) if about == 0 else mp.mpf(0)
    err_b = mp.sqrt(s2 / sxx)
    tm = stats.t.ppf((1 + clm) / 2, float(df))
    tp = stats.t.ppf((1 + clp) / 2, float(df))
    out.append(f"line {case} {about} {n} {f(clm)} {f(clp)}")
    out.append("x " + " ".join(f(v) for v in x))
    out.append("y " + " ".join(f(v) for v in y))
    out.append("w none" if w is None else "w " + " ".join(f(v) for v in w))
    out.append("fit " + " ".join(f(v) for v in (a, b, err_a, err_b, (syy - rss) / syy, rss, df, s2, tm, tp)))
    s = mp.sqrt(s2)
    for i in range(n):
        hi = (X[i] - xbar) ** 2 / sxx + share if about == 0 else X[i] ** 2 / sxx
        em = s * mp.sqrt(hi) * mp.mpf(tm)
        ep = s * mp.sqrt(hi + 1) * mp.mpf(tp)
        h = hi if w is None else Wt[i] * hi
        out.append("obs " + " ".join(f(v) for v in (yhat[i], res[i], h, yhat[i] - em, yhat[i] + em,
                                                     yhat[i] - ep, yhat[i] + ep)))


# Summary statistics: unweighted, weighted with zeros, far from the origin,
# skewed, and a wide range of weights.
moments(1, list(rng.normal(size=7)), None)
w = list(rng.uniform(0.1, 3.0, size=25))
w[3] = 0.0
w[17] = 0.0
moments(2, list(rng.normal(2.0, 3.0, size=25)), w)
moments(3, list(1e6 + rng.normal(size=40)), None)
moments(4, list(rng.exponential(size=60)), list(rng.integers(0, 4, size=60).astype(float)))
moments(5, list(rng.normal(size=15) * 1e-3), list(10.0 ** rng.uniform(-3, 3, size=15)))

# Correlation: unweighted, weighted with a zero weight first, an offset
# column, and correlated columns.
base = rng.normal(size=(12, 1))
X = np.hstack([base, base * 2 + rng.normal(size=(12, 1)) * 0.3, rng.normal(size=(12, 1)), 1e4 + rng.normal(size=(12, 1))])
corr(1, X, None)
w = list(rng.uniform(0.2, 2.0, size=12))
w[0] = 0.0
w[5] = 0.0
corr(2, X, w)
corr(3, rng.normal(size=(30, 3)) @ np.array([[1.0, 0.5, 0.2], [0.0, 1.0, -0.7], [0.0, 0.0, 1.0]]), None)

# Regression: both models, with and without weights, a fractional df.
x = list(np.round(rng.uniform(0, 10, size=9), 3))
y = [2.0 + 0.7 * v + e for v, e in zip(x, rng.normal(size=9))]
line(1, 0, x, y, None, 0.95, 0.99)
line(2, 1, x, y, None, 0.9, 0.95)
w = list(rng.uniform(0.5, 2.0, size=9))
w[4] = 0.0
line(3, 0, x, y, w, 0.95, 0.95)
line(4, 1, x, y, w, 0.8, 0.99)
xf = [1.0, 2.0, 4.0, 7.0]
yf = [1.5, 2.1, 4.4, 6.2]
line(5, 0, xf, yf, [0.5, 0.75, 0.75, 0.5], 0.9, 0.95)    # df = 0.5
line(6, 1, xf, yf, [0.4, 0.4, 0.4, 0.4], 0.95, 0.99)     # df = 0.6
x2 = list(1e5 + np.arange(20.0))
y2 = [3.0 - 0.25 * (v - 1e5) + e for v, e in zip(x2, rng.normal(size=20) * 0.1)]
line(7, 0, x2, y2, None, 0.99, 0.5)

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "moments_regression_reference.txt"), "w") as fh:
    fh.write("# Generated by moments_regression_reference.py; do not edit.\n")
    fh.write("\n".join(out) + "\n")
