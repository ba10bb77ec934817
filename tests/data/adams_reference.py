#!/usr/bin/env python3
"""Second opinions for the Adams step tests.

Writes adams_reference.txt beside this script:
  - "vdp" rows: the van der Pol equation y0' = y1, y1' = (1 - y0^2) y1 - y0
    from y(0) = (2, 0), solved by mpmath.odefun at 30 digits; t y0 y1.
  - "lsoda" rows: scipy.integrate.solve_ivp(method="LSODA") at rtol = atol =
    tol on the test problems, with the number of steps it took and its
    largest error at the end point (against the closed forms, or the vdp
    row at t = 5): problem tol steps error.

Run with the system python3 (Debian's scipy and mpmath):
    /usr/bin/python3 tests/data/adams_reference.py
"""
import math
import os

import mpmath
import numpy as np
from scipy.integrate import solve_ivp

HERE = os.path.dirname(os.path.abspath(__file__))
TEND = 10.0
VDP_END = 5.0

mpmath.mp.dps = 30
vdp = mpmath.odefun(lambda t, y: [y[1], (1 - y[0] ** 2) * y[1] - y[0]], 0, [mpmath.mpf(2), mpmath.mpf(0)])
vdp_rows = []
for t in [1.0, 2.5, VDP_END]:
    y = vdp(mpmath.mpf(t))
    vdp_rows.append((t, float(y[0]), float(y[1])))
vdp_end = vdp_rows[-1][1:]

problems = {
    "decay": (lambda t, y: [-y[0]], [1.0], TEND, [math.exp(-TEND)]),
    "ycos": (lambda t, y: [y[0] * math.cos(t)], [1.0], TEND, [math.exp(math.sin(TEND))]),
    "oscillator": (lambda t, y: [y[1], -y[0]], [0.0, 1.0], TEND, [math.sin(TEND), math.cos(TEND)]),
    "vdp": (lambda t, y: [y[1], (1 - y[0] ** 2) * y[1] - y[0]], [2.0, 0.0], VDP_END, list(vdp_end)),
}

with open(os.path.join(HERE, "adams_reference.txt"), "w") as out:
    out.write("# written by adams_reference.py (mpmath %s, scipy solve_ivp LSODA)\n" % mpmath.__version__)
    out.write("# vdp t y0 y1\n")
    for t, y0, y1 in vdp_rows:
        out.write("vdp %.17g %.17g %.17g\n" % (t, y0, y1))
    out.write("# lsoda problem tol steps error\n")
    for name, (f, y0, tend, exact) in problems.items():
        for e in range(4, 13, 2):
            tol = 10.0 ** (-e)
            sol = solve_ivp(f, (0.0, tend), y0, method="LSODA", rtol=tol, atol=tol)
            err = max(abs(sol.y[i, -1] - exact[i]) for i in range(len(y0)))
            out.write("lsoda %s %.0e %d %.6e\n" % (name, tol, len(sol.t) - 1, err))
