#!/usr/bin/env python3
"""Sequences of points of the bracketing zero search, step by step.

A plain transcription of the one-step search (entries 1, 2, 3, 4 and -1 of
the reverse-communication routine) in Python floats (IEEE doubles, no fused
operations). For each case it drives the search the way a caller does and
writes one line per case:

    case <name> entry <1|-1> ir <ir> xtol <xtol> x0 <x> y0 <y>
    points <count> <p1> <p2> ...        (every point returned with ind = 4)
    end <code> <x> <y>                  (code 0 success, 66/67/68 failures)
    steps <string>                      (L linear, T three-point, B bisection, X exchange-only end)

Numbers are written with float.hex so the C++ test compares bits.
Run: python3 c05_interval_sequence.py > c05_interval_sequence.txt
"""
import math

EPS = 2.0 ** -53 * (1.0 + 2.0 ** -10)   # machine precision of the library
TINY = 2.0 ** -1022

FUNCS = {
    "sq2": lambda x: x * x - 2.0,
    "cubic": lambda x: (x * x - 2.0) * x - 5.0,
    "pole": lambda x: 1.0 / (x - 0.3),
    "triple": lambda x: (x - 0.4) * (x - 0.4) * (x - 0.4),
    "flat": lambda x: (x * x) * (x * x) * (x * x) * (x * x) * x,
    "step": lambda x: 1.0 if x > 0.123 else -1.0,
    "lin": lambda x: 3.0 * x - 1.0,
}


def sign(v):
    return 1.0 if v > 0.0 else -1.0


class Search:
    """The state of one search: the 17 remembered quantities by name."""

    def __init__(self):
        self.e = self.fe = self.b = self.fb = self.a = self.fa = 0.0
        self.d = self.fd = self.s1 = self.s2 = self.step = self.m = 0.0
        self.rteps = self.tiny = self.fmax = self.pole = self.k = 0.0
        self.kinds = ""


def one_call(S, x, y, fx, xtol, ir, ind):
    """Returns (x, y, fx, ind, code)."""
    wrel, wabs = 1.0, 1.0
    if ir == 1:
        wrel = 0.0
    if ir == 2:
        wabs = 0.0
    entry = ind
    if entry == 1:
        S.b = x
        return x, y, fx, 2, 0
    go_reset = False
    if entry in (-1, 2):
        if entry == -1:
            S.b = x
        if fx == 0.0:
            return x, x, fx, 0, 0
        S.fb = fx
        S.fmax = abs(fx)
        S.pole = 0.0
        x = y
        y = S.b
        S.fe = S.fb
        S.a = x
        if entry == 2:
            return x, y, fx, 3, 0
        fx = S.e
    if entry in (-1, 3):
        if fx == 0.0:
            return x, x, fx, 0, 0
        if sign(fx) == sign(S.fe):
            return x, y, fx, 0, 66
        S.fa = fx
        S.rteps = math.sqrt(EPS)
        S.fmax = max(S.fmax, abs(fx))
        S.tiny = TINY
        S.pole = 0.0
        go_reset = True
    if entry == 4:
        if fx == 0.0:
            return x, x, fx, 0, 0
        S.fb = fx
        if abs(fx) * S.rteps > S.fmax:
            S.pole = 1.0 if S.pole == 0.0 else -1.0
        else:
            S.pole = 0.0
        if (S.fe < 0.0 and S.fb > 0.0) or (S.fe >= 0.0 and S.fb < 0.0):
            if S.step == S.m:
                S.k = 0.0
            else:
                S.k = S.k + 1.0
        else:
            go_reset = True
    if go_reset:
        S.e = S.a
        S.fe = S.fa
        S.k = 0.0
    # exchange
    if abs(S.fe) < abs(S.fb):
        if S.a != S.e:
            S.d = S.a
            S.fd = S.fa
        S.a = S.b
        S.fa = S.fb
        S.b = S.e
        S.fb = S.fe
        S.e = S.a
        S.fe = S.fa
        x = S.b
    scale = max(wabs, wrel * abs(S.b))
    tol = scale * xtol * 0.5
    floor = EPS * scale * 2.0
    m = (S.e - S.b) * 0.5
    S.m = m
    if m == 0.0:
        return x, y, fx, 0, 68
    if abs(m) <= tol:
        if S.pole >= 0.0:
            return x, S.e, fx, 0, 0
        return x, y, fx, 0, 67
    if abs(m) <= floor:
        return x, y, fx, 0, 68
    if S.k >= 2.5:
        step = m
        S.kinds += "B"
    else:
        tol = tol if m > 0.0 else -tol
        p = (S.b - S.a) * S.fb
        if S.k <= 1.5:
            q = S.fa - S.fb
            S.kinds += "L"
        else:
            if S.d == S.b or S.d == S.a:
                return x, y, fx, 0, 68
            S.s1 = (S.fd - S.fb) / (S.d - S.b)
            S.s2 = (S.fd - S.fa) / (S.d - S.a)
            p = S.s2 * p
            q = S.fa * S.s1 - S.s2 * S.fb
            S.kinds += "T"
        if p < 0.0:
            p = -p
            q = -q
        if abs(p) <= S.tiny or p <= tol * q:
            step = tol
        elif m * q <= p:
            step = m
        else:
            step = p / q
    S.step = step
    S.d = S.a
    S.fd = S.fa
    S.a = S.b
    S.fa = S.fb
    S.b = S.b + step
    x = S.b
    y = S.e
    return x, y, fx, 4, 0


