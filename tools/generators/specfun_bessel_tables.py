"""Coefficient tables of the exponential, sine, cosine and Fresnel integrals,
the Bessel, modified Bessel, Airy and Kelvin functions.

Run by hand from the repository root:

    python3 tools/generators/specfun_bessel_tables.py

It writes specfun/tables_integrals.h (exponential, sine, cosine and Fresnel
integrals), specfun/tables_bessel.h (Bessel and modified Bessel functions),
specfun/tables_airy.h and specfun/tables_kelvin.h. Every set is the truncated Chebyshev
expansion of its function on the variable's whole range [-1, 1], computed
with mpmath at 60 digits; the power forms are that expansion rewritten in
powers of the variable. For each set the three lowest coefficients are
checked against the values the routines are known to carry, which catches a
wrong function or variable.
"""
import os
import sys

import mpmath as mp

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chebfit import chebyshev_series, chebyshev_to_power, cpp_array, fit_error, write_header  # noqa: E402

mp.mp.dps = 60
ONE = mp.mpf(1)
HALF = ONE / 2
PI = mp.pi
SQRT3 = mp.sqrt(3)


def ai(x):
    return mp.airyai(x)


def bi(x):
    return mp.airybi(x)


def aip(x):
    return mp.airyai(x, derivative=1)


def bip(x):
    return mp.airybi(x, derivative=1)


# --- exponential, cosine and sine integrals -------------------------------

def e1_p1(s):  # 0 < x <= 1, s = 2x - 1
    x = (s + 1) / 2
    return mp.e1(x) + mp.log(x)


def e1_p2(s):  # 1 < x <= 2, s = 2x - 3
    return mp.e1((s + 3) / 2)


def e1_p3(s):  # 2 < x <= 4, s = x - 3
    return mp.e1(s + 3)


def e1_p4(t):  # x > 4, t = 14.5/(x + 3.25) - 1
    x = mp.mpf(14.5) / (t + 1) - mp.mpf(3.25)
    return x * mp.exp(x) * mp.e1(x)


def ci_p(t):  # 0 < x <= 16, t = x^2/128 - 1
    x = mp.sqrt(128 * (t + 1))
    return mp.ci(x) - mp.log(x)


def si_p(t):
    x = mp.sqrt(128 * (t + 1))
    return mp.si(x) / x


def sici_aux(x):
    """The auxiliary functions f and g: Ci = f sin x - g cos x,
    Si = pi/2 - f cos x - g sin x."""
    c, s = mp.cos(x), mp.sin(x)
    ci, sm = mp.ci(x), mp.si(x) - PI / 2
    return ci * s - sm * c, -ci * c - sm * s


def sici_f(t):  # x > 16, t = 512/x^2 - 1
    x = mp.sqrt(512 / (t + 1))
    return sici_aux(x)[0] * x


def sici_g(t):
    x = mp.sqrt(512 / (t + 1))
    return sici_aux(x)[1] * x * x


# --- Fresnel integrals -------------------------------------------------------

def fresnel_x_small(t):  # t = 2(x/3)^4 - 1
    return 3 * mp.root((t + 1) / 2, 4)


def fresnel_s(t):
    x = fresnel_x_small(t)
    return mp.fresnels(x) / x ** 3


def fresnel_c(t):
    x = fresnel_x_small(t)
    return mp.fresnelc(x) / x


def fresnel_aux(x):
    """f and g: S = 1/2 - f cos(pi x^2/2) - g sin, C = 1/2 + f sin - g cos."""
    ph = PI * x * x / 2
    c, s = mp.cos(ph), mp.sin(ph)
    a, b = HALF - mp.fresnels(x), mp.fresnelc(x) - HALF
    return a * c + b * s, a * s - b * c


def fresnel_x_large(t):  # t = 2(3/x)^4 - 1
    return 3 / mp.root((t + 1) / 2, 4)


def fresnel_f(t):
    x = fresnel_x_large(t)
    return fresnel_aux(x)[0] * x


