#!/usr/bin/env python3
"""Measures the accuracy figures that the headers state for J0, J1, Y0, Y1
(s17aec, s17afc, s17acc, s17adc), I0, I1 (s18aec, s18afc) and RC (s21bac)
against mpmath at 50 digits, on random arguments band by band and on the
witness points named in the headers.

It calls the built shared library through ctypes, so it measures the
library as compiled; run by hand from the repository root after a build:

    python3 tools/generators/specfun_figures.py build/libzorvane.so \
        > tools/generators/specfun_figures.txt

Units: the error relative to the reference value in units of 2^-52, or
for the oscillating functions from x = 1 on the absolute error divided by
the amplitude sqrt(2/(pi x)) (a plain ratio; below 1 Y1 and Y0 are far
larger than the amplitude and their relative error is the measure). Beyond 100 that ratio is the rounding of
the phase x - pi/4 (x - 3 pi/4 for order 1), which is the same for every
x of one binade: the largest over a decade is met wherever the sine or
cosine factor nears 1 in its worst binade, which a few hundred points per
decade find. Each line gives the band, the number of
points, the largest error and the argument where it is met. The random
points are reproducible (seeded generator; arguments uniform within each
band, so that beyond 100, where the phase's rounding grows with x, most
lie in the top of their decade; log-uniform for RC), and beside
every zero of J0, J1, Y0 and Y1 from 14 to 100 eight arguments at
spacings of a few units in the last place are added, where the error
relative to the amplitude is largest.
"""
import ctypes
import random
import sys

import mpmath as mp

mp.mp.dps = 50
UNIT = mp.mpf(2) ** -52


def load(path):
    lib = ctypes.CDLL(path)
    funcs = {}
    for name in ("s17aec", "s17afc", "s17acc", "s17adc", "s18aec", "s18afc"):
        f = getattr(lib, name)
        f.restype = ctypes.c_double
        f.argtypes = [ctypes.c_double, ctypes.c_void_p]
        funcs[name] = (lambda f: lambda x: f(x, None))(f)
    rc = lib.s21bac
    rc.restype = ctypes.c_double
    rc.argtypes = [ctypes.c_double, ctypes.c_double, ctypes.c_void_p]
    funcs["s21bac"] = lambda x, y: rc(x, y, None)
    return funcs


BESSEL = {
    "s17aec": lambda x: mp.besselj(0, x),
    "s17afc": lambda x: mp.besselj(1, x),
    "s17acc": lambda x: mp.bessely(0, x),
    "s17adc": lambda x: mp.bessely(1, x),
}
ZEROS = {
    "s17aec": lambda k: mp.besseljzero(0, k),
    "s17afc": lambda k: mp.besseljzero(1, k),
    "s17acc": lambda k: mp.besselyzero(0, k),
    "s17adc": lambda k: mp.besselyzero(1, k),
}


def amplitude_error(f, name, x):
    x = float(x)
    ref = BESSEL[name](mp.mpf(x))
    return float(abs(mp.mpf(f(x)) - ref) / mp.sqrt(2 / (mp.pi * x))), x


def relative_units(got, ref):
    return float(abs((mp.mpf(got) - ref) / ref) / UNIT)


def band_points(rnd, lo, hi, n):
    return [rnd.uniform(lo, hi) for _ in range(n)]


def zero_points(name, lo, hi):
    pts = []
    k = 1
    while True:
        z = float(ZEROS[name](k))
        k += 1
        if z > hi:
            return pts
        if z < lo:
            continue
        for j in range(-4, 4):
            pts.append(z + j * 3 * z * 2.0 ** -52)


def worst(values):
    return max(values, key=lambda v: v[0])


def bessel_jy(funcs, rnd, out):
    bands = [(1.0, 8.0, 6000), (8.0, 14.0, 4000), (14.0, 48.0, 10000), (48.0, 100.0, 8000)]
    bands += [(10.0 ** k, 10.0 ** (k + 1), 400) for k in range(2, 16)]
    witnesses = {"s17aec": [36.83071784159894], "s17acc": [35.25, 48.24442672729492],
                 "s17adc": [20.62, 49.644065856933594]}
    for name in ("s17aec", "s17afc", "s17acc", "s17adc"):
        f = funcs[name]
        for lo, hi, n in bands:
            pts = band_points(rnd, lo, hi, n)
            if 14.0 <= lo and hi <= 100.0:
                pts += zero_points(name, lo, hi)
            e, x = worst([amplitude_error(f, name, x) for x in pts])
            out.append("%s amplitude [%g, %g] %d points: %.2e at x = %r" % (name, lo, hi, len(pts), e, x))
        for x in witnesses.get(name, []):
            e, _ = amplitude_error(f, name, x)
            out.append("%s amplitude witness x = %r: %.2e" % (name, x, e))


def bessel_i(funcs, rnd, out):
    bands = [(0.0, 15.0), (15.0, 50.0), (50.0, 80.0), (80.0, 200.0), (200.0, 400.0), (400.0, 711.6)]
    witnesses = [13.069475631262442, 63.77]
    for name, ref in (("s18aec", lambda x: mp.besseli(0, x)), ("s18afc", lambda x: mp.besseli(1, x))):
        f = funcs[name]
        for lo, hi in bands:
            pts = [rnd.uniform(lo, hi) for _ in range(20000)]
            e, x = worst([(relative_units(f(x), ref(mp.mpf(x))), x) for x in pts])
            out.append("%s units [%g, %g] %d points: %.2f at x = %r" % (name, lo, hi, len(pts), e, x))
        for x in witnesses:
            out.append("%s units witness x = %r: %.2f" % (name, x, relative_units(f(x), ref(mp.mpf(x)))))


def rc_ref(x, y):
    x, y = mp.mpf(x), mp.mpf(y)
    if y > 0:
        return mp.elliprc(x, y)
    # Cauchy principal value.
    return mp.sqrt(x / (x - y)) * mp.elliprc(x - y, -y)


def carlson_rc(funcs, rnd, out):
    f = funcs["s21bac"]
    sets = []
    for label, sign, n in (("y > 0", 1.0, 100000), ("y < 0", -1.0, 40000)):
        vals = []
        for _ in range(n):
            x = 10.0 ** rnd.uniform(-30, 30)
            y = sign * x * 10.0 ** rnd.uniform(-6, 6)
            vals.append((relative_units(f(x, y), rc_ref(x, y)), x, y))
        sets.append((label, vals))
    # x and y far apart in magnitude, both ways.
    vals = []
    for _ in range(20000):
        x = 10.0 ** rnd.uniform(-300, 300)
        y = 10.0 ** rnd.uniform(-300, 300)
        vals.append((relative_units(f(x, y), rc_ref(x, y)), x, y))
    sets.append(("x, y in [1e-300, 1e300]", vals))
    for label, vals in sets:
        e, x, y = worst(vals)
        out.append("s21bac units %s, %d points: %.2f at (%r, %r)" % (label, len(vals), e, x, y))
    x, y = 1.969633056407305e-29, 3.223844024342531e-25
    out.append("s21bac units witness (%r, %r): %.2f" % (x, y, relative_units(f(x, y), rc_ref(x, y))))


def main():
    funcs = load(sys.argv[1] if len(sys.argv) > 1 else "build/libzorvane.so")
    rnd = random.Random(20261217)
    out = ["# Generated by specfun_figures.py."]
    bessel_jy(funcs, rnd, out)
    bessel_i(funcs, rnd, out)
    carlson_rc(funcs, rnd, out)
    print("\n".join(out))


if __name__ == "__main__":
    main()
