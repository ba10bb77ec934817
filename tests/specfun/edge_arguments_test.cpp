// Arguments at the edges of the special functions: a NaN in any position of
// any routine, subnormal arguments where x/2 underflows, RC where x - y
// overflows, and infinite arguments with a finite limit.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "specfun1_expect.h"
#include "support/capture.h"
#include "zorvane/s01.h"
#include "zorvane/s07.h"
#include "zorvane/s10.h"
#include "zorvane/s11.h"
#include "zorvane/s13.h"
#include "zorvane/s14.h"
#include "zorvane/s15.h"
#include "zorvane/s17.h"
#include "zorvane/s18.h"
#include "zorvane/s19.h"
#include "zorvane/s20.h"
#include "zorvane/s21.h"

using zor::test::BoxCapture;
using zor::test::expect_success;
using zor::test::Recorder;
using zor::test::within_ulps;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// One routine of s01 to s21: its arguments in a[0..arity-1], its results in
// out[0..outputs-1]. Routines without an error record ignore fail.
struct Routine {
    const char *name;
    int arity;
    bool has_record;
    void (*call)(const double *a, ZorError *fail, double *out);
    double ok[4];   // arguments the routine accepts
    double bad[4];  // arguments each rejected by a range test (arity > 1)
    int outputs = 1;
};

