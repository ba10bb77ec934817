// Accuracy of the integrals, Bessel, Airy and Kelvin functions against the
// committed mpmath table (tests/data/specfun_bessel_ref.py), and the
// Wronskian identities.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "frame/report.h"
#include "zorvane/s13.h"
#include "zorvane/s17.h"
#include "zorvane/s18.h"
#include "zorvane/s19.h"
#include "zorvane/s20.h"
#include "support/reference_table.h"
#include "support/worst.h"

namespace {

constexpr double eps = 2.220446049250313e-16;

// Calls a routine by its code; the record must come back with code 0.
double call(const std::string &name, double x) {
    using WithRecord = double (*)(double, ZorError *);
    using Plain = double (*)(double);
    static const std::map<std::string, WithRecord> with_record = {
        {"s13aac", s13aac}, {"s13acc", s13acc}, {"s17aec", s17aec}, {"s17afc", s17afc}, {"s17acc", s17acc},
        {"s17adc", s17adc}, {"s17agc", s17agc}, {"s17ahc", s17ahc}, {"s17ajc", s17ajc}, {"s17akc", s17akc},
        {"s18acc", s18acc}, {"s18adc", s18adc}, {"s18ccc", s18ccc}, {"s18cdc", s18cdc}, {"s18aec", s18aec},
        {"s18afc", s18afc}, {"s19aac", s19aac}, {"s19abc", s19abc}, {"s19acc", s19acc}, {"s19adc", s19adc}};
    static const std::map<std::string, Plain> plain = {
        {"s13adc", s13adc}, {"s20acc", s20acc}, {"s20adc", s20adc}, {"s18cec", s18cec}, {"s18cfc", s18cfc}};
    if (auto p = plain.find(name); p != plain.end()) return p->second(x);
    ZorError e = zor::quiet_record();
    e.code = 99;
    const double v = with_record.at(name)(x, &e);
    EXPECT_EQ(e.code, 0) << name << "(" << x << ")";
    return v;
}

struct Row {
    std::string name;
    double x, ref, env, ref_r;
};

std::vector<Row> load_table() {
    std::vector<Row> rows;
    for (const zor::test::TableRow &r : zor::test::read_reference_table("specfun_bessel_ref.csv"))
        rows.push_back({r.text(0), r.real(1), r.real(2), r.real(3), r.real(4)});
    return rows;
}

// Bounds in units of eps: the relative error where the function is not near
// a zero (|f| >= env/10, or everywhere for a function that does not
// oscillate), and the error relative to the local amplitude env everywhere.
// Errors are taken against ref_r, the function with the large-argument
// phase or exponent rounded as the routine rounds it by design.
struct Bound {
    double rel, amp;
};

const std::map<std::string, Bound> bounds = {
    {"s13aac", {8, 0}},   {"s13acc", {128, 24}}, {"s13adc", {12, 0}},  {"s20acc", {12, 0}},
    {"s20adc", {16, 0}},  {"s17aec", {40, 10}},  {"s17afc", {24, 8}},  {"s17acc", {40, 10}},
    {"s17adc", {40, 8}},  {"s17agc", {40, 8}},   {"s17ahc", {128, 16}}, {"s17ajc", {40, 10}},
    {"s17akc", {40, 16}}, {"s18acc", {6, 0}},    {"s18adc", {6, 0}},   {"s18ccc", {6, 0}},
    {"s18cdc", {6, 0}},   {"s18aec", {6, 0}},    {"s18afc", {8, 0}},   {"s18cec", {12, 0}},
    {"s18cfc", {8, 0}},   {"s19aac", {32, 8}},   {"s19abc", {12, 8}},  {"s19acc", {12, 4}},
    {"s19adc", {8, 4}},
};

TEST(BesselAiryKelvinAccuracy, MatchesMpmathTable) {
    const std::vector<Row> rows = load_table();
    ASSERT_GT(rows.size(), 6000u);
    struct Worst {
        double rel = 0, rel_x = 0, amp = 0;
        int n = 0;
    };
    std::map<std::string, Worst> worst;
    for (const Row &r : rows) {
        const double got = call(r.name, r.x);
        const Bound b = bounds.at(r.name);
        const double d = std::fabs(got - r.ref_r);
        Worst &w = worst[r.name];
        ++w.n;
        if (r.env == 0.0 || std::fabs(r.ref_r) >= 0.1 * r.env) {
            const double rel = r.ref_r != 0.0 ? d / std::fabs(r.ref_r) : d;
            if (rel > w.rel) w.rel = rel, w.rel_x = r.x;
            EXPECT_LE(rel, b.rel * eps) << r.name << "(" << r.x << ") = " << got << ", reference " << r.ref_r;
        }
        if (r.env > 0.0) {
            w.amp = zor::test::worst(w.amp, d / r.env);
            EXPECT_LE(d, b.amp * eps * r.env) << r.name << "(" << r.x << ") = " << got << ", reference "
                                              << r.ref_r << ", amplitude " << r.env;
        }
    }
    EXPECT_EQ(worst.size(), bounds.size());
    for (const auto &[name, w] : worst)
        std::printf("%s  points %4d  max rel %.2e (%.1f eps) at %.6g  max err/amplitude %.2e\n", name.c_str(), w.n,
                    w.rel, w.rel / eps, w.rel_x, w.amp);
}

// Wronskians: identities that tie the routines of one family to each other.
TEST(BesselAiryKelvinAccuracy, Wronskians) {
    ZorError e = zor::quiet_record();
    for (double x : {1e-6, 0.3, 1.0, 2.5, 7.9, 8.1, 20.0, 150.0}) {
        const double w = s17afc(x, &e) * s17acc(x, &e) - s17aec(x, &e) * s17adc(x, &e);
        EXPECT_NEAR(w * x * M_PI / 2.0, 1.0, 8 * eps) << "J, Y at " << x;
    }
    for (double x : {1e-6, 0.5, 1.0, 2.0, 3.9, 4.1, 12.0, 40.0, 300.0}) {
        const double w = s18aec(x, &e) * s18adc(x, &e) + s18afc(x, &e) * s18acc(x, &e);
        // the unscaled I forms e^(x - ln(x)/2) and loses about x eps there
        EXPECT_NEAR(w * x, 1.0, (8 + x) * eps) << "I, K at " << x;
        const double ws = s18cec(x) * s18cdc(x, &e) + s18cfc(x) * s18ccc(x, &e);
        EXPECT_NEAR(ws * x, 1.0, 8 * eps) << "scaled I, K at " << x;
    }
    for (double x : {-40.0, -5.5, -5.0, -2.0, -0.1, 0.1, 2.0, 4.5, 8.9, 9.0, 30.0}) {
        const double w = s17agc(x, &e) * s17akc(x, &e) - s17ajc(x, &e) * s17ahc(x, &e);
        EXPECT_NEAR(w * M_PI, 1.0, 64 * eps) << "Airy at " << x;
    }
    EXPECT_EQ(e.code, 0);
}

}  // namespace
