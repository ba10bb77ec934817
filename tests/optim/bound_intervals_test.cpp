// Difference intervals, gradient and Hessian diagonal from function values
// (the preparation of the minimiser under bounds), against closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/capture.h"
#include "support/outcome.h"
#include "zorvane/e04.h"
#include "zorvane/x02.h"

namespace {

using Vec = std::vector<double>;

// A function chosen by the test, counting calls and stopping when asked.
struct Fun {
    double (*f)(const double *) = nullptr;
    int calls = 0;
    // Calls are counted from 1, so the default of -1 matches none of them and the run goes to its
    // end.
    int stop_at = -1;
};
// The callback finds its test function through this pointer, so it must be set before e04hbc is
// called and must not outlive the Fun it points to.
Fun *g_fun = nullptr;

// The value is stored before the stop is signalled, so the stopping call still delivers its
// function value.
void fun(Integer, const double x[], double *objf, double[], Zor_Comm *comm) {
    ++g_fun->calls;
    *objf = g_fun->f(x);
    if (g_fun->calls == g_fun->stop_at) comm->flag = -7;
}

// f = x'Ax/2 + b'x with A = [[4, 1, 0], [1, 2, 0.5], [0, 0.5, 0.005]].
double quadratic(const double *x) {
    // Rows of A times x. At x = (0.5, -1, 2) they are 1, -0.5 and -0.49, so x'Ax/2 = 0.01, b'x = 3
    // and f = 3.01.
    const double ax0 = 4 * x[0] + x[1], ax1 = x[0] + 2 * x[1] + 0.5 * x[2], ax2 = 0.5 * x[1] + 0.005 * x[2];
    return 0.5 * (x[0] * ax0 + x[1] * ax1 + x[2] * ax2) + 1.0 * x[0] - 2.0 * x[1] + 0.25 * x[2];
}

struct Result {
    Vec x, delta, hesd, g;
    double f = 0.0;
    zor::test::Outcome out;
    int calls = 0;
    Integer errnum = 0;
    Zor_Comm comm{};
};

// Takes x by value: e04hbc works on this copy, and returning it in the result lets a test compare
// it with the point it passed.
Result run_e04hbc(double (*f)(const double *), Vec x, int stop_at = -1) {
    Fun fn;
    fn.f = f;
    fn.stop_at = stop_at;
    g_fun = &fn;
    Result r;
    const std::size_t n = x.size();
    // An entry that e04hbc leaves unwritten stays at -1, which no expected interval or diagonal
    // element equals.
    r.delta.assign(n, -1.0);
    r.hesd.assign(n, -1.0);
    r.g.assign(n, -1.0);
    zor::test::Recorder rec;
    e04hbc(static_cast<Integer>(n), fun, x.data(), r.delta.data(), r.hesd.data(), &r.f, r.g.data(), &r.comm,
           rec.fail());
    r.out = zor::test::last(rec);
    r.errnum = rec.record().errnum;
    r.x = x;
    r.calls = fn.calls;
    // fn ends with this function, so the global must not keep its address.
    g_fun = nullptr;
    return r;
}

TEST(BoundIntervals, QuadraticGivesItsGradientAndDiagonal) {
    const double eps = x02ajc();
    const Vec x{0.5, -1.0, 2.0};
    const Result r = run_e04hbc(quadratic, x);
    EXPECT_EQ(r.out.code, ZE_NOERROR);
    EXPECT_EQ(r.out.routine, "e04hbc");
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.calls, 7);  // 1 + 2n
    EXPECT_EQ(r.comm.nf, 7);
    EXPECT_EQ(r.comm.first, FALSE);
    const double f = quadratic(x.data());
    EXPECT_DOUBLE_EQ(r.f, f);
    // Ax + b written out by rows: (2, -2.5, -0.24).
    const Vec grad{4 * 0.5 - 1.0 + 1.0, 0.5 - 2.0 + 1.0 - 2.0, -0.5 + 0.01 + 0.25};
    const Vec diag{4.0, 2.0, 0.01};  // the last raised from 0.005 to the floor
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(r.g[i], grad[i], 1e-8) << i;
        EXPECT_NEAR(r.hesd[i], diag[i], 1e-2 * diag[i]) << i;
        // With f = 3.01 the numerator is 78.24 eps, giving sqrt(19.56 eps) for the diagonal 4 and
        // sqrt(7824 eps) for the floor 0.01: the flatter the function, the longer the interval.
        const double delta = std::sqrt(6.0 * (4.0 * std::fabs(f) + 1.0) * eps / diag[i]);
        EXPECT_NEAR(r.delta[i], delta, 1e-2 * delta) << i;
    }
}

TEST(BoundIntervals, LinearFunctionTakesTheFloor) {
    const double eps = x02ajc();
    const Result r = run_e04hbc([](const double *x) { return 2.0 * x[0] - x[1] + 0.5; }, {0.25, 0.5});
    EXPECT_EQ(r.out.code, ZE_NOERROR);
    const double f = 0.5;
    EXPECT_EQ(r.f, f);
    for (int i = 0; i < 2; ++i) {
        // Compared exactly, because the floor replaces the estimate and carries no difference
        // error.
        EXPECT_EQ(r.hesd[i], 0.01);
        // 600 is 6 / 0.01, the general interval formula with the floor as the diagonal; here it
        // gives sqrt(1800 eps).
        EXPECT_DOUBLE_EQ(r.delta[i], std::sqrt(600.0 * (4.0 * f + 1.0) * eps));
    }
    EXPECT_NEAR(r.g[0], 2.0, 1e-8);
    EXPECT_NEAR(r.g[1], -1.0, 1e-8);
}

