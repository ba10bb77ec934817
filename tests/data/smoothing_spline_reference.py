#!/usr/bin/env python3
"""Reference values for the smoothing cubic spline with automatic knots.

The fits come from scipy.interpolate.dfitpack.curfit (the routine behind
scipy.interpolate.splrep(..., s=s)), run with k = 3 on three data sets, every fit
a cold start (iopt 0). The warm start of that wrapper is not used: it does
not pass the previous number of knots back in, so its warm fits do not
continue the earlier ones (they can even end with fewer knots). nest is the
length of the knot array scipy gets. curfit's ier 0, -1 and -2 are success,
1 means more than nest knots are needed.

Writes smoothing_spline_reference.txt beside this script. Rows (values with
repr(), which round-trips):
  data <case> x|y|w <m values>
  fit <case> <index> <start, 0 = cold> <nest> <s> <ier> <n> <fp>
  knots <case> <index> <n values>
  coef <case> <index> <n-4 values>
  value <case> <index> <point> <spline value there>  (scipy splev)
"""
import os

import numpy as np
from scipy.interpolate import dfitpack, splev

rng = np.random.default_rng(20261215)


def sets():
    m = 60
    x = np.sort(rng.uniform(0.0, 10.0, m))
    y = np.sin(x) + 0.1 * rng.standard_normal(m)
    yield "noisy", x, y, np.ones(m), m + 4, [5.0, 0.5, 0.3, 0.1, 0.05, 0.0]
    m = 41
    x = np.linspace(-2.0, 3.0, m) + 0.01 * rng.standard_normal(m)
    x.sort()
    y = np.exp(-x * x) + 0.02 * rng.standard_normal(m)
    w = rng.uniform(0.5, 3.0, m)
    yield "weighted", x, y, w, m + 4, [1.0, 0.05, 0.01, 0.004, 0.002]
    m = 50
    x = np.linspace(0.0, 1.0, m)
    y = np.abs(x - 0.37) + 0.01 * np.cos(40.0 * x)
    yield "tight", x, y, np.ones(m), 12, [0.1, 0.01, 1e-4]


def main():
    rows = []
    for name, x, y, w, nest, svals in sets():
        m = len(x)
        rows.append(" ".join(["data", name, "x"] + [repr(float(v)) for v in x]))
        rows.append(" ".join(["data", name, "y"] + [repr(float(v)) for v in y]))
        rows.append(" ".join(["data", name, "w"] + [repr(float(v)) for v in w]))
        t = np.zeros(nest)
        wrk = np.zeros(m * 4 + nest * 16)
        iwrk = np.zeros(nest, dtype=np.int32)
        for idx, s in enumerate(svals):
            start = 0
            n, c, fp, ier = dfitpack.curfit(start, x, y, w, t, wrk, iwrk, x[0], x[-1], 3, s)
            knots = t[:n].copy()
            coef = c[: n - 4].copy()
            rows.append(f"fit {name} {idx} {start} {nest} {s!r} {ier} {n} {fp!r}")
            rows.append(" ".join(["knots", name, str(idx)] + [repr(float(v)) for v in knots]))
            rows.append(" ".join(["coef", name, str(idx)] + [repr(float(v)) for v in coef]))
            pts = np.linspace(x[0], x[-1], 7)
            vals = splev(pts, (knots, np.concatenate([coef, np.zeros(4)]), 3))
            for p, v in zip(pts, vals):
                rows.append(f"value {name} {idx} {float(p)!r} {float(v)!r}")
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "smoothing_spline_reference.txt")
    with open(out, "w") as f:
        f.write("# written by smoothing_spline_reference.py; see there for the rows\n")
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
