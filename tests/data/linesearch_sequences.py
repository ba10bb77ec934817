#!/usr/bin/env python3
"""Step-by-step sequences of the four reverse-communication line searches.

A plain transcription of the rules of the two step-length searches (with
slopes, "uck"; with values only, "ucj") and of the two safeguarded univariate
minimisers (with values only, "abz"; with slopes, "bbz"), in Python floats
(IEEE doubles, no fused operations), each driven the way a caller drives it
on a set of one-dimensional test functions.

Each case writes:

    case <kind> <name> <parameters ...>
    step <trial step> <f> <g> [state]   one line per value the routine asked for,
                                        with the value (and slope) supplied, and
                                        for the univariate minimisers the state
                                        the routine returned with the request
    end <outcome> <best step> <f best> <g best> <extra> <calls>

For the step-length searches the parameters are
    alfmax alfmin epsaf eta tolabs tolrel tolmin alfa0 oldf oldg
(alfmin is not used by uck), the trial step is the absolute step alfa, the
outcome is the status, extra is the final tolabs, and calls counts every call
(the first included). For the univariate minimisers the parameters are
    tolrel tolabs eta alfmin alfmax xtry0 f0 g0
(alfmin not used by bbz), the trial step is alfbst + xtry as the caller forms
it, the outcome is the code and extra is the final state.

The function values come from this script and are written into the table,
so the C++ test feeds exactly these values and needs no mathematical library
to agree bit for bit. Numbers are written with float.hex.

Run: python3 linesearch_sequences.py > linesearch_sequences.txt
"""
import math

TINY = 2.0 ** -1022          # smallest normalised double
FLMAX = 1.0 / TINY
NAN = float("nan")
INF = float("inf")


def dv(x, y):
    """x / y with IEEE results for a zero divisor (Python would raise)."""
    if y == 0.0:
        if x == 0.0 or math.isnan(x):
            return NAN
        return math.copysign(INF, x) * math.copysign(1.0, y)
    return x / y


def hx(v):
    return float.hex(float(v))


def scaled_norm(scale, ssq):
    """scale * sqrt(ssq), capped at FLMAX."""
    if math.isnan(scale) or math.isnan(ssq):
        return scale + ssq
    q = math.sqrt(ssq)
    if q == 0.0:
        return 0.0 if scale < INF else FLMAX
    return scale * q if scale < FLMAX / q else FLMAX


# ---------------------------------------------------------------- test functions
def quad(a):
    return (a - 2.0) * (a - 2.0) + 1.0, 2.0 * (a - 2.0)


def mt1(a):  # -a/(a^2+2)
    d = a * a + 2.0
    return -a / d, (a * a - 2.0) / (d * d)


def mt2(a):  # (a+b)^5 - 2(a+b)^4, b = 0.004
    t = a + 0.004
    t2 = t * t
    t3 = t2 * t
    t4 = t2 * t2
    return t4 * t - 2.0 * t4, 5.0 * t4 - 8.0 * t3


def mt3(a):
    beta, l = 0.01, 39.0
    if a <= 1.0 - beta:
        f0, g0 = 1.0 - a, -1.0
    elif a >= 1.0 + beta:
        f0, g0 = a - 1.0, 1.0
    else:
        f0, g0 = (a - 1.0) * (a - 1.0) / (2.0 * beta) + beta / 2.0, (a - 1.0) / beta
    c = l * math.pi / 2.0
    return f0 + 2.0 * (1.0 - beta) / (l * math.pi) * math.sin(c * a), g0 + (1.0 - beta) * math.cos(c * a)


def mt_gamma(b1, b2):
    def gam(b):
        return math.sqrt(1.0 + b * b) - b
    g1, g2 = gam(b1), gam(b2)

    def f(a):
        s1 = math.sqrt((1.0 - a) * (1.0 - a) + b2 * b2)
        s2 = math.sqrt(a * a + b1 * b1)
        return g1 * s1 + g2 * s2, g1 * (a - 1.0) / s1 + g2 * a / s2
    return f


def rising(a):  # claims a descent at 0 (oldg passed < 0) but rises
    return 1.0 + a, 1.0


def flat(a):
    return 1.0, 0.0


