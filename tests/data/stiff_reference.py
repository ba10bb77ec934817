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
  - "end" rows, the end values of classic stiff problems: end name t_end
    y1 y2 ..., by Radau with the exact Jacobian:
      "rober": Robertson's kinetics to 1e11, rtol 1e-13, atol 1e-19;
      "hires": the eight-component photochemistry problem HIRES (right-hand
      side below) on [0, 321.8122], y(0) = (1, 0, 0, 0, 0, 0, 0, 0.0057),
      rtol 1e-13, atol 1e-19;
      "vdp6": van der Pol's equation in its scaled form y1' = y2,
      y2' = ((1 - y1^2) y2 - y1) / eps, y(0) = (2, 0), eps = 1e-6, on
      [0, 2], rtol = atol = 1e-13;
      "vdp12": the same with eps = 1e-12, rtol = atol = 1e-10 (tighter
      tolerances stop the Radau run at its smallest step in the boundary
      layer at t = 0); good to about 1e-9.
    The first three agree with the published end values of the classic
    test set to about 1e-11 relative.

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


def hires(t, y):
    f7 = 280.0 * y[5] * y[7] - 1.81 * y[6]
    return [-1.71 * y[0] + 0.43 * y[1] + 8.32 * y[2] + 0.0007,
            1.71 * y[0] - 8.75 * y[1],
            -10.03 * y[2] + 0.43 * y[3] + 0.035 * y[4],
            8.32 * y[1] + 1.71 * y[2] - 1.12 * y[3],
            -1.745 * y[4] + 0.43 * y[5] + 0.43 * y[6],
            -280.0 * y[5] * y[7] + 0.69 * y[3] + 1.71 * y[4] - 0.43 * y[5] + 0.69 * y[6],
            f7,
            -f7]


def hires_jac(t, y):
    j = np.zeros((8, 8))
    j[0, 0:3] = [-1.71, 0.43, 8.32]
    j[1, 0:2] = [1.71, -8.75]
    j[2, 2:5] = [-10.03, 0.43, 0.035]
    j[3, 1:4] = [8.32, 1.71, -1.12]
    j[4, 4:7] = [-1.745, 0.43, 0.43]
    j[5, 3:8] = [0.69, 1.71, -0.43 - 280.0 * y[7], 0.69, -280.0 * y[5]]
    j[6, 5:8] = [280.0 * y[7], -1.81, 280.0 * y[5]]
    j[7, :] = -j[6, :]
    return j


def scaled_vdp(eps):
    def f(t, y):
        return [y[1], ((1 - y[0] ** 2) * y[1] - y[0]) / eps]

    def jac(t, y):
        return [[0.0, 1.0], [(-2 * y[0] * y[1] - 1) / eps, (1 - y[0] ** 2) / eps]]
    return f, jac


lines.append("# end name t_end y1 y2 ...")
for name, f, jac, y0, tend, rtol, atol in [
        ("rober", rober, rober_jac, [1.0, 0.0, 0.0], 1e11, 1e-13, 1e-19),
        ("hires", hires, hires_jac, [1.0, 0, 0, 0, 0, 0, 0, 0.0057], 321.8122, 1e-13, 1e-19),
        ("vdp6", *scaled_vdp(1e-6), [2.0, 0.0], 2.0, 1e-13, 1e-13),
        ("vdp12", *scaled_vdp(1e-12), [2.0, 0.0], 2.0, 1e-10, 1e-10)]:
    e = solve_ivp(f, (0.0, tend), y0, method="Radau", rtol=rtol, atol=atol, jac=jac)
    assert e.status == 0, name
    lines.append(" ".join(["end", name, repr(float(tend))] + [repr(float(v)) for v in e.y[:, -1]]))
with open(os.path.join(HERE, "stiff_reference.txt"), "w") as out:
    out.write("\n".join(lines) + "\n")