def fresnel_g(t):
    x = fresnel_x_large(t)
    return fresnel_aux(x)[1] * x ** 3


# --- Bessel functions J0, J1, Y0, Y1 -----------------------------------------

def x_small_j(t):  # t = x^2/32 - 1
    return mp.sqrt(32 * (t + 1))


def j0_series(t):
    return mp.besselj(0, x_small_j(t))


def y0_rem(t):
    x = x_small_j(t)
    return mp.bessely(0, x) - 2 / PI * mp.log(x) * mp.besselj(0, x)


def j1_series(t):
    x = x_small_j(t)
    return 8 * mp.besselj(1, x) / x


def y1_rem(t):
    x = x_small_j(t)
    return 8 / x * (mp.bessely(1, x) - 2 / PI * mp.log(x) * mp.besselj(1, x) + 2 / (PI * x))


def hankel_pq(n, u):  # u = 128/x^2 - 1; returns P and (x/8) Q
    x = mp.sqrt(128 / (u + 1))
    chi = x - (2 * n + 1) * PI / 4
    amp = mp.sqrt(2 / (PI * x))
    j, y = mp.besselj(n, x), mp.bessely(n, x)
    c, s = mp.cos(chi), mp.sin(chi)
    p = (j * c + y * s) / amp
    q = (y * c - j * s) / amp
    return p, q * x / 8


# --- Airy functions ----------------------------------------------------------

def airy_x1(t):  # 0 < x < 4.5, t = 4x/9 - 1
    return 9 * (t + 1) / 4


def airy_x2(t):  # 4.5 <= x < 9, t = 4x/9 - 3
    return 9 * (t + 3) / 4


def airy_x3(u):  # x >= 9, u = 36/zeta - 1
    zeta = 36 / (u + 1)
    return mp.cbrt(mp.mpf(1.5) * zeta) ** 2, zeta


def airy_xneg(t):  # -5 <= x < 0, T = -2(x/5)^3 - 1
    return -5 * mp.cbrt((t + 1) / 2)


def airy_xosc(u):  # x < -5, u = -250/x^3 - 1
    return -mp.cbrt(250 / (u + 1))


def airy_f(t):
    x = airy_xneg(t)
    return (ai(x) + bi(x) / SQRT3) / 2


def airy_g(t):
    x = airy_xneg(t)
    return -(ai(x) - bi(x) / SQRT3) / (2 * x)


def airy_fd(t):
    x = airy_xneg(t)
    return (aip(x) + bip(x) / SQRT3) / (2 * x * x)


def airy_gd(t):
    x = airy_xneg(t)
    return -(aip(x) - bip(x) / SQRT3) / 2


def airy_osc(u):
    x = airy_xosc(u)
    s = mp.sqrt(-x)
    zeta = 2 * s * (-x) / 3
    th = zeta + PI / 4
    q = mp.sqrt(s)
    sn, cs = mp.sin(th), mp.cos(th)
    a, b, ad, bd = ai(x), bi(x), aip(x), bip(x)
    p = q * (a * sn + b * cs)
    qq = zeta * q * (b * sn - a * cs)
    m, n = -ad / q, bd / q
    pd = cs * m + sn * n
    qd = zeta * (sn * m - cs * n)
    return p, qq, pd, qd


# --- modified Bessel functions -----------------------------------------------

def k_x_small(t):  # 0 < x <= 1, t = 2x^2 - 1
    return mp.sqrt((t + 1) / 2)


def k_x_large(t):  # x > 4, t = 10/(x + 1) - 1
    return 10 / (t + 1) - 1


def i_x_large(t):  # a > 12, t = 24/a - 1
    return 24 / (t + 1)


# --- Kelvin functions ----------------------------------------------------------

def kelvin_x_small(t):  # T = 2x^4 - 1
    return mp.root((t + 1) / 2, 4)