def cubic(a):  # 1 - 3a + a^3 (minimiser at a = 1)
    return 1.0 - 3.0 * a + a * a * a, -3.0 + 3.0 * a * a


def nan_beyond(a):  # the quadratic, NaN past a = 1
    if a > 1.0:
        return NAN, NAN
    return quad(a)


def inf_beyond(a):  # the quadratic, +inf past a = 0.5
    if a > 0.5:
        return INF, INF
    return quad(a)


def always_nan(a):
    return NAN, NAN


def steep(a):  # exp(-50 a) + a: minimiser at ln(50)/50
    e = math.exp(-50.0 * a)
    return e + a, 1.0 - 50.0 * e


def saw(a):  # a rough function: many local minima
    return math.cos(40.0 * a) * 0.05 + (a - 0.7) * (a - 0.7), -2.0 * math.sin(40.0 * a) + 2.0 * (a - 0.7)


def shelf(a):  # falls by 3e-4 up to a = 0.3, then hardly at all
    if a <= 0.3:
        return -1e-3 * a - 1e-9 * a, -1e-3 - 1e-9
    return -3e-4 - 1e-9 * a, -1e-9


def creep(a):  # falls far too slowly for a sufficient decrease anywhere
    return -1e-9 * a, -1e-9


FUNCS = {
    "quad": quad, "mt1": mt1, "mt2": mt2, "mt3": mt3,
    "mt4": mt_gamma(0.001, 0.001), "mt5": mt_gamma(0.01, 0.001), "mt6": mt_gamma(0.001, 0.01),
    "rising": rising, "flat": flat, "cubic": cubic, "nanbeyond": nan_beyond,
    "infbeyond": inf_beyond, "allnan": always_nan, "steep": steep, "saw": saw,
    "shelf": shelf, "creep": creep,
}


# ---------------------------------------------------------------- step-length searches
class LS:
    pass


def geo(d, daux):
    if daux >= d:
        return 5.0 * d * (0.1 + dv(d, daux)) / 11.0
    return 0.5 * math.sqrt(d) * math.sqrt(daux)


