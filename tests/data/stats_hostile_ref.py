#!/usr/bin/env python3
"""Reference values for tests/stats/hostile_arguments_test.cpp (mpmath).

Run by hand; the printed values are copied into the test's tables.
"""
import mpmath as mp

mp.mp.dps = 50


def f_upper(f, d1, d2):
    # P(F > f) = I_y(d2/2, d1/2), y = d2 / (d1 f + d2)
    f, d1, d2 = mp.mpf(f), mp.mpf(d1), mp.mpf(d2)
    y = d2 / (d1 * f + d2)
    return mp.betainc(d2 / 2, d1 / 2, 0, y, regularized=True)


def f_deviate(p, d1, d2):
    p, d1, d2 = mp.mpf(p), mp.mpf(d1), mp.mpf(d2)
    lower = lambda f: mp.betainc(d1 / 2, d2 / 2, 0, d1 * f / (d1 * f + d2), regularized=True) - p
    # bisection in log f
    lo, hi = mp.mpf(-300), mp.mpf(300)
    for _ in range(400):
        mid = (lo + hi) / 2
        if lower(mp.e ** mid) > 0:
            hi = mid
        else:
            lo = mid
    return mp.e ** ((lo + hi) / 2)


def beta_deviate(p, a, b):
    p, a, b = mp.mpf(p), mp.mpf(a), mp.mpf(b)
    lo, hi = mp.mpf(0), mp.mpf(1)
    for _ in range(400):
        mid = (lo + hi) / 2
        if mp.betainc(a, b, 0, mid, regularized=True) > p:
            hi = mid
        else:
            lo = mid
    return (lo + hi) / 2


def t_deviate(p_upper, df):
    # the t > 0 with P(T > t) = p_upper
    p, df = mp.mpf(p_upper), mp.mpf(df)
    sf = lambda t: mp.betainc(df / 2, mp.mpf(1) / 2, 0, df / (df + t * t), regularized=True) / 2
    lo, hi = mp.mpf(0), mp.mpf(1e10)
    for _ in range(400):
        mid = (lo + hi) / 2
        if sf(mid) > p:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def show(label, v):
    print(f"{label}: {mp.nstr(v, 17)}")


show("g01edc upper f=1e20 df 0.01 0.01", f_upper(1e20, 0.01, 0.01))
show("g01edc upper f=1e17 df 1 1", f_upper(1e17, 1, 1))
show("g01edc upper f=DBL_MAX df 1 1", f_upper(mp.mpf(2) ** 1024 - mp.mpf(2) ** 971, 1, 1))
show("g01edc upper f=1e300 df 3 0.5", f_upper(1e300, 3, 0.5))
show("g01fdc p=0.98383256290724885 df 34.332297557386731 1.1418321818924235",
     f_deviate('0.98383256290724885', '34.332297557386731', '1.1418321818924235'))
show("g01fdc p=0.99 df 5000 0.5", f_deviate('0.99', 5000, '0.5'))
show("g01fdc p=0.9 df 3 1", f_deviate('0.9', 3, 1))
show("g01fec p=0.50039754873546505 a=0.30945 b=0.25811",
     beta_deviate('0.50039754873546505', '0.30945', '0.25811'))
show("g01fec p=0.5 a=0.6189/2 b=0.5162/2", beta_deviate('0.5', '0.30945', '0.2581'))
show("t upper 0.4999 df 1.5", t_deviate('0.4999', '1.5'))
show("t upper 0.45 df 2.5", t_deviate('0.45', '2.5'))
show("t upper 0.4999 df 0.5", t_deviate('0.4999', '0.5'))
show("normal upper deviate 0.025", -mp.sqrt(2) * mp.erfinv(2 * mp.mpf('0.025') - 1))
show("normal upper deviate 0.3", -mp.sqrt(2) * mp.erfinv(2 * mp.mpf('0.3') - 1))
show("normal lower prob 1.5", mp.ncdf(mp.mpf('1.5')))
show("normal lower prob -0.25", mp.ncdf(mp.mpf('-0.25')))
show("chi2 upper x=120 n=120", mp.gammainc(60, 60, mp.inf, regularized=True))
show("chi2 upper x=119 n=119", mp.gammainc(mp.mpf(119) / 2, mp.mpf(119) / 2, mp.inf, regularized=True))
show("t upper t=2.5 df=19.999",
     mp.betainc(mp.mpf('19.999') / 2, mp.mpf(1) / 2, 0, mp.mpf('19.999') / (mp.mpf('19.999') + mp.mpf('6.25')),
                regularized=True) / 2)
for df in (1, 2, 3):
    show(f"t upper deviate 0.05 df={df}", t_deviate('0.05', df))
show("normal lower prob 1.5 (check)", mp.ncdf(1.5))
show("g01eec I_0.45(10, 10)", mp.betainc(10, 10, 0, mp.mpf('0.45'), regularized=True))
show("g01eec I_0.45(10+, 10+)",
     mp.betainc(mp.mpf(10) + mp.mpf(2) ** -49, mp.mpf(10) + mp.mpf(2) ** -49, 0, mp.mpf('0.45'), regularized=True))
show("g01edc upper f=2.57e12 df 39.020642335557618 0.20782691775413492",
     f_upper('2.57e12', '39.020642335557618', '0.20782691775413492'))


