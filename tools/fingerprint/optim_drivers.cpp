// The fingerprint's cases of the later optimisation drivers (e04; the
// options records, line searches and the first minimisers are in
// optim.cpp): least squares without and with derivatives and the
// covariance of their estimates, the derivative check, difference
// intervals and gradient check, the bound-constrained minimisers with and
// without derivatives and the linear program, each with its report file,
// and the pieces of these drivers that stand alone. Every evaluation of a
// caller's function is hashed with its arguments.
#include <cmath>
#include <cstring>
#include <vector>

#include "tools/fingerprint/fingerprint.h"
#include "tools/fingerprint/scratch_dir.h"

namespace fingerprint {

namespace {

Hash *g_calls = nullptr;

void seen(const double *x, Integer n) {
    if (g_calls != nullptr) g_calls->array(x, static_cast<std::size_t>(n));
}

Zor_Comm fresh_comm() {
    Zor_Comm c;
    std::memset(&c, 0, sizeof c);
    return c;
}

// ----------------------------------------------------------- least squares
// f_i = x0 exp(x1 t_i) + x2 - y_i over six points (n = 3), or the first two
// parameters only (n = 2, x2 = 0).
const double kT[6] = {0.0, 0.5, 1.0, 1.5, 2.0, 2.5};
const double kY[6] = {2.1, 1.45, 1.05, 0.8, 0.62, 0.5};

void residuals(Integer m, Integer n, const double x[], double fvec[], Zor_Comm *) {
    seen(x, n);
    for (Integer i = 0; i < m; ++i) fvec[i] = x[0] * std::exp(x[1] * kT[i]) + (n > 2 ? x[2] : 0.0) - kY[i];
}

void residuals_jac(Integer m, Integer n, const double x[], double fvec[], double fjac[], Integer tdj, Zor_Comm *c) {
    residuals(m, n, x, fvec, c);
    for (Integer i = 0; i < m; ++i) {
        const double e = std::exp(x[1] * kT[i]);
        fjac[i * tdj] = e;
        fjac[i * tdj + 1] = x[0] * kT[i] * e;
        if (n > 2) fjac[i * tdj + 2] = 1.0;
    }
}

// A Jacobian with one wrong column, for the check.
void wrong_jac(Integer m, Integer n, const double x[], double fvec[], double fjac[], Integer tdj, Zor_Comm *c) {
    residuals_jac(m, n, x, fvec, fjac, tdj, c);
    for (Integer i = 0; i < m; ++i) fjac[i * tdj + 1] *= 1.5;
}

void hash_lsq(Hash &h, const std::vector<double> &x, double fsumsq, const std::vector<double> &fvec,
              const std::vector<double> &fjac, const ZorError &e, const Zor_Comm &c) {
    h.array(x.data(), x.size()), h.num(fsumsq), h.array(fvec.data(), fvec.size());
    h.array(fjac.data(), fjac.size()), h.record(e), h.num(c.nf);
}

void least_squares(Hash &h) {
    ScratchDir dir;
    if (!dir.ok()) {
        h.text("no scratch directory");
        return;
    }
    g_calls = &h;
    for (int deriv = 0; deriv < 2; ++deriv)
        for (Integer n : {2, 3})
            for (int set = 0; set < 5; ++set) {
                const Integer m = 6;
                Zor_E04_Options o;
                e04xxc(&o);
                std::strcpy(o.outfile, "report.txt");
                switch (set) {
                    case 0: break;
                    case 1: o.print_level = Zor_Soln_Iter; break;
                    case 2: o.max_iter = 2; o.list = 0; break;
                    case 3: o.optim_tol = 1e-4; o.linesearch_tol = 0.1; break;
                    default: o.max_iter = -1; break;
                }
                std::vector<double> x = {1.0, -0.3, 0.2}, fvec(m, 7.0), fjac(static_cast<std::size_t>(m * n), 7.0);
                x.resize(static_cast<std::size_t>(n));
                double fsumsq = 7.0;
                Zor_Comm c = fresh_comm();
                ZorError e = fresh();
                if (deriv == 0)
                    e04fcc(m, n, residuals, x.data(), &fsumsq, fvec.data(), fjac.data(), n, &o, &c, &e);
                else
                    e04gbc(m, n, residuals_jac, x.data(), &fsumsq, fvec.data(), fjac.data(), n, &o, &c, &e);
                hash_lsq(h, x, fsumsq, fvec, fjac, e, c);
                dir.take(h, "report.txt");
                // The covariance of the estimates from what the fit left.
                if (e.code == 0 || set == 2)
                    for (Integer job : {-1, 0, 1, n, n + 1}) {
                        std::vector<double> cj(static_cast<std::size_t>(n), 7.0);
                        ZorError ec = fresh();
                        e04ycc(job, m, n, fsumsq, cj.data(), &o, &ec);
                        h.record(ec), h.array(cj.data(), cj.size());
                        if (job == -1 && o.v != nullptr) h.array(o.v, static_cast<std::size_t>(n * o.tdv));
                    }
                ZorError fe = fresh();
                e04xzc(&o, "all", &fe);
            }
    // Argument errors: m < n, tdj < n, no record.
    std::vector<double> x = {1.0, -0.3, 0.2}, fvec(6, 7.0), fjac(18, 7.0);
    double fsumsq = 7.0;
    for (int k = 0; k < 3; ++k) {
        ZorError e = fresh();
        Zor_Comm c = fresh_comm();
        e04fcc(k == 0 ? 2 : 6, 3, residuals, x.data(), &fsumsq, fvec.data(), fjac.data(), k == 1 ? 2 : 3, nullptr, &c,
               &e);
        h.record(e);
        e = fresh();
        e04gbc(k == 0 ? 2 : 6, 3, residuals_jac, x.data(), &fsumsq, fvec.data(), fjac.data(), k == 1 ? 2 : 3,
               nullptr, k == 2 ? nullptr : &c, &e);
        h.record(e), h.array(x.data(), 3);
    }
    ZorError e = fresh();
    double cj[3];
    e04ycc(0, 6, 3, 1.0, cj, nullptr, &e);
    h.record(e);
    // The derivative check of the Jacobian.
    for (int wrong = 0; wrong < 2; ++wrong) {
        const double xc[3] = {1.0, -0.3, 0.2};
        std::vector<double> fv(6, 7.0), fj(18, 7.0);
        Zor_Comm c = fresh_comm();
        ZorError ej = fresh();
        e04yac(6, 3, wrong ? wrong_jac : residuals_jac, xc, fv.data(), fj.data(), 3, &c, &ej);
        h.record(ej), h.array(fv.data(), 6), h.array(fj.data(), 18);
    }
    ZorError ej = fresh();
    e04yac(2, 3, residuals_jac, x.data(), fvec.data(), fjac.data(), 3, nullptr, &ej);
    h.record(ej);
    // The drivers' own report files of the calls without an options record.
    dir.take(h, "e04fcce.r");
    dir.take(h, "e04gbce.r");
    // The evaluation wrappers of the drivers.
    {
        std::vector<double> xw = {1.0, -0.3, 0.2}, fv(6, 7.0), fj(18, 7.0), work(6, 7.0);
        for (Integer flag : {0, 1, 2}) {
            Zor_Comm c = fresh_comm();
            c.work = work.data();
            c.flag = flag;
            e04fcw(6, 3, residuals, xw.data(), fv.data(), fj.data(), 3, &c);
            h.array(fv.data(), 6), h.array(fj.data(), 18), h.num(c.flag), h.num(c.nf);
            e04fcx(6, 3, residuals, xw.data(), fv.data(), fj.data(), 3, &c);
            h.array(fj.data(), 18), h.num(c.nf);
            e04gbx(6, 3, residuals_jac, xw.data(), fv.data(), fj.data(), 3, &c);
            h.array(fv.data(), 6), h.array(fj.data(), 18), h.num(c.nf);
        }
    }
    g_calls = nullptr;
}

// ------------------------------------------------------- unconstrained and bounds
// Rosenbrock in pairs, and a quartic bowl.
void rosen(Integer n, const double x[], double *objf, double g[], Zor_Comm *) {
    seen(x, n);
    double f = 0.0;
    for (Integer i = 0; i < n; ++i) g[i] = 0.0;
    for (Integer i = 0; i + 1 < n; i += 2) {
        const double a = x[i + 1] - x[i] * x[i], b = 1.0 - x[i];
        f += 100.0 * a * a + b * b;
        g[i] = -400.0 * a * x[i] - 2.0 * b;
        g[i + 1] = 200.0 * a;
    }
    *objf = f;
}

void bowl(Integer n, const double x[], double *objf, double g[], Zor_Comm *) {
    seen(x, n);
    double f = 0.0;
    for (Integer i = 0; i < n; ++i) {
        const double d = x[i] - 0.5 * (i + 1);
        f += (i + 1) * d * d + 0.1 * d * d * d * d;
        g[i] = 2.0 * (i + 1) * d + 0.4 * d * d * d;
    }
    *objf = f;
}

// A gradient with one wrong component, for the check.
void bowl_wrong(Integer n, const double x[], double *objf, double g[], Zor_Comm *c) {
    bowl(n, x, objf, g, c);
    g[n - 1] += 0.5;
}

void differences(Hash &h) {
    g_calls = &h;
    for (Integer n : {1, 2, 4}) {
        for (int fn = 0; fn < 2; ++fn) {
            std::vector<double> x(static_cast<std::size_t>(n)), delta(static_cast<std::size_t>(n), 7.0),
                hesd(static_cast<std::size_t>(n), 7.0), g(static_cast<std::size_t>(n), 7.0);
            for (Integer i = 0; i < n; ++i) x[i] = 0.3 * i - 0.2;
            double objf = 7.0;
            Zor_Comm c = fresh_comm();
            ZorError e = fresh();
            e04hbc(n, fn ? rosen : bowl, x.data(), delta.data(), hesd.data(), &objf, g.data(), &c, &e);
            h.record(e), h.num(objf), h.array(delta.data(), delta.size()), h.array(hesd.data(), hesd.size());
            h.array(g.data(), g.size());
            for (int wrong = 0; wrong < 2; ++wrong) {
                std::vector<double> gc(static_cast<std::size_t>(n), 7.0);
                objf = 7.0;
                e = fresh();
                e04hcc(n, wrong ? bowl_wrong : (fn ? rosen : bowl), x.data(), &objf, gc.data(), &c, &e);
                h.record(e), h.num(objf), h.array(gc.data(), gc.size());
            }
        }
    }
    double x[1] = {0.0}, d[1], hd[1], g[1], f = 7.0;
    ZorError e = fresh();
    e04hbc(0, bowl, x, d, hd, &f, g, nullptr, &e);
    h.record(e);
    e = fresh();
    e04hcc(0, bowl, x, &f, g, nullptr, &e);
    h.record(e);
    g_calls = nullptr;
}

void bounded(Hash &h) {
    ScratchDir dir;
    if (!dir.ok()) {
        h.text("no scratch directory");
        return;
    }
    g_calls = &h;
    struct Problem {
        Zor_ObjFun fn;
        Integer n;
        Zor_BoundKind bound;
        double x0[4], bl[4], bu[4];
    };
    const Problem problems[] = {
        {rosen, 2, Zor_BoundsGiven, {-1.2, 1.0}, {-2.0, -2.0}, {0.8, 2.0}},
        {rosen, 4, Zor_BoundsNone, {-1.2, 1.0, -1.2, 1.0}, {0}, {0}},
        {bowl, 3, Zor_BoundsNonNegative, {3.0, 0.0, 1.0}, {0}, {0}},
        {bowl, 3, Zor_BoundsCommon, {0.1, 0.2, 0.3}, {0.0}, {1.0}},
        {bowl, 2, Zor_BoundsGiven, {0.5, 0.5}, {0.6, 2.0}, {0.6, 3.0}},
        {bowl, 2, Zor_BoundsGiven, {0.5, 0.5}, {1.0, 0.0}, {0.0, 1.0}},
    };
    for (int driver = 0; driver < 2; ++driver)
        for (const Problem &p : problems)
            for (int set = 0; set < 3; ++set) {
                Zor_E04_Options o;
                e04xxc(&o);
                std::strcpy(o.outfile, "report.txt");
                if (set == 1) o.print_level = Zor_Soln_Iter, o.max_iter = 5;
                if (set == 2) o.optim_tol = 1e-3, o.list = 0, o.local_search = 0;
                std::vector<double> x(p.x0, p.x0 + p.n), bl(p.bl, p.bl + p.n), bu(p.bu, p.bu + p.n),
                    g(static_cast<std::size_t>(p.n), 7.0);
                double objf = 7.0;
                Zor_Comm c = fresh_comm();
                ZorError e = fresh();
                if (driver == 0)
                    e04jbc(p.n, p.fn, p.bound, bl.data(), bu.data(), x.data(), &objf, g.data(), &o, &c, &e);
                else
                    e04kbc(p.n, p.fn, p.bound, bl.data(), bu.data(), x.data(), &objf, g.data(), &o, &c, &e);
                h.record(e), h.num(objf), h.array(x.data(), x.size()), h.array(g.data(), g.size());
                h.array(bl.data(), bl.size()), h.array(bu.data(), bu.size()), h.num(o.iter), h.num(c.nf);
                dir.take(h, "report.txt");
                ZorError fe = fresh();
                e04xzc(&o, "all", &fe);
            }
    double x[2] = {0.0, 0.0}, bl[2] = {0, 0}, bu[2] = {1, 1}, g[2], f = 7.0;
    for (Integer n : {0, 2}) {
        ZorError e = fresh();
        e04jbc(n, bowl, Integer{9}, bl, bu, x, &f, g, nullptr, nullptr, &e);
        h.record(e);
        e = fresh();
        e04kbc(n, bowl, Integer{9}, bl, bu, x, &f, g, nullptr, nullptr, &e);
        h.record(e);
    }
    g_calls = nullptr;
}

void linear_program(Hash &h) {
    ScratchDir dir;
    if (!dir.ok()) {
        h.text("no scratch directory");
        return;
    }
    const double big = 1e25;
    struct Problem {
        Integer n, nclin;
        double a[6], bl[5], bu[5], c[3], x0[3];
    };
    const Problem problems[] = {
        // max x0 + x1 with x0 + 2 x1 <= 4, 3 x0 + x1 <= 6, x >= 0.
        {2, 2, {1, 2, 3, 1}, {0, 0, -big, -big}, {big, big, 4, 6}, {-1, -1}, {0, 0}},
        // A box only.
        {3, 0, {0}, {-1, 0, 2}, {1, 5, 3}, {1, -2, 0.5}, {0, 0, 0}},
        // An equality and a range.
        {3, 2, {1, 1, 1, 1, -1, 0}, {0, 0, 0, 3, -1}, {big, big, big, 3, 1}, {2, 1, 3}, {1, 1, 1}},
        // Infeasible.
        {2, 1, {1, 1}, {0, 0, 5}, {1, 1, big}, {1, 1}, {0, 0}},
        // Unbounded.
        {2, 1, {1, -1}, {0, 0, -big}, {big, big, 1}, {-1, -1}, {0, 0}},
        // Inconsistent bounds.
        {2, 0, {0}, {1, 0}, {0, 1}, {1, 1}, {0, 0}},
    };
    for (const Problem &p : problems)
        for (int set = 0; set < 2; ++set) {
            Zor_E04_Options o;
            e04xxc(&o);
            std::strcpy(o.outfile, "report.txt");
            if (set == 1) o.print_level = Zor_Soln_Iter, o.list = 0;
            std::vector<double> x(p.x0, p.x0 + p.n);
            double objf = 7.0;
            Zor_Comm c = fresh_comm();
            ZorError e = fresh();
            e04mfc(p.n, p.nclin, p.a, p.n, p.bl, p.bu, p.c, x.data(), &objf, &o, &c, &e);
            h.record(e), h.num(objf), h.array(x.data(), x.size()), h.num(o.iter);
            // After an argument error the arrays attached hold nothing defined.
            const bool solved = e.code == ZE_NOERROR || e.code == ZW_NOT_FEASIBLE || e.code == ZE_UNBOUNDED;
            if (solved && o.state != nullptr) h.array(o.state, static_cast<std::size_t>(p.n + p.nclin));
            if (solved && o.lambda != nullptr) h.array(o.lambda, static_cast<std::size_t>(p.n + p.nclin));
            dir.take(h, "report.txt");
            ZorError fe = fresh();
            e04xzc(&o, "all", &fe);
        }
    double x[2] = {0, 0}, objf = 7.0;
    const double a[2] = {1, 1}, bl[3] = {0, 0, 0}, bu[3] = {1, 1, 1}, c[2] = {1, 1};
    for (int k = 0; k < 2; ++k) {
        ZorError e = fresh();
        e04mfc(k == 0 ? 0 : 2, 1, a, k == 0 ? 2 : 1, bl, bu, c, x, &objf, nullptr, nullptr, &e);
        h.record(e);
    }
}

// A caller's product for H = [[4, 1, 0], [1, 3, 1], [0, 1, 2]] (h unused);
// it counts its calls and can stop the run.
int g_qp_calls = 0, g_qp_stop = -1;
void qp_product(Integer n, Integer, const double *, Integer, const double x[], double hx[], Zor_Comm *comm) {
    static const double H[3][3] = {{4, 1, 0}, {1, 3, 1}, {0, 1, 2}};
    for (Integer i = 0; i < n; ++i) {
        hx[i] = 0.0;
        for (Integer j = 0; j < n; ++j) hx[i] += H[i][j] * x[j];
    }
    if (++g_qp_calls == g_qp_stop) comm->flag = -1;
}

// The quadratic programming solver: the problem kinds with the default
// product on h and with the caller's product, a nonconvex problem, the
// infeasible and unbounded ends, a small max_df, a warm start, a stop in
// the product, the argument errors; reports and results hashed.
void quadratic_program(Hash &h) {
    ScratchDir dir;
    if (!dir.ok()) {
        h.text("no scratch directory");
        return;
    }
    const double big = 1e25;
    // H for QP1/QP2 (upper triangle read) and R for QP3/QP4, row stride 3.
    const double hq[9] = {4, 1, 0, 1, 3, 1, 0, 1, 2};
    const double hr[9] = {2, 1, 0, 0, 1.5, 1, 0, 0, 1};
    const double hneg[9] = {1, 0, 0, 0, -2, 0, 0, 0, 1};
    struct Problem {
        Integer n, nclin;
        double a[6], bl[5], bu[5], c[3], x0[3];
    };
    const Problem problems[] = {
        // x0 + x1 + x2 >= 1, x0 - x1 = 0.2 (a range of zero width), a box.
        {3, 2, {1, 1, 1, 1, -1, 0}, {-1, -1, -1, 1, 0.2}, {2, 2, 2, big, 0.2}, {-1, 2, -3}, {0, 0, 0}},
        // Bounds only, one of them active at the minimum.
        {3, 0, {0}, {0.5, -big, -1}, {big, big, 1}, {1, -2, 0.5}, {1, 1, 1}},
        // Infeasible.
        {3, 1, {1, 1, 1}, {0, 0, 0, 5}, {1, 1, 1, big}, {1, 1, 1}, {0, 0, 0}},
    };
    struct Run {
        Zor_QPProblem prob;
        const double *hm;
        bool caller_product;
        Integer hrows, max_df;
    };
    const Run runs[] = {
        {Zor_QP2, hq, false, 0, 0}, {Zor_QP1, hq, false, 0, 0}, {Zor_QP3, hr, false, 0, 0},
        {Zor_QP4, hr, false, 2, 0}, {Zor_QP2, nullptr, true, 0, 0}, {Zor_QP2, hneg, false, 0, 0},
        {Zor_QP2, hq, false, 0, 1}, {Zor_LP, nullptr, false, 0, 0}, {Zor_FP, nullptr, false, 0, 0},
    };
    for (const Problem &p : problems)
        for (const Run &r : runs)
            for (int set = 0; set < 2; ++set) {
                Zor_E04_Options o;
                e04xxc(&o);
                std::strcpy(o.outfile, "report.txt");
                o.prob = r.prob;
                if (r.hrows > 0) o.hrows = r.hrows;
                if (r.max_df > 0) o.max_df = r.max_df;
                if (set == 1) o.print_level = Zor_Soln_Iter, o.list = 0;
                std::vector<double> x(p.x0, p.x0 + p.n);
                double objf = 7.0;
                Zor_Comm c = fresh_comm();
                ZorError e = fresh();
                g_qp_calls = 0, g_qp_stop = -1;
                e04nfc(p.n, p.nclin, p.a, p.n, p.bl, p.bu, p.c, r.hm, 3, r.caller_product ? qp_product : nullptr,
                       x.data(), &objf, &o, &c, &e);
                h.record(e), h.num(objf), h.array(x.data(), x.size()), h.num(o.iter), h.num(o.nf);
                if (o.state != nullptr) h.array(o.state, static_cast<std::size_t>(p.n + p.nclin));
                if (o.lambda != nullptr) h.array(o.lambda, static_cast<std::size_t>(p.n + p.nclin));
                dir.take(h, "report.txt");
                if (e.code == ZE_NOERROR && set == 0) {
                    // A warm start from the final working set.
                    o.start = Zor_Warm;
                    ZorError we = fresh();
                    e04nfc(p.n, p.nclin, p.a, p.n, p.bl, p.bu, p.c, r.hm, 3, r.caller_product ? qp_product : nullptr,
                           x.data(), &objf, &o, &c, &we);
                    h.record(we), h.num(objf), h.array(x.data(), x.size()), h.num(o.iter);
                    dir.take(h, "report.txt");
                }
                ZorError fe = fresh();
                e04xzc(&o, "all", &fe);
            }
    // Unbounded below: a negative curvature direction along a free variable.
    {
        const double bl[2] = {-big, -1}, bu[2] = {big, 1}, c[2] = {0, 0}, hn[4] = {-1, 0, 0, 1};
        double x[2] = {0.5, 0.5}, objf = 7.0;
        ZorError e = fresh();
        e04nfc(2, 0, nullptr, 2, bl, bu, c, hn, 2, nullptr, x, &objf, nullptr, nullptr, &e);
        h.record(e), h.num(objf), h.array(x, 2);
    }
    // A stop requested in the caller's product.
    for (int stop : {1, 2, 4}) {
        const Problem &p = problems[0];
        std::vector<double> x(p.x0, p.x0 + p.n);
        double objf = 7.0;
        Zor_E04_Options o;
        e04xxc(&o);
        o.list = 0;
        o.print_level = Zor_NoPrint;
        Zor_Comm c = fresh_comm();
        ZorError e = fresh();
        g_qp_calls = 0, g_qp_stop = stop;
        e04nfc(p.n, p.nclin, p.a, p.n, p.bl, p.bu, p.c, nullptr, 3, qp_product, x.data(), &objf, &o, &c, &e);
        h.record(e), h.array(x.data(), x.size());
        ZorError fe = fresh();
        e04xzc(&o, "all", &fe);
    }
    g_qp_stop = -1;
    // Argument errors.
    {
        double x[3] = {0, 0, 0}, objf = 7.0;
        const double a[3] = {1, 1, 1}, bl[4] = {0, 0, 0, 0}, bu[4] = {1, 1, 1, 1}, bad[4] = {0, -1, 0, 0};
        const double c[3] = {1, 1, 1};
        struct {
            Integer n, nclin, tda, tdh;
            const double *bu, *hm, *c;
        } cases[] = {{0, 1, 3, 3, bu, hq, c},  {3, -1, 3, 3, bu, hq, c}, {3, 1, 2, 3, bu, hq, c},
                     {3, 1, 3, 2, bu, hq, c},  {3, 1, 3, 3, bu, nullptr, c}, {3, 1, 3, 3, bu, hq, nullptr},
                     {3, 1, 3, 3, bad, hq, c}};
        for (const auto &k : cases) {
            ZorError e = fresh();
            e04nfc(k.n, k.nclin, a, k.tda, bl, k.bu, k.c, k.hm, k.tdh, nullptr, x, &objf, nullptr, nullptr, &e);
            h.record(e);
        }
    }
}

// The "also" names of a driver's entry include the engine pieces that only
// run inside it (they need the live state the driver builds): a change in
// their results shows in the driver's hashes.
const Entry kEntries[] = {
    {"e04fcc", least_squares,
     "e04gbc e04ycc e04yac e04fcw e04fcx e04gbx e04fcv e04fcy e04fcz e04gdq e04gdy e04gdz e04hev"},
    {"e04hbc", differences, "e04hcc"},
    {"e04jbc", bounded, "e04kbc e04jbg e04jbm e04kbg e04kbp e04kbu"},
    {"e04mfc", linear_program,
     "e04mfz e04mfg e04mfh e04mfj e04mfk e04mfl e04mfm e04mfq e04mfr e04mfs e04mft e04nfp e04nfq e04nfr e04nfs"},
    {"e04nfc", quadratic_program, "e04nfg e04nfz e04nft e04nfu e04nfv e04nfx e04nfy"},
};

}  // namespace

const Table kOptimDrivers = {kEntries, sizeof kEntries / sizeof kEntries[0]};

}  // namespace fingerprint