def run(fname, x0, y0, xtol, ir, entry):
    f = FUNCS[fname]
    S = Search()
    x, y = x0, y0
    points = []
    if entry == 1:
        ind = 1
        fx = 0.0
        x, y, fx, ind, code = one_call(S, x, y, fx, xtol, ir, ind)
        while ind in (2, 3):
            fx = f(x)
            x, y, fx, ind, code = one_call(S, x, y, fx, xtol, ir, ind)
    else:
        fx = f(x)
        S.e = f(y)
        ind = -1
        x, y, fx, ind, code = one_call(S, x, y, fx, xtol, ir, ind)
    while ind == 4:
        points.append(x)
        if len(points) > 400:
            raise RuntimeError("no end")
        fx = f(x)
        x, y, fx, ind, code = one_call(S, x, y, fx, xtol, ir, ind)
    return points, code, x, y, S.kinds


CASES = [
    ("sq2", 1.0, 2.0, 1e-12, 0),
    ("sq2", 1.0, 2.0, 1e-12, 1),
    ("sq2", 2.0, 0.0, 1e-10, 2),
    ("cubic", 2.0, 3.0, 1e-14, 0),
    ("cubic", 3.0, -4.0, 1e-13, 1),
    ("pole", 0.0, 1.0, 1e-12, 1),
    ("pole", 0.0, 1.0, 0.1, 1),
    ("triple", -1.0, 2.0, 1e-10, 1),
    ("flat", -1.0, 3.0, 1e-12, 0),
    ("step", -2.0, 5.0, 1e-9, 1),
    ("lin", 0.0, 1.0, 1e-15, 1),
    ("sq2", 1.0, 2.0, 1e-17, 1),      # half-bracket below the rounding floor
    ("cubic", 2.0, 3.0, 1e-17, 1),    # points stop moving: three-point step with d = a
    ("triple", -1.0, 2.0, 1e-17, 1),
    ("sq2", 1.0, 1.5, 1.0, 1),
    ("sq2", 2.0, 3.0, 1e-10, 1),
]


def main():
    for fname, x0, y0, xtol, ir in CASES:
        for entry in (1, -1):
            points, code, x, y, kinds = run(fname, x0, y0, xtol, ir, entry)
            print("case %s entry %d ir %d xtol %s x0 %s y0 %s" %
                  (fname, entry, ir, xtol.hex(), x0.hex(), y0.hex()))
            print("points %d %s" % (len(points), " ".join(p.hex() for p in points)))
            print("end %d %s %s" % (code, x.hex(), y.hex()))
            print("steps %s" % (kinds or "-"))


if __name__ == "__main__":
    main()
