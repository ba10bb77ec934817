#!/usr/bin/env python3
"""Reference values for the smoothing bicubic spline on a rectangular grid.

The fits come from scipy.interpolate.RectBivariateSpline(x, y, z, kx=3,
ky=3, s=s), which runs the gridded smoothing of FITPACK (regrid) with
nxest = mx + 4 and nyest = my + 4, limits that never bind; its status is
read from scipy.interpolate.dfitpack.regrid_smth, the wrapper behind it
(every fit here ends with status 0, -1 or -2: success). The knots,
coefficients and residual sum are the spline's get_knots(), get_coeffs()
and get_residual(); the values at off-grid points come from its ev().

Independently of that, the least-squares bicubic polynomial of each data
set is computed with numpy.linalg.lstsq on the 16 tensor-product cubic
Bernstein columns over the grid's rectangle (the B-splines with no interior
knots), with its residual sum.

Writes smoothing_grid_reference.txt beside this script. Rows (values with
repr(), which round-trips):
  grid <case> x|y <values>
  data <case> <mx*my values, row i (x[i]) contiguous>
  fit <case> <index> <s> <ier> <nx> <ny> <residual>
  knots <case> <index> x|y <knots>
  coef <case> <index> <(nx-4)(ny-4) values>
  value <case> <index> <x> <y> <spline value there>
  poly <case> <residual> <16 coefficients, c[4*i + j]>
  lsq <case> x|y <knots>                  (chosen interior knots at grid lines)
  lsqcoef <case> <residual> <coefficients>  (least squares on those knots,
      numpy.linalg.lstsq on the Kronecker product of the two B-spline
      design matrices of scipy.interpolate.BSpline.design_matrix)
"""
import os

import numpy as np
from scipy.interpolate import BSpline, RectBivariateSpline, dfitpack

rng = np.random.default_rng(20261215)


def sets():
    mx, my = 25, 20
    x = np.linspace(0.0, 3.0, mx)
    y = np.linspace(-1.0, 1.0, my)
    X, Y = np.meshgrid(x, y, indexing="ij")
    f = np.sin(2.0 * X) * np.cos(1.5 * Y) + 0.05 * rng.standard_normal((mx, my))
    yield "wave", x, y, f, [100.0, 5.0, 1.0, 0.5, 0.2, 0.0]
    mx, my = 30, 33
    x = np.sort(rng.uniform(-2.0, 2.0, mx))
    y = np.sort(rng.uniform(0.0, 5.0, my))
    X, Y = np.meshgrid(x, y, indexing="ij")
    f = np.exp(-(X * X) - (Y - 2.5) ** 2) + 0.5 * np.tanh(3.0 * X) + 0.01 * rng.standard_normal((mx, my))
    yield "bump", x, y, f, [1.0, 0.1, 0.03, 0.01, 0.003]
    mx, my = 4, 30
    x = np.array([0.0, 0.3, 0.7, 1.0])
    y = np.linspace(0.0, 6.0, my)
    X, Y = np.meshgrid(x, y, indexing="ij")
    f = X * X + np.sin(2.0 * Y) + 0.02 * rng.standard_normal((mx, my))
    yield "narrow", x, y, f, [10.0, 0.5, 0.05, 0.01]
    mx, my = 9, 7
    x = np.sort(rng.uniform(0.0, 1.0, mx))
    y = np.sort(rng.uniform(0.0, 1.0, my))
    f = rng.standard_normal((mx, my))
    yield "small", x, y, f, [5.0, 1.0, 0.0]


def bernstein(t, a, b):
    u = (t - a) / (b - a)
    return np.stack([(1 - u) ** 3, 3 * u * (1 - u) ** 2, 3 * u * u * (1 - u), u ** 3], axis=1)


def main():
    rows = []
    for name, x, y, f, svals in sets():
        mx, my = len(x), len(y)
        rows.append(" ".join(["grid", name, "x"] + [repr(float(v)) for v in x]))
        rows.append(" ".join(["grid", name, "y"] + [repr(float(v)) for v in y]))
        rows.append(" ".join(["data", name] + [repr(float(v)) for v in f.ravel()]))
        for idx, s in enumerate(svals):
            sp = RectBivariateSpline(x, y, f, kx=3, ky=3, s=s)
            ier = dfitpack.regrid_smth(x, y, f.ravel(), x[0], x[-1], y[0], y[-1], 3, 3, s)[-1]
            assert ier <= 0, (name, s, ier)
            tx, ty = sp.get_knots()
            c = sp.get_coeffs()
            rows.append(f"fit {name} {idx} {s!r} {ier} {len(tx)} {len(ty)} {float(sp.get_residual())!r}")
            rows.append(" ".join(["knots", name, str(idx), "x"] + [repr(float(v)) for v in tx]))
            rows.append(" ".join(["knots", name, str(idx), "y"] + [repr(float(v)) for v in ty]))
            rows.append(" ".join(["coef", name, str(idx)] + [repr(float(v)) for v in c]))
            px = rng.uniform(x[0], x[-1], 5)
            py = rng.uniform(y[0], y[-1], 5)
            for a, b in zip(px, py):
                rows.append(f"value {name} {idx} {float(a)!r} {float(b)!r} {float(sp.ev(a, b))!r}")
        bx = bernstein(x, x[0], x[-1])
        by = bernstein(y, y[0], y[-1])
        a = np.einsum("ip,jq->ijpq", bx, by).reshape(mx * my, 16)
        coef, *_ = np.linalg.lstsq(a, f.ravel(), rcond=None)
        res = float(np.sum((a @ coef - f.ravel()) ** 2))
        rows.append(" ".join(["poly", name, repr(res)] + [repr(float(v)) for v in coef]))
        # Least squares on knots at every fourth (x) and third (y) grid line.
        tx = np.concatenate([[x[0]] * 4, x[4:mx - 3:4], [x[-1]] * 4])
        ty = np.concatenate([[y[0]] * 4, y[3:my - 2:3], [y[-1]] * 4])
        dx = BSpline.design_matrix(x, tx, 3).toarray()
        dy = BSpline.design_matrix(y, ty, 3).toarray()
        a = np.kron(dx, dy)
        coef, *_ = np.linalg.lstsq(a, f.ravel(), rcond=None)
        res = float(np.sum((a @ coef - f.ravel()) ** 2))
        rows.append(" ".join(["lsq", name, "x"] + [repr(float(v)) for v in tx]))
        rows.append(" ".join(["lsq", name, "y"] + [repr(float(v)) for v in ty]))
        rows.append(" ".join(["lsqcoef", name, repr(res)] + [repr(float(v)) for v in coef]))
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "smoothing_grid_reference.txt"), "w") as out:
        out.write("# Written by smoothing_grid_reference.py; see there for the rows.\n")
        out.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