def step_search(kind, P, func):
    """Drives one search; returns (trials, end)."""
    alfmax, alfmin, epsaf, eta, tolabs, tolrel, tolmin, alfa, oldf, oldg = P
    deriv = kind == "uck"
    st = LS()
    st.b = 0.0   # the first call of a search that ends at once reads b only after setting it
    trials = []
    calls = 0

    def low(al, f):
        if al > st.alfuzz:
            return f - oldf - 0.0001 * al * oldg <= epsaf
        return f - oldf <= (epsaf if deriv else -epsaf)

    def unmoved(below):
        if oldg >= 0.0 or alfmax < tolmin:
            return 7
        if st.crampd:
            return 4
        if below:
            return 5
        return 6

    def place(xtry, tol):
        al = alfbst + xtry
        if st.braktd or al < alfmax - st.tolmax:
            sgn = -tol if (st.a + st.b) / 2.0 <= 0.0 else tol
            if xtry <= st.a + tol or xtry >= st.b - tol:
                xtry = sgn
            if not deriv and abs(xtry) < tol:
                xtry = sgn
            return xtry, alfbst + xtry
        st.braktd = True
        return alfmax - alfbst, alfmax

    # first call
    calls += 1
    st.nfeval = 0
    alfbst = 0.0
    fbest = oldf
    gbest = oldg
    st.crampd = tolabs >= alfmax
    done = alfmax <= tolmin or oldg >= 0.0
    st.moved = False
    if done:
        if deriv:
            status = unmoved(False)
        else:
            st.tolmax = tolabs + tolrel * alfmax
            st.b = alfmax + st.tolmax
            status = unmoved(alfbst + st.b < alfmin)
        return trials, (status, alfbst, fbest, gbest, tolabs, calls)
    st.braktd = st.extrap = st.wset = st.vset = False
    st.nsamea = st.nsameb = 0
    st.alfuzz = alfmax
    if -2.0 * epsaf > 0.0001 * oldg * alfmax:
        st.alfuzz = dv(-2.0 * epsaf, 0.0001 * oldg)
    st.tolmax = tolabs + tolrel * alfmax
    st.a = 0.0
    st.b = alfmax + st.tolmax
    st.factor = 5.0
    st.fa = oldf
    st.xw = st.fw = st.gw = st.xv = st.fv = 0.0
    xtry, alfa = place(alfa, tolabs)

    while True:
        ftry, gtry = func(alfa)
        trials.append((alfa, ftry, gtry))
        calls += 1
        imp = False
        st.nfeval += 1
        st.nsamea += 1
        st.nsameb += 1
        if not st.braktd:
            st.tolmax = tolabs + tolrel * alfmax
            st.b = alfmax - alfbst + st.tolmax
        if deriv:
            closef = abs(ftry - fbest) <= epsaf
            imp = ftry - fbest <= -epsaf
            if closef:
                imp = abs(gtry) <= abs(gbest)
            imp = imp and low(alfa, ftry)
        else:
            closer = st.wset and ((0.0 < xtry <= st.xw) or (st.xw <= xtry < 0.0))
            imp = low(alfa, ftry) and ftry <= fbest - epsaf
        if not imp:
            if deriv:
                if xtry > 0.0:
                    st.b, st.nsameb, st.braktd = xtry, 0, True
                else:
                    st.a, st.nsamea = xtry, 0
                if not (st.wset and st.extrap and ftry > st.fw + epsaf):
                    st.xw, st.fw, st.gw = xtry, ftry, gtry
                    st.wset, st.extrap = True, False
            else:
                if xtry >= 0.0:
                    st.b, st.nsameb, st.braktd = xtry, 0, True
                else:
                    st.a, st.fa, st.nsamea = xtry, ftry, 0
                if not st.wset:
                    st.xw, st.fw, st.wset = xtry, ftry, True
                elif ftry <= st.fw + epsaf:
                    st.xv, st.fv, st.vset = st.xw, st.fw, True
                    st.xw, st.fw = xtry, ftry
                    if st.moved:
                        st.extrap = closer
                elif not st.moved:
                    st.xw, st.fw = xtry, ftry
                elif not (st.vset and st.extrap and ftry > st.fv + epsaf):
                    if st.vset and closer:
                        st.xw, st.fw = st.xv, st.fv
                    st.xv, st.fv, st.vset = xtry, ftry, True
        else:
            m = xtry
            if deriv:
                st.fw, fbest = fbest, ftry
                st.gw, gbest = gbest, gtry
                alfbst = alfa
                st.moved = True
                st.a -= m
                st.b -= m
                st.xw = -m
                st.wset = True
                st.extrap = (st.xw < 0.0 and gbest < 0.0) or (st.xw > 0.0 and gbest > 0.0)
                if gtry > 0.0:
                    st.b, st.nsameb, st.braktd = 0.0, 0, True
                else:
                    st.a, st.nsamea = 0.0, 0
            else:
                if st.wset:
                    st.xv, st.fv, st.vset = st.xw - m, st.fw, True
                st.xw, st.fw, st.wset = -m, fbest, True
                fbest = ftry
                alfbst = alfa
                st.moved = True
                st.a -= m
                st.b -= m
                st.extrap = not closer
                if m < 0.0:
                    st.b, st.nsameb, st.braktd = st.xw, 0, True
                else:
                    st.a, st.fa, st.nsamea = st.xw, st.fw, 0
        tol = alfbst * tolrel + tolabs
        lb = low(alfbst, fbest)
        if deriv:
            c1 = st.b - st.a <= 2.0 * tol
            c2 = st.moved and lb and abs(gbest) <= eta * abs(oldg)
            c3 = False
        else:
            c1 = max(abs(st.a), st.b) <= 2.0 * tol
            c2 = st.moved and lb and abs(st.fa - fbest) <= eta * st.a * oldg
            cf = st.vset and abs(fbest - st.fv) <= epsaf
            c3 = cf and (lb or (not st.moved and st.b <= st.alfuzz))
        conv = c1 or c2 or c3
        done = False
        if st.nfeval >= 15:
            done = True
        elif not deriv and alfbst + st.b <= alfmin:
            done = True
        elif conv:
            if st.moved:
                done = True
            else:
                tol = tol / 10.0
                tolabs = tol
                if abs(st.fw - oldf) <= epsaf or tol <= tolmin:
                    done = True
        if done and deriv:
            break
        # next step
        xmid = (st.a + st.b) / 2.0
        s = q = 0.0
        if deriv:
            if closef:
                s, q = gbest, gbest - st.gw
            else:
                z = dv(3.0 * (fbest - st.fw), st.xw) + st.gw + gbest
                r = math.sqrt(abs(gbest)) * math.sqrt(abs(st.gw))
                d = None
                if r <= math.sqrt(TINY):
                    d = abs(z)
                elif st.gw != 0.0 and gbest != 0.0 and ((st.gw < 0.0) != (gbest < 0.0)):
                    big = abs(z) if abs(z) > r else r
                    small = r if abs(z) > r else abs(z)
                    if small < math.sqrt(TINY) * big:
                        d = scaled_norm(big, 1.0)
                    else:
                        d = scaled_norm(big, 1.0 + dv(small, big) * dv(small, big))
                elif abs(z) < r:
                    d = None
                else:
                    d = math.sqrt(abs(z) + r) * math.sqrt(abs(z) - r)
                if d is not None:
                    if st.xw < 0.0:
                        d = -d
                    s = gbest - z - d
                    q = gbest - st.gw - 2.0 * d
        else:
            st.gw = dv(st.fw - fbest, st.xw)
            if st.vset and st.moved:
                gv = dv(st.fv - fbest, st.xv)
                s = gv - dv(st.xv, st.xw) * st.gw
                q = 2.0 * (gv - st.gw)
            else:
                s = oldg if not st.moved else oldg - 2.0 * st.gw
                q = 2.0 * (oldg - st.gw)
        lo, hi = st.a, st.b
        if not st.braktd:
            xtry = -st.factor * st.xw
            hi = xtry
            if alfbst + xtry < alfmax:
                st.factor *= 5.0
        elif deriv and not st.extrap:
            xtry = xmid
            if st.nsamea < 3 and st.nsameb < 3:
                st.factor = 1.0
            else:
                st.factor /= 5.0
                s = st.factor * s
        elif deriv:
            daux = abs(st.xw)
            dtry = st.b - st.a
            xtry = geo(dtry, daux)
            if st.xw > 0.0:
                xtry = -xtry
            if xtry <= 0.0:
                lo = xtry
            else:
                hi = xtry
        elif not st.vset or not st.moved:
            xtry = -st.xw if st.extrap else st.xw / 10.0
        else:
            if st.extrap:
                e = st.b if st.xw < 0.0 else st.a
            else:
                if st.nsamea >= 3 or st.nsameb >= 3:
                    st.factor /= 5.0
                    s = st.factor * s
                else:
                    st.factor = 1.0
                e = st.b if xmid > 0.0 else st.a
                if st.nsamea >= 3:
                    e = st.a
                if st.nsameb >= 3:
                    e = st.b
            dtry = abs(e)
            daux = (st.b - st.a) - dtry
            xtry = geo(dtry, daux)
            if e < 0.0:
                xtry = -xtry
            if st.extrap:
                if xtry > 0.0:
                    hi = xtry
                else:
                    lo = xtry
        if q != 0.0:
            if q < 0.0:
                s, q = -s, -q
            if lo * q <= s * st.xw <= hi * q:
                fit = dv(s, q) * st.xw if abs(s * st.xw) >= tol * q else 0.0
                if not math.isnan(fit):   # a quotient of infinities is refused
                    xtry = fit
        if done:
            break
        xtry, alfa = place(xtry, tol)

    if st.moved:
        if conv:
            status = 2 if alfa == alfmax else 1
        else:
            status = 5 if (not deriv and alfbst + st.b < alfmin) else 3
    else:
        status = unmoved(not deriv and alfbst + st.b < alfmin)
    return trials, (status, alfbst, fbest, gbest if deriv else 0.0, tolabs, calls)


