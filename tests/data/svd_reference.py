#!/usr/bin/env python3
"""Reference singular values, computed by mpmath's SVD at 40 significant
digits, for bidiagonal and general matrices that are hard on a QR
iteration: graded both ways, with zeros on the diagonal or super-diagonal,
rank-deficient, clustered, ill-conditioned, and scaled to tiny, huge and
subnormal magnitudes.

Writes two tables beside this script, values written with repr() (which
round-trips) after rounding the reference to the nearest double:
  svd_bidiag_reference.txt, cases of four lines:
      bidiag n 0
      d (n values)
      e (n-1 values; an empty line when n = 1)
      singular values, descending
  svd_reference.txt, cases of three lines:
      general m n
      a (m*n, row-major)
      singular values, descending (min(m, n))
Run by hand: /usr/bin/python3 tests/data/svd_reference.py
"""
import os
import random

import mpmath

mpmath.mp.dps = 40


def singular_values(rows):
    a = mpmath.matrix(rows)
    s = mpmath.svd_r(a, compute_uv=False)
    return sorted((float(v) for v in s), reverse=True)


def bidiag_rows(d, e):
    n = len(d)
    rows = [[mpmath.mpf(0)] * n for _ in range(n)]
    for i in range(n):
        rows[i][i] = mpmath.mpf(d[i])
        if i + 1 < n:
            rows[i][i + 1] = mpmath.mpf(e[i])
    return rows


def bidiag_cases(rng):
    u = lambda: rng.uniform(-1.0, 1.0)
    out = []
    n = 12
    out.append(([10.0 ** -i * (1 + u() / 4) for i in range(n)], [10.0 ** -i * u() for i in range(n - 1)]))
    out.append(([10.0 ** (i - n) * (1 + u() / 4) for i in range(n)], [10.0 ** (i - n) * u() for i in range(n - 1)]))
    d = [u() for _ in range(10)]
    d[4] = 0.0
    out.append((d, [u() for _ in range(9)]))
    e = [u() for _ in range(9)]
    e[3] = 0.0
    out.append(([u() for _ in range(10)], e))
    out.append(([1e-300 * u() for _ in range(8)], [1e-300 * u() for _ in range(7)]))
    out.append(([1e300 * u() for _ in range(8)], [1e300 * u() for _ in range(7)]))
    out.append(([1e-310 * u() for _ in range(6)], [1e-310 * u() for _ in range(5)]))
    out.append(([1.0 + 1e-9 * u() for _ in range(9)], [1e-5 * u() for _ in range(8)]))
    out.append(([-2.5], []))
    out.append(([u() for _ in range(30)], [u() for _ in range(29)]))
    # A diagonal that is zero at the bottom and a super-diagonal that is not.
    d = [u() for _ in range(7)]
    d[-1] = 0.0
    out.append((d, [u() for _ in range(6)]))
    return out


def general_cases(rng):
    u = lambda: rng.uniform(-1.0, 1.0)
    out = []
    out.append([[10.0 ** -(2 * i) * u() for _ in range(5)] for i in range(8)])
    out.append([[10.0 ** -(2 * j) * u() for j in range(8)] for _ in range(5)])
    x = [[u() for _ in range(3)] for _ in range(7)]
    y = [[u() for _ in range(6)] for _ in range(3)]
    out.append([[sum(x[i][k] * y[k][j] for k in range(3)) for j in range(6)] for i in range(7)])
    out.append([[1e-300 * u() for _ in range(4)] for _ in range(6)])
    out.append([[1e300 * u() for _ in range(6)] for _ in range(4)])
    out.append([[1.0 / (i + j + 1) for j in range(8)] for i in range(8)])
    out.append([[u() for _ in range(9)] for _ in range(9)])
    out.append([[u() for _ in range(1)] for _ in range(5)])
    out.append([[u() for _ in range(7)] for _ in range(1)])
    return out


def line(values):
    return " ".join(repr(float(v)) for v in values) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    rng = random.Random(20261215)
    with open(os.path.join(here, "svd_bidiag_reference.txt"), "w") as f:
        for d, e in bidiag_cases(rng):
            f.write(f"bidiag {len(d)} 0\n")
            f.write(line(d))
            f.write(line(e))
            f.write(line(singular_values(bidiag_rows(d, e))))
    with open(os.path.join(here, "svd_reference.txt"), "w") as f:
        for a in general_cases(rng):
            m, n = len(a), len(a[0])
            f.write(f"general {m} {n}\n")
            f.write(line(v for row in a for v in row))
            f.write(line(singular_values([[mpmath.mpf(v) for v in row] for row in a])))


if __name__ == "__main__":
    main()
