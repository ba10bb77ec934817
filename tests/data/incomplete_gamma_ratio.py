"""The regularised incomplete gamma ratios P(a, z) and Q(a, z) at mpmath's
working precision, for the reference scripts of chapter g01
(g01_tails_sweep_ref.py, g01_deviate_edges_ref.py): the power series below
a + 1 and Legendre's continued fraction above, the other ratio as the
complement at raised precision, since mpmath's own route converges slowly
for large a.
"""
import mpmath as mp


def gamma_tails(a, z):
    """(P(a, z), Q(a, z)) at 40 digits."""
    a, z = mp.mpf(a), mp.mpf(z)
    with mp.workdps(mp.mp.dps + 20):
        lnpre = a * mp.log(z) - z - mp.loggamma(a)
        if z < a + 1:
            term = 1 / a
            s = term
            k = 0
            while True:
                k += 1
                term *= z / (a + k)
                s += term
                if term < s * mp.mpf(10) ** -(mp.mp.dps + 5):
                    break
            p = mp.exp(lnpre) * s
            return +p, +(1 - p)
        tiny = mp.mpf(10) ** -300
        b = z + 1 - a
        c = 1 / tiny
        d = 1 / b
        h = d
        i = 0
        while True:
            i += 1
            an = -i * (i - a)
            b += 2
            d = an * d + b
            d = 1 / (d if abs(d) > tiny else tiny)
            c = b + an / c
            c = c if abs(c) > tiny else tiny
            delta = d * c
            h *= delta
            if abs(delta - 1) < mp.mpf(10) ** -(mp.mp.dps + 5):
                break
        q = mp.exp(lnpre) * h
        return +(1 - q), +q