def kelvin_all(x):
    z = x * mp.expjpi(ONE / 4)
    b = mp.besseli(0, z)
    k = mp.besselk(0, z)
    return b.real, b.imag, k.real, k.imag  # ber, bei, ker, kei


def kelvin_aux1(x):  # f1, g1
    ber, bei, ker, kei = kelvin_all(x)
    beta = x / mp.sqrt(2) - PI / 8
    sc = mp.sqrt(2 * PI * x) * mp.exp(-x / mp.sqrt(2))
    a = (ber + kei / PI) * sc
    b = (bei - ker / PI) * sc
    c, s = mp.cos(beta), mp.sin(beta)
    return a * c + b * s, a * s - b * c


def kelvin_aux2(x):  # f2, g2
    _, _, ker, kei = kelvin_all(x)
    beta = x / mp.sqrt(2) + PI / 8
    amp = mp.sqrt(PI / (2 * x)) * mp.exp(-x / mp.sqrt(2))
    k, l = ker / amp, -kei / amp
    c, s = mp.cos(beta), mp.sin(beta)
    return k * c + l * s, l * c - k * s


def q1(x):
    return mp.sqrt(2 * PI) / x


def q2(x):
    return mp.sqrt(2 / PI) / x


def kelvin_u(t):  # a > 5, u = 10/a - 1
    return 10 / (t + 1)


def kelvin_v(t):  # x > 3, v = 6/x - 1
    return 6 / (t + 1)


# --- the sets ----------------------------------------------------------------
# (name, form, terms, function of the variable, known c0, c1, c2, comment)
# form "cheb": Chebyshev series, first term whole; "power": Horner form.

