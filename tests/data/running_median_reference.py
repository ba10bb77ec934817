#!/usr/bin/env python3
"""Reference values for the running-median smoothing tests.

Two tables in running_median_reference.txt beside this script:

    window <span> <n> <y: n values> <out: n values>
        running medians of span 4 or 5 written to position s + 2 for each
        window y[s .. s+span-1] (numpy.median: the mean of the two middle
        values for span 4), the other positions unchanged; for span 5 the
        interior equals scipy.signal.medfilt(y, 5), checked here.
    smooth <kind> <n> <y: n values> <smooth: n values> <rough: n values>
        "3RSSH, twice" (kind 0) and "4253H, twice" (kind 1) by a plain model
        below that copies every sequence before it changes it (the library
        works in place), so the two share no code and no trick.

Values are written with repr, so the table holds every bit. The model also
checks the two worked examples of the smoothers before anything is written.
"""
import os
from fractions import Fraction

import numpy as np
from scipy import signal

rng = np.random.default_rng(72)


def med3(a, b, c):
    return sorted([a, b, c])[1]


def running3(y):
    n = len(y)
    z = list(y)
    for i in range(1, n - 1):
        z[i] = med3(y[i - 1], y[i], y[i + 1])
    return z, z != list(y)


def end_rule(y):
    n = len(y)
    z = list(y)
    z[0] = med3(3.0 * y[1] - 2.0 * y[2], y[0], y[1])
    z[n - 1] = med3(3.0 * y[n - 2] - 2.0 * y[n - 3], y[n - 1], y[n - 2])
    return z


def three_r(y):
    changed = True
    while changed:
        y, changed = running3(y)
    return end_rule(y)


def split(y):
    n = len(y)

    def at(j):  # outside the sequence: y[-1] is y[2], y[n] is y[n-3]
        return y[2] if j == -1 else (y[n - 3] if j == n else y[j])

    z = list(y)
    for i in range(1, n):
        if y[i - 1] == y[i] and (at(i + 1) - y[i]) * (y[i - 1] - at(i - 2)) < 0:
            if i >= 3:
                z[i - 1] = med3(3.0 * y[i - 2] - 2.0 * y[i - 3], y[i - 1], y[i - 2])
            if i < n - 2:
                z[i] = med3(3.0 * y[i + 1] - 2.0 * y[i + 2], y[i], y[i + 1])
    return z, z != list(y)


def hanning(y):
    z = list(y)
    for i in range(1, len(y) - 1):
        z[i] = (y[i + 1] + y[i] + y[i] + y[i - 1]) / 4.0
    return z


def pass_3rssh(y):
    y = three_r(y)
    y, changed = split(y)
    if changed:
        y = three_r(y)
        y, changed = split(y)
        if changed:
            y = three_r(y)
    return hanning(y)


def windows(y, span):
    n = len(y)
    z = list(y)
    for s in range(n - span + 1):
        z[s + 2] = float(np.median(y[s:s + span]))
    return z


def pass_4253h(y):
    n = len(y)
    last, before_last = y[n - 1], y[n - 2]
    z = windows(y, 4)
    z[1] = (y[1] + y[0]) / 2.0
    z[n - 1] = (last + before_last) / 2.0
    y = z
    z = list(y)
    for i in range(1, n - 1):
        z[i] = (y[i + 1] + y[i]) / 2.0
    z[n - 1] = last
    y = z
    u = med3(y[0], y[1], y[2])
    v = med3(y[n - 1], y[n - 2], y[n - 3])
    z = windows(y, 5)
    z[1], z[n - 2] = u, v
    y, _ = running3(z)
    return hanning(end_rule(y))


def twice(y, one_pass):
    s = one_pass(y)
    r = one_pass([a - b for a, b in zip(y, s)])
    smooth = [a + b for a, b in zip(r, s)]
    return smooth, [a - b for a, b in zip(y, smooth)]


def check_worked_examples():
    y = [4.0, 1, 3, 6, 6, 4, 1, 6, 2, 4, 2]
    s, r = twice(y, pass_3rssh)
    want = [Fraction(v) for v in ["3", "3", "3", "13/4", "15/4", "4", "4", "7/2", "5/2", "2", "2"]]
    assert [Fraction(v) for v in s] == want, s
    s, r = twice(y, pass_4253h)
    want = [Fraction(v) for v in ["4", "4", "271/64", "301/64", "79/16", "301/64", "255/64",
                                  "13/4", "377/128", "349/128", "75/32"]]
    assert [Fraction(v) for v in s] == want, s


def sequences():
    # Small integers (flats, ties, plateaus), then quarters with spikes,
    # then plain normal noise and a trend with noise.
    for n in (7, 8, 9, 12, 20, 40):
        yield [float(v) for v in rng.integers(0, 5, size=n)]
    for n in (11, 33):
        y = rng.integers(-8, 8, size=n) / 4.0
        y[rng.integers(0, n, size=3)] += 20.0
        yield [float(v) for v in y]
    for n in (15, 64):
        yield [float(v) for v in rng.standard_normal(n)]
    t = np.arange(50, dtype=float)
    yield [float(v) for v in 0.1 * t + rng.standard_normal(50)]


def main():
    check_worked_examples()
    out = []
    for y in sequences():
        n = len(y)
        for span in (4, 5):
            z = windows(y, span)
            if span == 5:
                interior = signal.medfilt(np.array(y), 5)[2:n - 2]
                assert list(interior) == z[2:n - 2]
            out.append(f"window {span} {n} " + " ".join(repr(v) for v in y + z))
        for kind, one_pass in ((0, pass_3rssh), (1, pass_4253h)):
            s, r = twice(y, one_pass)
            out.append(f"smooth {kind} {n} " + " ".join(repr(float(v)) for v in y + s + r))
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "running_median_reference.txt"), "w") as f:
        f.write("# Made by running_median_reference.py.\n")
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