#define ONE_REC(f, okx) \
    {#f, 1, true, [](const double *a, ZorError *e, double *o) { o[0] = f(a[0], e); }, {okx}, {}}
#define ONE(f, okx) \
    {#f, 1, false, [](const double *a, ZorError *, double *o) { o[0] = f(a[0]); }, {okx}, {}}

// Every routine declared in include/zorvane/s*.h.
const Routine kRoutines[] = {
    ONE_REC(s01bac, 0.5),
    ONE_REC(s07aac, 0.5),
    ONE(s10aac, 0.5),
    ONE_REC(s10abc, 0.5),
    ONE_REC(s10acc, 0.5),
    ONE_REC(s11aac, 0.5),
    ONE(s11abc, 0.5),
    ONE_REC(s11acc, 1.5),
    ONE_REC(s13aac, 0.5),
    ONE_REC(s13acc, 0.5),
    ONE(s13adc, 0.5),
    ONE_REC(s14aac, 0.5),
    ONE_REC(s14abc, 0.5),
    {"s14bac", 2, true,
     [](const double *a, ZorError *e, double *o) { s14bac(a[0], a[1], 0.0, &o[0], &o[1], e); },
     {2.0, 1.5},
     {-1.0, -1.0},
     2},
    ONE(s15abc, 0.5),
    ONE(s15acc, 0.5),
    ONE(s15adc, 0.5),
    ONE(s15aec, 0.5),
    ONE_REC(s17aec, 0.5),
    ONE_REC(s17afc, 0.5),
    ONE_REC(s17acc, 0.5),
    ONE_REC(s17adc, 0.5),
    ONE_REC(s17agc, 0.5),
    ONE_REC(s17ahc, 0.5),
    ONE_REC(s17ajc, 0.5),
    ONE_REC(s17akc, 0.5),
    ONE_REC(s18acc, 0.5),
    ONE_REC(s18adc, 0.5),
    ONE_REC(s18ccc, 0.5),
    ONE_REC(s18cdc, 0.5),
    ONE_REC(s18aec, 0.5),
    ONE_REC(s18afc, 0.5),
    ONE(s18cec, 0.5),
    ONE(s18cfc, 0.5),
    ONE_REC(s19aac, 0.5),
    ONE_REC(s19abc, 0.5),
    ONE_REC(s19acc, 0.5),
    ONE_REC(s19adc, 0.5),
    ONE(s20acc, 0.5),
    ONE(s20adc, 0.5),
    {"s21bac", 2, true, [](const double *a, ZorError *e, double *o) { o[0] = s21bac(a[0], a[1], e); },
     {1.0, 2.0},
     {-1.0, 0.0}},
    {"s21bbc", 3, true, [](const double *a, ZorError *e, double *o) { o[0] = s21bbc(a[0], a[1], a[2], e); },
     {1.0, 2.0, 3.0},
     {-1.0, 0.0, 0.0}},
    {"s21bcc", 3, true, [](const double *a, ZorError *e, double *o) { o[0] = s21bcc(a[0], a[1], a[2], e); },
     {1.0, 2.0, 3.0},
     {-1.0, -1.0, 0.0}},
    {"s21bdc", 4, true,
     [](const double *a, ZorError *e, double *o) { o[0] = s21bdc(a[0], a[1], a[2], a[3], e); },
     {1.0, 2.0, 3.0, -4.0},
     {-1.0, -1.0, -1.0, 0.0}},
};

bool quiet_nan(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return std::isnan(v) && (bits & (std::uint64_t{1} << 51)) != 0;
}

double nan_with(std::uint64_t bits) {
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Calls r with a NaN at position pos (every position when pos < 0) among
// the given companions; expects NaN in every output and, for a routine with
// a record, the record of a successful call.
void expect_nan_result(const Routine &r, const double *companions, int pos, double nan) {
    double a[4];
    for (int i = 0; i < r.arity; ++i) a[i] = (pos < 0 || i == pos) ? nan : companions[i];
    double out[2] = {0.0, 0.0};
    Recorder rec;
    rec.record().code = ZE_REAL_ARG_GT;  // a code left by an earlier call
    r.call(a, rec.fail(), out);
    for (int k = 0; k < r.outputs; ++k) EXPECT_TRUE(quiet_nan(out[k])) << "output " << k << " = " << out[k];
    if (r.has_record) {
        expect_success(rec, r.name);
        EXPECT_EQ(rec.record().code, ZE_NOERROR);
    } else {
        EXPECT_TRUE(rec.calls().empty());
    }
    // Without a record: the same NaN, and no box.
    BoxCapture boxes;
    out[0] = out[1] = 0.0;
    r.call(a, nullptr, out);
    for (int k = 0; k < r.outputs; ++k) EXPECT_TRUE(quiet_nan(out[k])) << "output " << k << ", no record";
    EXPECT_TRUE(boxes.boxes().empty());
}

// A NaN argument gives NaN at once, before any range test or reduction,
// and the call reports success: in every position of every routine, beside
// accepted companions and beside companions a range test would reject, for
// a plain, a negative payload-carrying and a signalling NaN (returned
// quiet).
TEST(NanArgument, EveryRoutineEveryPosition) {
    const double nans[] = {std::numeric_limits<double>::quiet_NaN(), nan_with(0xfff8000000000123u),
                           std::numeric_limits<double>::signaling_NaN()};
    for (const Routine &r : kRoutines) {
        for (double nan : nans) {
            for (int pos = r.arity > 1 ? -1 : 0; pos < r.arity; ++pos) {
                SCOPED_TRACE(std::string(r.name) + " NaN at " + (pos < 0 ? "every position" : std::to_string(pos)));
                expect_nan_result(r, r.ok, pos, nan);
                if (r.arity > 1) expect_nan_result(r, r.bad, pos, nan);
            }
        }
    }
}

// The rule sits before the clamps that turned a NaN into +-1.5e307, the
// comparisons that dropped it and the branches that gave a constant.
TEST(NanArgument, ReportedCasesOfTheOldBehaviour) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(s21bdc(nan, 1.0, 2.0, -1.0, nullptr)));  // fmin and fmax dropped it
    EXPECT_TRUE(std::isnan(s10abc(nan, nullptr)));                  // clamped at |x| = 708
    EXPECT_TRUE(std::isnan(s13adc(nan)));                            // fell to -pi/2
}

// tol is no argument of the ratios: a NaN tol means machine precision, as
// every tol outside (eps, 1] does.
TEST(NanArgument, NanToleranceOfTheIncompleteGammaRatios) {
    for (const auto &[a, x] : {std::pair{2.0, 1.5}, {0.3, 0.1}, {30.0, 31.0}, {5.0, 40.0}}) {
        double p = 0.0, q = 0.0, p0 = 1.0, q0 = 1.0;
        Recorder rec;
        s14bac(a, x, std::numeric_limits<double>::quiet_NaN(), &p, &q, rec.fail());
        expect_success(rec, "s14bac");
        s14bac(a, x, 0.0, &p0, &q0, nullptr);
        EXPECT_EQ(p, p0) << a << " " << x;
        EXPECT_EQ(q, q0) << a << " " << x;
    }
}

struct EdgeRow {
    std::string name;
    double x, y, ref;
};

std::vector<EdgeRow> load_edge_rows() {
    std::vector<EdgeRow> rows;
    std::ifstream in(std::string(ZOR_TEST_DATA_DIR) + "/specfun_edge_ref.csv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::stringstream ss(line);
        EdgeRow r;
        std::string field;
        std::getline(ss, r.name, ',');
        std::getline(ss, field, ',');
        r.x = std::strtod(field.c_str(), nullptr);
        std::getline(ss, field, ',');
        r.y = std::strtod(field.c_str(), nullptr);
        std::getline(ss, field, ',');
        r.ref = std::strtod(field.c_str(), nullptr);
        rows.push_back(r);
    }
    return rows;
}

// Y0, K0 and e^x K0 at subnormal x, where 0.5 x is not exact (0 at the
// smallest, where the logarithm was infinite), and RC where the x - y of
// its principal value overflows (NaN before): finite, within a few units of
// the mpmath values of tests/data/specfun_edge_ref.py, and reported as
// successes.
TEST(EdgeArguments, AgainstMpmathValues) {
    const auto rows = load_edge_rows();
    ASSERT_EQ(rows.size(), 32u);
    for (const EdgeRow &r : rows) {
        SCOPED_TRACE(r.name + " " + std::to_string(r.x) + " " + std::to_string(r.y));
        Recorder rec;
        double got;
        if (r.name == "s17acc") got = s17acc(r.x, rec.fail());
        else if (r.name == "s18acc") got = s18acc(r.x, rec.fail());
        else if (r.name == "s18ccc") got = s18ccc(r.x, rec.fail());
        else got = s21bac(r.x, r.y, rec.fail());
        expect_success(rec, r.name.c_str());
        ASSERT_TRUE(std::isfinite(got)) << got;
        if (std::fabs(r.ref) < DBL_MIN) {
            EXPECT_LE(std::fabs(got - r.ref), 4 * DBL_MIN * DBL_EPSILON);
        } else {
            // 2/pi is held one unit below its nearest double in Y0.
            EXPECT_TRUE(within_ulps(got, r.ref, 3));
        }
    }
}

// Infinite arguments with a limit: ln(1 + Inf) = Inf, and the Carlson
// integrals RC and RF fall to 0 as an argument grows without bound. Reported
// as successes.
TEST(EdgeArguments, InfiniteArgumentsGiveTheirLimits) {
    {
        Recorder rec;
        EXPECT_EQ(s01bac(kInf, rec.fail()), kInf);
        expect_success(rec, "s01bac");
    }
    const double rc_cases[][2] = {{kInf, 1.0}, {kInf, -1.0}, {1.0, kInf}, {0.0, kInf},
                                  {2.0, -kInf}, {kInf, kInf}, {kInf, -kInf}, {DBL_MAX, -kInf}};
    for (const auto &c : rc_cases) {
        Recorder rec;
        EXPECT_EQ(s21bac(c[0], c[1], rec.fail()), 0.0) << c[0] << " " << c[1];
        expect_success(rec, "s21bac");
    }
    const double rf_cases[][3] = {{1.0, 2.0, kInf}, {kInf, 1.0, 2.0}, {1.0, kInf, 0.0},
                                  {0.0, 1.0, kInf}, {kInf, kInf, kInf}, {DBL_MAX, kInf, 0.0}};
    for (const auto &c : rf_cases) {
        Recorder rec;
        EXPECT_EQ(s21bbc(c[0], c[1], c[2], rec.fail()), 0.0) << c[0] << " " << c[1] << " " << c[2];
        expect_success(rec, "s21bbc");
    }
    // The range tests still come first: two zeros, or a negative infinity.
    Recorder two_zero;
    EXPECT_EQ(s21bbc(0.0, 0.0, kInf, two_zero.fail()), 0.0);
    EXPECT_EQ(two_zero.record().code, ZE_REAL_ARG_EQ);
    Recorder negative;
    EXPECT_EQ(s21bbc(1.0, -kInf, kInf, negative.fail()), 0.0);
    EXPECT_EQ(negative.record().code, ZE_REAL_ARG_LT);
    Recorder rc_negative;
    EXPECT_EQ(s21bac(-kInf, 1.0, rc_negative.fail()), 0.0);
    EXPECT_EQ(rc_negative.record().code, ZE_REAL_ARG_LT);
}

}  // namespace
