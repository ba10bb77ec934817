#!/usr/bin/env python3
"""Reference values of the special functions at the edges of the double range
where a naive form overflows or underflows: Y0, K0 and e^x K0 at subnormal
arguments (where x/2 is not exact), and RC(x, y) for y < 0 where x - y
overflows. Computed with mpmath at 50 digits at the exact double arguments.
Writes tests/data/specfun_edge_ref.csv:

    routine,arg1,arg2,value

Arguments are written as hexadecimal floats (exact); values to 20
significant digits. Run from the repository root:
    python3 tests/data/specfun_edge_ref.py
"""
import os
import sys

import mpmath as mp

mp.mp.dps = 50
rows = []

DMIN = 5e-324                      # the smallest subnormal, 2^-1074
NMIN = 2.2250738585072014e-308     # the smallest normal, 2^-1022
DMAX = sys.float_info.max

# Subnormal arguments with their last bit set (x/2 rounds), with two where x/2
# is exact beside them for comparison.
tiny = [DMIN, 3 * DMIN, 5 * DMIN, 7 * DMIN, 12345 * DMIN + DMIN, NMIN - DMIN,
        2 * DMIN, 2.0 ** -1030]
for x in tiny:
    xm = mp.mpf(x)
    rows.append(("s17acc", [x], mp.bessely(0, xm)))
    rows.append(("s18acc", [x], mp.besselk(0, xm)))
    rows.append(("s18ccc", [x], mp.exp(xm) * mp.besselk(0, xm)))

# RC principal value with x - y beyond the largest double, and one pair just
# inside it.
pairs = [(DMAX, -DMAX), (1e300, -DMAX), (DMAX, -1e300), (1e308, -1e308),
         (9e307, -9e307), (0.0, -DMAX), (1.0, -DMAX), (DMAX / 2, -DMAX / 2)]
for x, y in pairs:
    rows.append(("s21bac", [x, y], mp.re(mp.elliprc(mp.mpf(x), mp.mpf(y), pv=True))))

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "specfun_edge_ref.csv")
with open(out, "w") as f:
    f.write("# routine,arg1,arg2,value  (mpmath, 50 digits; made by specfun_edge_ref.py)\n")
    for name, args, value in rows:
        a = [float(v).hex() for v in args] + ["0x0p+0"] * (2 - len(args))
        f.write(name + "," + ",".join(a) + "," + mp.nstr(value, 20, min_fixed=1, max_fixed=0) + "\n")