# Student's t at the ends of its range: points next to 0 (the central
# probability from I_y(1/2, df/2), y = t^2 / (df + t^2), without forming
# 1 - y), far out in the tails, and degrees of freedom past 1e20 (the
# normal probability with its first correction, Q(t) + phi(t)(t^3 + t)/(4 df),
# exact to double precision there). Arguments are the doubles the test passes.
def t_central(t, df):
    t, df = mp.mpf(t), mp.mpf(df)
    if df > mp.mpf(10) ** 20:
        return mp.erf(t / mp.sqrt(2)) - mp.npdf(t) * (t ** 3 + t) / (2 * df)
    return mp.betainc(mp.mpf(1) / 2, df / 2, 0, t * t / (df + t * t), regularized=True)


def t_upper(t, df):
    t, df = mp.mpf(t), mp.mpf(df)
    if df > mp.mpf(10) ** 20:
        return mp.ncdf(-t) + mp.npdf(t) * (t ** 3 + t) / (4 * df)
    return mp.betainc(df / 2, mp.mpf(1) / 2, 0, df / (df + t * t), regularized=True) / 2


for t, df in [(1e-10, 5.0), (1e-300, 30.0), (1e-10, 30.0), (1e-7, 19.999)]:
    show(f"t central t={t!r} df={df!r}", t_central(t, df))
show("t central t=1e-12 df=1e250", t_central(1e-12, 1e250))
show("t two-sided t=2e-9 df=15", 1 - t_central(2e-9, 15.0))
show("t upper t=3 df=1e200", t_upper(3.0, 1e200))
for t, df in [(1e3, 30.0), (1e10, 20.0), (1e6, 25.0)]:
    show(f"t upper t={t!r} df={df!r}", t_upper(t, df))


# The t deviate next to the centre: t = d / (2 f(0)) (1 + (df + 1)/(6 df) t^2 + ...)
# for d = |2P - 1|, f(0) = Gamma((df+1)/2) / (sqrt(df pi) Gamma(df/2));
# printed is 1 / (2 f(0)), the factor the first term puts on d.
def half_over_f0(df):
    df = mp.mpf(df)
    return mp.sqrt(df * mp.pi) * mp.gamma(df / 2) / (2 * mp.gamma((df + 1) / 2))


for df in ('1.5', '2.5', '3', '10', '50'):
    show(f"t deviate per unit d at the centre df={df}", half_over_f0(df))


# Far tails of the t deviate: the t > 0 whose two-sided tail
# I_x(df/2, 1/2), x = df / (df + t^2), is p, by bisection in ln t.
def t_deviate_two_sided(p, df):
    p, df = mp.mpf(p), mp.mpf(df)
    two = lambda t: mp.betainc(df / 2, mp.mpf(1) / 2, 0, df / (df + t * t), regularized=True)
    lo, hi = mp.mpf(0), mp.mpf(800)
    for _ in range(300):
        mid = (lo + hi) / 2
        if two(mp.e ** mid) > p:
            lo = mid
        else:
            hi = mid
    return mp.e ** ((lo + hi) / 2)


for p, df in [(2e-300, '1.01'), (2e-300, '1.5'), (2e-100, '2.5'), (mp.mpf(2) ** -1074, '10'), (2 * mp.mpf(2) ** -1074, '3')]:
    show(f"t deviate two-sided {mp.nstr(p, 5)} df={df}", t_deviate_two_sided(p, df))


# Snedecor's F where df1 f or df2 / f underflows: both tails straight from
# their own points (x = df1 f / (df1 f + df2) and y = 1 - x formed
# exactly), at a precision that holds 1 - x; the chi-squared limits
# (df2 or df1 infinite) likewise from the incomplete gamma ratios.
def f_tails(f, d1, d2):
    with mp.workdps(1400):
        f, a, b = mp.mpf(f), mp.mpf(d1) / 2, mp.mpf(d2) / 2
        x, y = a * f / (a * f + b), b / (a * f + b)
        return (mp.betainc(a, b, 0, x, regularized=True), mp.betainc(b, a, 0, y, regularized=True))


def chi2_tails(x, df):
    with mp.workdps(1400):
        a, z = mp.mpf(df) / 2, mp.mpf(x) / 2
        return (mp.gammainc(a, 0, z, regularized=True), mp.gammainc(a, z, mp.inf, regularized=True))


for f, d1, d2 in [(1e-300, 1e-300, 0.01), (4e-320, 0.5, 1e5), (1e300, 1.0, 1e-300), (1e-10, 1e-10, 1e5), (1.0, 1e-7, 1e5)]:
    lo, up = f_tails(f, d1, d2)
    show(f"F lower f={f!r} df {d1!r} {d2!r}", lo)
    show(f"F upper f={f!r} df {d1!r} {d2!r}", up)
# df2 = +Inf: df1 F is chi-squared with df1; df1 = +Inf: df2 / F with df2.
lo, up = chi2_tails(mp.mpf(1e-300) * mp.mpf(1e-300), 1e-300)
show("F df2=Inf lower f=1e-300 df1=1e-300", lo)
show("F df2=Inf upper f=1e-300 df1=1e-300", up)
lo, up = chi2_tails(mp.mpf(1e-300) / mp.mpf(1e300), 1e-300)
show("F df1=Inf upper f=1e300 df2=1e-300 (chi2 lower)", lo)
show("F df1=Inf lower f=1e300 df2=1e-300 (chi2 upper)", up)