# ---------------------------------------------------------------- univariate minimisers
def univariate(kind, P, func, limit=400):
    tolrel, tolabs, eta, alfmin, alfmax, xtry, f0, g0 = P
    vo = kind == "abz"
    V = dict(xtry=xtry, ftry=f0, gtry=g0)
    trials = []
    state = 1
    code = None

    # first call
    tol = tolabs
    if not (xtry > 0.0 and alfmax / 2.0 > tolabs and g0 <= 0.0):
        return trials, (2, 0.0, 0.0, 0.0, 1, 1)
    alfbst = xw = a = xv = 0.0
    oldf = fbest = fw = fv = fa = f0
    gbest = gw = g0
    step = xtry
    bracket = -1.0
    room = alfmax
    b = abs(room) * tolrel + room + tolabs
    hilim = b
    prevstep = 2.0 * b if vo else b
    sdslope = -0.0001 * g0
    etaslope = -eta * g0
    state = 2
    factor = 0.0
    calls = 1

    def place_step(step, room, tol):
        if step >= room:
            step = room
            if vo:
                room = (room - tol) / (1.0 + tolrel)
            else:
                room = room - (abs(alfmax) * tolrel + tolabs) / (1.0 + tolrel)
        xt = step
        if abs(step) < tol:
            if vo:
                xt = -tol if step <= 0.0 else tol
            else:
                xt = -tol if step < 0.0 else tol
        return step, room, xt

    step, room, xtry = place_step(step, room, tol)
    search_states = (2, 3) if vo else (2,)
    while True:
        if len(trials) >= limit:
            return trials, (-1, alfbst, fbest, gbest, state, calls)
        point = alfbst + xtry
        ftry, gtry = func(point)
        trials.append((point, ftry, gtry, state))
        calls += 1
        final_entry = state
        if state in search_states:
            if ftry <= fbest:
                if vo:
                    if xtry < 0.0:
                        b, bracket = 0.0, 1.0
                    else:
                        a, fa = 0.0, fbest
                        if xv == xw and ftry == fbest:
                            bracket = 1.0
                    xv, fv = xw, fw
                    fw, fbest = fbest, ftry
                else:
                    fw, fbest = fbest, ftry
                    gw, gbest = gbest, gtry
                alfbst += xtry
                a -= xtry
                b -= xtry
                if vo:
                    xv -= xtry
                xw = -xtry
                room -= xtry
                tol = abs(alfbst) * tolrel + tolabs
                if not vo:
                    if gtry > 0.0:
                        b, bracket = 0.0, 1.0
                    else:
                        a = 0.0
            else:
                if vo:
                    if xtry < 0.0:
                        a, fa = xtry, ftry
                    else:
                        b, bracket = xtry, 1.0
                    if ftry <= fw or xw == 0.0:
                        xv, fv, xw, fw = xw, fw, xtry, ftry
                    else:
                        xv, fv = xtry, ftry
                else:
                    if xtry >= 0.0:
                        b, bracket = xtry, 1.0
                    else:
                        a = xtry
                    xw, fw, gw = xtry, ftry, gtry
            xm = (a + b) / 2.0
            end = abs(xm) / 2.0 <= tol - (b - a) / 4.0
            if vo:
                end = end or alfbst + b <= alfmin
                acc = fa - fbest <= etaslope * abs(a)
            else:
                acc = abs(gbest) <= etaslope
            end = end or (acc and fbest < oldf and (abs(alfbst - alfmax) > tol or bracket < 0.0))
            if not end:
                p = q = r = 0.0
                if abs(prevstep) > tol:
                    ok = True
                    if vo and state == 2:
                        q = 2.0 * ((fw - fbest) - xw * g0)
                        p = xw * xw * g0 if alfbst == 0.0 else xw * (2.0 * (fbest - fw) + xw * g0)
                    elif vo:
                        r1 = (fv - fbest) * xw
                        r2 = (fw - fbest) * xv
                        p = xw * r1 - xv * r2
                        q = 2.0 * (r2 - r1)
                    else:
                        z = dv(3.0 * (fbest - fw), xw) + gw + gbest
                        sc = abs(z)
                        if abs(gw) > sc:
                            sc = abs(gw)
                        if abs(gbest) > sc:
                            sc = abs(gbest)
                        disc = dv(z, sc) * dv(z, sc) - dv(gbest, sc) * dv(gw, sc) if sc != 0.0 else 0.0
                        if disc < 0.0:
                            ok = False
                        else:
                            w = sc * math.sqrt(disc) if not math.isnan(disc) else NAN
                            if xw < 0.0:
                                w = -w
                            p = (gbest - z - w) * xw
                            q = (gw - gbest) + 2.0 * w
                    if ok:
                        if q > 0.0:
                            p = -p
                        else:
                            q = -q
                        r = prevstep
                        if not (step == hilim and bracket <= 0.0):
                            prevstep = step
                lo = a
                hilim = b
                if vo:
                    if a == alfbst:
                        step = xm
                    else:
                        if bracket <= 0.0:
                            step = -4.0 * a
                            if step >= room:
                                step = room
                        else:
                            sa, sb = a, b
                            if abs(b) <= tol or (xw > 0.0 and abs(a) > tol):
                                sa, sb = b, a
                            ratio = dv(-sa, sb)
                            step = 5.0 * sb * (0.1 + dv(1.0, ratio)) / 11.0 if ratio >= 1.0 else 0.5 * sb * math.sqrt(ratio)
                        if not ((xw < 0.0 and xv > 0.0) or (xw > 0.0 and xv < 0.0)):
                            if step <= 0.0:
                                lo = step
                            else:
                                hilim = step
                else:
                    step = xm
                    moved_lim = False
                    if bracket <= 0.0:
                        step = -4.0 * xw
                        if step > room:
                            step = room
                        moved_lim = True
                    elif (a == 0.0 and xw < 0.0) or (b == 0.0 and xw > 0.0):
                        sb = b if a == 0.0 else a
                        ratio = dv(-xw, sb)
                        step = 5.0 * sb * (0.1 + dv(1.0, ratio)) / 11.0 if ratio >= 1.0 else 0.5 * sb * math.sqrt(ratio)
                        moved_lim = True
                    if moved_lim:
                        if step <= 0.0:
                            lo = step
                        else:
                            hilim = step
                if abs(p) < abs(r * q / 2.0) and lo * q < p < hilim * q:
                    step = dv(p, q)
                    if (step - a) / 2.0 < tol or (b - step) / 2.0 < tol:
                        step = -tol if xm <= 0.0 else tol
                else:
                    if vo:
                        prevstep = b if xm > 0.0 else a
                    else:
                        prevstep = b - a
                if vo:
                    state = 3
                step, room, xtry = place_step(step, room, tol)
                continue
            # end of the search phase
            step = bracket
            bracket = alfbst
            factor = 0.5
            ftry = fbest
            gtry = gbest
            if alfbst == 0.0:
                alfbst = tolabs
            final_entry = 5 if vo else 4
        # final phase
        largest = 5 if vo else 4
        check = 4 if vo else 3
        if final_entry != check:
            if abs(alfbst - alfmax) < tol and alfbst != tolabs:
                below = (xw < 0.0 and xv < 0.0) if vo else gbest < 0.0
                if room < 0.0 and below:
                    alfbst = alfmax
                if step >= 0.0:
                    xtry = 0.0
                    state = check
                    continue
        if vo and alfbst + b <= alfmin:
            code = 4
        elif oldf - ftry > sdslope * alfbst:
            fbest = ftry
            gbest = gtry
            code = 0
        elif alfbst == tolabs:
            code = 3
        else:
            alfbst = factor * bracket
            factor = factor * factor
            if alfbst < tolabs:
                alfbst = tolabs
            xtry = 0.0
            state = largest
            continue
        return trials, (code, alfbst, fbest, gbest if not vo else 0.0, state, calls)


