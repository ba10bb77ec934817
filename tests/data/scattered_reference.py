#!/usr/bin/env python3
"""Reference values of the scattered-data interpolant tests.

For 40 random points in the unit square with Franke's function as data:
  point k x y f        the data (hex floats, so the test reads them exactly)
  grad k gx gy         the gradients minimising the sum over the arcs of the
                       Delaunay triangulation of the integral of the squared
                       second derivative of the cubic Hermite interpolant
                       along each arc (assembled as a quadratic form here)
  nodal k c0..c4       the nodal quadratic of point k for rnq = 0.4: the
                       minimum-norm weighted least-squares solution
                       (numpy.linalg.lstsq) with weights (rnq - d)/d
  ct X Y v             scipy's CloughTocher2DInterpolator (its own
                       gradients): a loose comparison only
Writes scattered_reference.txt beside this script.
"""
import os

import numpy as np
from scipy.interpolate import CloughTocher2DInterpolator
from scipy.spatial import Delaunay


def franke(x, y):
    return (0.75 * np.exp(-(9 * x - 2) ** 2 / 4 - (9 * y - 2) ** 2 / 4)
            + 0.75 * np.exp(-(9 * x + 1) ** 2 / 49 - (9 * y + 1) / 10)
            + 0.5 * np.exp(-(9 * x - 7) ** 2 / 4 - (9 * y - 3) ** 2 / 4)
            - 0.2 * np.exp(-(9 * x - 4) ** 2 - (9 * y - 7) ** 2))


rng = np.random.default_rng(64)
m = 40
x = rng.random(m)
y = rng.random(m)
f = franke(x, y)

# Arcs of the Delaunay triangulation (unique for points in general position).
tri = Delaunay(np.column_stack([x, y]))
arcs = set()
for s in tri.simplices:
    for a, b in ((0, 1), (1, 2), (0, 2)):
        i, j = sorted((int(s[a]), int(s[b])))
        arcs.add((i, j))
M = np.zeros((2 * m, 2 * m))
rhs = np.zeros(2 * m)
for i, j in arcs:
    dx, dy = x[j] - x[i], y[j] - y[i]
    d = np.hypot(dx, dy)
    ux, uy = dx / d, dy / d
    P = np.zeros((2, 2 * m))  # slopes along the arc at i and at j
    P[0, i], P[0, m + i] = ux, uy
    P[1, j], P[1, m + j] = ux, uy
    A = (4 / d) * np.array([[1.0, 0.5], [0.5, 1.0]])
    M += P.T @ A @ P
    rhs += P.T @ ((6 / d ** 2) * (f[j] - f[i]) * np.ones(2))
g = np.linalg.solve(M, rhs)

rnq = 0.4
nodal = []
for k in range(m):
    rows, b = [], []
    for j in range(m):
        if j == k:
            continue
        dx, dy = x[j] - x[k], y[j] - y[k]
        d = np.sqrt(dx * dx + dy * dy)
        if 0 < d < rnq:
            w = (rnq - d) / d
            rows.append([w * dx, w * dy, w * dx * dx, w * dx * dy, w * dy * dy])
            b.append((f[j] - f[k]) * w)
    c = np.zeros(5)
    if len(rows) >= 5:
        c = np.linalg.lstsq(np.array(rows), np.array(b), rcond=None)[0]
    elif len(rows) >= 2:
        c[:2] = np.linalg.lstsq(np.array(rows)[:, :2], np.array(b), rcond=None)[0]
    nodal.append(c)

ct = CloughTocher2DInterpolator(np.column_stack([x, y]), f)
probe = [(0.3, 0.3), (0.5, 0.5), (0.6, 0.4), (0.4, 0.7), (0.7, 0.6), (0.45, 0.35)]

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "scattered_reference.txt")
with open(out, "w") as fh:
    fh.write("# scattered_reference.py: Franke data at 40 random points\n")
    for k in range(m):
        fh.write(f"point {k} {float(x[k]).hex()} {float(y[k]).hex()} {float(f[k]).hex()}\n")
    for k in range(m):
        fh.write(f"grad {k} {g[k]:.17e} {g[m + k]:.17e}\n")
    for k in range(m):
        fh.write(f"nodal {k} " + " ".join(f"{v:.17e}" for v in nodal[k]) + "\n")
    for X, Y in probe:
        fh.write(f"ct {X} {Y} {float(ct(X, Y)):.17e}\n")
