"""Reference values of the exponential, sine, cosine and Fresnel integrals
and the Bessel, Airy and Kelvin functions, made with mpmath at 50 digits.

Run by hand from this folder:  python3 specfun_bessel_ref.py
It writes specfun_bessel_ref.csv with the columns

    routine, x, ref, env, ref_r

ref is the function at x. env is the local amplitude of an oscillatory
function (the modulus of the complex function whose real or imaginary part
it is), 0 where the function does not oscillate: near a zero, errors are
measured against it. ref_r is the function with the large-argument phase
(or exponent) that the routine forms in double precision put in exactly as
the routine rounds it: the routines lose that much by design, so their own
error is measured against ref_r. Where no such rounding enters, ref_r = ref.
"""
import math

import mpmath as mp

mp.mp.dps = 50
PI = mp.pi
E = mp.expjpi(mp.mpf(1) / 4)


def lin(a, b, n):
    return [a + (b - a) * i / (n - 1) for i in range(n)]


def logs(a, b, n):
    la, lb = math.log10(a), math.log10(b)
    out = [10 ** (la + (lb - la) * i / (n - 1)) for i in range(n)]
    out[0], out[-1] = a, b  # the ends exactly, not as rounded by the powers
    return out


def pts(*groups):
    out = sorted(set(float(v) for g in groups for v in g))
    return out


rows = []


def add(name, xs, f):
    for x in xs:
        ref, env, ref_r = f(x)
        rows.append((name, x, ref, env, ref_r))


def plain(g):
    def f(x):
        v = g(mp.mpf(x))
        return v, 0, v
    return f


# --- integrals -----------------------------------------------------------
def ci(x):
    xm = mp.mpf(x)
    v = mp.ci(xm)
    env = abs(mp.e1(1j * xm))
    if x <= 16:
        # the routine forms ln x + P(t): near a zero its error is that of
        # terms of the size of ln x
        env += abs(mp.log(xm))
    return v, env, v


def fresnel(g):
    return plain(g)


# --- Bessel J, Y ------------------------------------------------------------
def jy(n, kind):
    quarter = 0.7853981633974484 if n == 0 else 2.3561944901923453

    def f(x):
        a = mp.mpf(abs(x))
        j, y = mp.besselj(n, a), mp.bessely(n, a)
        env = mp.sqrt(j * j + y * y)
        sign = -1 if (n == 1 and x < 0 and kind == "j") else 1
        v = (j if kind == "j" else y) * sign
        if abs(x) <= 8:
            return v, env, v
        chi = a - (2 * n + 1) * PI / 4
        amp = mp.sqrt(2 / (PI * a))
        p = (j * mp.cos(chi) + y * mp.sin(chi)) / amp
        q = (y * mp.cos(chi) - j * mp.sin(chi)) / amp
        chi_d = mp.mpf(abs(x) - quarter)  # the routine's rounded phase
        if kind == "j":
            r = amp * (p * mp.cos(chi_d) - q * mp.sin(chi_d))
        else:
            r = amp * (p * mp.sin(chi_d) + q * mp.cos(chi_d))
        return v, env, r * sign
    return f


# --- Airy ---------------------------------------------------------------------
ALPHA = {"ai": (-1.5, -2.5), "bi": (1.375, 2.5), "aip": (-1.375, -2.5), "bip": (1.5, 2.625)}