# ---------------------------------------------------------------- cases
def step_cases():
    # name: (func, alfmax, alfmin, epsaf, eta, tolabs, tolrel, tolmin, alfa0)
    C = []
    for fn in ("quad", "mt1", "mt2", "mt3", "mt4", "mt5", "mt6", "cubic", "steep", "saw"):
        for alfa0 in (1e-3, 0.1, 1.0, 10.0):
            for eta in (0.1, 0.9):
                C.append((fn, 20.0, -1.0, 1e-12, eta, 1e-10, 1e-8, 1e-14, alfa0))
    C += [
        ("quad", 1.5, -1.0, 1e-12, 0.1, 1e-10, 1e-8, 1e-14, 1.0),     # best step at alfmax
        ("quad", 1.5, -1.0, 1e-12, 0.1, 1e-10, 1e-8, 1e-14, 5.0),     # first trial at alfmax
        ("quad", 20.0, -1.0, 1e-12, 0.1, 1e-10, 1e-8, 1e-14, 0.0),    # first trial raised to tolabs
        ("quad", 20.0, -1.0, 1e-3, 0.1, 1e-10, 1e-8, 1e-14, 1e-4),    # short steps judged by plain change
        ("rising", 20.0, -1.0, 1e-12, 0.1, 1e-2, 1e-8, 1e-9, 1.0),    # tolerance shrinks until tolmin
        ("rising", 20.0, -1.0, 1e-12, 0.1, 1e-2, 1e-8, 0.0, 1.0),     # 15 values without improvement
        ("rising", 20.0, -1.0, 1e-12, 0.1, 30.0, 1e-8, 1e-9, 1.0),    # cramped
        ("flat", 20.0, -1.0, 1e-12, 0.1, 1e-2, 1e-8, 1e-9, 1.0),      # f equal to oldf
        ("flat", 20.0, -1.0, 1e-12, 0.1, 1e-2, 1e-8, 1e-9, 1e-5),
        ("nanbeyond", 20.0, -1.0, 1e-12, 0.1, 1e-10, 1e-8, 1e-14, 4.0),
        ("infbeyond", 20.0, -1.0, 1e-12, 0.1, 1e-10, 1e-8, 1e-14, 4.0),
        ("allnan", 20.0, -1.0, 1e-12, 0.1, 1e-10, 1e-8, 1e-14, 1.0),
        ("shelf", 20.0, -1.0, 1e-12, 0.1, 1e-10, 1e-8, 1e-14, 1.0),
        ("creep", 20.0, -1.0, 1e-12, 0.1, 1e-10, 1e-8, 1e-14, 1.0),
        ("quad", 20.0, 30.0, 1e-12, 0.1, 1e-10, 1e-8, 1e-14, 1.0),    # alfmin beyond everything
        ("quad", 20.0, 0.5, 1e-12, 0.1, 1e-10, 1e-8, 1e-14, 0.1),
        ("rising", 20.0, 0.5, 1e-12, 0.1, 1e-2, 1e-8, 0.0, 1.0),
        ("quad", 1e-9, -1.0, 1e-12, 0.1, 1e-12, 1e-8, 1e-9, 1.0),     # alfmax = tolmin, not cramped
        ("quad", 1e-9, -1.0, 1e-12, 0.1, 1e-8, 1e-8, 1e-9, 1.0),      # alfmax = tolmin, cramped
        ("quad", 1e-9, 5.0, 1e-12, 0.1, 1e-12, 1e-8, 1e-9, 1.0),      # and alfmin beyond the end
        ("quad", 1e-10, -1.0, 1e-12, 0.1, 1e-12, 1e-8, 1e-9, 1.0),    # alfmax < tolmin
    ]
    return C