SETS = [
    ("e1_p1", "power", 13, e1_p1, (-0.1333735857837845, 0.3934693402873666, -0.04510200521552493),
     "E1(x) + ln x on 0 < x <= 1, in s = 2x - 1"),
    ("e1_p2", "power", 22, e1_p2, (0.10001958240663265, -0.07437672004947661, 0.03099030002061495),
     "E1(x) on 1 < x <= 2, in s = 2x - 3"),
    ("e1_p3", "power", 22, e1_p3, (0.013048381094197039, -0.016595689455954653, 0.011063792970636125),
     "E1(x) on 2 < x <= 4, in s = x - 3"),
    ("e1_p4", "power", 18, e1_p4, (0.9237553078077841, -0.08506991549845731, -0.01063748751165807),
     "x e^x E1(x) for x > 4, in t = 14.5/(x + 3.25) - 1"),
    ("ci_p", "power", 22, ci_p, (-2.511101580106584, -0.343602529243928, 1.515050552404695),
     "Ci(x) - ln x on 0 < x <= 16, in t = x^2/128 - 1"),
    ("si_p", "power", 21, si_p, (0.1370604728763501, -0.1105067766813852, 0.1324735852608597),
     "Si(x)/x on |x| <= 16, in t = x^2/128 - 1"),
    ("sici_f", "power", 14, sici_f, (0.9961804419078865, -0.003737291268690489, 7.822150415183696e-05),
     "x f(x), f the auxiliary function of Si and Ci, x > 16, in t = 512/x^2 - 1"),
    ("sici_g", "power", 16, sici_g, (0.9887058593705057, -0.01089898778945207, 0.0003688343912995559),
     "x^2 g(x), g the auxiliary function of Si and Ci, x > 16, in t = 512/x^2 - 1"),
    ("fresnel_s", "power", 20, fresnel_s, (0.03791363724797823, -0.04969045608227489, -0.03376983694390804),
     "S(x)/x^3 on |x| <= 3, in t = 2(x/3)^4 - 1"),
    ("fresnel_c", "power", 21, fresnel_c, (0.1733611529161628, -0.2535847143054266, 0.4965402437018819),
     "C(x)/x on |x| <= 3, in t = 2(x/3)^4 - 1"),
    ("fresnel_f", "power", 14, fresnel_f, (0.3177249831932574, -0.0005732110089543312, 1.109705307327023e-05),
     "x f(x), f the auxiliary function of the Fresnel integrals, x > 3, in t = 2(3/x)^4 - 1"),
    ("fresnel_g", "power", 17, fresnel_g, (0.1004051683139144, -0.000884035241489133, 2.971910675359472e-05),
     "x^3 g(x), g the auxiliary function of the Fresnel integrals, x > 3"),
    ("bessel_j0", "cheb", 16, j0_series, (0.1577279714748901, -0.008723442352852221, 0.2651786132033368),
     "J0(x) on 0 < x <= 8, Chebyshev in t = x^2/32 - 1"),
    ("bessel_y0r", "cheb", 16, y0_rem, (-0.03314611320328494, -0.2744743055297453, 0.1790343140771827),
     "Y0(x) - (2/pi) ln(x) J0(x) on 0 < x <= 8"),
    ("bessel_j1", "cheb", 16, j1_series, (0.6483587706052649, -1.191801160541217, 1.287994098857678),
     "8 J1(x)/x on 0 < x <= 8"),
    ("bessel_y1r", "cheb", 16, y1_rem, (0.02030410588593425, -0.12869738438135, -0.7672963628866459),
     "(8/x)(Y1(x) - (2/pi) ln(x) J1(x) + 2/(pi x)) on 0 < x <= 8"),
    ("hankel_p0", "power", 12, lambda u: hankel_pq(0, u)[0],
     (0.9994572757882519, -0.0005363673192129671, 6.13741608128358e-06),
     "P(x) of order 0 for x > 8, in u = 128/x^2 - 1"),
    ("hankel_q0", "power", 14, lambda u: hankel_pq(0, u)[1],
     (-0.01555511387951352, 6.833149099344095e-05, -1.47713883258902e-06),
     "(x/8) Q(x) of order 0 for x > 8"),
    ("hankel_p1", "power", 12, lambda u: hankel_pq(1, u)[0],
     (1.000907026278082, 0.0008988049416705182, -7.95969469968478e-06),
     "P(x) of order 1 for x > 8"),
    ("hankel_q1", "power", 13, lambda u: hankel_pq(1, u)[1],
     (0.04677687402744898, -9.621458822050362e-05, 1.82120185116706e-06),
     "(x/8) Q(x) of order 1 for x > 8"),
    # Airy, x > 0
    ("ai_1", "power", 22, lambda t: mp.exp(mp.mpf(1.5) * airy_x1(t)) * ai(airy_x1(t)),
     (0.691290454439829, -0.1496959024160505, -0.5052236706541672), "e^(1.5x) Ai(x), 0 < x < 4.5"),
    ("ai_2", "power", 21, lambda t: mp.exp(mp.mpf(2.5) * airy_x2(t)) * ai(airy_x2(t)),
     (31.03308129502578, -9.349038465503817, -13.31209785444194), "e^(2.5x) Ai(x), 4.5 <= x < 9"),
    ("ai_3", "power", 10, lambda u: (lambda x, z: mp.exp(z) * mp.root(x, 4) * ai(x))(*airy_x3(u)),
     (0.2815584895850063, -0.00052865188140993, 7.446724319584245e-06), "e^zeta x^(1/4) Ai(x), x >= 9"),
    ("bi_1", "power", 26, lambda t: mp.exp(-mp.mpf(1.375) * airy_x1(t)) * bi(airy_x1(t)),
     (0.2068576113424603, -0.01038830149573641, 0.2203105508828114), "e^(-1.375x) Bi(x), 0 < x < 4.5"),
    ("bi_2", "power", 23, lambda t: mp.exp(-mp.mpf(2.5) * airy_x2(t)) * bi(airy_x2(t)),
     (0.001974997855537091, 0.000264794416332118, 0.001010138069045962), "e^(-2.5x) Bi(x), 4.5 <= x < 9"),
    ("bi_3", "power", 11, lambda u: (lambda x, z: mp.exp(-z) * mp.root(x, 4) * bi(x))(*airy_x3(u)),
     (0.5652945575585221, 0.001122121099358909, 1.767198043666919e-05), "e^(-zeta) x^(1/4) Bi(x), x >= 9"),
    ("aip_1", "power", 23, lambda t: mp.exp(mp.mpf(1.375) * airy_x1(t)) * aip(airy_x1(t)),
     (-0.832940737409626, 0.0647699892977827, 0.7635228435308777), "e^(1.375x) Ai'(x), 0 < x < 4.5"),
    ("aip_2", "power", 21, lambda t: mp.exp(mp.mpf(2.5) * airy_x2(t)) * aip(airy_x2(t)),
     (-81.73783144445504, 11.53962029314448, 40.01340825508335), "e^(2.5x) Ai'(x), 4.5 <= x < 9"),
    ("aip_3", "power", 10, lambda u: (lambda x, z: -mp.exp(z) / mp.root(x, 4) * aip(x))(*airy_x3(u)),
     (0.2828473163363792, 0.0007434563399720802, -8.839935152154458e-06), "-e^zeta x^(-1/4) Ai'(x), x >= 9"),
    ("bip_1", "power", 27, lambda t: mp.exp(-mp.mpf(1.5) * airy_x1(t)) * bip(airy_x1(t)),
     (0.2112133241760492, 0.07763563578991496, 0.1332200316510768), "e^(-1.5x) Bi'(x), 0 < x < 4.5"),
    ("bip_2", "power", 23, lambda t: mp.exp(-mp.mpf(2.625) * airy_x2(t)) * bip(airy_x2(t)),
     (0.002174206275393456, 5.94033287658269e-05, 0.001025359935497389), "e^(-2.625x) Bi'(x), 4.5 <= x < 9"),
    ("bip_3", "power", 11, lambda u: (lambda x, z: mp.exp(-z) / mp.root(x, 4) * bip(x))(*airy_x3(u)),
     (0.562646283094843, -0.001563500176638754, -2.078421479652928e-05), "e^(-zeta) x^(-1/4) Bi'(x), x >= 9"),
    # Airy, x < 0
    ("airy_f", "cheb", 16, airy_f, (0.07608699941417266, 0.09463304395658582, 0.0883593328666434),
     "Ai(0) f(x) on -5 <= x < 0, Chebyshev in T = -2(x/5)^3 - 1"),
    ("airy_g", "cheb", 15, airy_g, (0.03768287177015441, -0.04323816942234849, 0.09524728333672139),
     "-Ai'(0) g(x)/x on -5 <= x < 0"),
    ("airy_fd", "cheb", 15, airy_fd, (0.02648084601234867, -0.04838242917763518, 0.06204646424452958),
     "Ai(0) f'(x)/x^2 on -5 <= x < 0"),
    ("airy_gd", "cheb", 16, airy_gd, (0.09799438878745478, 0.2070993728792977, -0.09618436611491529),
     "-Ai'(0) g'(x) on -5 <= x < 0"),
    ("airy_p", "power", 12, lambda u: airy_osc(u)[0],
     (0.5640035550994134, -0.000183605337367603, 2.329350441501844e-06),
     "amplitude factor of Ai and Bi for x < -5, in u = -250/x^3 - 1"),
    ("airy_q", "power", 15, lambda u: airy_osc(u)[1],
     (0.03899189768110265, -0.0001832413714365943, 4.43114636965784e-06), "zeta times the second factor of Ai, Bi"),
    ("airy_pd", "power", 12, lambda u: airy_osc(u)[2],
     (0.5644096716803791, 0.0002174483857814122, -2.540302850548992e-06), "amplitude factor of Ai', Bi'"),
    ("airy_qd", "power", 15, lambda u: airy_osc(u)[3],
     (-0.05464148416073098, 0.0002052527910979562, -4.752454343407942e-06), "zeta times the second factor of Ai', Bi'"),
    # K0, K1
    ("k_a0", "power", 8, lambda t: mp.besseli(0, k_x_small(t)),
     (1.128960929454128, 0.1329769664783382, 0.00407157485171389), "I0(x), 0 < x <= 1, t = 2x^2 - 1"),
    ("k_b0", "power", 8, lambda t: (lambda x: mp.besselk(0, x) + mp.log(x) * mp.besseli(0, x))(k_x_small(t)),
     (0.2618418792586871, 0.1524369217993952, 0.006635139793139465), "K0(x) + ln(x) I0(x), 0 < x <= 1"),
    ("k_c0", "power", 20, lambda t: (lambda x: mp.exp(x) * mp.besselk(0, x))((t + 3) / 2),
     (0.9582100532948965, -0.1424779101288281, 0.03235820106497412), "e^x K0(x), 1 < x <= 2, t = 2x - 3"),
    ("k_d0", "power", 20, lambda t: (lambda x: mp.exp(x) * mp.besselk(0, x))(t + 3),
     (0.6977615980438517, -0.108801882084935, 0.02562536460320434), "e^x K0(x), 2 < x <= 4, t = x - 3"),
    ("k_e0", "power", 14, lambda t: (lambda x: mp.sqrt(x) * mp.exp(x) * mp.besselk(0, x))(k_x_large(t)),
     (1.236886647694254, -0.01726836523853228, -0.0009255514647700555),
     "sqrt(x) e^x K0(x), x > 4, t = 10/(x + 1) - 1"),
    ("k_a1", "power", 7, lambda t: (lambda x: mp.besseli(1, x) / x)(k_x_small(t)),
     (0.5319078659133528, 0.03257259881371118, 0.0006716428058734986), "I1(x)/x, 0 < x <= 1"),
    ("k_b1", "power", 8,
     lambda t: (lambda x: (mp.log(x) * mp.besseli(1, x) + 1 / x - mp.besselk(1, x)) / x)(k_x_small(t)),
     (0.3518258282893255, 0.04504904429669437, 0.00120333585658219), "(ln(x) I1(x) + 1/x - K1(x))/x, 0 < x <= 1"),
    ("k_c1", "power", 22, lambda t: (lambda x: mp.exp(x) * mp.besselk(1, x))((t + 3) / 2),
     (1.243165873552553, -0.2719107143886895, 0.08202502208606446), "e^x K1(x), 1 < x <= 2"),
    ("k_d1", "power", 21, lambda t: (lambda x: mp.exp(x) * mp.besselk(1, x))(t + 3),
     (0.8065634801287869, -0.160052611291326, 0.04585915284139983), "e^x K1(x), 2 < x <= 4"),
    ("k_e1", "power", 14, lambda t: (lambda x: mp.sqrt(x) * mp.exp(x) * mp.besselk(1, x))(k_x_large(t)),
     (1.303875736042304, 0.05448452543189329, 0.004316394342839177), "sqrt(x) e^x K1(x), x > 4"),
    # I0, I1
    ("i_f0", "power", 16, lambda t: (lambda a: mp.sqrt(a) * mp.exp(-a) * mp.besseli(0, a))(i_x_large(t)),
     (0.4010710650668474, 0.002182168172116796, 5.5984825336194e-05), "sqrt(a) e^-a I0(a), a > 12, t = 24/a - 1"),
    ("i_g0", "power", 25, lambda t: (lambda a: mp.exp(-a) * mp.besseli(0, a))(4 * (t + 2)),
     (0.1434317818568503, -0.03715715425660841, 0.0144861237337357), "e^-a I0(a), 4 < a <= 12, t = a/4 - 2"),
    ("i_h0", "power", 22, lambda t: (lambda a: mp.exp(-a) * mp.besseli(0, a))(2 * (t + 1)),
     (0.3085083225536711, -0.1864780666094668, 0.1576868439699908), "e^-a I0(a), 0 < a <= 4, t = a/2 - 1"),
    ("i_f1", "power", 16, lambda t: (lambda a: mp.sqrt(a) * mp.exp(-a) * mp.besseli(1, a))(i_x_large(t)),
     (0.3926244942041166, -0.00640545360348222, -9.124755355333728e-05), "sqrt(a) e^-a I1(a), a > 12"),
    ("i_g1", "power", 25, lambda t: (lambda a: mp.exp(-a) * mp.besseli(1, a))(4 * (t + 2)),
     (0.1341424932926982, -0.02991409238974067, 0.009760211025286696), "e^-a I1(a), 4 < a <= 12"),
    ("i_h1", "power", 11, lambda t: (lambda a: mp.besseli(1, a) / a)(mp.sqrt(8 * (t + 1))),
     (1.197416549636702, 0.9287588901146102, 0.2686576595220928), "I1(a)/a, 0 < a <= 4, t = a^2/8 - 1"),
    # Kelvin
    ("kelvin_s1", "cheb", 8, lambda t: kelvin_all(5 * mp.root((t + 1) / 2, 4))[0],
     (-2.924942491788799, -3.611537066624001, 0.3098901979029117), "ber a, a <= 5, T = 2(a/5)^4 - 1"),
    ("kelvin_s2", "cheb", 7,
     lambda t: (lambda a: kelvin_all(a)[1] / (a * a / 4))(5 * mp.root((t + 1) / 2, 4)),
     (0.4964732496595184, -0.4906450215718475, 0.01280936384124185), "bei a/(a^2/4), a <= 5"),
    ("kelvin_r1", "cheb", 4, lambda t: kelvin_all(kelvin_x_small(t))[0],
     (0.992190042984341, -0.007809109378739948, 8.476222023479405e-07), "ber x, x <= 1, T = 2x^4 - 1"),
    ("kelvin_r2", "cheb", 4, lambda t: (lambda x: kelvin_all(x)[1] / (x * x / 4))(kelvin_x_small(t)),
     (0.9991320461667014, -0.0008679199263802135, 3.390661805857451e-08), "bei x/(x^2/4), x <= 1"),
    ("kelvin_r3", "cheb", 5,
     lambda t: (lambda x, v: v[2] + mp.log(x) * v[0] - PI / 4 * v[1])(kelvin_x_small(t), kelvin_all(kelvin_x_small(t))),
     (0.1033126433344424, -0.01261700817286985, 1.864113338319842e-06), "ker x + ln(x) ber x - (pi/4) bei x"),
    ("kelvin_r4", "cheb", 4,
     lambda t: (lambda x, v: (v[3] + mp.log(x) * v[1] + PI / 4 * v[0]) / (x * x / 4))(
         kelvin_x_small(t), kelvin_all(kelvin_x_small(t))),
     (1.114239689534702, -0.001691744772498009, 8.135039907534746e-08),
     "(kei x + ln(x) bei x + (pi/4) ber x)/(x^2/4)"),
    ("kelvin_u1", "power", 24, lambda u: (lambda a: (kelvin_aux1(a)[0] - 1) / q1(a))(kelvin_u(u)),
     (0.03500485781907697, -0.0005681969373026605, -0.0003662741965147786), "(f1 - 1)/q1, a > 5, u = 10/a - 1"),
    ("kelvin_u2", "power", 24, lambda u: (lambda a: kelvin_aux1(a)[1] / q1(a))(kelvin_u(u)),
     (0.03826446488790259, 0.003179301593326942, 0.0001415926731048699), "g1/q1, a > 5"),
    ("kelvin_u3", "power", 18, lambda u: (lambda a: (kelvin_aux2(a)[0] - 1) / q2(a))(kelvin_u(u)),
     (-0.1102506704759783, 0.0009516452542336999, 0.0003360768617645518), "(f2 - 1)/q2, a > 5"),
    ("kelvin_u4", "power", 17, lambda u: (lambda a: kelvin_aux2(a)[1] / q2(a))(kelvin_u(u)),
     (-0.1026007297403382, 0.007567103491165235, -0.0005799895228204375), "g2/q2, a > 5"),
    ("kelvin_v1", "power", 22, lambda v: (lambda x: (kelvin_aux2(x)[0] - 1) / q2(x))(kelvin_v(v)),
     (-0.1094865540800565, 0.002190321561558331, 0.0006010281197056207), "(f2 - 1)/q2, x > 3, v = 6/x - 1"),
    ("kelvin_v2", "power", 22, lambda v: (lambda x: kelvin_aux2(x)[1] / q2(x))(kelvin_v(v)),
     (-0.09780342160277714, 0.01140073840013825, -0.001416449922951443), "g2/q2, x > 3"),
    ("kelvin_w1", "power", 27, lambda t: (lambda x: mp.exp(mp.mpf(0.6875) * x) * kelvin_all(x)[2])(t + 2),
     (-0.1647863494596181, -0.53490561405049, 0.1768536873997924), "e^(0.6875x) ker x, 1 < x <= 3, t = x - 2"),
    ("kelvin_w2", "power", 22, lambda t: (lambda x: mp.exp(mp.mpf(1.125) * x) * kelvin_all(x)[3])(t + 2),
     (-1.920318376212579, -0.07487878917984366, 0.4119420373540042), "e^(1.125x) kei x, 1 < x <= 3"),
]


