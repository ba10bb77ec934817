// The fingerprint's cases of the later optimisation drivers' building
// blocks that stand alone (e04; the drivers are in optim_drivers.cpp): the
// factor updates and bookkeeping of the bound-constrained minimisers, the
// decomposition pieces of the least-squares minimisers and the small
// kernels of the linear program, over fixed small inputs.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tools/fingerprint/fingerprint.h"
#include "tools/fingerprint/scratch_dir.h"
#include "zorvane/x02.h"

namespace fingerprint {

namespace {

using Vec = std::vector<double>;
using IVec = std::vector<Integer>;

// A factor L D L' of order k: d positive, l packed by rows below the
// diagonal, (i, c) (1-based, c < i) at (i - 1)(i - 2)/2 + c - 1.
struct Factors {
    // For order 3, l holds three elements: (2,1) at 0, (3,1) at 1 and (3,2) at 2.
    Vec d, l;
};

// The diagonal is at least 0.5 + 0.75 - 0.1 = 1.15, so the factor is positive definite for any
// seed. The seed shifts the sines, which gives each group of cases its own numbers.
Factors make_factors(int k, double seed) {
    // Order k needs k * (k - 1) / 2 elements below the diagonal, which is none for k = 1. The
    // lower limit of 1 keeps the vectors from being empty, so data() can be passed on.
    Factors f{Vec(static_cast<std::size_t>(std::max(k, 1))), Vec(static_cast<std::size_t>(std::max(1, k * (k - 1) / 2)), 0.0)};
    for (int i = 1; i <= k; ++i) {
        f.d[i - 1] = 0.5 + 0.75 * i + 0.1 * std::sin(i + seed);
        for (int c = 1; c < i; ++c) f.l[static_cast<std::size_t>((i - 1) * (i - 2) / 2 + c - 1)] = 0.4 * std::sin(1.7 * i - 0.9 * c + seed);
    }
    return f;
}

// A separable function with its minimum at x[i] = 0.25 * (i + 1). The unnamed last parameter isn't
// read, so some callers below pass a null pointer for it.
void quad(Integer n, const double x[], double *objf, double g[], Zor_Comm *) {
    double f = 0.0;
    for (Integer i = 0; i < n; ++i) {
        const double d = x[i] - 0.25 * (i + 1);
        f += (i + 1) * d * d;
        g[i] = 2.0 * (i + 1) * d;
    }
    *objf = f;
}

// Updates of the factors and their conditioning.
void factor_updates(Hash &h) {
    for (int k : {1, 3, 5}) {
        // Both signs of alpha are used because subtracting a rank-one term can destroy positive
        // definiteness, while adding one can't.
        for (double alpha : {0.7, -0.3}) {
            Factors f = make_factors(k, 0.2);
            Vec z(static_cast<std::size_t>(k));
            for (int i = 0; i < k; ++i) z[i] = 0.3 * std::cos(1.1 * i + k);
            // The -1 is a mark: it reaches the hash if the routine returns without setting its
            // failure flag.
            Integer fail = -1;
            e04kbr(k, alpha, z.data(), f.d.data(), f.l.data(), &fail);
            // The comma operator evaluates from left to right, so the values enter the hash in the
            // order written. The groups joined this way throughout the rest depend on that.
            h.num(fail), h.array(f.d.data(), f.d.size()), h.array(f.l.data(), f.l.size());
        }
        {
            Factors f = make_factors(k, 0.5);
            Vec z(static_cast<std::size_t>(k), 0.1), w(static_cast<std::size_t>(k), 0.0);
            e04kbq(k, z.data(), f.d.data(), f.l.data(), w.data());
            h.array(f.d.data(), f.d.size()), h.array(f.l.data(), f.l.size());
        }
        // Factors of order k lose one position.
        for (int drop = 1; drop <= k; ++drop) {
            Factors f = make_factors(k, 0.9);
            Vec w(static_cast<std::size_t>(k), 0.0);
            Integer lhl = -1, fail = -1;
            e04jbu(k - 1, drop, f.l.data(), f.d.data(), &lhl, w.data(), &fail);
            h.num(lhl), h.num(fail), h.array(f.d.data(), f.d.size()), h.array(f.l.data(), f.l.size());
        }
        {
            Factors f = make_factors(k, 1.3);
            // One tiny element next to others above 1 makes the spread far larger than the limits
            // of 1e4 and 1e3 passed below. For k = 1 it is the sole element and there is no
            // spread.
            f.d[0] = 1e-9;
            double ratio = 0.0;
            e04kbz(k, 1e4, f.d.data(), &ratio);
            h.num(ratio), h.array(f.d.data(), f.d.size());
            Integer fail = -1;
            // Works on the diagonal as e04kbz left it, so the order of these two calls is part of
            // the case.
            e04lbw(f.d.data(), k, 1e3, &fail, &ratio);
            h.num(fail), h.num(ratio);
        }
        {
            // A quasi-Newton update from two gradients.
            Factors f = make_factors(k, 2.0);
            Vec gold(static_cast<std::size_t>(k)), gnew(static_cast<std::size_t>(k)), y(static_cast<std::size_t>(k)),
                u(static_cast<std::size_t>(k));
            // The comma joins both assignments into the loop body, so gold and gnew are filled for
            // each i.
            for (int i = 0; i < k; ++i) gold[i] = std::sin(i + 1.0), gnew[i] = 0.5 * std::sin(i + 1.5);
            Integer flag = -1;
            e04kby(k, 0.8, -1.0, gold.data(), -0.2, gnew.data(), y.data(), u.data(), f.d.data(), f.l.data(), &flag);
            h.num(flag), h.array(f.d.data(), f.d.size()), h.array(f.l.data(), f.l.size());
        }
    }
    // The lengths are for order 4, with 4 * 3 / 2 = 6 elements below the diagonal. The 7s show
    // which positions the call writes and which it leaves alone.
    Vec d(4, 7.0), l(6, 7.0);
    double ratio = 0.0;
    e04jbx(2, d.data(), 4, l.data(), &ratio);
    h.array(d.data(), 4), h.array(l.data(), 6), h.num(ratio);
    Vec a{1, 2, 3, 4}, b{5, 6, 7, 8};
    // sum starts at 100 and not 0, so adding to the old value and replacing it give different
    // results.
    double sum = 100.0;
    e04jbr(3, 2, &sum, a.data(), b.data());
    h.num(sum), h.array(a.data(), 4), h.array(b.data(), 4);
}

// The bookkeeping of free and fixed variables.
void bound_bookkeeping(Hash &h) {
    const double tol = 1e-10;
    // Set against tol = 1e-10, the five variables are: below the lower bound, 1e-12 from the upper
    // bound, held between bounds closer together than tol, practically unbounded, and well inside.
    Vec bl{0, 0, 1, -1e10, 5}, bu{1, 1, 1 + 1e-12, 1e10, 6}, x{-0.5, 1 - 1e-12, 1, 3, 5.5};
    IVec state(5, 99);
    Integer nfree = -1, nequal = -1;
    e04lby(5, tol, x.data(), bl.data(), bu.data(), &nfree, state.data(), &nequal);
    h.num(nfree), h.num(nequal), h.array(state.data(), 5), h.array(x.data(), 5);
    // Warm-start state words checked: accepted, corrected, refused.
    const IVec words[] = {{-2, 1, -3, 2, 3}, {-2, 1, 2, 3, 4}, {-1, 1, -3, 2, 3}};
    for (const IVec &w : words)
        for (Integer st_in : {2, 3, -1}) {
            // The state words are changed in place, so every starting status gets its own copy and
            // the table of words stays as written.
            IVec state2 = w, iw(10, 0);
            Integer status = st_in;
            Vec xw = {0.0, 0.5, 1, 3, 5.5};
            nfree = nequal = -1;
            e04jbz(5, tol, xw.data(), bl.data(), bu.data(), &nfree, &nequal, state2.data(), &status, iw.data());
            h.num(nfree), h.num(nequal), h.num(status), h.array(state2.data(), 5);
        }
    for (Integer kind : {0, 1, 2, 3, 4}) {
        // The bounds are rebuilt for each kind, because the call may overwrite both arrays and the
        // value in big.
        Vec l{-1, 2, 3}, u{4, 5, 6};
        double big = -5.0;
        e04lbz(3, kind, &big, l.data(), u.data());
        h.num(big), h.array(l.data(), 3), h.array(u.data(), 3);
    }
    // Steps along a direction to the bounds.
    {
        // The first variable moves at -0.25 from 0.2 towards its bound 0 and reaches it at a step
        // of 0.2 / 0.25 = 0.8. The entries of -1 in xout are marks for elements that are not
        // written.
        Vec xs{0.2, 7, 2}, l{0, 0, -1e6}, u{1, 10, 1e6}, p{-0.25, 5, -1}, xout{-1, -1, -1};
        IVec st{1, -1, 2};
        double rf = 0, rb = 0;
        e04kbs(3, xs.data(), l.data(), u.data(), st.data(), p.data(), xout.data(), &rf, &rb);
        h.array(xout.data(), 3), h.num(rf), h.num(rb);
        // Three of the four state words are positive, which matches the count of 3 passed to the
        // call. The direction includes a zero component, for which no step reaches a bound.
        Vec s{1, 0, -1, 1}, l4(4, -1e10), u4(4, 1e10), x4(4, 0.0);
        IVec st4{1, -1, 2, 3};
        double hh = 0.5;
        Integer fail = -1;
        e04kbt(4, 3, &hh, l4.data(), u4.data(), st4.data(), x4.data(), s.data(), &rf, &rb, &fail);
        h.num(hh), h.num(rf), h.num(rb), h.num(fail), h.array(s.data(), 4);
    }
    // The middle variable starts in the middle of its range, 1e-6 short of the upper bound, which
    // is still far more than tol, or exactly on the lower bound. The component 1e-20 is a
    // direction that hardly moves at all.
    for (double x0 : {0.5, 0.999999, 0.0})
        for (double p0 : {1.0, -1.0, 1e-20}) {
            Vec l{0, 0, 0}, u{1, 1, 1}, xs{0.5, x0, 0.5}, p{1.0, p0, 1.0};
            IVec st{2, 1, 3};
            Integer nf = 3, jfix = -1, moved = -1;
            double cond = -1.0;
            e04jbs(3, tol, &nf, st.data(), xs.data(), l.data(), u.data(), p.data(), &jfix, &cond, &moved);
            h.num(nf), h.num(jfix), h.num(moved), h.num(cond), h.array(st.data(), 3), h.array(xs.data(), 3);
            // The first routine received xs, st and p by address and may have changed them, so the
            // second starts from fresh copies of the same data. That keeps the two results
            // independent of each other.
            Vec xv{0.5, x0, 0.5}, pv{1.0, p0, 1.0};
            IVec sv{2, 1, 3};
            Integer nfv = 3;
            double amax = 10.0;
            e04jbv(3, &nfv, &amax, tol, 1e-300, sv.data(), xv.data(), l.data(), u.data(), pv.data(), &jfix, &cond);
            h.num(nfv), h.num(amax), h.num(jfix), h.array(sv.data(), 3), h.array(xv.data(), 3), h.array(pv.data(), 3);
        }
    // Gradients of the free variables, multipliers and choices.
    {
        // Two state words are positive, which is the count of 2 passed to e04jby, and gf has room
        // for two values. e04lbv then takes that same gf and spreads it over four places, so it
        // has to run second.
        IVec st{2, -1, 1, -3};
        Vec g{1, 2, 3, 4}, gf(2, -1.0), out(4, -1.0);
        double norm2 = -1.0;
        e04jby(4, 2, st.data(), g.data(), gf.data(), &norm2);
        h.array(gf.data(), 2), h.num(norm2);
        e04lbv(4, st.data(), gf.data(), -1.0, out.data());
        h.array(out.data(), 4);
        Integer stv[4] = {1, -1, 2, -2}, nf = 2, nhesl = 0;
        // The -9s fill the places beyond the two in use. The arrays are four long so that the
        // count can grow during the call.
        Vec g2{0.5, -3.0, 1.5, 2.0}, gf2{0.5, 1.5, -9.0, -9.0}, d2{1e-8, 4.0, -9.0, -9.0};
        double condlim = 0.0, ratio = 0.0;
        e04kbv(2, g2.data(), &nf, stv, gf2.data(), &norm2, d2.data(), &nhesl, &condlim, &ratio);
        h.array(stv, 4), h.num(nf), h.num(nhesl), h.num(norm2), h.num(condlim), h.num(ratio), h.array(d2.data(), 4);
        for (const IVec &start : {IVec{1, -1, -2, -3}, IVec{1, 2, -3, -3}}) {
            // e04kbx may rewrite the state words, so it works on a copy of the starting set.
            IVec s = start;
            Vec g3{0.1, -0.5, 0.5, -9.0};
            Zor_Boolean none = -1;
            Integer jmin = -1, count = -1;
            e04kbx(4, 1, tol, s.data(), g3.data(), &none, &jmin, &count);
            h.num(none), h.num(jmin), h.num(count), h.array(s.data(), 4);
        }
        IVec s5{-4, -5};
        Vec g5{0.0, 0.0};
        // The two values lie on either side of -1e-3, the negative of the tolerance passed, so the
        // choice is tried with a multiplier beyond it and one within it. jmin is set back to 1
        // each time.
        for (double best : {-2e-3, -5e-4}) {
            Integer jmin = 1;
            e04lbt(2, 0, 1e-3, s5.data(), g5.data(), best, &jmin);
            h.num(jmin);
        }
        IVec tags{-4, -5, -3, 2, -1};
        Integer count = 9;
        e04lbu(5, &count, tags.data());
        h.num(count), h.array(tags.data(), 5);
    }
    // The free part of a factor gathered.
    {
        const Integer n = 4;
        // Order 4 packs into six elements, and lf has the same length although just three of the
        // four variables have positive state words. The -1s therefore show how much of the
        // gathered factor was written.
        Factors full = make_factors(n, 0.7);
        Vec a{1, 2, 3, 4}, b{5, 6, 7, 8}, af(4, -1.0), bf(4, -1.0), lf(full.l.size(), -1.0);
        Integer st[4] = {1, -1, 2, 3}, count = -1;
        e04lbx(n, st, a.data(), b.data(), full.l.data(), af.data(), bf.data(), lf.data(), &count);
        h.num(count), h.array(af.data(), 4), h.array(bf.data(), 4), h.array(lf.data(), lf.size()), h.array(st, 4);
    }
    // A search of the fixed variables by differences.
    for (const IVec &start : {IVec{1, -1, -2}, IVec{-1, -2, 1}}) {
        Vec xs{0.0, 1.0, 0.5}, gw(3, 7.0);
        IVec s = start;
        // count = 2 matches the two negative state words in both starting sets. nf starts at 10
        // and not 0, so the result shows whether evaluations are added to the earlier count.
        Integer count = 2, nf = 10, found = -1;
        Zor_Comm comm;
        std::memset(&comm, 0, sizeof comm);
        comm.first = 1;
        double f = 0.0;
        Vec g(3);
        // The search is given the value at its starting point and must not be handed any other: at
        // (0, 1, 0.5) f is 0.0625 + 0.5 + 0.1875 = 0.75.
        quad(3, xs.data(), &f, g.data(), &comm);
        e04kbw(3, &count, &nf, quad, f, xs.data(), s.data(), gw.data(), &found, &comm);
        h.num(count), h.num(nf), h.num(found), h.array(s.data(), 3), h.array(xs.data(), 3);
    }
    // The smallest difference interval.
    const Vec xp{0.0, 1.0, -3.0}, dp{0.25, 0.125, 1e-3};
    double dmin = -1.0;
    Integer bad = -1;
    e04jbp(3, xp.data(), dp.data(), &dmin, &bad);
    h.num(dmin), h.num(bad);
}

// The least-squares decomposition pieces.
void lsq_blocks(Hash &h) {
    // Three rows of three, stored four apart. The 99s fill the spare column and are hashed too, so
    // a write outside the matrix shows.
    Vec v = {1, 2, 3, 99, 4, 5, 6, 99, 7, 8, 9, 99};
    e04gdv(3, v.data(), 4);
    h.array(v.data(), v.size());
    // Two rows of two, stored three apart; the third number in each row is filler.
    const Vec a = {1, 2, 0, -1, 3, 0}, wv = {2, -1};
    Vec y = {10, 20};
    e04gdr(2, 2, a.data(), 3, wv.data(), y.data());
    h.array(y.data(), 2);
    // The sets differ in where the large ratios fall. The first has one of 20 between its last two
    // values, the second has a further one of about 6.7 at the front, and the third has none.
    const Vec svals[] = {{200, 150, 100, 5}, {1000, 150, 100, 5}, {1, 1, 1, 1}};
    for (const Vec &s : svals)
        for (Integer grade : {1, 2, 4}) {
            Integer g = grade;
            e04gdu(s.data(), &g);
            h.num(g);
        }
    // The Newton system of the remaining directions.
    // u and s hold grade + nr values.
    const Vec u = {1.0, 0.5, -0.25, 0.1, 0.3}, s = {4.0, 3.0, 2.0, 1.0, 0.5};
    for (Integer grade : {0, 1, 2}) {
        // The system is solved in place, so the right-hand side and the factors are built again
        // for each grade.
        Vec d = {1.0, 0.5, 0.3}, l = {0.2, -0.1, 0.05}, b = {0.4, -0.2, 0.1};
        Integer krow = -1;
        e04gds(3, grade, x02ajc(), u.data(), s.data(), l.data(), d.data(), b.data(), &krow);
        h.num(krow), h.array(d.data(), 3), h.array(l.data(), 3), h.array(b.data(), 3);
    }
    const Vec bq{2.0, -1.0, 3.0, 0.5, 0.25, -4.0};
    const double c = std::cos(0.6), sn = std::sin(0.6);
    // The rows are orthonormal: a rotation by 0.6 combined with one whose cosine and sine are 0.6
    // and 0.8. Rows are four apart and the 9s are filler.
    const Vec vv{c, -sn, 0, 9, sn * 0.6, c * 0.6, -0.8, 9, sn * 0.8, c * 0.8, 0.6, 9};
    const Vec p{0.3, -0.1, 0.2};
    for (Integer grade : {0, 1, 2, 3}) {
        // The grade splits the three directions into grade and 3 - grade, so the last pass has
        // none remaining. The -7s show how many elements each split writes.
        Vec l(3, -7.0), d(3, -7.0), b(3, -7.0), w(3, 0.0);
        e04hey(3, 3 - grade, grade, vv.data(), 4, p.data(), l.data(), d.data(), b.data(), bq.data(), w.data());
        h.array(l.data(), 3), h.array(d.data(), 3), h.array(b.data(), 3);
    }
    // The quasi-Newton update of the second-order term.
    const Integer m = 4, n = 3;
    const Vec fjac = {1.0, 0.5, 0.0, 0.2, 1.0, -0.5, 0.0, 0.3, 1.0, 0.4, 0.0, 0.2};
    const Vec gold = {0.1, -0.2, 0.05};
    // The second gradient equals gold, so the change between the two is zero; that is the
    // degenerate case for an update which divides by a product with that change.
    const Vec gs[] = {{0.5, -0.1, 0.2}, {0.1, -0.2, 0.05}};
    for (const Vec &g : gs)
        for (double alpha : {1.0, 0.25}) {
            // The update overwrites the packed matrix, so a copy is used. The workspace is m + 2 *
            // n = 10 elements.
            Vec bqc = bq, w(static_cast<std::size_t>(m + 2 * n), 0.0);
            e04gbz(m, n, bqc.data(), alpha, p.data(), g.data(), gold.data(), fjac.data(), n, w.data());
            h.array(bqc.data(), bqc.size());
        }
}

// The singular value decomposition of a Jacobian with the transformed
// residuals.
void lsq_svd(Hash &h) {
    for (Integer m : {3, 5})
        for (Integer n : {1, 3})
            for (Integer wantb : {0, 1}) {
                Vec fjac(static_cast<std::size_t>(m * 4)), fvec(static_cast<std::size_t>(m));
                // The seeds are 31, 33, 51 and 53, one for each shape. wantb is not part of the
                // seed, so the same matrix is decomposed with and without the extra output.
                Lcg g(static_cast<std::uint64_t>(m * 10 + n));
                g.fill(fjac.data(), fjac.size());
                g.fill(fvec.data(), fvec.size());
                Vec v(static_cast<std::size_t>(n * n), 7.0), sv(static_cast<std::size_t>(n), 7.0),
                    u(static_cast<std::size_t>(m), 7.0), w(static_cast<std::size_t>(n * m + n), 0.0);
                Integer ifail = -1;
                e04gdx(&ifail, m, n, fjac.data(), 4, v.data(), n, fvec.data(), sv.data(), wantb, u.data(), w.data());
                h.num(ifail), h.array(sv.data(), sv.size()), h.array(v.data(), v.size());
                // u is an output just when wantb is set, so it is left out of the hash otherwise.
                if (wantb) h.array(u.data(), u.size());
            }
}

// The line searches of the bound minimisers along a descent direction.
void bound_line_searches(Hash &h) {
    for (int kind = 0; kind < 2; ++kind)
        for (double alpha0 : {1.0, 0.01, 10.0}) {
            const Integer n = 3;
            Vec x{0.0, 0.0, 0.0}, g(3), work(9, 0.0);
            double f = 0.0;
            // The search expects value and gradient at the starting point. At zero they are f =
            // 2.25 and g = (-0.5, -2, -4.5).
            quad(n, x.data(), &f, g.data(), nullptr);
            Vec p(3);
            double gtp = 0.0;
            // The direction is the negative gradient, which makes the slope gtp = -(0.25 + 4 +
            // 20.25) = -24.5. It has to be negative for the search to have somewhere to go.
            for (int i = 0; i < 3; ++i) p[i] = -g[i], gtp -= g[i] * g[i];
            double alpha = alpha0;
            Integer nfev = -1, status = -1;
            Zor_Comm comm;
            std::memset(&comm, 0, sizeof comm);
            comm.work = work.data();
            // Both searches get the same arguments from the same start, so their results can be
            // set side by side.
            if (kind == 0)
                e04jbq(n, quad, 1e-8, 1e-12, 0.5, 1e-10, 100.0, p.data(), gtp, x.data(), &f, &alpha, g.data(), &nfev,
                       &status, &comm);
            else
                e04lbs(n, quad, 1e-8, 1e-12, 0.5, 1e-10, 100.0, p.data(), gtp, x.data(), &f, &alpha, g.data(), &nfev,
                       &status, &comm);
            h.num(f), h.num(alpha), h.num(nfev), h.num(status), h.num(comm.nf), h.array(x.data(), 3), h.array(g.data(), 3);
        }
}

// The difference gradient of the bound minimiser without derivatives:
// forward, central, forward switched to central, over the free and over
// the held variables.
void difference_gradient(Hash &h) {
    const Integer n = 3;
    const Vec delta{1e-4, 2e-4, 5e-5};
    // In the first set all three variables are free; in the second one is free and two are held.
    const IVec states[] = {{1, 2, 3}, {1, -1, -2}};
    for (const IVec &state : states)
        for (Integer held : {0, -3})
            for (Integer mode0 : {-1, 0, 1}) {
                Vec x{0.1, 0.9, -0.4}, g(3, 7.0), fplus(3, 7.0), fminus(3, 7.0), work(3, 0.0);
                Integer iwork[2] = {held, 0};
                double f = 0.0;
                Vec g0(3);
                // The base value has to match x, because differences are taken from it: here
                // 0.0225 + 0.32 + 3.9675 = 4.31. g0 merely receives the gradient that quad writes
                // and isn't used afterwards.
                quad(n, x.data(), &f, g0.data(), nullptr);
                Zor_Comm comm;
                std::memset(&comm, 0, sizeof comm);
                comm.work = work.data();
                comm.iwork = iwork;
                // mode is both input and output, since a forward difference can switch to a
                // central one, so each pass works on its own copy.
                Integer mode = mode0, nfev = 0;
                e04jbn(n, state.data(), &f, x.data(), delta.data(), quad, &mode, &nfev, g.data(), fplus.data(),
                       fminus.data(), &comm);
                h.num(mode), h.num(nfev), h.num(f), h.array(x.data(), 3), h.array(g.data(), 3);
                h.array(fplus.data(), 3), h.array(fminus.data(), 3), h.array(iwork, 2);
            }
}

// Products with the null-space basis of the linear program, identity and
// stored.
void basis_products(Hash &h) {
    const Integer n = 4, nfree = 3, nz = 2;
    // A permutation of 1 to 4, counted from 1; the first nfree = 3 entries are 2, 4 and 1.
    const Integer kx[4] = {2, 4, 1, 3};
    const double c = std::cos(0.4), s = std::sin(0.4);
    // A rotation in the first two coordinates, so the matrix is orthogonal and a product with it
    // keeps lengths. It is passed even when unitq says that the basis is the identity.
    const double q[9] = {c, -s, 0, s, c, 0, 0, 0, 1};
    for (Zor_Boolean unitq : {0, 1})
        for (Integer mode = 0; mode <= 9; ++mode) {
            // The product replaces v, so vector and workspace are set up again for every mode.
            double v[4] = {1.0, -2.0, 0.5, 3.0}, wrk[4] = {0, 0, 0, 0};
            e04nbw(mode, n, nz, nfree, 3, unitq, kx, v, q, wrk);
            h.array(v, 4);
        }
}

// The report lines of the least-squares and bound minimisers, each print
// level, iteration and solution, into a file.
void reports(Hash &h) {
    ScratchDir dir;
    if (!dir.ok()) {
        h.text("no scratch directory");
        return;
    }
    const double x[3] = {1.0, -0.5, 0.25}, fvec[4] = {0.1, -0.2, 0.05, 0.3}, g[3] = {1e-3, -2e-4, 5e-5};
    const double fjac[12] = {1, 0.5, 0, 0.2, 1, -0.5, 0, 0.3, 1, 0.4, 0, 0.2};
    double sv[3] = {2.5, 1.0, 0.125};
    Integer state[3] = {1, -1, 2};
    for (Zor_PrintLevel level : {Integer{Zor_Iter}, Integer{Zor_Soln_Iter}, Integer{Zor_Soln_Iter_Full}})
        for (Zor_Boolean sol : {0, 1}) {
            Zor_E04_Options o;
            e04xxc(&o);
            o.print_level = level;
            // s and state point at local arrays that this function owns, so the record is not
            // given to e04xzc here.
            o.s = sv;
            o.grade = 2;
            o.iter = 3;
            o.nf = 17;
            o.state = state;
            o.local_search = 1;
            Zor_Comm comm;
            std::memset(&comm, 0, sizeof comm);
            // Decides whether the call reports an iteration or the final solution, so each print
            // level is seen in both roles.
            comm.sol_prt = sol;
            Zor_PrintFile pf;
            std::memset(&pf, 0, sizeof pf);
            std::strcpy(pf.name, "report.txt");
            pf.chapter = "E04";
            o.routine_name = "e04gbc";
            e04fch(4, 3, x, fvec, fjac, 3, g, 0.5, 1e-2, o, &pf, &comm);
            h.num(pf.error);
            dir.take(h, "report.txt");
            // The first report leaves its file state in pf. Clearing it makes the second report
            // start from an unopened file, after the text of the first has been taken.
            std::memset(&pf, 0, sizeof pf);
            std::strcpy(pf.name, "report.txt");
            pf.chapter = "E04";
            o.routine_name = "e04kbc";
            e04jbh(3, x, 0.0525, g, 2.1e-3, 40.0, 0.5, 1e-2, o, &pf, &comm);
            h.num(pf.error);
            dir.take(h, "report.txt");
        }
}

// The linear program's small kernels.
void lp_kernels(Hash &h) {
    Vec rt(25, 0.0);
    // Every element gets a different value, so the hash shows exactly which part of the 5 by 5
    // array was changed.
    for (int i = 0; i < 25; ++i) rt[i] = 0.1 * i;
    e04mfy(3, 5, rt.data(), 2.5);
    h.array(rt.data(), rt.size());
    // Order 0 with a factor of -1: applied to what the first call left, this is the empty case,
    // and the second hash shows whether anything moved.
    e04mfy(0, 5, rt.data(), -1.0);
    h.array(rt.data(), rt.size());
    for (Zor_Boolean lp : {0, 1})
        for (Integer nclin : {0, 3}) {
            Zor_LPLayout layout;
            // The layout is hashed as raw bytes, so it is cleared first to give padding and unset
            // fields a known value.
            std::memset(&layout, 0, sizeof layout);
            e04mfv(lp, 4, nclin, &layout);
            h.bytes(&layout, sizeof layout);
        }
    // The debug trace dump, into a file of a scratch directory.
    ScratchDir dir;
    // The directory is created this late because just the trace needs it; the kernels above are
    // hashed even when it can't be made.
    if (!dir.ok()) {
        h.text("no scratch directory");
        return;
    }
    const double v[7] = {1.0, -2.0, 3.0, 1e-300, -4.5e12, 0.0, 6.0};
    e04mfn("e04mfz", "     d", v, 7);
    // The empty case: a null array is acceptable as input here because the length is 0.
    e04mfn("e04mfz", "     d", nullptr, 0);
    dir.take(h, "ZorDebug_file");
}

// The name repeats the one in optim.cpp without a clash, as each sits in its own unnamed
// namespace. The list in the third column has to be kept in step with the routines the function
// calls.
const Entry kEntries[] = {
    {"e04kbr", factor_updates, "e04kbq e04jbu e04kbz e04lbw e04kby e04jbx e04jbr"},
    {"e04lby", bound_bookkeeping, "e04jbz e04lbz e04kbs e04kbt e04jbs e04jbv e04jby e04lbv e04kbv e04kbx e04lbt e04lbu "
                                  "e04lbx e04kbw e04jbp"},
    {"e04gdv", lsq_blocks, "e04gdr e04gdu e04gds e04hey e04gbz"},
    {"e04mfy", lp_kernels, "e04mfv e04mfn"},
    {"e04gdx", lsq_svd},
    {"e04jbq", bound_line_searches, "e04lbs"},
    {"e04jbn", difference_gradient},
    {"e04nbw", basis_products},
    {"e04fch", reports, "e04jbh"},
};

}  // namespace

// The size is taken from the array, so the table follows any row added above.
const Table kOptimBlocks = {kEntries, sizeof kEntries / sizeof kEntries[0]};

}  // namespace fingerprint