def uni_cases():
    # (func, tolrel, tolabs, eta, alfmin, alfmax, xtry0)
    C = []
    for fn in ("quad", "mt1", "mt2", "mt3", "mt4", "mt5", "mt6", "cubic", "steep", "saw"):
        for x0 in (1e-3, 0.1, 1.0, 10.0):
            for eta in (0.1, 0.9):
                C.append((fn, 1e-8, 1e-10, eta, 0.0, 20.0, x0))
    C += [
        ("quad", 1e-8, 1e-10, 0.1, 0.0, 1.5, 1.0),      # minimiser beyond alfmax
        ("quad", 1e-8, 1e-10, 0.1, 0.0, 1.5, 5.0),      # first trial cut to alfmax
        ("quad", 1e-8, 1e-10, 0.9, 0.0, 2.0, 1.0),
        ("quad", 1e-8, 1e-10, 1e-3, 0.0, 2.0 + 2e-9, 1.0),   # best point within tol of alfmax
        ("quad", 1e-8, 1e-10, 1e-3, 0.0, 2.0 - 2e-9, 1.0),
        ("quad", 1e-8, 1e-10, 1e-3, 0.0, 2.0, 1.0),
        ("quad", 1e-8, 1e-10, 1e-3, 3.0, 40.0, 1.0),    # alfmin beyond the bracket: code 4 (abz)
        ("rising", 1e-8, 1e-6, 0.1, 0.5, 20.0, 1.0),
        ("quad", 1e-8, 1e-10, 1e-3, 0.0, 2.0 + 1e-8, 1.0),   # a closed bracket at alfmax
        ("quad", 1e-8, 1e-10, 1e-3, 0.0, 2.0 + 5e-9, 0.5),
        ("quad", 1e-8, 1e-10, 1e-3, 0.0, 2.0 + 1.5e-8, 1.9),
        ("saw", 1e-8, 1e-10, 1e-3, 0.0, 0.7032, 0.3),
        ("cubic", 1e-8, 1e-10, 0.1, 0.0, 1.0 + 5e-9, 1.0),   # one more request at the best step
        ("cubic", 1e-8, 1e-10, 0.1, 0.0, 1.0 + 1e-8, 1.0),
        ("rising", 1e-8, 1e-6, 0.1, 0.0, 20.0, 1.0),    # nothing improves: code 3
        ("flat", 1e-8, 1e-6, 0.1, 0.0, 20.0, 1.0),      # equal values
        ("nanbeyond", 1e-8, 1e-10, 0.1, 0.0, 20.0, 4.0),
        ("infbeyond", 1e-8, 1e-10, 0.1, 0.0, 20.0, 4.0),
        ("allnan", 1e-8, 1e-6, 0.1, 0.0, 20.0, 1.0),
        ("steep", 1e-8, 1e-10, 0.9, 0.0, 0.05, 1.0),
        ("shelf", 1e-8, 1e-10, 0.1, 0.0, 20.0, 1.0),    # reductions 0.5, 0.25, 0.0625 until the decrease holds
        ("shelf", 1e-8, 1e-10, 0.9, 0.0, 20.0, 30.0),
        ("creep", 1e-8, 1e-3, 0.1, 0.0, 20.0, 1.0),     # reductions down to tolabs, then code 3
        ("creep", 1e-8, 1e-3, 0.9, 0.0, 20.0, 30.0),
        ("quad", 1e-8, 1e-10, 0.1, 0.0, 1e-10, 1.0),    # alfmax <= 2 tolabs: code 2
        ("quad", 1e-8, 1e-10, 0.1, 0.0, 20.0, 0.0),     # xtry <= 0: code 2
    ]
    return C


