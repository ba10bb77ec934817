#!/usr/bin/env python3
"""Reference solutions and Cholesky factors for the blocked LU and Cholesky
tests, from numpy/scipy (LAPACK dgesv and dpotrf behind them).

The matrices are not stored: their elements come from an integer hash that
the test computes the same way (entries k/1024 with |k| <= 1000, exact in
binary), and the symmetric positive-definite matrices are G G^T + n I with
G from the same hash, which is exact in double whatever the summation order.
Run from this folder:  /usr/bin/python3 blocked_lu_reference.py > blocked_lu_reference.txt

Format: one block per case,
    case <name> <rows> <cols>
followed by rows*cols hexadecimal doubles, row by row.
"""
import numpy as np
import scipy.linalg as sl


def hashed(i, j, seed):
    h = (i * 1000003 + j * 7919 + seed * 65537) & 0xFFFFFFFF
    h ^= h >> 13
    h = (h * 0x5BD1E995) & 0xFFFFFFFF
    h ^= h >> 15
    return ((h % 2001) - 1000) / 1024.0


def general(rows, cols, seed):
    return np.array([[hashed(i, j, seed) for j in range(cols)] for i in range(rows)])


def spd(n, seed):
    g = general(n, n, seed)
    return g @ g.T + n * np.eye(n)


def emit(name, m):
    m = np.atleast_2d(m)
    print(f"case {name} {m.shape[0]} {m.shape[1]}")
    for row in m:
        print(" ".join(float(x).hex() for x in row))


def main():
    print("# made by blocked_lu_reference.py; see its docstring")
    # General systems: X for A X = B and for A^T X = B, B = hashed(n, 3, seed + 1).
    for n, seed in ((3, 1), (17, 2), (100, 3), (130, 4)):
        a = general(n, n, seed)
        b = general(n, 3, seed + 1)
        emit(f"solve{n}", sl.solve(a, b))
        emit(f"solveT{n}", sl.solve(a.T, b))
    # Rows far beyond the square root of the overflow threshold: row i of
    # general(6, 6, 9) times 2^(700 - 100 i) for i < 3.
    a = general(6, 6, 9)
    for i in range(3):
        a[i] *= 2.0 ** (700 - 100 * i)
    b = general(6, 3, 10)
    emit("solvehuge6", sl.solve(a, b))
    # Cholesky factors (lower) of spd(n, seed).
    for n, seed in ((5, 11), (60, 12), (100, 13)):
        emit(f"chol{n}", np.linalg.cholesky(spd(n, seed)))


if __name__ == "__main__":
    main()
