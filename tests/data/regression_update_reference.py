#!/usr/bin/env python3
"""Reference fits for the tests of the regression updates.

One data set (14 observations, 4 columns, positive weights, two responses)
and weighted least-squares fits from scratch of chosen observations,
columns and response, by numpy's lstsq on the weighted design (the
constant column first when the model has one):

    b, rss = |yw - Xw b|^2, df = #obs - ip, cov = rss/df (Xw'Xw)^-1,
    se = sqrt(diag cov).

The tests build the same models by adding and deleting observations and
variables, or by changing the response, and compare.

Writes regression_update_reference.txt beside this script:
    x <row values>      (14 lines)
    y ..., y2 ..., w ...
    fit <name> <mean 0|1> <response y|y2> obs <i...> cols <j...>
    b ...; se ...; cov ... (upper triangle packed by columns); rss <v> df <v>
"""
import os

import numpy as np


def fit(x, y, w, obs, cols, mean):
    X = x[np.ix_(obs, cols)]
    if mean == 0:
        X = np.column_stack([np.ones(len(obs)), X])
    sw = np.sqrt(w[obs])
    Xw = X * sw[:, None]
    yw = y[obs] * sw
    b, *_ = np.linalg.lstsq(Xw, yw, rcond=None)
    r = yw - Xw @ b
    rss = float(r @ r)
    df = len(obs) - X.shape[1]
    cov = rss / df * np.linalg.inv(Xw.T @ Xw)
    ip = X.shape[1]
    packed = [cov[i, j] for j in range(ip) for i in range(j + 1)]
    return b, np.sqrt(np.diag(cov)), packed, rss, df


def line(tag, values):
    return tag + " " + " ".join(repr(float(v)) for v in values)


def main():
    rng = np.random.default_rng(74)
    n = 14
    x = np.round(rng.normal(size=(n, 4)) * 2.0, 3)
    y = np.round(x @ np.array([1.0, -0.5, 2.0, 0.75]) + 3.0 + rng.normal(size=n) * 0.4, 3)
    y2 = np.round(x @ np.array([-2.0, 1.0, 0.0, 0.5]) - 1.0 + rng.normal(size=n) * 0.8, 3)
    w = np.round(rng.uniform(0.5, 2.0, size=n), 2)
    every = list(range(n))
    fits = [
        ("all", 0, "y", every, [0, 1, 2]),
        ("drop3", 0, "y", [i for i in every if i != 3], [0, 1, 2]),
        ("with_col3", 0, "y", every, [0, 1, 2, 3]),
        ("without_col1", 0, "y", every, [0, 2]),
        ("new_response", 0, "y2", every, [0, 1, 2]),
        ("no_constant", 1, "y", every, [0, 1, 2, 3]),
    ]
    out = ["# Weighted least-squares fits from scratch for the update tests;",
           "# written by regression_update_reference.py (see there for the layout)."]
    for row in x:
        out.append(line("x", row))
    out.append(line("y", y))
    out.append(line("y2", y2))
    out.append(line("w", w))
    for name, mean, resp, obs, cols in fits:
        b, se, cov, rss, df = fit(x, y if resp == "y" else y2, w, obs, cols, mean)
        out.append(f"fit {name} {mean} {resp} obs " + " ".join(map(str, obs)) + " cols " + " ".join(map(str, cols)))
        out.append(line("b", b))
        out.append(line("se", se))
        out.append(line("cov", cov))
        out.append(f"rss {rss!r} df {df}")
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "regression_update_reference.txt"), "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