def main():
    print("# generated by linesearch_sequences.py; see there for the layout")
    for kind in ("uck", "ucj"):
        for fn, alfmax, alfmin, epsaf, eta, tolabs, tolrel, tolmin, alfa0 in step_cases():
            func = FUNCS[fn]
            oldf, oldg = func(0.0)
            if fn in ("rising", "flat", "creep", "shelf"):
                oldg = -1.0
            if fn == "allnan":
                oldf, oldg = 1.0, -1.0
            P = (alfmax, alfmin, epsaf, eta, tolabs, tolrel, tolmin, alfa0, oldf, oldg)
            trials, end = step_search(kind, P, func)
            print("case", kind, fn, " ".join(hx(v) for v in P))
            for t in trials:
                print("step", " ".join(hx(v) for v in t))
            print("end", end[0], " ".join(hx(v) for v in end[1:5]), end[5])
    for kind in ("abz", "bbz"):
        for fn, tolrel, tolabs, eta, alfmin, alfmax, x0 in uni_cases():
            func = FUNCS[fn]
            f0, g0 = func(0.0)
            if fn in ("rising", "flat", "creep", "shelf"):
                g0 = -1.0
            if fn == "allnan":
                f0, g0 = 1.0, -1.0
            P = (tolrel, tolabs, eta, alfmin, alfmax, x0, f0, g0)
            trials, end = univariate(kind, P, func)
            if end[0] == -1:
                raise SystemExit("case %s %s did not end" % (kind, fn))
            print("case", kind, fn, " ".join(hx(v) for v in P))
            for t in trials:
                print("step", " ".join(hx(v) for v in t[:3]), t[3])
            print("end", end[0], " ".join(hx(v) for v in end[1:4]), end[4], end[5])


if __name__ == "__main__":
    main()
