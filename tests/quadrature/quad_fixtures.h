// Helpers of the quadrature tests: a call of an adaptive driver with its
// outputs, a record that frees the caller's arrays, and checks of the
// returned sub-interval list.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/capture.h"
#include "zorvane/d01.h"

namespace quad_test {

using Integrand = double (*)(double);
using Driver = void (*)(Integrand, double, double, double, double, Integer, double *, double *,
                        Zor_QuadProgress *, ZorError *);

// Frees the four arrays a driver handed over (null fields are skipped).
inline void free_progress(Zor_QuadProgress &qp) {
    std::free(qp.sub_int_beg_pts);
    std::free(qp.sub_int_end_pts);
    std::free(qp.sub_int_result);
    std::free(qp.sub_int_error);
    qp.sub_int_beg_pts = qp.sub_int_end_pts = qp.sub_int_result = qp.sub_int_error = nullptr;
}

// The outputs of one driver call; the arrays are freed with the object.
struct Outcome {
    double result = -123.0, abserr = -123.0;
    Zor_QuadProgress qp{-1, -1, nullptr, nullptr, nullptr, nullptr};
    Integer code = -1;
    std::string message;
    std::vector<zor::test::HandlerCall> calls;
    Outcome() = default;
    Outcome(const Outcome &) = delete;
    Outcome &operator=(const Outcome &) = delete;
    ~Outcome() { free_progress(qp); }
};

inline void run(Outcome &out, Driver d, Integrand f, double a, double b, double epsabs,
                double epsrel, Integer limit) {
    zor::test::Recorder rec;
    d(f, a, b, epsabs, epsrel, limit, &out.result, &out.abserr, &out.qp, rec.fail());
    out.code = rec.record().code;
    out.message = rec.record().message;
    out.calls = rec.calls();
}

// The returned list: num_subint entries sorted by first end point, together
// covering min(a, b) to max(a, b) without gap or overlap, the tail up to
// limit zero, every error estimate non-negative. Returns the sum of the
// per-interval results and of their errors.
inline void check_list(const Zor_QuadProgress &qp, double a, double b, Integer limit,
                       double *sum_result, double *sum_error) {
    const Integer n = qp.num_subint;
    ASSERT_GE(n, 1);
    ASSERT_LE(n, limit);
    const double lo = std::fmin(a, b), hi = std::fmax(a, b);
    // With b < a every sub-interval runs from its larger end to its smaller.
    const double *first = a <= b ? qp.sub_int_beg_pts : qp.sub_int_end_pts;
    const double *second = a <= b ? qp.sub_int_end_pts : qp.sub_int_beg_pts;
    EXPECT_EQ(first[0], lo);
    EXPECT_EQ(second[n - 1], hi);
    double sr = 0.0, se = 0.0;
    for (Integer i = 0; i < n; ++i) {
        EXPECT_LE(first[i], second[i]) << "entry " << i;
        if (i + 1 < n) {
            EXPECT_LE(qp.sub_int_beg_pts[i], qp.sub_int_beg_pts[i + 1]) << "entry " << i;
            EXPECT_EQ(second[i], first[i + 1]) << "entry " << i;
        }
        EXPECT_GE(qp.sub_int_error[i], 0.0);
        sr += qp.sub_int_result[i];
        se += qp.sub_int_error[i];
    }
    for (Integer i = n; i < limit; ++i) {
        EXPECT_EQ(qp.sub_int_beg_pts[i], 0.0);
        EXPECT_EQ(qp.sub_int_end_pts[i], 0.0);
        EXPECT_EQ(qp.sub_int_result[i], 0.0);
        EXPECT_EQ(qp.sub_int_error[i], 0.0);
    }
    *sum_result = sr;
    *sum_error = se;
}

}  // namespace quad_test
