#!/usr/bin/env python3
"""Reference values for the rank correlation tests: Kendall's tau-b
(scipy.stats.kendalltau) and Spearman's coefficient (scipy.stats.spearmanr,
the product-moment correlation of average ranks) of every pair of columns of
a few data matrices, ties included.

Writes rank_correlation_reference.txt beside this script:
    case <id> <n> <m>
    x <m values>                 (n rows, observation order)
    tau <k> <l> <value>          (k < l, columns counted from 0)
    rho <k> <l> <value>
"""
import os

import numpy as np
from scipy import stats

rng = np.random.default_rng(20261215)


def cases():
    # Small integer ranges make runs of ties of every length.
    yield rng.integers(0, 4, size=(12, 3)).astype(float)
    yield rng.integers(0, 10, size=(30, 4)).astype(float)
    # Continuous data, no ties, and a column related to another.
    a = rng.standard_normal((25, 3))
    a[:, 2] = a[:, 0] + 0.3 * a[:, 2]
    yield a
    # Mixed: one column with long runs, values spanning many magnitudes.
    b = np.empty((40, 3))
    b[:, 0] = rng.integers(0, 3, size=40)
    b[:, 1] = np.exp(rng.uniform(-30, 30, size=40))
    b[:, 2] = -b[:, 1] + rng.integers(0, 2, size=40) * 1e20
    yield b
    # Two observations (the fewest allowed) and a pair in reverse order.
    yield np.array([[1.0, 2.0, 5.0], [2.0, 1.0, 5.5]])
    # Many observations, heavy ties.
    yield rng.integers(0, 6, size=(200, 3)).astype(float)


def main():
    out = []
    for cid, x in enumerate(cases()):
        n, m = x.shape
        out.append(f"case {cid} {n} {m}")
        for row in x:
            out.append("x " + " ".join(repr(float(v)) for v in row))
        for k in range(m):
            for l in range(k + 1, m):
                tau = stats.kendalltau(x[:, k], x[:, l]).statistic
                rho = stats.spearmanr(x[:, k], x[:, l]).statistic
                out.append(f"tau {k} {l} {float(tau)!r}")
                out.append(f"rho {k} {l} {float(rho)!r}")
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "rank_correlation_reference.txt"), "w") as f:
        f.write("# Made by rank_correlation_reference.py (scipy "
                + __import__("scipy").__version__ + ").\n")
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
