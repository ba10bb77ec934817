#!/usr/bin/env python3
"""Reference values for the complex QR and RQ factorisations and the complex
singular value decompositions, for matrices that are hard on them: graded
rows and columns, rank-deficient, with a zero column, with columns whose
part below the diagonal is negligible against a complex diagonal element,
and scaled to tiny, huge and (triangles only) subnormal magnitudes.

Two tables are written beside this script; a complex matrix is written as
the real and imaginary parts of each element in turn, row-major, and every
value with repr(), which round-trips.

  complex_qr_reference.txt, |R| by LAPACK through scipy.linalg.qr (zgeqrf)
  and scipy.linalg.rq (zgerqf). R's diagonal is real in both, but a row
  (QR) or column (RQ) of R may differ from LAPACK's by a unit factor, so
  the table holds |R|. Cases of three lines:
      kind m n                 (qr: m >= n, R n x n; rq: m <= n, R m x m)
      a (2*m*n values)
      |R| (k*k row-major, k = min(m, n), zeros below the diagonal)

  complex_svd_reference.txt, singular values by mpmath's complex SVD at
  40 significant digits, rounded to the nearest double. Cases of three
  lines:
      kind m n                 (triangle: m = n and a upper triangular;
                                general: any shape)
      a (2*m*n values)
      singular values, descending (min(m, n))

Run by hand: /usr/bin/python3 tests/data/complex_qr_svd_reference.py
"""
import os

import mpmath
import numpy as np
import scipy.linalg

mpmath.mp.dps = 40


def crandn(rng, m, n):
    return rng.standard_normal((m, n)) + 1j * rng.standard_normal((m, n))


def qr_cases(rng):
    out = []
    for m, n in [(6, 4), (9, 9), (12, 5)]:
        out.append(np.logspace(0, -12, m)[:, None] * crandn(rng, m, n))
        out.append(crandn(rng, m, n) * np.logspace(0, -12, n)[None, :])
    out.append(crandn(rng, 8, 2) @ crandn(rng, 2, 6))
    z = crandn(rng, 7, 5)
    z[:, 2] = 0.0
    out.append(z)
    # Column 0 is zero below a diagonal element that is not real: a unit
    # scalar makes it real and multiplies the rest of row 0.
    t = crandn(rng, 6, 4)
    t[1:, 0] = 0.0
    t[0, 0] = 3.0 + 4.0j
    out.append(t)
    out.append(crandn(rng, 6, 5) * 1e-300)
    out.append(crandn(rng, 6, 5) * 1e300)
    return out


def svd_values(a):
    s = mpmath.svd_c(mpmath.matrix(a.tolist()), compute_uv=False)
    return sorted((float(v) for v in s), reverse=True)


def svd_cases(rng):
    out = []
    # Triangles.
    for n, scale in [(1, 1.0), (2, 1.0), (6, 1.0), (10, 1.0)]:
        out.append(("triangle", np.triu(crandn(rng, n, n)) * scale))
    out.append(("triangle", np.triu(crandn(rng, 8, 8)) * np.logspace(0, -14, 8)[:, None]))
    out.append(("triangle", np.triu(crandn(rng, 7, 7)) * 1e-300))
    out.append(("triangle", np.triu(crandn(rng, 7, 7)) * 1e300))
    # Subnormal: the reciprocal of the largest element overflows.
    out.append(("triangle", np.triu(crandn(rng, 5, 5)) * 1e-310))
    d = np.triu(crandn(rng, 6, 6))
    d[3, 3] = 0.0
    out.append(("triangle", d))
    # General matrices.
    out.append(("general", np.logspace(0, -14, 8)[:, None] * crandn(rng, 8, 5)))
    out.append(("general", crandn(rng, 5, 8) * np.logspace(0, -14, 8)[None, :]))
    out.append(("general", crandn(rng, 7, 3) @ crandn(rng, 3, 6)))
    out.append(("general", crandn(rng, 6, 4) * 1e-300))
    out.append(("general", crandn(rng, 4, 6) * 1e300))
    h = np.array([[1.0 / (i + j + 1) for j in range(7)] for i in range(7)])
    out.append(("general", h * (1.0 + 0.5j)))
    out.append(("general", crandn(rng, 9, 9)))
    out.append(("general", crandn(rng, 5, 1)))
    out.append(("general", crandn(rng, 1, 6)))
    out.append(("general", crandn(rng, 12, 7)))
    return out


def matrix_line(a):
    return " ".join(f"{float(v.real)!r} {float(v.imag)!r}" for v in a.ravel()) + "\n"


def line(values):
    return " ".join(repr(float(v)) for v in values) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    rng = np.random.default_rng(20261222)
    with open(os.path.join(here, "complex_qr_reference.txt"), "w") as f:
        for a in qr_cases(rng):
            m, n = a.shape
            r = scipy.linalg.qr(a, mode="r")[0]
            f.write(f"qr {m} {n}\n")
            f.write(matrix_line(a))
            f.write(line(np.abs(np.triu(r[:n, :n])).ravel()))
            if not np.any(np.all(a == 0.0, axis=0)):
                # A zero row leaves the rows of R above it undetermined in
                # an RQ factorisation, so the zero-column case is left out.
                at = np.ascontiguousarray(a.T)
                r, _ = scipy.linalg.rq(at, mode="economic")
                f.write(f"rq {n} {m}\n")
                f.write(matrix_line(at))
                f.write(line(np.abs(np.triu(r[:n, :n])).ravel()))
    with open(os.path.join(here, "complex_svd_reference.txt"), "w") as f:
        for kind, a in svd_cases(rng):
            m, n = a.shape
            f.write(f"{kind} {m} {n}\n")
            f.write(matrix_line(a))
            f.write(line(svd_values(a)))


if __name__ == "__main__":
    main()