def airy(kind):
    deriv = kind in ("aip", "bip")

    def vals(xm):
        d = 1 if deriv else 0
        return mp.airyai(xm, derivative=d), mp.airybi(xm, derivative=d)

    def f(x):
        xm = mp.mpf(x)
        a, b = vals(xm)
        v = a if kind in ("ai", "aip") else b
        if x < 0:
            env = mp.sqrt(a * a + b * b)
            if x >= -5:
                return v, env, v
            s = mp.sqrt(-xm)
            zeta = 2 * s * (-xm) / 3
            th = zeta + PI / 4
            sd = math.sqrt(-x)
            th_d = mp.mpf(sd * x * (-2.0) / 3.0 + 0.7853981633974483)
            # rotate the pair to the rounded phase: the amplitude factors do
            # not depend on the phase
            c, sn = mp.cos(th), mp.sin(th)
            cd, snd = mp.cos(th_d), mp.sin(th_d)
            if not deriv:
                # q Ai = sin P - cos Q/z, q Bi = cos P + sin Q/z
                P = a * sn + b * c
                Qz = b * sn - a * c
                r = (snd * P - cd * Qz) if kind == "ai" else (cd * P + snd * Qz)
            else:
                # -Ai'/q = cos P' + sin Q'/z, Bi'/q = sin P' - cos Q'/z
                m, n = -a, b
                P = c * m + sn * n
                Qz = sn * m - c * n
                r = -(cd * P + snd * Qz) if kind == "aip" else (snd * P - cd * Qz)
            return v, env, r
        al, be = ALPHA[kind]
        if x < 4.5:
            e = mp.mpf(x * al)
            return v, 0, mp.exp(e) * (v * mp.exp(-xm * al))
        if x < 9:
            e = mp.mpf(x * be)
            return v, 0, mp.exp(e) * (v * mp.exp(-xm * be))
        s = mp.sqrt(xm)
        zeta = 2 * s * xm / 3
        zd = mp.mpf(math.sqrt(x) * x * 2.0 / 3.0)
        sg = -1 if kind in ("ai", "aip") else 1
        return v, 0, v * mp.exp(sg * (zd - zeta))
    return f


# --- I0, I1 -------------------------------------------------------------------
def bessel_i(n, scaled):
    def f(x):
        a = mp.mpf(abs(x))
        v = mp.besseli(n, a)
        if scaled:
            v = v * mp.exp(-a)
        if n == 1 and x < 0:
            v = -v
        if scaled or abs(x) <= 12:
            return v, 0, v
        ad = abs(x)
        e_d = mp.mpf(ad - 0.5 * math.log(ad))
        return v, 0, v * mp.exp(e_d - (a - mp.log(a) / 2))
    return f


def bessel_k(n, scaled):
    def f(x):
        xm = mp.mpf(x)
        v = mp.besselk(n, xm)
        if scaled:
            v = v * mp.exp(xm)
        return v, 0, v
    return f


# --- Kelvin -------------------------------------------------------------------
def kelvin(kind):
    def f(x):
        a = mp.mpf(abs(x))
        if kind in ("ber", "bei"):
            z = mp.besseli(0, a * E)
            v = z.real if kind == "ber" else z.imag
            env = abs(z)
            if abs(x) <= 5:
                return v, env, v
        else:
            z = mp.besselk(0, a * E) if x > 0 else None
            if x == 0:
                return -PI / 4, PI / 4, -PI / 4
            v = z.real if kind == "ker" else z.imag
            env = abs(z)
            if x <= 3:
                return v, env, v
        # the routine rounds s = a/sqrt(2) and the phases s -+ pi/8: put
        # them into the exponentials and phases as rounded
        s = a / mp.sqrt(2)
        s_d = abs(x) * 0.7071067811865475
        sd = mp.mpf(s_d)
        th1 = mp.mpf(s_d - 0.39269908169872414)
        th2 = mp.mpf(s_d + 0.39269908169872414)
        k = mp.besselk(0, a * E)  # ~ e^(-s - i(s + pi/8))
        if kind in ("ker", "kei"):
            wd = k * mp.exp(s) * mp.expj(s + PI / 8) * mp.exp(-sd) * mp.expj(-th2)
            return v, env, (wd.real if kind == "ker" else wd.imag)
        # ber + i bei = I0(a e^(i pi/4)) = growing part + decaying part
        i0 = mp.besseli(0, a * E)
        grow = i0 - 1j * k / PI  # (ber + kei/pi) + i (bei - ker/pi), ~ e^(s + i(s - pi/8))
        decay = 1j * k / PI
        g_d = grow * mp.exp(-s) * mp.expj(-(s - PI / 8)) * mp.exp(sd) * mp.expj(th1)
        d_d = decay * mp.exp(s) * mp.expj(s + PI / 8) * mp.exp(-sd) * mp.expj(-th2)
        r = g_d + d_d
        return v, env, (r.real if kind == "ber" else r.imag)
    return f


