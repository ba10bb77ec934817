// The quadratic programming solver end to end: small problems against an
// independent solver and published minima, with the optimality conditions
// checked here; the Hessian given as a matrix, its factor or a function;
// the linear kinds; the other ends of a run; the checks in their order and
// their texts; the listing; the layout of the work.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "optim/active_set_solvers.h"
#include "support/capture.h"
#include "support/check_order.h"
#include "support/reference_table.h"
#include "support/temp_dir.h"
#include "zorvane/e04.h"
#include "zorvane/types.h"
#include "zorvane/x02.h"

namespace {

// Stands for a missing bound: the tests write -kInf in bl or kInf in bu for a side that is open.
constexpr double kInf = zor::test::kInfBound;
using Options = zor::test::SolverOptions;

double finite(double v) { return zor::test::finite_bound(v); }
ZorError quiet() { return zor::test::quiet_error(); }

using Vec = std::vector<double>;

// One row of the reference table. h takes n * n numbers whatever hrows says, and a holds its nclin
// rows of n entries one after the other. bl, bu and lambda have total() entries, the variables
// first and the general constraints from index n on.
struct Problem {
    std::string name;
    Integer n = 0, nclin = 0, kind = 0, hrows = 0;
    double objf = 0.0;
    Vec c, h, a, bl, bu, x, lambda;
    std::size_t total() const { return static_cast<std::size_t>(n + nclin); }
};

// Each row is read by one running position k, so the order of the statements is the column order.
// With n = 3 and nclin = 1 a row has 6 leading fields, then 3 + 9 + 3 + 4 + 4 + 3 + 4 numbers, 36
// in all.
std::vector<Problem> problems() {
    std::vector<Problem> out;
    for (const auto &row : zor::test::read_reference_table("quadratic_program_reference.txt")) {
        Problem p;
        std::size_t k = 0;
        p.name = row.text(k++);
        p.n = static_cast<Integer>(row.integer(k++));
        p.nclin = static_cast<Integer>(row.integer(k++));
        p.kind = static_cast<Integer>(row.integer(k++));
        p.hrows = static_cast<Integer>(row.integer(k++));
        p.objf = row.real(k++);
        const std::size_t n = static_cast<std::size_t>(p.n);
        // Captures k by reference, so each call goes on where the last one ended. The calls below
        // must keep their order.
        auto take = [&](Vec &v, std::size_t len) {
            for (std::size_t i = 0; i < len; ++i) v.push_back(finite(row.real(k++)));
        };
        take(p.c, n);
        take(p.h, n * n);
        take(p.a, n * static_cast<std::size_t>(p.nclin));
        take(p.bl, p.total());
        take(p.bu, p.total());
        take(p.x, n);
        take(p.lambda, p.total());
        // A row with fields left over, such as one whose n or nclin does not fit its data, is
        // caught here under the problem's name.
        EXPECT_EQ(k, row.size()) << p.name;
        out.push_back(p);
    }
    return out;
}

// H as a full symmetric n by n matrix, formed from h by the kind's rule.
Vec full_hessian(const Problem &p) {
    const Integer n = p.n;
    Vec H(static_cast<std::size_t>(n * n), 0.0);
    auto at = [&](const Vec &m, Integer i, Integer j) { return m[static_cast<std::size_t>(i * n + j)]; };
    for (Integer i = 0; i < n; ++i)
        for (Integer j = 0; j < n; ++j) {
            double v = 0.0;
            // For these two kinds h holds H itself. Only the upper triangle of the leading hrows
            // by hrows block is read and then mirrored, and entries outside that block stay zero.
            if (p.kind == Zor_QP1 || p.kind == Zor_QP2) {
                if (i < p.hrows && j < p.hrows) v = i <= j ? at(p.h, i, j) : at(p.h, j, i);
            } else {
                // For the factor kinds H = R'R, with R the first hrows rows of h and anything
                // below its diagonal taken as zero. Rows (1, 2) and (*, 3) give H = (1, 2; 2, 13),
                // since 2 * 2 + 3 * 3 = 13. With hrows 0 the sum is empty and H is zero.
                for (Integer k = 0; k < p.hrows; ++k)
                    v += (k <= i ? at(p.h, k, i) : 0.0) * (k <= j ? at(p.h, k, j) : 0.0);
            }
            H[static_cast<std::size_t>(i * n + j)] = v;
        }
    return H;
}

// The caller's product with a full matrix (caller_data[0]) and a call count
// (caller_data[1]); caller_data[2], when set, holds the call at which the
// product asks to stop.
void full_product(Integer n, Integer jthcol, const double *, Integer, const double x[], double hx[],
                  Zor_Comm *comm) {
    const double *H = static_cast<const double *>(comm->caller_data[0]);
    int *calls = static_cast<int *>(comm->caller_data[1]);
    // Counted before the comparison with the stop value below, so the first call is number 1.
    ++*calls;
    for (Integer i = 0; i < n; ++i) {
        double s = 0.0;
        // jthcol 0 asks for H times x. A positive jthcol asks for that column of H, counted from
        // 1, and x is then not read: jthcol 2 picks H[i * n + 1].
        for (Integer j = 0; j < n; ++j) s += H[i * n + j] * (jthcol == 0 ? x[j] : (j == jthcol - 1 ? 1.0 : 0.0));
        hx[i] = s;
    }
    // A nonzero flag is how the product asks the solver to stop. hx is complete by then, and the
    // -3 comes back to the caller as fail.errnum.
    if (comm->caller_data[2] != nullptr && *calls == *static_cast<int *>(comm->caller_data[2])) comm->flag = -3;
}

// A communication record for full_product: the matrix, the call counter
// and, when not null, the call that stops the run.
Zor_Comm product_comm(const double *H, int *calls, int *stop = nullptr) {
    // The record starts zeroed, so the solver's own fields begin empty. It only borrows the three
    // pointers: matrix, counter and stop value must outlive the run.
    Zor_Comm comm{};
    // caller_data holds pointers to non-const data, hence the cast. full_product turns it back
    // into a const pointer and only reads the matrix.
    comm.caller_data[0] = const_cast<double *>(H);
    comm.caller_data[1] = calls;
    comm.caller_data[2] = stop;
    return comm;
}

// The optimality conditions at (x, lambda), judged here from H, c and A:
// feasibility, Hx + c = sum of lambda_j a_j, lambda_j zero off the bounds
// and of the right sign at them.
void expect_kkt(const Problem &p, const Vec &H, const double x[], const double lambda[], const double ax[],
                double tol) {
    const Integer n = p.n;
    // Only these kinds have a linear term. For the others p.c is left out of the gradient,
    // whatever the table holds there.
    const bool linear = p.kind == Zor_QP2 || p.kind == Zor_QP4 || p.kind == Zor_LP;
    Vec g(static_cast<std::size_t>(n), 0.0);
    for (Integer i = 0; i < n; ++i) {
        double s = linear ? p.c[i] : 0.0;
        for (Integer j = 0; j < n; ++j) s += H[i * n + j] * x[j];
        // The gradient of a simple bound on x_i is the i-th unit vector, so its multiplier is
        // subtracted from one component only. The general constraints, whose multipliers start at
        // lambda[n], take their whole row of a in the next loop.
        g[i] = s - lambda[i];
    }
    for (Integer r = 0; r < p.nclin; ++r)
        for (Integer j = 0; j < n; ++j) g[j] -= lambda[n + r] * p.a[r * n + j];
    for (Integer j = 0; j < n; ++j) EXPECT_NEAR(g[j], 0.0, tol) << "stationarity " << j;
    for (Integer j = 0; j < n + p.nclin; ++j) {
        // Index 0 is only a placeholder for the general constraints, which keeps the read inside
        // x. Their value is formed anew from a and x below.
        double v = x[j < n ? j : 0];
        if (j >= n) {
            v = 0.0;
            for (Integer k = 0; k < n; ++k) v += p.a[(j - n) * n + k] * x[k];
            // ax is read only for general constraints, so a null ax is fine when nclin is 0.
            EXPECT_NEAR(ax[j - n], v, tol * (1 + std::fabs(v))) << j;
        }
        // Feasibility has its own relative tolerance, apart from tol: a value of 9 may pass its
        // bound by 1e-6.
        const double lo = p.bl[j], hi = p.bu[j], feas = 1e-7 * (1 + std::fabs(v));
        EXPECT_GE(v, lo - feas) << j;
        EXPECT_LE(v, hi + feas) << j;
        // An equality constraint may have a multiplier of either sign, so the two sign checks do
        // not apply.
        if (lo == hi) continue;
        const bool at_lo = std::fabs(v - lo) <= feas, at_hi = std::fabs(v - hi) <= feas;
        // Away from the lower bound a multiplier may not be positive, and away from the upper one
        // it may not be negative. Strictly between the bounds both checks apply and force it to
        // zero within tol.
        if (!at_lo) { EXPECT_LE(lambda[j], tol) << "sign at " << j; }
        if (!at_hi) { EXPECT_GE(lambda[j], -tol) << "sign at " << j; }
    }
}

// Compares with the stored solution, with tolerances that are absolute near zero and relative for
// large values. It needs a problem whose solution and multipliers are unique. Otherwise a correct
// run could end elsewhere, and only expect_kkt would accept it.
void expect_reference(const Problem &p, const double x[], double objf, const double lambda[]) {
    EXPECT_NEAR(objf, p.objf, 1e-10 * (1.0 + std::fabs(p.objf)));
    for (Integer j = 0; j < p.n; ++j) EXPECT_NEAR(x[j], p.x[j], 1e-8 * (1.0 + std::fabs(p.x[j]))) << j;
    for (Integer j = 0; j < p.n + p.nclin; ++j)
        EXPECT_NEAR(lambda[j], p.lambda[j], 1e-8 * (1.0 + std::fabs(p.lambda[j]))) << j;
}

TEST(QuadraticProgram, ProblemsAgreeWithAnIndependentSolverAndTheOptimalityConditions) {
    const auto all = problems();
    ASSERT_GE(all.size(), 15u);
    for (const Problem &p : all) {
        SCOPED_TRACE(p.name);
        const Vec H = full_hessian(p);
        // Each problem is solved twice, first with the solver's own product from h and then with
        // full_product on the matrix of full_hessian. Both must reach the same reference values.
        for (int with_function = 0; with_function < 2; ++with_function) {
            SCOPED_TRACE(with_function ? "caller's product" : "default product");
            Options opt;
            opt.o.prob = p.kind;
            // hrows is set only when it is below n. Otherwise the option keeps its default.
            if (p.hrows < p.n) opt.o.hrows = p.hrows;
            opt.o.max_df = p.n;  // a hrows taken is also max_df's default
            ZorError fail = quiet();
            int calls = 0;
            Zor_Comm comm = product_comm(H.data(), &calls);
            Vec x(static_cast<std::size_t>(p.n), 0.0);
            double objf = 0.0;
            e04nfc(p.n, p.nclin, p.a.data(), p.n, p.bl.data(), p.bu.data(), p.c.data(), p.h.data(), p.n,
                   with_function ? full_product : nullptr, x.data(), &objf, &opt.o, &comm, &fail);
            // This ends the whole test at the first failed run. Nothing below is then judged from
            // the results of a run that did not finish.
            ASSERT_EQ(fail.code, ZE_NOERROR) << fail.message;
            expect_reference(p, x.data(), objf, opt.o.lambda);
            expect_kkt(p, H, x.data(), opt.o.lambda, opt.o.ax, 1e-9 * (1 + std::fabs(p.objf)));
            // Rules out rows of a linear kind in the table, since those runs end with nf equal to
            // 0.
            EXPECT_GE(opt.o.nf, 1);
            EXPECT_EQ(opt.o.nf, comm.nf);
            // nf counts product calls, so the solver's count must match the one kept by
            // full_product.
            if (with_function) { EXPECT_EQ(calls, opt.o.nf); }
            EXPECT_EQ(comm.qp_info, nullptr);  // put back
            if (p.nclin == 0) { EXPECT_EQ(opt.o.ax, nullptr); }
        }
    }
}

TEST(QuadraticProgram, RowsOfHTakenAreAlsoTheLimitOfTheReducedHessian) {
    // short_h_qp2 has H in its leading 3 by 3 block of 5 variables; its run
    // needs a reduced Hessian of more than 3 columns.
    for (const Problem &p : problems()) {
        if (p.name != "short_h_qp2") continue;
        // With -11111 max_df counts as not set and follows hrows, which is 3, as the expected
        // message shows. Given as 5, the number of variables, the same problem is solved.
        for (Integer max_df : {-11111, 5}) {
            Options opt;
            opt.o.prob = p.kind;
            opt.o.hrows = p.hrows;
            opt.o.max_df = max_df;
            ZorError fail = quiet();
            Vec x(static_cast<std::size_t>(p.n), 0.0);
            double objf;
            e04nfc(p.n, p.nclin, p.a.data(), p.n, p.bl.data(), p.bu.data(), p.c.data(), p.h.data(), p.n, nullptr,
                   x.data(), &objf, &opt.o, nullptr, &fail);
            if (max_df == 5) {
                EXPECT_EQ(fail.code, ZE_NOERROR) << fail.message;
                EXPECT_NEAR(objf, p.objf, 1e-10 * (1.0 + std::fabs(p.objf)));
            } else {
                EXPECT_EQ(fail.code, ZE_HESS_TOO_BIG);
                EXPECT_NE(std::strstr(fail.message, "options.max_df = 3."), nullptr) << fail.message;
            }
        }
    }
}

TEST(QuadraticProgram, FactorFormsAgreeWithTheMatrixTheyStandFor) {
    for (const Problem &p : problems()) {
        if (p.kind != Zor_QP3 && p.kind != Zor_QP4) continue;
        SCOPED_TRACE(p.name);
        // q states the same problem with H written out, so it turns into the matching matrix kind
        // and all n rows count: R'R fills the n by n matrix even where R has fewer rows.
        Problem q = p;
        q.kind = p.kind == Zor_QP3 ? Zor_QP1 : Zor_QP2;
        q.hrows = p.n;
        q.h = full_hessian(p);
        double objf[2];
        Vec x[2], lambda[2];
        for (int k = 0; k < 2; ++k) {
            const Problem &r = k == 0 ? p : q;
            Options opt;
            opt.o.prob = r.kind;
            opt.o.hrows = r.hrows;
            // Set to n for both forms. Left alone it would follow hrows, and a short factor would
            // get a lower limit than its full matrix.
            opt.o.max_df = r.n;
            ZorError fail = quiet();
            x[k].assign(static_cast<std::size_t>(r.n), 0.5);
            e04nfc(r.n, r.nclin, r.a.data(), r.n, r.bl.data(), r.bu.data(), r.c.data(), r.h.data(), r.n, nullptr,
                   x[k].data(), &objf[k], &opt.o, nullptr, &fail);
            ASSERT_EQ(fail.code, ZE_NOERROR) << fail.message;
            // The multipliers live in an array held by opt, which ends with this pass of the loop,
            // so they are copied for the comparison after it.
            lambda[k].assign(opt.o.lambda, opt.o.lambda + r.total());
        }
        EXPECT_NEAR(objf[0], objf[1], 1e-12 * (1 + std::fabs(objf[1])));
        for (Integer j = 0; j < p.n; ++j) EXPECT_NEAR(x[0][j], x[1][j], 1e-10) << j;
        for (std::size_t j = 0; j < p.total(); ++j) EXPECT_NEAR(lambda[0][j], lambda[1][j], 1e-9) << j;
    }
}

using zor::test::Mix;

TEST(QuadraticProgram, LinearKindsNeverCallTheProduct) {
    for (Integer kind : {Zor_FP, Zor_LP}) {
        SCOPED_TRACE(kind);
        Options opt;
        opt.o.prob = kind;
        opt.o.hrows = 1;  // ignored
        ZorError fail = quiet();
        int calls = 0;
        // The matrix is null, so a call of the product would fail outright besides being counted.
        Zor_Comm comm = product_comm(nullptr, &calls);
        Mix m;
        // The start (10, -3) is infeasible, with 3 * 10 - 2 * 3 = 24 above 18 and the second
        // variable below 0. Even the pure feasibility kind therefore has to move.
        m.x[0] = 10.0;
        m.x[1] = -3.0;
        // The feasibility kind has no objective and takes a null cvec. Neither linear kind needs
        // h, so it is null with a tdh of 0.
        e04nfc(2, 3, m.a, 2, m.bl, m.bu, kind == Zor_FP ? nullptr : m.c, nullptr, 0, full_product, m.x, &m.objf,
               &opt.o, &comm, &fail);
        EXPECT_EQ(fail.code, ZE_NOERROR) << fail.message;
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(opt.o.nf, 0);
        if (kind == Zor_LP) {
            EXPECT_NEAR(m.objf, -36.0, 1e-12);
            EXPECT_NEAR(m.x[0], 2.0, 1e-12);
            EXPECT_NEAR(m.x[1], 6.0, 1e-12);
            // With n = 2 these two entries belong to the second and third general constraints.
            // They are negative because both are held at their upper bounds.
            EXPECT_NEAR(opt.o.lambda[3], -1.5, 1e-12);
            EXPECT_NEAR(opt.o.lambda[4], -1.0, 1e-12);
        } else {
            // The feasibility kind reports an objective of exactly 0. Its end point is not unique,
            // so only the constraints are checked.
            EXPECT_EQ(m.objf, 0.0);
            EXPECT_LE(3 * m.x[0] + 2 * m.x[1], 18 + 1e-12);
            EXPECT_GE(m.x[1], -1e-12);
        }
    }
    {  // An optimal face of a linear program is not unique.
        Options opt;
        opt.o.prob = Zor_LP;
        ZorError fail = quiet();
        // Minimises x1 + x2 subject to x1 + x2 >= 1 and x >= 0. Every point between (1, 0) and (0,
        // 1) gives 1, so the value is checked and x is not.
        double c[2] = {1, 1}, a[2] = {1, 1}, bl[3] = {0, 0, 1}, bu[3] = {kInf, kInf, kInf}, x[2] = {3, 3}, f;
        e04nfc(2, 1, a, 2, bl, bu, c, nullptr, 0, nullptr, x, &f, &opt.o, nullptr, &fail);
        EXPECT_EQ(fail.code, ZW_SOLN_NOT_UNIQUE);
        EXPECT_NEAR(f, 1.0, 1e-14);
    }
}

// A strictly convex separable QP on a box: min sum (x_j - t_j)^2 / 2 with
// its minimum inside the box, n = 4.
struct Box {
    // The identity. With c = -t the minimum lies at t = (0.5, 0.25, -0.25, -0.5), and the constant
    // |t|^2 / 2 is left out of the objective, which is therefore -0.3125 there and not 0.
    double h[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double c[4] = {-0.5, -0.25, 0.25, 0.5};
    double bl[4] = {-1, -1, -1, -1}, bu[4] = {1, 1, 1, 1};
    // The default start is the corner where all four variables sit on their lower bounds. A run
    // overwrites x, so a second run of the same Box would start from where the first ended.
    double x[4] = {-1, -1, -1, -1}, objf = 0.0;
    void run(Options &opt, ZorError *fail, Zor_Comm *comm = nullptr, Zor_QPHessFun f = nullptr) {
        e04nfc(4, 0, nullptr, 4, bl, bu, c, h, 4, f, x, &objf, &opt.o, comm, fail);
    }
};

TEST(QuadraticProgram, OtherEnds) {
    {  // Reference run: the unconstrained minimum -c.
        Options opt;
        ZorError fail = quiet();
        Box b;
        b.run(opt, &fail);
        ASSERT_EQ(fail.code, ZE_NOERROR) << fail.message;
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(b.x[j], -b.c[j], 1e-14);
        // This is -|c|^2 / 2, with |c|^2 = 0.625.
        EXPECT_NEAR(b.objf, -(0.25 + 0.0625), 1e-14);
        // The minimum is inside the box, so no bound is active and the multipliers have to be
        // exactly zero.
        for (int j = 0; j < 4; ++j) EXPECT_EQ(opt.o.lambda[j], 0.0);
    }
    {  // With the caller's product h may be null, and tdh is not checked.
        Options opt;
        ZorError fail = quiet();
        int calls = 0;
        Box b;
        Zor_Comm comm = product_comm(b.h, &calls);
        e04nfc(4, 0, nullptr, 4, b.bl, b.bu, b.c, nullptr, 0, full_product, b.x, &b.objf, &opt.o, &comm, &fail);
        ASSERT_EQ(fail.code, ZE_NOERROR) << fail.message;
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(b.x[j], -b.c[j], 1e-14);
        EXPECT_EQ(calls, opt.o.nf);
    }
    {  // The start is a vertex; every free direction needs a column of Rz,
       // and one is all that is allowed.
        Options opt;
        // The minimum is inside the box, so all four variables have to leave their bounds, which
        // takes four columns.
        opt.o.max_df = 1;
        ZorError fail = quiet();
        Box b;
        b.run(opt, &fail);
        EXPECT_EQ(fail.code, ZE_HESS_TOO_BIG);
        EXPECT_NE(std::strstr(fail.message, "options.max_df = 1."), nullptr) << fail.message;
    }
    {  // No iteration allowed in the quadratic phase.
        Options opt;
        // The corner is already feasible, so the limit is met in the quadratic phase itself and
        // iter stays at 0.
        opt.o.max_iter = 0;
        ZorError fail = quiet();
        Box b;
        b.run(opt, &fail);
        EXPECT_EQ(fail.code, ZW_TOO_MANY_ITER);
        EXPECT_EQ(opt.o.iter, 0);
    }
    {  // Negative curvature with nothing in the way.
        Options opt;
        opt.o.prob = Zor_QP1;
        ZorError fail = quiet();
        // The objective is (x1^2 - x2^2) / 2, which falls without limit along x2. This kind has no
        // linear term, so cvec is null.
        double h[4] = {1, 0, 0, -1}, bl[2] = {-kInf, -kInf}, bu[2] = {kInf, kInf}, x[2] = {0.5, 0.5}, f;
        e04nfc(2, 0, nullptr, 2, bl, bu, nullptr, h, 2, nullptr, x, &f, &opt.o, nullptr, &fail);
        EXPECT_EQ(fail.code, ZE_UNBOUNDED);
    }
    {  // Negative curvature stopped by a bound: a local minimum at a vertex.
        Options opt;
        opt.o.prob = Zor_QP1;
        ZorError fail = quiet();
        // The gradient in x2 is -x2. From 0.5 the run goes up to the bound 3, where the objective
        // is -9 / 2 = -4.5 and the multiplier equals the gradient, -3. The negative sign fits an
        // upper bound.
        double h[4] = {1, 0, 0, -1}, bl[2] = {-2, -2}, bu[2] = {2, 3}, x[2] = {0.5, 0.5}, f;
        e04nfc(2, 0, nullptr, 2, bl, bu, nullptr, h, 2, nullptr, x, &f, &opt.o, nullptr, &fail);
        EXPECT_EQ(fail.code, ZE_NOERROR) << fail.message;
        EXPECT_NEAR(x[0], 0.0, 1e-14);
        // Compared exactly: a variable stopped by its bound must take the bound's value without
        // rounding.
        EXPECT_EQ(x[1], 3.0);
        EXPECT_NEAR(f, -4.5, 1e-14);
        EXPECT_NEAR(opt.o.lambda[1], -3.0, 1e-14);
    }
    {  // Zero curvature and zero gradient along x2: a dead point.
        Options opt;
        opt.o.prob = Zor_QP1;
        ZorError fail = quiet();
        // The objective is x1^2 / 2 and does not depend on x2, which must stay at its start of
        // 0.25. f starts at -1, so the 0 checked below has to come from the run.
        double h[4] = {1, 0, 0, 0}, bl[2] = {-1, -1}, bu[2] = {1, 1}, x[2] = {0.5, 0.25}, f = -1;
        e04nfc(2, 0, nullptr, 2, bl, bu, nullptr, h, 2, nullptr, x, &f, &opt.o, nullptr, &fail);
        EXPECT_EQ(fail.code, ZW_DEAD_POINT);
        EXPECT_NEAR(x[0], 0.0, 1e-14);
        EXPECT_EQ(x[1], 0.25);
        EXPECT_NEAR(f, 0.0, 1e-14);
    }
    {  // Infeasible constraints: the sum of infeasibilities.
        Options opt;
        ZorError fail = quiet();
        // Both rows are x1 + x2, one required to be at least 3 and the other at most 1. For a sum
        // s between 1 and 3 the violations are (3 - s) + (s - 1) = 2, the smallest total possible,
        // and f returns it.
        double h[4] = {1, 0, 0, 1}, c[2] = {0, 0}, a[4] = {1, 1, 1, 1};
        double bl[4] = {0, 0, 3, -kInf}, bu[4] = {kInf, kInf, kInf, 1}, x[2] = {0, 0}, f;
        e04nfc(2, 2, a, 2, bl, bu, c, h, 2, nullptr, x, &f, &opt.o, nullptr, &fail);
        EXPECT_EQ(fail.code, ZW_NOT_FEASIBLE);
        EXPECT_NEAR(f, 2.0, 1e-12);
    }
}

TEST(QuadraticProgram, UserStopAtEveryKindOfProductCall) {
    // From the corner every variable starts on a bound: the first call
    // gives the objective, the next ones the new columns of Rz and the
    // gradients after the steps. A stop ends the run at once.
    for (int stop = 1; stop <= 7; ++stop) {
        SCOPED_TRACE(stop);
        Options opt;
        ZorError fail = quiet();
        int calls = 0;
        Box b;
        // full_product reads the stop number through this pointer at each call, so stop must not
        // change while the run is going on.
        Zor_Comm comm = product_comm(b.h, &calls, &stop);
        b.run(opt, &fail, &comm, full_product);
        EXPECT_EQ(fail.code, ZE_USER_STOP);
        EXPECT_EQ(fail.errnum, -3);
        // Equality shows that the product was not called again after it had asked to stop.
        EXPECT_EQ(calls, stop);
        EXPECT_EQ(opt.o.nf, stop);
    }
}

TEST(QuadraticProgram, NonconvexProblemEndsAtAPointOfTheOptimalityConditions) {
    // A nonconvex problem with several local minima; its best value is -15
    // at (0, 3, 0, 4). Each run must end feasible, at a first-order point,
    // no higher than where it started.
    Problem p;
    // objf, x and lambda stay unset, because the end point depends on the start. The results are
    // judged by q and expect_kkt, not by expect_reference.
    p.name = "nonconvex";
    p.n = 4;
    p.nclin = 6;
    p.kind = Zor_QP2;
    p.hrows = 4;
    p.c = {1, -1, -1, 0};
    // Only the upper triangle is filled, and the objective is x1 - x2 - x3 - x1 x3 + x1 x4 + x2 x3
    // - x2 x4. At (0, 3, 0, 4) this is -3 - 12 = -15.
    p.h = {0, 0, -1, 1, 0, 0, 1, -1, 0, 0, 0, 0, 0, 0, 0, 0};
    p.a = {1, 2, 0, 0, 4, 1, 0, 0, 3, 4, 0, 0, 0, 0, 2, 1, 0, 0, 1, 2, 0, 0, 1, 1};
    p.bl = {0, 0, 0, 0, -kInf, -kInf, -kInf, -kInf, -kInf, -kInf};
    p.bu = {kInf, kInf, kInf, kInf, 8, 12, 12, 8, 8, 5};
    const Vec H = full_hessian(p);
    // Evaluates the objective from c and the full H without the solver. The sum meets each pair of
    // variables twice, which the factor 0.5 makes up for.
    auto q = [&](const Vec &x) {
        double f = 0.0;
        for (int i = 0; i < 4; ++i) {
            f += p.c[i] * x[i];
            for (int j = 0; j < 4; ++j) f += 0.5 * x[i] * H[i * 4 + j] * x[j];
        }
        return f;
    };
    // All four starts satisfy every constraint. The test that a run ends no higher than it began
    // relies on this, since a feasibility phase from an infeasible start could raise the
    // objective.
    const Vec starts[] = {{0, 0, 0, 0}, {1, 1, 1, 1}, {2, 0, 3, 0}, {0, 2, 1, 1}};
    bool best = false;
    for (const Vec &x0 : starts) {
        Options opt;
        ZorError fail = quiet();
        Vec x = x0;
        double objf;
        e04nfc(4, 6, p.a.data(), 4, p.bl.data(), p.bu.data(), p.c.data(), p.h.data(), 4, nullptr, x.data(), &objf,
               &opt.o, nullptr, &fail);
        // A dead point is accepted too, since it still meets the first-order conditions that
        // expect_kkt checks.
        EXPECT_TRUE(fail.code == ZE_NOERROR || fail.code == ZW_DEAD_POINT) << fail.message;
        EXPECT_NEAR(objf, q(x), 1e-12);
        EXPECT_LE(objf, q(x0) + 1e-12);
        expect_kkt(p, H, x.data(), opt.o.lambda, opt.o.ax, 1e-10);
        // The runs may end at different local minima, but at least one of the four starts has to
        // reach the best value.
        if (std::fabs(objf + 15.0) < 1e-10) best = true;
    }
    EXPECT_TRUE(best);
}

TEST(QuadraticProgram, IterationTrace) {
    // The debug output goes to ZorDebug_file in the current directory, hence the temporary one.
    zor::test::WorkInTempDir dir("zor_qp");
    Options opt;
    opt.o.debug = TRUE;
    opt.o.debug_iter = 1;
    ZorError fail = quiet();
    Box b;
    b.x[0] = b.x[1] = b.x[2] = b.x[3] = 0.0;  // inside: one Newton step
    b.run(opt, &fail);
    ASSERT_EQ(fail.code, ZE_NOERROR);
    const std::string t = zor::test::read_file("ZorDebug_file");
    // |c| = sqrt(0.625) first; dinky = eps^0.8 max(1 + |objf|, ...), objf
    // 0 and then -0.3125.
    const double eps = x02ajc();
    char first[120], second[120];
    // At x = 0 the gradient is c itself, so its norm is |c|. The text is built with the same
    // formats as the trace, and the expected values are rounded in the same way.
    std::snprintf(first, sizeof first, "\ne04nfz:\n   unitgz = FALSE irefn = 0  grznrm = %9.2e  dinky = %9.2e\n",
                  std::sqrt(0.625), std::pow(eps, 0.8));
    // The Hessian is the identity, so one Newton step lands exactly on the minimum and the
    // gradient prints as zero. The factor 1.3125 is 1 + 0.3125.
    std::snprintf(second, sizeof second, "\ne04nfz:\n   unitgz = TRUE irefn = 1  grznrm = %9.2e  dinky = %9.2e\n",
                  0.0, std::pow(eps, 0.8) * 1.3125);
    EXPECT_NE(t.find(first), std::string::npos) << t;
    EXPECT_NE(t.find(second), std::string::npos) << t;
}

TEST(QuadraticProgram, OptionsThatChangeThePathNotTheSolution) {
    const auto all = problems();
    for (const Problem &p : all) {
        if (p.nclin == 0) continue;
        SCOPED_TRACE(p.name);
        struct Variant {
            const char *what;
            Integer fcheck, max_df, reset;
        };
        // max_df down to the null space the solution needs keeps the
        // solution; T still reaches every free variable.
        const Variant variants[] = {{"fcheck 1", 1, -11111, -11111}, {"reset every 2", -11111, -11111, 2}};
        for (const Variant &v : variants) {
            SCOPED_TRACE(v.what);
            Options opt;
            opt.o.prob = p.kind;
            if (p.hrows < p.n) opt.o.hrows = p.hrows;
            opt.o.max_df = p.n;
            opt.o.fcheck = v.fcheck;
            opt.o.reset_ftol = v.reset;
            ZorError fail = quiet();
            Vec x(static_cast<std::size_t>(p.n), 0.0);
            double objf;
            e04nfc(p.n, p.nclin, p.a.data(), p.n, p.bl.data(), p.bu.data(), p.c.data(), p.h.data(), p.n, nullptr,
                   x.data(), &objf, &opt.o, nullptr, &fail);
            ASSERT_EQ(fail.code, ZE_NOERROR) << fail.message;
            // Only the objective is compared, and less tightly than in the reference test, since
            // another path brings other rounding.
            EXPECT_NEAR(objf, p.objf, 1e-9 * (1.0 + std::fabs(p.objf)));
        }
    }
}

TEST(QuadraticProgram, SmallMaxDfWithGeneralConstraints) {
    // HS118 has 15 variables and 17 general constraints; its solution has a
    // small null space. With max_df far below n the run either ends where
    // it should or reports that the reduced Hessian outgrew max_df, and
    // never writes beyond its work (checked under the sanitizers).
    int solved = 0;
    for (const Problem &p : problems()) {
        if (p.name != "HS118" && p.name != "HS76" && p.name != "many_rows_qp2") continue;
        SCOPED_TRACE(p.name);
        for (Integer max_df : {1, 2, 3}) {
            Options opt;
            opt.o.prob = p.kind;
            opt.o.max_df = max_df;
            ZorError fail = quiet();
            // Starts 0.25 away from the reference solution in each variable, so the active set
            // still has to be found.
            Vec x(p.x);
            for (double &v : x) v += 0.25;
            double objf;
            e04nfc(p.n, p.nclin, p.a.data(), p.n, p.bl.data(), p.bu.data(), p.c.data(), p.h.data(), p.n, nullptr,
                   x.data(), &objf, &opt.o, nullptr, &fail);
            // A refused run is a valid outcome and is skipped. Three problems with three limits
            // make nine runs, so the count after the loop allows at most three refusals.
            if (fail.code == ZE_HESS_TOO_BIG) continue;
            ++solved;
            ASSERT_EQ(fail.code, ZE_NOERROR) << fail.message;
            EXPECT_NEAR(objf, p.objf, 1e-9 * (1.0 + std::fabs(p.objf))) << max_df;
        }
    }
    EXPECT_GE(solved, 6);  // most of them fit
}

TEST(QuadraticProgram, WarmStartFromTheFinalWorkingSet) {
    const auto all = problems();
    const Problem &p = all[1];  // HS35
    // The problem is chosen by its place in the table. The name check catches a table whose rows
    // have moved.
    ASSERT_EQ(p.name, "HS35");
    Options opt;
    ZorError fail = quiet();
    Vec x(3, 0.0);
    double objf;
    // Captures by reference, so changes to x, opt and state between the calls reach the next run.
    auto run = [&] {
        e04nfc(p.n, p.nclin, p.a.data(), p.n, p.bl.data(), p.bu.data(), p.c.data(), p.h.data(), p.n, nullptr,
               x.data(), &objf, &opt.o, nullptr, &fail);
    };
    run();
    ASSERT_EQ(fail.code, ZE_NOERROR);
    EXPECT_GT(opt.o.iter, 0);
    // The first run leaves the final working set in an array held by the options. The warm start
    // reads it there, and the check below shows that it is kept and not allocated anew.
    Integer *state = opt.o.state;
    opt.o.start = Zor_Warm;
    x = p.x;
    run();
    EXPECT_EQ(fail.code, ZE_NOERROR);
    EXPECT_EQ(opt.o.state, state);
    // The start is the solution and the working set is the final one, so nothing is left to do.
    EXPECT_EQ(opt.o.iter, 0);
    EXPECT_NEAR(objf, p.objf, 1e-13 * 9);
    // An entry outside the accepted values has to be refused on a warm start, which reads state as
    // input.
    state[2] = -3;
    run();
    EXPECT_EQ(fail.code, ZE_STATE_VAL);
}

TEST(QuadraticProgram, WithoutOptions) {
    // With no options to switch the listing off or name a file, the run writes e04nfce.r to the
    // current directory.
    zor::test::WorkInTempDir dir("zor_qp");
    const auto all = problems();
    const Problem &p = all[1];  // HS35, a Zor_QP2 problem
    ZorError fail = quiet();
    Vec x(3, 0.0);
    double objf;
    e04nfc(p.n, p.nclin, p.a.data(), p.n, p.bl.data(), p.bu.data(), p.c.data(), p.h.data(), p.n, nullptr,
           x.data(), &objf, nullptr, nullptr, &fail);
    EXPECT_EQ(fail.code, ZE_NOERROR) << fail.message;
    EXPECT_NEAR(objf, p.objf, 1e-12 * 9);
    const std::string text = zor::test::read_file("e04nfce.r");
    EXPECT_NE(text.find("prob....................  Zor_QP2"), std::string::npos) << text;
    // Without options the kind has a linear term, so cvec is needed.
    e04nfc(p.n, p.nclin, p.a.data(), p.n, p.bl.data(), p.bu.data(), nullptr, p.h.data(), p.n, nullptr, x.data(),
           &objf, nullptr, nullptr, &fail);
    EXPECT_EQ(fail.code, ZE_CVEC_NULL);
    EXPECT_NE(std::strstr(fail.message, "the problem type is Zor_QP2 but cvec is NULL"), nullptr) << fail.message;
}

TEST(QuadraticProgram, TheListing) {
    zor::test::WorkInTempDir dir("zor_qp");
    Options opt;
    opt.o.list = TRUE;
    opt.o.print_level = Zor_Soln;
    opt.o.prob = Zor_QP4;
    // With three rows of the identity as factor, H is diag(1, 1, 1, 0). The fourth variable then
    // has only its linear term 0.5 and stays at its lower bound -1, so three columns are enough.
    // max_df is not set and is listed as 3, taken from hrows.
    opt.o.hrows = 3;
    // Differs from the 50 listed for max_iter, so the two limits cannot be mixed up unnoticed.
    opt.o.fmax_iter = 7;
    std::strcpy(opt.o.outfile, "list.r");
    ZorError fail = quiet();
    Box b;
    b.run(opt, &fail);
    ASSERT_EQ(fail.code, ZE_NOERROR) << fail.message;
    const std::string t = zor::test::read_file("list.r");
    // The fragments are matched with their spacing, so a changed column width fails as well as a
    // changed value.
    for (const char *line : {"Parameters to e04nfc", "Linear constraints............  0    Number of variables...........  4\n",
                             "prob....................  Zor_QP4    start................... Zor_Cold\n",
                             "fcheck..................       50    max_df..................        3\n",
                             "fmax_iter...............        7    max_iter................       50\n",
                             "hrows...................        3    machine precision.......",
                             "rank_tol................ 1.11e-14    crash_tol............... 1.00e-02\n"})
        EXPECT_NE(t.find(line), std::string::npos) << line << "\n" << t;
}

// What the print function sees of a run.
struct QPMonitor {
    int it_prt = 0, new_lm = 0, sol_prt = 0;
    Integer nlin = 0, row = 0;
    double lambda = 0.0;
    // Static, so that it can be passed as a plain function pointer; the object comes in through
    // caller_data[0]. The flags are tested one by one, because a single call may raise more than
    // one count.
    static void fn(const Zor_MonitorState *st, Zor_Comm *comm) {
        auto *me = static_cast<QPMonitor *>(comm->caller_data[0]);
        if (comm->it_prt != FALSE) ++me->it_prt;
        if (comm->sol_prt != FALSE) ++me->sol_prt;
        if (comm->new_lm != FALSE) {
            ++me->new_lm;
            // Each report of multipliers overwrites the last, so after the run these fields
            // describe the final working set.
            me->nlin = st->nlin;
            // The row and multiplier are taken only when exactly one general constraint is active.
            // Its multiplier follows those of the nbnd active bounds, hence the index.
            if (st->nlin == 1) {
                me->row = st->lp_data6[0];
                me->lambda = st->lambda[st->nbnd];
            }
        }
    }
};

TEST(QuadraticProgram, ReportsOfTheRun) {
    const auto all = problems();
    const Problem &p = all[1];  // HS35: one general constraint active at the optimum
    ASSERT_EQ(p.name, "HS35");
    {  // Through the print function; the run's arrays are given back.
        Options opt;
        opt.o.print_level = Zor_Soln_Iter_Full;
        opt.o.print_fun = QPMonitor::fn;
        QPMonitor mon;
        Zor_Comm comm{};
        comm.caller_data[0] = &mon;
        ZorError fail = quiet();
        Vec x(3, 0.0);
        double objf;
        e04nfc(p.n, p.nclin, p.a.data(), p.n, p.bl.data(), p.bu.data(), p.c.data(), p.h.data(), p.n, nullptr,
               x.data(), &objf, &opt.o, &comm, &fail);
        ASSERT_EQ(fail.code, ZE_NOERROR);
        EXPECT_GE(mon.it_prt, 2);
        EXPECT_GE(mon.new_lm, 1);
        EXPECT_EQ(mon.sol_prt, 1);
        EXPECT_EQ(mon.nlin, 1);
        EXPECT_EQ(mon.row, 1);
        EXPECT_NEAR(mon.lambda, -2.0 / 9, 1e-12);
        // The record began zeroed, so null here means that it keeps no pointer to arrays of the
        // finished run.
        EXPECT_EQ(comm.work, nullptr);
        EXPECT_EQ(comm.iwork, nullptr);
        EXPECT_EQ(comm.qp_info, nullptr);
    }
    {  // Printed: the feasible point is announced before the first QP line.
        zor::test::WorkInTempDir dir("zor_qp");
        Options opt;
        opt.o.print_level = Zor_Iter;
        std::strcpy(opt.o.outfile, "iter.r");
        ZorError fail = quiet();
        Vec x{-1.0, -1.0, -1.0};  // infeasible: the feasibility phase moves first
        double objf;
        e04nfc(p.n, p.nclin, p.a.data(), p.n, p.bl.data(), p.bu.data(), p.c.data(), p.h.data(), p.n, nullptr,
               x.data(), &objf, &opt.o, nullptr, &fail);
        ASSERT_EQ(fail.code, ZE_NOERROR);
        const std::string t = zor::test::read_file("iter.r");
        const std::size_t feasible = t.find("-- Feasible point found.\n");
        ASSERT_NE(feasible, std::string::npos) << t;
        // Searching again from one place past the first match shows that the line is printed only
        // once, not at each step of the quadratic phase.
        EXPECT_EQ(t.find("-- Feasible point found.", feasible + 1), std::string::npos) << t;
    }
}

TEST(QuadraticProgram, AllocationFailures) {
    // Integer work, state, ax, lambda, real work: each failure is reported
    // and nothing is left allocated (the sanitizer run checks for leaks).
    const zor::test::WorkInTempDir dir("zor_qp");
    const auto all = problems();
    const Problem &p = all[1];
    for (int with_options = 0; with_options < 2; ++with_options) {
        // k is the number of the allocation that fails. A run makes five, so k = 6 is never
        // reached and that run must succeed.
        for (long k = 1; k <= 6; ++k) {
            SCOPED_TRACE(k);
            Options opt;
            ZorError fail = quiet();
            Vec x(3, 0.0);
            double objf = 0.0;
            {
                // Lives in its own block, so it is gone before the checks, and x and the other
                // records are set up before it. Only allocations made during the call are counted.
                zor::test::AllocationFailure fail_nth(k);
                e04nfc(p.n, p.nclin, p.a.data(), p.n, p.bl.data(), p.bu.data(), p.c.data(), p.h.data(), p.n,
                       nullptr, x.data(), &objf, with_options ? &opt.o : nullptr, nullptr, &fail);
            }
            if (k <= 5) {
                EXPECT_EQ(fail.code, ZE_ALLOC_FAIL);
                // A failed allocation must leave the caller's start point as it was.
                EXPECT_EQ(x, Vec(3, 0.0));
            } else {
                EXPECT_EQ(fail.code, ZE_NOERROR);
                EXPECT_NEAR(objf, p.objf, 1e-12 * 9);
            }
        }
    }
}

TEST(QuadraticProgram, OrderOfTheChecks) {
    // Static storage lets the lambda below use it without a capture.
    static const double dummy[4] = {1, 0, 0, 1};
    zor::test::expect_record_check_order({
        {"e04nfc", 23,
         [](zor::test::BadArgs bad, ZorError *fail) {
             Zor_E04_Options o;
             e04xxc(&o);
             o.list = FALSE;
             o.print_level = Zor_NoPrint;
             // This kind needs both cvec and h, so leaving out either one is an error that the
             // list can provoke.
             o.prob = Zor_QP4;
             // Each index is the place of a check in the expected order, and bad[k] brings in the
             // fault for check k. Indices 0 to 2 and 18 to 20 are set in the call itself, as they
             // concern arguments.
             if (bad[3]) o.check_word1 = 0;
             if (bad[4]) o.prob = 6;
             if (bad[5]) o.start = Zor_Hot;
             if (bad[6]) o.print_level = Zor_Soln_Iter_Diag;
             if (bad[7]) o.hrows = -1;
             if (bad[8]) o.max_df = 0;
             if (bad[9]) o.fmax_iter = -1;
             if (bad[10]) o.max_iter = -1;
             if (bad[11]) o.fcheck = 0;
             if (bad[12]) o.reset_ftol = 10000000;
             if (bad[13]) o.crash_tol = 1.5;
             if (bad[14]) o.rank_tol = 1.0;
             if (bad[15]) o.ftol = 0.0;
             if (bad[16]) o.inf_bound = -1.0;
             if (bad[17]) o.inf_step = 0.0;
             // Checks 5 and 21 both depend on start. When both faults are asked for, Zor_Hot has
             // to stay, or the later fault would wipe out the earlier one.
             if (bad[21]) o.start = bad[5] ? Zor_Hot : Zor_Warm;
             if (bad[22]) std::strcpy(o.outfile, "stdin");
             double objf;
             const double c[2] = {1, 1};
             e04nfc(bad[0] ? 0 : 2, bad[1] ? -1 : 1, nullptr, bad[2] ? 1 : 2, nullptr, nullptr,
                    bad[18] ? nullptr : c, bad[19] ? nullptr : dummy, bad[20] ? 1 : 2, nullptr, nullptr, &objf,
                    &o, nullptr, fail);
         }},
    });
}

TEST(QuadraticProgram, TextsOfTheFailures) {
    const double nan = std::nan("");
    double h[4] = {1, 0, 0, 1}, c[2] = {1, 1}, a[2] = {1, 1}, x[2] = {0, 0}, f = -7.0;
    // bl1 and bu1 bound the second variable, bl2 and bu2 the general constraint. The first
    // variable is always given 0 and 1.
    struct Case {
        const char *what;
        Integer n, nclin, prob, hrows, tdh;
        double bl1, bu1, bl2, bu2;
        Integer code;
        const char *fragment;
    };
    // A factor row has n entries, so tdh must reach n even with hrows 1. A NaN compares false with
    // everything, so a plain test for bl > bu would let it through; these cases require that it is
    // refused.
    const Case cases[] = {
        {"n", 0, 1, Zor_QP2, -11111, 2, 0, 1, 0, 1, ZE_INT_ARG_LT, "On entry, n must not be less than 1: n = 0."},
        {"nclin", 2, -1, Zor_QP2, -11111, 2, 0, 1, 0, 1, ZE_INT_ARG_LT,
         "On entry, nclin must not be less than 0: nclin = -1."},
        {"factor rows need n entries", 2, 1, Zor_QP3, 1, 1, 0, 1, 0, 1, ZE_2_INT_ARG_LT,
         "On entry tdh =  1 while n =  2.\n  These parameters must satisfy tdh >= n"},
        {"hrows 0 leaves n rows", 2, 1, Zor_QP1, 0, 1, 0, 1, 0, 1, ZE_2_INT_ARG_LT,
         "On entry tdh =  1 while n =  2.\n  These parameters must satisfy tdh >= n"},
        {"variable", 2, 1, Zor_QP2, -11111, 2, 3, 2, 0, 1, ZE_BOUND, "variable 2 (array element bl[1])"},
        {"NaN variable bound", 2, 1, Zor_QP2, -11111, 2, nan, 2, 0, 1, ZE_BOUND, "variable 2 (array element bl[1])"},
        {"NaN constraint bound", 2, 1, Zor_QP2, -11111, 2, 0, 2, 0, nan, ZE_BOUND_LCON,
         "linear constraint 1 (array element bl[2])"},
        {"max_df", 2, 1, Zor_QP2, -11111, 2, 0, 1, 0, 1, ZE_HESS_TOO_BIG, "options.max_df = 1."},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        Options opt;
        opt.o.prob = k.prob;
        opt.o.hrows = k.hrows;
        // Only this case gets past the checks and runs. Both variables must leave the corner (5,
        // 5) to reach (-1, -1), which takes two columns where one is allowed.
        if (k.code == ZE_HESS_TOO_BIG) opt.o.max_df = 1;
        ZorError fail = quiet();
        double bl[3] = {0, k.bl1, k.bl2}, bu[3] = {1, k.bu1, k.bu2};
        if (k.code == ZE_HESS_TOO_BIG) {
            // Minimum (-1, -1) inside a large box, from its corner.
            bl[0] = bl[1] = -5, bu[0] = bu[1] = 5, bl[2] = -kInf, bu[2] = kInf, x[0] = x[1] = 5;
        }
        e04nfc(k.n, k.nclin, a, 2, bl, bu, c, h, k.tdh, nullptr, x, &f, &opt.o, nullptr, &fail);
        EXPECT_EQ(fail.code, k.code);
        EXPECT_NE(std::strstr(fail.message, k.fragment), nullptr) << fail.message;
    }
    ZorError fail = quiet();
    Options opt;
    opt.o.prob = Zor_QP3;
    // x also stands in for both bound arrays. The missing h has to be reported before the bounds
    // are looked at, so their contents do not matter.
    e04nfc(2, 1, a, 2, x, x, nullptr, nullptr, 2, nullptr, x, &f, &opt.o, nullptr, &fail);
    EXPECT_EQ(fail.code, ZE_H_NULL);
    EXPECT_NE(std::strstr(fail.message, "the problem type is Zor_QP3 but neither h nor qphess"), nullptr)
        << fail.message;
    opt.o.prob = Zor_QP1;
    opt.o.hrows = 2;  // taken only below n
    // With n = 3 the hrows of 2 is taken, so tdh has to reach only 2 and the message names hrows
    // instead of n. The arrays passed for the bounds have two entries, so the refusal must come
    // before they are read.
    e04nfc(3, 0, a, 3, x, x, nullptr, h, 1, nullptr, x, &f, &opt.o, nullptr, &fail);
    EXPECT_EQ(fail.code, ZE_2_INT_ARG_LT);
    EXPECT_NE(std::strstr(fail.message, "tdh =  1 while options.hrows =  2.\n  These parameters must satisfy tdh >= hrows"), nullptr) << fail.message;
}

TEST(QuadraticProgram, LayoutOfTheWork) {
    for (Integer nclin : {0, 3}) {
        for (Zor_Boolean cq : {FALSE, TRUE}) {
            Zor_LPLayout l{};
            const Integer n = 5;
            l.ldr = l.ncolr = n;
            // Without general constraints ldq is 1, and both layouts are given the same value.
            l.ldq = nclin > 0 ? n : 1;
            // Eight places count as already taken at the front of the real work, so the blocks
            // have to start after them.
            l.lwork = 8;  // a leading block
            l.liwork = 0;
            e04nft(cq, n, nclin, &l);
            Zor_LPLayout lp{};
            lp.ldr = lp.ncolr = n;
            lp.ldq = l.ldq;
            lp.lwork = 8;
            e04mfv(cq, n, nclin, &lp);
            // The blocks of the linear layout, then H x (n) at the end.
            EXPECT_EQ(l.rt, lp.rt);
            EXPECT_EQ(l.gqw, lp.gqw);
            // hx starts exactly where the linear layout ends, and the total grows by n = 5.
            EXPECT_EQ(l.hx, lp.lwork);
            EXPECT_EQ(l.lwork, lp.lwork + 5);
            EXPECT_EQ(l.cq - l.gq, 5u);
            // The cq block has n entries when the flag is TRUE and is empty otherwise, so mult
            // then starts at the same place as cq.
            EXPECT_EQ(l.mult - l.cq, cq ? 5u : 0u);
            // This is 2 * n with n = 5, and it does not depend on nclin or on the flag.
            EXPECT_EQ(l.liwork, 10u);
        }
    }
}

}  // namespace
