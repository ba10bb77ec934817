#!/usr/bin/env python3
"""Reference values of the monotone piecewise cubic Hermite interpolant.

For each data set (x, f):
  - the shape-preserving derivatives d at the data points that
    scipy.interpolate.PchipInterpolator holds (weighted harmonic mean inside, the
    three-point end formula with its sign and 3*slope limits, a straight line
    for two points);
  - values and first derivatives of the cubic Hermite interpolant with those
    d at points inside and outside [x[0], x[n-1]] (outside: the first or last
    cubic extended), and definite integrals between limits anywhere, both
    computed with mpmath at 40 digits from the double inputs and checked
    against scipy.interpolate.CubicHermiteSpline (default extrapolation).

Writes monotone_cubic_reference.txt beside this script, rows of
    data  <set> <n> x[0..n-1] f[0..n-1] d[0..n-1]
    point <set> z P(z) P'(z)
    integral <set> a b integral of P from a to b
Numbers are written with repr(), which round-trips.
Run by hand: /usr/bin/python3 tests/data/monotone_cubic_reference.py
"""
import os

import mpmath as mp
import numpy as np
from scipy.interpolate import CubicHermiteSpline, PchipInterpolator

mp.mp.dps = 40


def data_sets():
    rng = np.random.default_rng(20261215)
    sets = []
    # Rising with uneven steps and slopes.
    x = np.array([0.0, 0.3, 1.1, 1.5, 2.7, 3.0, 4.25])
    sets.append(("rise", x, np.array([-1.0, -0.8, 0.1, 0.15, 2.0, 2.6, 2.65])))
    # Falling, steep at the end.
    sets.append(("fall", np.array([-2.0, -1.0, 0.5, 1.0, 3.0]),
                 np.array([10.0, 9.5, 9.0, 4.0, -6.0])))
    # Turns inside, a flat interval, a turn at x[1] and at x[n-2].
    sets.append(("turns", np.array([0.0, 1.0, 2.0, 2.5, 3.5, 4.0, 6.0, 7.0, 8.0]),
                 np.array([0.0, 1.0, -9.0, -9.0, -4.0, 2.0, 1.0, 1.5, -3.0])))
    # The end estimate held to three times the end slope (rise, then a steep
    # fall), and set to 0 (a slow rise, then a fast one).
    sets.append(("end_limit", np.array([0.0, 1.0, 2.0]), np.array([0.0, 1.0, -9.0])))
    sets.append(("end_zero", np.array([0.0, 1.0, 2.0]), np.array([0.0, 1.0, 6.0])))
    # Two points: a straight line.
    sets.append(("two", np.array([-0.5, 1.75]), np.array([3.0, -1.5])))
    # Long interval before a short one (w1 -> 2/3), and the reverse.
    sets.append(("wide", np.array([0.0, 100.0, 100.5, 101.0, 201.0]),
                 np.array([0.0, 1.0, 4.0, 4.5, 5.0])))
    # Smooth data on a random grid.
    x = np.sort(rng.uniform(-3.0, 3.0, 14))
    sets.append(("smooth", x, np.sin(x) + 0.3 * x))
    # Large and small magnitudes.
    x = np.cumsum(rng.uniform(0.5, 2.0, 9)) * 1e-6
    sets.append(("scaled", x, np.exp(np.linspace(0.0, 3.0, 9)) * 1e8))
    return sets


def hermite(x1, x2, f1, f2, d1, d2, z):
    """Value and derivative of the cubic Hermite piece at z, exactly."""
    x1, x2, f1, f2, d1, d2, z = (mp.mpf(v) for v in (x1, x2, f1, f2, d1, d2, z))
    h = x2 - x1
    s = (z - x1) / h
    h00 = 2 * s**3 - 3 * s**2 + 1
    h10 = s**3 - 2 * s**2 + s
    h01 = -2 * s**3 + 3 * s**2
    h11 = s**3 - s**2
    val = f1 * h00 + h * d1 * h10 + f2 * h01 + h * d2 * h11
    dh00 = (6 * s**2 - 6 * s) / h
    dh10 = (3 * s**2 - 4 * s + 1) / h
    dh01 = (-6 * s**2 + 6 * s) / h
    dh11 = (3 * s**2 - 2 * s) / h
    der = f1 * dh00 + h * d1 * dh10 + f2 * dh01 + h * d2 * dh11
    return val, der