add("s13aac", pts(logs(1e-300, 0.05, 30), lin(0.01, 4, 120), [1, 2, 4, 4.0000001], logs(4, 700, 80)),
    plain(mp.e1))
add("s13acc", pts(logs(1e-300, 0.05, 20), lin(0.02, 16, 120), logs(16, 1e15, 80), [16, 16.5]), ci)
si_x = pts(logs(1e-20, 16, 60), lin(0.1, 16, 60), logs(16, 1e16, 60), [16, 100])
add("s13adc", si_x + [-v for v in si_x[::5]], plain(mp.si))
fr_x = pts(logs(1e-50, 3, 60), lin(0.1, 3, 40), lin(3, 20, 60), logs(20, 4e9, 60), [1, 4, 10000.5, 1e8, 60000])
add("s20acc", fr_x + [-v for v in fr_x[::4]], plain(mp.fresnels))
add("s20adc", fr_x + [-v for v in fr_x[::4]], plain(mp.fresnelc))
j_x = pts(logs(1e-10, 8, 40), lin(0.05, 8, 100), lin(8, 60, 80), logs(60, 1e16, 60), [8])
add("s17aec", j_x + [-v for v in j_x[::6]], jy(0, "j"))
add("s17afc", j_x + [-v for v in j_x[::6]], jy(1, "j"))
y_x = pts(logs(1e-300, 8, 40), lin(0.05, 8, 100), lin(8, 60, 80), logs(60, 1e16, 60))
add("s17acc", y_x, jy(0, "y"))
add("s17adc", [v for v in y_x if v > 2.3e-308], jy(1, "y"))
for name, kind, lo, hi in (("s17agc", "ai", -5.6e10, 103.8), ("s17ahc", "bi", -5.6e10, 104.1),
                           ("s17ajc", "aip", -1.8e9, 104.1), ("s17akc", "bip", -1.8e9, 104.1)):
    xs = pts([-v for v in logs(5, -lo, 70)], lin(-5, 9, 140), logs(9, hi, 50), [4.5, 9, -5, 1e-20])
    add(name, xs, airy(kind))
k_x = pts(logs(1e-300, 1, 40), lin(0.02, 4, 100), logs(4, 705, 60), [1, 2, 4])
add("s18acc", k_x, bessel_k(0, False))
add("s18adc", [v for v in k_x if v > 2.3e-308], bessel_k(1, False))
ks_x = k_x + logs(706, 1e300, 30)
add("s18ccc", ks_x, bessel_k(0, True))
add("s18cdc", [v for v in ks_x if v > 2.3e-308], bessel_k(1, True))
i_x = pts(logs(1e-20, 4, 30), lin(0.05, 12, 100), lin(12, 711.6, 60), [4, 12])
add("s18aec", i_x + [-v for v in i_x[::4]], bessel_i(0, False))
add("s18afc", i_x + [-v for v in i_x[::4]], bessel_i(1, False))
is_x = i_x + logs(712, 1e300, 20)
add("s18cec", is_x + [-v for v in is_x[::4]], bessel_i(0, True))
add("s18cfc", is_x + [-v for v in is_x[::4]], bessel_i(1, True))
kb_x = pts(logs(1e-10, 5, 30), lin(0.05, 44.6, 160), [5])
add("s19aac", kb_x + [-v for v in kb_x[::5]], kelvin("ber"))
add("s19abc", kb_x + [-v for v in kb_x[::5]], kelvin("bei"))
kk_x = pts(logs(1e-200, 3, 40), lin(0.05, 20, 100), logs(20, 997.26, 40), [1, 3])
add("s19acc", kk_x, kelvin("ker"))
add("s19adc", kk_x, kelvin("kei"))

with open("specfun_bessel_ref.csv", "w") as out:
    out.write("# routine,x,ref,env,ref_r  (mpmath, 50 digits; see specfun_bessel_ref.py)\n")
    for name, x, ref, env, rr in rows:
        out.write(f"{name},{x!r},{mp.nstr(ref, 20)},{mp.nstr(env, 6)},{mp.nstr(rr, 20)}\n")
print(len(rows), "rows")
