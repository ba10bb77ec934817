#!/usr/bin/env python3
"""Reference values for the cubic splines in B-spline form.

Least-squares fits: the coefficients minimise sum (w (y - s(x)))^2 with the
knots given. They come from scipy.interpolate.make_lsq_spline(x, y, t, k=3,
w=weights) where the abscissae are distinct, and from numpy.linalg.lstsq on
the weighted rows of BSpline.design_matrix(x, t, 3) where they repeat; the
residual sum of squares is sum (w (y - s(x)))^2 of the spline found.

Interpolants: scipy.interpolate.make_interp_spline(x, y, k=3), whose default
not-a-knot knot vector is the one the library builds.

Evaluation: the polynomial pieces of PPoly.from_spline((t, c, 3)) give the
value and derivatives, the right-hand limits at a knot from the piece that
starts there, the left-hand ones from the piece that ends there (values
checked against BSpline(t, c, 3), which is right-continuous); the integral
over [t[3], t[n-4]] comes from BSpline.integrate.

Writes cubic_spline_reference.txt beside this script. Rows, values written
with repr() (which round-trips):
    lsq <id> <field> values...      field x, y, w, interior (knots 4..n-5),
                                    c, rss
    interp <id> <field> values...   field x, y, lamda, c
    spline <id> <field> values...   field lamda, c, integral
    eval <id> <side> x s s' s'' s'''   side 0 left, 1 right
Run by hand: /usr/bin/python3 tests/data/cubic_spline_reference.py
"""
import os

import numpy as np
from scipy.interpolate import BSpline, PPoly, make_interp_spline, make_lsq_spline

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "cubic_spline_reference.txt")
rows = []


def put(*fields):
    rows.append(" ".join(repr(float(f)) if isinstance(f, (float, np.floating)) else str(f)
                         for f in fields))


def full_knots(x, interior):
    return np.concatenate([[x[0]] * 4, interior, [x[-1]] * 4])


def lsq_case(cid, x, y, w, interior):
    x, y, w = (np.asarray(v, dtype=float) for v in (x, y, w))
    t = full_knots(x, np.asarray(interior, dtype=float))
    if np.all(np.diff(x) > 0):
        c = make_lsq_spline(x, y, t, k=3, w=w).c
    else:
        a = BSpline.design_matrix(x, t, 3).toarray()
        c = np.linalg.lstsq(a * w[:, None], w * y, rcond=None)[0]
    s = BSpline(t, c, 3)(x)
    rss = float(np.sum((w * (y - s)) ** 2))
    put("lsq", cid, "x", *x)
    put("lsq", cid, "y", *y)
    put("lsq", cid, "w", *w)
    put("lsq", cid, "interior", *t[4:len(t) - 4])
    put("lsq", cid, "c", *c)
    put("lsq", cid, "rss", rss)


def interp_case(cid, x, y):
    x, y = np.asarray(x, dtype=float), np.asarray(y, dtype=float)
    b = make_interp_spline(x, y, k=3)
    put("interp", cid, "x", *x)
    put("interp", cid, "y", *y)
    put("interp", cid, "lamda", *b.t)
    put("interp", cid, "c", *b.c)


def piece_values(pp, i, x):
    dx = x - pp.x[i]
    poly = np.poly1d(pp.c[:, i])  # highest power first
    return [float(poly(dx))] + [float(np.polyder(poly, nu)(dx)) for nu in (1, 2, 3)]


def eval_case(cid, t, c, points):
    t, c = np.asarray(t, dtype=float), np.asarray(c, dtype=float)
    n = len(t)
    b = BSpline(t, c, 3)
    put("spline", cid, "lamda", *t)
    put("spline", cid, "c", *c)
    put("spline", cid, "integral", float(b.integrate(t[3], t[n - 4])))
    pp = PPoly.from_spline((t, c, 3))
    for x in points:
        # Right: the piece that starts at or before x and ends after it (the
        # last piece at the right end). Left: the piece that ends at or after
        # x and starts before it (the first piece at the left end).
        ir = min(int(np.searchsorted(pp.x, x, side="right")) - 1, n - 5)
        il = max(int(np.searchsorted(pp.x, x, side="left")) - 1, 3)
        right, left = piece_values(pp, ir, x), piece_values(pp, il, x)
        assert abs(right[0] - float(b(x))) <= 1e-13 * (1 + abs(right[0]))
        put("eval", cid, 1, x, *right)
        put("eval", cid, 0, x, *left)


rng = np.random.default_rng(20261215)

# Distinct abscissae, random weights, three interior knots.
x = np.sort(rng.uniform(0.0, 10.0, 30))
x[0], x[-1] = 0.0, 10.0
lsq_case("smooth", x, np.sin(x) + 0.1 * rng.standard_normal(30), rng.uniform(0.5, 2.0, 30),
         [2.5, 5.0, 7.5])
# No interior knots: the least-squares cubic polynomial.
x = np.linspace(-1.0, 2.0, 12)
lsq_case("cubic", x, np.exp(x), np.ones(12), [])
# Ties everywhere, points on knots, a double knot, many interior knots so
# that the middle B-splines are matched one by one.
x = np.repeat(np.linspace(0.0, 12.0, 25), 2)
x = np.concatenate([x, [3.0, 6.0, 6.0, 9.0]])
x.sort()
y = np.cos(x) + 0.05 * rng.standard_normal(len(x))
w = rng.uniform(0.2, 3.0, len(x))
lsq_case("ties", x, y, w, [1.0, 2.0, 3.0, 4.0, 6.0, 6.0, 7.5, 9.0, 10.0, 11.0])
# Few points, as many coefficients as distinct abscissae: interpolation.
x = np.array([0.0, 0.7, 1.9, 3.0, 4.4, 5.0, 6.1, 7.0])
lsq_case("exact", x, np.array([1.0, -2.0, 0.5, 3.0, 2.0, -1.0, 0.0, 4.0]), np.full(8, 0.5),
         [1.5, 3.5, 4.6, 5.8])

interp_case("four", [0.0, 1.0, 2.5, 4.0], [1.0, -1.0, 2.0, 0.5])
interp_case("five", [-2.0, -1.0, 0.5, 1.0, 3.0], [0.0, 1.0, -1.0, 2.0, 2.5])
x = np.sort(rng.uniform(-3.0, 3.0, 15))
interp_case("runge", x, 1.0 / (1.0 + x * x))

# A spline with a double interior knot and uneven spacing: points inside
# intervals, on simple knots, on the double knot and at both ends.
t = [0.0] * 4 + [0.5, 1.2, 2.0, 2.0, 3.1] + [4.0] * 4
c = [1.0, -0.5, 2.0, 0.25, 3.0, -1.0, 0.5, 1.5, -2.0]
eval_case("double", t, c, [0.0, 0.3, 0.5, 0.9, 1.2, 1.99, 2.0, 2.6, 3.1, 3.999, 4.0])
# No interior knots.
t = [1.0] * 4 + [3.0] * 4
eval_case("plain", t, [2.0, -1.0, 4.0, 0.5], [1.0, 1.5, 2.25, 3.0])
# Many knots, unevenly spaced.
t = np.concatenate([[-1.0] * 4, np.sort(rng.uniform(-1.0, 1.0, 9)), [1.0] * 4])
c = rng.standard_normal(len(t) - 4)
eval_case("many", t, c, [-1.0, float(t[5]), float(t[8]), -0.2, 0.33, float(t[12]), 1.0])

with open(OUT, "w") as f:
    f.write("# Generated by cubic_spline_reference.py; do not edit.\n")
    for r in rows:
        f.write(r + "\n")