def piece_of(x, z):
    """The interval (0-based left index) whose cubic serves z."""
    n = len(x)
    k = int(np.searchsorted(x, z, side="right")) - 1
    return min(max(k, 0), n - 2)


def exact_integral(x, f, d, a, b):
    """Integral from a to b, piece by piece, with mpmath quadrature of each
    cubic (exact: Gauss-Legendre with enough points)."""
    lo, hi = (a, b) if a <= b else (b, a)
    cuts = [lo] + [v for v in x[1:-1] if lo < v < hi] + [hi]
    total = mp.mpf(0)
    for u, v in zip(cuts[:-1], cuts[1:]):
        k = piece_of(x, (u + v) / 2.0) if u != v else piece_of(x, u)
        args = (x[k], x[k + 1], f[k], f[k + 1], d[k], d[k + 1])
        total += mp.quad(lambda t: hermite(*args, t)[0], [mp.mpf(u), mp.mpf(v)])
    return total if a <= b else -total


def main():
    rng = np.random.default_rng(7)
    rows = []
    for name, x, f in data_sets():
        n = len(x)
        # The derivatives as the interpolant holds them (evaluating its
        # derivative at x would add the rounding of a polynomial evaluation).
        d = PchipInterpolator._find_derivatives(x, f)
        assert np.allclose(d, PchipInterpolator(x, f).derivative()(x), rtol=1e-13, atol=1e-13 * np.max(np.abs(d)))
        rows.append(" ".join(["data", name, str(n)] + [repr(float(v)) for v in np.concatenate([x, f, d])]))
        spline = CubicHermiteSpline(x, f, d)
        deriv = spline.derivative()
        span = x[-1] - x[0]
        z = list(x) + list(rng.uniform(x[0], x[-1], 12))
        z += [(x[i] + x[i + 1]) / 2.0 for i in range(n - 1)]
        z += [x[0] - 0.3 * span, x[0] - 1e-3 * span, x[-1] + 1e-3 * span, x[-1] + 0.4 * span]
        for zi in z:
            k = piece_of(x, zi)
            val, der = hermite(x[k], x[k + 1], f[k], f[k + 1], d[k], d[k + 1], zi)
            sv, sd = float(spline(zi)), float(deriv(zi))
            scale = max(1.0, float(np.max(np.abs(f))))
            assert abs(float(val) - sv) <= 1e-12 * scale, (name, zi, val, sv)
            assert abs(float(der) - sd) <= 1e-10 * scale / min(np.diff(x)), (name, zi, der, sd)
            rows.append(f"point {name} {float(zi)!r} {float(val)!r} {float(der)!r}")
        limits = [(x[0], x[-1]), (x[-1], x[0]), (x[1], x[-2]), (x[0] - 0.2 * span, x[-1] + 0.1 * span)]
        for _ in range(6):
            a, b = rng.uniform(x[0] - 0.1 * span, x[-1] + 0.1 * span, 2)
            limits.append((a, b))
        for _ in range(3):
            a = rng.uniform(x[0], x[-1])
            limits.append((a, min(x[-1], a + 0.05 * span)))
        for a, b in limits:
            a, b = float(a), float(b)
            val = exact_integral(x, f, d, a, b)
            sv = float(spline.integrate(a, b))
            assert abs(float(val) - sv) <= 1e-11 * max(1.0, abs(sv)), (name, a, b, val, sv)
            rows.append(f"integral {name} {a!r} {b!r} {float(val)!r}")
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "monotone_cubic_reference.txt")
    with open(out, "w") as fh:
        fh.write("# Generated by monotone_cubic_reference.py; do not edit.\n")
        fh.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
