// Accuracy against the committed mpmath table (tests/data/specfun_ref.py):
// the largest relative error of each routine over its domain, within a
// tolerance that says where the routine's method limits it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "zorvane/s01.h"
#include "zorvane/s07.h"
#include "zorvane/s10.h"
#include "zorvane/s11.h"
#include "zorvane/s14.h"
#include "zorvane/s15.h"
#include "zorvane/s21.h"
#include "support/reference_table.h"

namespace {

constexpr double kEps = 2.220446049250313e-16;  // 2^-52, one unit in the last place at 1

struct Row {
    std::string name;
    double a[4];
    double ref;
};

std::vector<Row> load_rows() {
    std::vector<Row> rows;
    for (const zor::test::TableRow &r : zor::test::read_reference_table("specfun_ref.csv"))
        rows.push_back({r.text(0), {r.real(1), r.real(2), r.real(3), r.real(4)}, r.real(5)});
    return rows;
}

ZorError quiet() {
    ZorError e{};
    e.print = FALSE;
    return e;
}

double evaluate(const Row &r) {
    ZorError e = quiet();
    const double *a = r.a;
    const std::string &n = r.name;
    if (n == "s01bac") return s01bac(a[0], &e);
    if (n == "s07aac") return s07aac(a[0], &e);
    if (n == "s10aac") return s10aac(a[0]);
    if (n == "s10abc") return s10abc(a[0], &e);
    if (n == "s10acc") return s10acc(a[0], &e);
    if (n == "s11aac") return s11aac(a[0], &e);
    if (n == "s11abc") return s11abc(a[0]);
    if (n == "s11acc") return s11acc(a[0], &e);
    if (n == "s14aac") return s14aac(a[0], &e);
    if (n == "s14abc") return s14abc(a[0], &e);
    if (n == "s15abc") return s15abc(a[0]);
    if (n == "s15acc") return s15acc(a[0]);
    if (n == "s15adc") return s15adc(a[0]);
    if (n == "s15aec") return s15aec(a[0]);
    if (n == "s14bac_p" || n == "s14bac_q") {
        double p, q;
        s14bac(a[0], a[1], 0.0, &p, &q, &e);
        return n == "s14bac_p" ? p : q;
    }
    if (n == "s21bac") return s21bac(a[0], a[1], &e);
    if (n == "s21bbc") return s21bbc(a[0], a[1], a[2], &e);
    if (n == "s21bcc") return s21bcc(a[0], a[1], a[2], &e);
    if (n == "s21bdc") return s21bdc(a[0], a[1], a[2], a[3], &e);
    ADD_FAILURE() << "unknown routine " << n;
    return NAN;
}

// Error of one row in units of kEps, and the error the routine's method
// allows there. Errors are relative, except near a zero of the function or
// below the normal range, where they are taken against a floor.
struct Measure {
    double units;
    double allowed;
};

// Differences below the normal range (a result flushed to 0 beyond a
// cut-off) count as none.
double units_of(double got, double ref, double scale) {
    const double diff = std::fabs(got - ref);
    return diff < 2.2250738585072014e-308 ? 0.0 : diff / scale / kEps;
}

constexpr double kTiny = 2.2250738585072014e-308;  // below this the routines may flush to 0

Measure measure(const Row &r, double got) {
    const std::string &n = r.name;
    const double x = r.a[0];
    const double rel = std::fmax(std::fabs(r.ref), kTiny);
    if (n == "s07aac") {
        // The reduction x - n/(2/pi) carries an absolute error of about
        // |x| eps into r; tan magnifies it by 2/|sin 2x|.
        return {units_of(got, r.ref, rel), x == 0.0 ? 4 : 4 + 3 * std::fabs(x) * 2 / std::fabs(std::sin(2 * x))};
    }
    if (n == "s11acc") {
        // x*x - 1 loses about eps/(x*x - 1) relatively just above 1.
        return {units_of(got, r.ref, rel), 4 + 1 / (x * x - 1)};
    }
    if (n == "s14aac") {
        // At the cut-off 3e-15 the result 1/x drops -gamma, about 8 eps.
        return {units_of(got, r.ref, rel), 12};
    }
    if (n == "s14abc") {
        // ln(G f) is accurate absolutely near the zeros at 1 and 2.
        return {units_of(got, r.ref, std::fmax(std::fabs(r.ref), 1.0)), 4};
    }
    if (n == "s15abc" || n == "s15acc" || n == "s15adc") {
        // exp(-x^2) takes the rounding of x^2 into a relative error of x^2 eps.
        const double t = n == "s15adc" ? x : x * 0.7071067811865475;
        return {units_of(got, r.ref, rel), 4 + 3 * t * t};
    }
    if (n == "s14bac_p" || n == "s14bac_q") {
        // The smaller ratio is computed directly and the larger as its
        // complement, so errors are taken against the smaller. The exponent
        // a ln x - x - ln Gamma(a + 1), or a phi(y) in the uniform expansion,
        // is formed in double: its absolute error becomes a relative one.
        const double a = r.a[0];
        const double x = r.a[1];
        const double small = std::fmax(std::fmin(std::fabs(r.ref), std::fabs(1 - r.ref)), 1e-300);
        const bool uniform = a >= 20.0 && 0.7 * a <= x && x / 1.4 <= a;
        double exponent;
        if (uniform) {
            const double y = (x - a) / a;
            exponent = 4 * a * (y - std::log1p(y));
        } else {
            exponent = std::fabs(a * std::log(x)) + x + std::fabs(std::lgamma(a + 1));
        }
        const double allowed = 16 + 2 * exponent;
        if (std::fabs(r.ref) <= std::fabs(1 - r.ref)) {
            // This row is the smaller ratio: its own relative error, so a
            // value flushed to 0 early or off by a factor fails.
            return {units_of(got, r.ref, rel), allowed};
        }
        // The larger ratio, 1 - small, carries the error of the smaller one
        // plus its own rounding of half an ulp of 1, 0.5/small in these units.
        return {units_of(got, r.ref, small), allowed + 0.5 / small};
    }
    if (n == "s21bdc" && r.a[3] < 0.0) {
        // The principal value a (b RJ + 3 (RC - RF)) cancels.
        return {units_of(got, r.ref, rel), 128};
    }
    return {units_of(got, r.ref, rel), 4};
}

TEST(SpecfunAccuracy, AgainstMpmathTable) {
    const std::vector<Row> rows = load_rows();
    ASSERT_GT(rows.size(), 10000u);
    // Largest error over all rows, and over the rows where the method
    // leaves nothing to magnify rounding (allowance 16 eps or less).
    std::map<std::string, double> worst, worst_core;
    std::map<std::string, std::string> where;
    for (const Row &r : rows) {
        const double got = evaluate(r);
        const Measure m = measure(r, got);
        EXPECT_LE(m.units, m.allowed) << r.name << "(" << r.a[0] << ", " << r.a[1] << ", " << r.a[2]
                                      << ", " << r.a[3] << ") = " << got << ", want " << r.ref;
        if (m.allowed <= 16 && !(m.units <= worst_core[r.name])) worst_core[r.name] = m.units;
        if (!(m.units <= worst[r.name])) {
            worst[r.name] = m.units;
            char buf[160];
            std::snprintf(buf, sizeof buf, "(%.6g, %.6g, %.6g, %.6g)", r.a[0], r.a[1], r.a[2], r.a[3]);
            where[r.name] = buf;
        }
    }
    for (const auto &[name, units] : worst) {
        std::printf("%-9s max error %9.3g eps at %-40s well-conditioned rows %6.3g eps\n",
                    name.c_str(), units, where[name].c_str(), worst_core[name]);
    }
}

}  // namespace
