#!/usr/bin/env python3
"""Reference minimum of Penalty II with 4 variables (8 residuals) under
upper bounds on its variables of even 0-based index (0.16999940001532982
and 0.42209133186628256, none on the others; they cut off the unconstrained
minimum), for the minimiser under simple bounds with function values started
from 0.5 in every variable, beyond the bound of x_3. Found as in
bound_moved_start_minima.py: scipy's least_squares (trf, analytic Jacobian,
tolerances 1e-15) and L-BFGS-B from the start and two others (each moved onto
the bounds); the least value is kept, and at least three runs must agree with
it to 1e-12 absolute. (Penalty I with 10 variables from (1, 2, ..., 10)
under its bounds takes the minimum of bound_moved_start_minima.txt.)

Writes bound_stalled_minima.txt beside this script: "name n f x_1 ... x_n".
"""
import numpy as np

from bound_moved_start_minima import bounded_minimum, penalty2, penalty2_jac, write_table


def main():
    upper = [0.16999940001532982, np.inf, 0.42209133186628256, np.inf]
    lines = ["# name n f x_1 ... x_n: least squares minimum under upper bounds on every other variable",
             bounded_minimum("penalty_ii_4", penalty2, penalty2_jac, upper, [[0.5] * 4, [0.1] * 4, [5.0] * 4])]
    write_table("bound_stalled_minima.txt", lines)


if __name__ == "__main__":
    main()