# The header of each set, by the prefix of its name, and each header's title.
FILES = [
    ("tables_integrals.h", ("e1_", "ci_", "si_", "sici_", "fresnel_"),
     "Coefficients of the exponential, sine, cosine and Fresnel integrals."),
    ("tables_bessel.h", ("bessel_", "hankel_", "k_", "i_"),
     "Coefficients of the Bessel functions J0, J1, Y0, Y1 and the modified Bessel functions I0, I1, K0, K1."),
    ("tables_airy.h", ("ai_", "bi_", "aip_", "bip_", "airy_"), "Coefficients of the Airy functions and their derivatives."),
    ("tables_kelvin.h", ("kelvin_",), "Coefficients of the Kelvin functions of order 0."),
]


def main():
    only = set(sys.argv[1:])
    arrays = {name: [] for name, _, _ in FILES}
    worst = 0.0
    for name, form, n, f, known, comment in SETS:
        if only and name not in only:
            continue
        cheb = chebyshev_series(f, n)
        coeffs = cheb if form == "cheb" else chebyshev_to_power(cheb)
        # the size of the dropped tail, for the record
        tail = abs(chebyshev_series(f, n + 3)[n]) if only else None
        diffs = [abs((coeffs[i] - k) / k) for i, k in enumerate(known)]
        worst = max(worst, max(diffs))
        err = fit_error(f, coeffs, form)
        print(f"{name:12s} {form:5s} {n:3d}  rel. diff of c0..c2 from known: "
              + " ".join(f"{float(d):.1e}" for d in diffs)
              + f"  fit error {float(err):.1e}"
              + (f"  next term {float(tail):.1e}" if tail is not None else ""), flush=True)
        if max(diffs) > 1e-6:
            raise SystemExit(f"{name}: lowest coefficients do not match: {[float(c) for c in coeffs[:3]]}")
        kind = "Chebyshev series, first term whole" if form == "cheb" else "power form, constant first"
        text = f"{comment} ({kind})\nfit error {float(err):.1e} of the largest value on the range"
        header = next(h for h, prefixes, _ in FILES if name.startswith(prefixes))
        arrays[header].append(cpp_array(name, coeffs, text))
    if only:
        return
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    for header, _, title in FILES:
        write_header(os.path.join(root, "specfun", header), title, arrays[header],
                     script="tools/generators/specfun_bessel_tables.py")
    print(f"worst relative difference of the lowest coefficients: {float(worst):.1e}")


if __name__ == "__main__":
    main()