TEST(BoundIntervals, SecondPassWithLongerIntervals) {
    // f = 1e6 + 1e-5 (x0 + x1): the first errors are too large against g;
    // the longer intervals make them small enough. 1 + 2n + 2n calls.
    const Result r = run_e04hbc([](const double *x) { return 1e6 + 1e-5 * (x[0] + x[1]); }, {0.0, 0.0});
    EXPECT_EQ(r.out.code, ZE_NOERROR);
    EXPECT_EQ(r.calls, 9);
    // Exact because f must be the value at the given point, x = 0, and not at a displaced one.
    EXPECT_EQ(r.f, 1e6);
    EXPECT_NEAR(r.g[0], 1e-5, 1e-7);
    EXPECT_NEAR(r.g[1], 1e-5, 1e-7);
}

TEST(BoundIntervals, ConstantFunctionIsACancellationError) {
    const Result r = run_e04hbc([](const double *) { return 3.0; }, {1.0, 2.0, 3.0});
    EXPECT_EQ(r.out.code, ZE_CANCEL_ERR);
    // Differences of equal values are zero however long the interval, so the second pass runs for
    // all three variables and cannot help.
    EXPECT_EQ(r.calls, 1 + 6 + 6);
    EXPECT_EQ(r.g, (Vec{0, 0, 0}));
    EXPECT_EQ(r.hesd, (Vec{0.01, 0.01, 0.01}));
    EXPECT_EQ(r.f, 3.0);
    // Without a record it still shows the error.
    zor::test::BoxCapture boxes;
    Fun fn;
    fn.f = [](const double *) { return 3.0; };
    g_fun = &fn;
    Vec x{1.0}, d(1), h(1), g(1);
    double f = 0.0;
    e04hbc(1, fun, x.data(), d.data(), h.data(), &f, g.data(), nullptr, nullptr);
    g_fun = nullptr;
    // Fatal on failure, since the next checks index the first box.
    ASSERT_FALSE(boxes.boxes().empty());
    EXPECT_NE(boxes.boxes()[0].text.find("e04hbc"), std::string::npos);
    EXPECT_NE(boxes.boxes()[0].text.find("cancellation"), std::string::npos);
}

TEST(BoundIntervals, StopRequestLeavesXAsGiven) {
    const Vec x{0.5, -1.0, 2.0};
    const double f = quadratic(x.data());
    // At the start, in the first pass (forward and backward values).
    for (int stop_at : {1, 2, 3, 6}) {
        const Result r = run_e04hbc(quadratic, x, stop_at);
        EXPECT_EQ(r.out.code, ZE_USER_STOP) << stop_at;
        EXPECT_EQ(r.errnum, -7) << stop_at;
        EXPECT_EQ(r.x, x) << stop_at;
        // From the second call on, the last evaluation was at a displaced point, yet f must remain
        // the value at x.
        EXPECT_EQ(r.f, f) << stop_at;
        EXPECT_EQ(r.calls, stop_at);
    }
    // In the second pass.
    const Result r = run_e04hbc([](const double *x) { return 1e6 + 1e-5 * (x[0] + x[1]); }, {0.25, 0.0}, 7);
    // With n = 2, call 1 is the start, calls 2 to 5 the first pass and 6 to 9 the second, so
    // stopping at 7 falls in the second.
    EXPECT_EQ(r.out.code, ZE_USER_STOP);
    EXPECT_EQ(r.x, (Vec{0.25, 0.0}));
    EXPECT_EQ(r.f, 1e6 + 1e-5 * 0.25);
}

TEST(BoundIntervals, ArgumentAndAllocationFailures) {
    Vec x{1.0}, d{-1.0}, h{-1.0}, g{-1.0};
    double f = -1.0;
    Fun fn;
    // quadratic reads three elements while x holds one, so this setup depends on both failures
    // coming before any evaluation; the check that calls is 0 confirms it.
    fn.f = quadratic;
    g_fun = &fn;
    auto out = zor::test::run([&](ZorError *fail) {
        e04hbc(0, fun, x.data(), d.data(), h.data(), &f, g.data(), nullptr, fail);
    });
    EXPECT_EQ(out.code, ZE_INT_ARG_LT);
    EXPECT_NE(out.text.find("n must not be less than 1: n = 0"), std::string::npos);
    {
        // Limited to this block so that the vectors built in the checks below are allocated after
        // it has gone.
        zor::test::AllocationFailure first(1);
        out = zor::test::run([&](ZorError *fail) {
            e04hbc(1, fun, x.data(), d.data(), h.data(), &f, g.data(), nullptr, fail);
        });
    }
    EXPECT_EQ(out.code, ZE_ALLOC_FAIL);
    EXPECT_EQ(fn.calls, 0);
    // All the outputs still hold their starting values: a failed call must write nothing.
    EXPECT_EQ((Vec{x[0], d[0], h[0], g[0], f}), (Vec{1.0, -1.0, -1.0, -1.0, -1.0}));
    g_fun = nullptr;
}

}  // namespace
