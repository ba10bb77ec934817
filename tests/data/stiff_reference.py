#!/usr/bin/env python3
"""Second opinions for the stiff integrator tests.

Writes stiff_reference.txt beside this script:
  - "rober" rows: Robertson's kinetics
        y1' = -0.04 y1 + 1e4 y2 y3
        y2' =  0.04 y1 - 1e4 y2 y3 - 3e7 y2^2
        y3' =  3e7 y2^2,        y(0) = (1, 0, 0),
    by scipy.integrate.solve_ivp(method="Radau", rtol=1e-12, atol=1e-16)
    with the exact Jacobian; t y1 y2 y3.
  - "vdp" rows: van der Pol with mu = 1000, y1' = y2,
    y2' = mu (1 - y1^2) y2 - y1, y(0) = (2, 0), by the same method at
    rtol 1e-11, atol 1e-12; t y1 y2.
  - "rober_zero" row: the first zero of g = y1 - 0.9 on Robertson's
    problem, by the same Radau run with events=g; t y1 y2 y3.
  - "vdp100" rows: van der Pol as above at t = 100, 200, ..., 3000; t y1 y2.
  - "counts" rows: scipy's BDF and LSODA on both problems at rtol 1e-6,
    atol 1e-10 (Robertson to 4e5, van der Pol to 3000): problem method
    nfev njev nlu, as a second opinion on the cost.

Run with the system python3 (Debian's scipy):
    /usr/bin/python3 tests/data/stiff_reference.py
"""
import os

import numpy as np
import scipy
from scipy.integrate import solve_ivp

HERE = os.path.dirname(os.path.abspath(__file__))


def rober(t, y):
    return [-0.04 * y[0] + 1e4 * y[1] * y[2],
            0.04 * y[0] - 1e4 * y[1] * y[2] - 3e7 * y[1] ** 2,
            3e7 * y[1] ** 2]


def rober_jac(t, y):
    return [[-0.04, 1e4 * y[2], 1e4 * y[1]],
            [0.04, -1e4 * y[2] - 6e7 * y[1], -1e4 * y[1]],
            [0.0, 6e7 * y[1], 0.0]]


MU = 1000.0


def vdp(t, y):
    return [y[1], MU * (1 - y[0] ** 2) * y[1] - y[0]]


def vdp_jac(t, y):
    return [[0.0, 1.0], [-2 * MU * y[0] * y[1] - 1.0, MU * (1 - y[0] ** 2)]]


rober_t = [0.4, 4.0, 40.0, 400.0, 4e3, 4e4, 4e5]
r = solve_ivp(rober, (0, 4e5), [1.0, 0.0, 0.0], method="Radau", rtol=1e-12, atol=1e-16,
              jac=rober_jac, t_eval=rober_t)
vdp_t = [1.0, 100.0, 500.0, 1000.0, 2000.0, 3000.0]
v = solve_ivp(vdp, (0, 3000), [2.0, 0.0], method="Radau", rtol=1e-11, atol=1e-12,
              jac=vdp_jac, t_eval=vdp_t)

lines = ["# written by stiff_reference.py (scipy %s, solve_ivp Radau)" % scipy.__version__,
         "# rober t y1 y2 y3"]
for k, t in enumerate(r.t):
    lines.append("rober %r %r %r %r" % (float(t), float(r.y[0][k]), float(r.y[1][k]), float(r.y[2][k])))
lines.append("# vdp t y1 y2")
for k, t in enumerate(v.t):
    lines.append("vdp %r %r %r" % (float(t), float(v.y[0][k]), float(v.y[1][k])))

def rober_g(t, y):
    return y[0] - 0.9


rober_g.terminal = True
z = solve_ivp(rober, (0, 4e5), [1.0, 0.0, 0.0], method="Radau", rtol=1e-12, atol=1e-16,
              jac=rober_jac, events=rober_g)
lines.append("# rober_zero t y1 y2 y3")
tz, yz = z.t_events[0][0], z.y_events[0][0]
lines.append("rober_zero %r %r %r %r" % (float(tz), float(yz[0]), float(yz[1]), float(yz[2])))
w = solve_ivp(vdp, (0, 3000), [2.0, 0.0], method="Radau", rtol=1e-11, atol=1e-12,
              jac=vdp_jac, t_eval=[100.0 * k for k in range(1, 31)])
lines.append("# vdp100 t y1 y2")
for k, t in enumerate(w.t):
    lines.append("vdp100 %r %r %r" % (float(t), float(w.y[0][k]), float(w.y[1][k])))
lines.append("# counts problem method nfev njev nlu")
for name, f, jac, y0, tend in [("rober", rober, rober_jac, [1.0, 0.0, 0.0], 4e5),
                               ("vdp", vdp, vdp_jac, [2.0, 0.0], 3000.0)]:
    for method in ["BDF", "LSODA"]:
        s = solve_ivp(f, (0, tend), y0, method=method, rtol=1e-6, atol=1e-10, jac=jac)
        lines.append("counts %s %s %d %d %d" % (name, method, s.nfev, s.njev, s.nlu))
with open(os.path.join(HERE, "stiff_reference.txt"), "w") as out:
    out.write("\n".join(lines) + "\n")
