"""Reference minimum of the convex quadratic of BoundUnits.QuadraticAtEverySizeOfItsVariables
(tests/optim/bound_units_test.cpp), by an independent route: mpmath at 40 digits.

f(y) = 0.5 y'Hy + c'y with H = M'M (M 8 x 5 standard normal, seed 5, as the test's
table holds it) is strictly convex; its minimum is -0.5 c'H^-1 c at y* = -H^-1 c.
In units x = 2^k y the minimum value does not change and x* = 2^k y*.
The condition of H (eigenvalues printed) is 11.

Run: python3 quadratic_units.py > quadratic_units.txt
"""
import mpmath as mp

mp.mp.dps = 40
H = [6.7468667015780879, -0.54253285945886265, 2.2842753690003108, 1.1813527029177557, 1.5237825090299291,
     -0.54253285945886265, 7.7846308509266766, 3.9069380207230981, -1.8576929399953974, -0.91720194074075845,
     2.2842753690003108, 3.9069380207230981, 4.8568468435117085, -1.4973910915602509, 0.36986386131814958,
     1.1813527029177557, -1.8576929399953974, -1.4973910915602509, 5.1459036944033025, 2.3313200232654903,
     1.5237825090299291, -0.91720194074075845, 0.36986386131814958, 2.3313200232654903, 6.7690214154220696]
C = [5.2167032472483754, -8.288783899932584, -0.87966007827911052, 2.690074297645269, -6.9559974308764803]
Hm = mp.matrix(5, 5)
for i in range(5):
    for j in range(5):
        Hm[i, j] = mp.mpf(H[5 * i + j])
c = mp.matrix([mp.mpf(v) for v in C])
y = -mp.lu_solve(Hm, c)
fmin = (c.T * y)[0] / 2
print("fmin", mp.nstr(fmin, 20))
print("ystar", " ".join(mp.nstr(v, 20) for v in y))
ev = mp.eigsy(Hm)[0]
print("eigenvalues", " ".join(mp.nstr(v, 6) for v in ev))
