#!/usr/bin/env python3
"""Reference variance-covariance matrices sigma^2 (A^T A)^-1 of least-squares
fits, for the covariance tests.

For each case a random m x p matrix A (numpy) is reduced two ways: the
upper triangular factor U of a QR factorisation (numpy.linalg.qr) and the
singular value decomposition A = W diag(s) V^T (numpy.linalg.svd). The
reference matrices are then computed by mpmath at 50 digits from the doubles
written to the table, so they are exact up to the final rounding whatever
rounding numpy made:
    from U:   sigma^2 (U^T U)^-1
    from SVD: sigma^2 sum_k v_k v_k^T / s_k^2     (k < rank)
Cases with rank < p use only the leading singular values (a truncated fit).

Writes covariance_reference.txt beside this script. Each case:
    case <name> p rank
    sigma
    U          (p*p, row-major, zeros below the diagonal)
    s          (rank values)
    Vt         (rank*p, row-major: row k is v_k)
    covU       (p*p, full symmetric)
    covS       (p*p, full symmetric)
Values are written in hexadecimal floating point (float.hex), read back
exactly with strtod.
Run by hand: /usr/bin/python3 tests/data/covariance_reference.py
"""
import os

import mpmath
import numpy as np

mpmath.mp.dps = 50


def mat(rows, cols, values):
    return mpmath.matrix([[mpmath.mpf(values[i][j]) for j in range(cols)] for i in range(rows)])


def cases():
    rng = np.random.default_rng(20261215)
    out = []
    for name, m, p, rank, sigma, scale in [
        ("square", 5, 5, 5, 0.75, None),
        ("tall", 12, 6, 6, 1.5, None),
        ("graded", 10, 4, 4, 2.0, [1.0, 1e-3, 1e2, 1e-5]),
        ("truncated", 9, 5, 3, 0.5, None),
        ("one", 3, 1, 1, 3.0, None),
    ]:
        a = rng.standard_normal((m, p))
        if scale is not None:
            a = a * np.array(scale)[None, :]
        out.append((name, a, p, rank, sigma))
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    lines = []
    for name, a, p, rank, sigma in cases():
        u = np.triu(np.linalg.qr(a, mode="r"))
        _, s, vt = np.linalg.svd(a, full_matrices=False)
        s = s[:rank]
        vt = vt[:rank, :]
        sg = mpmath.mpf(sigma)
        um = mat(p, p, u)
        cov_u = sg * sg * (um.T * um) ** -1
        cov_s = mpmath.zeros(p, p)
        for k in range(rank):
            w = sg * sg / (mpmath.mpf(s[k]) ** 2)
            for i in range(p):
                for j in range(p):
                    cov_s[i, j] += w * mpmath.mpf(vt[k, i]) * mpmath.mpf(vt[k, j])
        lines.append(f"case {name} {p} {rank}")
        lines.append(float(sigma).hex())
        lines.append(" ".join(float(v).hex() for v in u.ravel()))
        lines.append(" ".join(float(v).hex() for v in s))
        lines.append(" ".join(float(v).hex() for v in vt.ravel()))
        lines.append(" ".join(float(cov_u[i, j]).hex() for i in range(p) for j in range(p)))
        lines.append(" ".join(float(cov_s[i, j]).hex() for i in range(p) for j in range(p)))
    with open(os.path.join(here, "covariance_reference.txt"), "w") as f:
        f.write("# made by covariance_reference.py (numpy factors, mpmath covariances)\n")
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
