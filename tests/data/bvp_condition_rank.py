#!/usr/bin/python3
"""Rank of the n x 2n matrix [c d] of linear boundary conditions, by
numpy.linalg.matrix_rank, for the rank test of the linear boundary-value
driver. Writes bvp_condition_rank.txt: one case a line,
  name n rank c[0..n*n-1] d[0..n*n-1]   (row-major halves)
Run: /usr/bin/python3 bvp_condition_rank.py > bvp_condition_rank.txt"""
import numpy as np

rng = np.random.default_rng(20261215)
cases = []

def add(name, c, d):
    c = np.asarray(c, float); d = np.asarray(d, float)
    r = int(np.linalg.matrix_rank(np.hstack([c, d])))
    cases.append((name, c.shape[0], r, c, d))

for n in range(2, 6):
    for t in range(3):
        add(f"random_n{n}_{t}", rng.standard_normal((n, n)), rng.standard_normal((n, n)))
    # a row a combination of earlier ones, small integers (exact)
    c = rng.integers(-4, 5, (n, n)).astype(float); d = rng.integers(-4, 5, (n, n)).astype(float)
    k = rng.integers(1, n)
    w = rng.integers(1, 3, k)
    c[n - 1] = w @ c[:k]; d[n - 1] = w @ d[:k]
    add(f"integer_combination_n{n}", c, d)
    # a row a combination of others in general doubles (rank lost to rounding only)
    c = rng.standard_normal((n, n)); d = rng.standard_normal((n, n))
    c[n - 1] = 0.3 * c[0] + 0.7 * c[1 % n]; d[n - 1] = 0.3 * d[0] + 0.7 * d[1 % n]
    add(f"real_combination_n{n}", c, d)
    # c nonsingular, d zero; c singular, d zero
    add(f"d_zero_full_n{n}", rng.standard_normal((n, n)) + n * np.eye(n), np.zeros((n, n)))
    c = rng.standard_normal((n, n)); c[:, 0] = 0.0
    add(f"d_zero_singular_n{n}", c, np.zeros((n, n)))

# a row a multiple of another, either sign, and with mixed signs
for s in (2.0, -2.0, -0.5):
    add(f"multiple_{s}", [[1.0, -2.0], [s * 1.0, s * -2.0]], [[3.0, 0.5], [s * 3.0, s * 0.5]])
add("zero_row", [[1.0, 0.0, 2.0], [0.0, 0.0, 0.0], [0.0, 1.0, 0.0]], [[0.0, 1.0, 0.0], [0.0, 0.0, 0.0], [1.0, 0.0, 0.0]])
add("separated_full", [[1.0, 0.0], [0.0, 0.0]], [[0.0, 0.0], [1.0, 0.0]])
add("periodic_full", [[1.0, 0.0], [0.0, 1.0]], [[-1.0, 0.0], [0.0, -1.0]])

print("# name n rank(numpy.linalg.matrix_rank of [c d]) c(row-major) d(row-major)")
for name, n, r, c, d in cases:
    vals = " ".join(float(v).hex() for v in np.concatenate([c.ravel(), d.ravel()]))
    print(f"{name} {n} {r} {vals}")
