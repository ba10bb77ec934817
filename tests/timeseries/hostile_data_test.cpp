// The forecaster and the estimator on hostile data: NaN and infinite values
// in the series, the constant, the parameters and the variances of the
// inputs, finite values at either end of the range, and models with more parameters than observations. A
// call either succeeds with finite results or reports the code the
// estimator gives for the same data, with the outputs as documented.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "support/capture.h"
#include "zorvane/g13.h"

namespace {

using Vec = std::vector<double>;
using zor::test::Recorder;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// An ARMA(1, 1) path about 10 from a fixed linear congruential sequence.
Vec noise_series(int n, double level = 10.0) {
    Vec x(static_cast<std::size_t>(n));
    double e1 = 0.0, u = 0.0;
    unsigned s = 12345u;
    for (int t = 0; t < n; ++t) {
        s = s * 1103515245u + 12345u;
        const double e = static_cast<double>((s >> 8) % 10000u) / 5000.0 - 1.0;
        u = 0.5 * u + e - 0.3 * e1;
        e1 = e;
        x[static_cast<std::size_t>(t)] = level + u;
    }
    return x;
}

// A two-series model: an input through w0 - w1 B over 1 - d1 B with delay
// 1, and an AR(1) noise with a constant. xxy has n + nfv rows.
struct TransferModel {
    Zor_ArimaOrder arimav{1, 0, 0, 0, 0, 0, 0};
    Zor_TransfOrders transfv{};
    Integer n = 40, nfv = 3;
    Vec xxy, para{0.4, 1.5, 0.5, 0.3, 2.0};  // phi, w0, w1, d1, c
    Vec rmsxy{0.0, -7.0};
    Integer mrx[7] = {1, 0, 0, 0, 0, 0, 0};
    Vec parx{0.5};
    TransferModel() {
        g13byc(2, &transfv, nullptr);
        transfv.delay[0] = 1;
        transfv.omega_order[0] = 1;
        transfv.delta_order[0] = 1;
        transfv.r[0] = 2;
        const Vec x = noise_series(n + nfv, 0.0), e = noise_series(n + nfv, 2.0);
        for (Integer t = 0; t < n + nfv; ++t) {
            xxy.push_back(x[static_cast<std::size_t>(t)]);
            xxy.push_back(e[static_cast<std::size_t>((t + 7) % (n + nfv))] + 0.8 * (t > 0 ? x[static_cast<std::size_t>(t - 1)] : 0.0));
        }
    }
    ~TransferModel() {
        transfv.init_check = ZOR_CHECK_WORD2;
        g13bzc(&transfv);
    }
    TransferModel(const TransferModel &) = delete;
    TransferModel &operator=(const TransferModel &) = delete;
};

struct Forecast {
    Integer code = -1;
    Vec rmsxy, fva, fsd, para;
};

Forecast forecast(TransferModel &m) {
    Forecast f;
    f.rmsxy = m.rmsxy;
    f.fva.assign(static_cast<std::size_t>(m.nfv), -7.0);
    f.fsd = f.fva;
    f.para = m.para;
    Recorder rec;
    g13bjc(&m.arimav, 2, &m.transfv, f.para.data(), static_cast<Integer>(f.para.size()), m.n, m.nfv, m.xxy.data(), 2,
           f.rmsxy.data(), m.mrx, 1, m.parx.data(), 1, 1, f.fva.data(), f.fsd.data(), nullptr, rec.fail());
    f.code = rec.record().code;
    return f;
}

// One call with rmsxy = {input, output} in place of the model's.
Forecast forecast(TransferModel &m, double input, double output = -7.0) {
    const Vec kept = m.rmsxy;
    m.rmsxy = {input, output};
    Forecast f = forecast(m);
    m.rmsxy = kept;
    return f;
}

}  // namespace

// Every hostile value the forecaster can be handed, side by side: NaN and
// both infinities in each place, values near the top of the range (finite,
// but their sums of squares overflow) and subnormal values (ordinary: the
// forecasts are finite and reported as such).
TEST(ForecasterHostileData, NonFiniteDataIsRefusedWithTheEstimatorsCode) {
    struct Row {
        const char *what;
        std::function<void(TransferModel &)> spoil;
        Integer code;  // 0: success with finite results
    };
    const auto at = [](TransferModel &m, Integer t, Integer col) -> double & {
        return m.xxy[static_cast<std::size_t>(2 * t + col)];
    };
    const std::vector<Row> rows = {
        {"nothing", [](TransferModel &) {}, ZE_NOERROR},
        {"NaN output mid-series", [&](TransferModel &m) { at(m, 17, 1) = kNaN; }, ZE_REAL_ARRAY_INPUT},
        {"+Inf last output", [&](TransferModel &m) { at(m, m.n - 1, 1) = kInf; }, ZE_REAL_ARRAY_INPUT},
        {"-Inf first output", [&](TransferModel &m) { at(m, 0, 1) = -kInf; }, ZE_REAL_ARRAY_INPUT},
        {"NaN input", [&](TransferModel &m) { at(m, 5, 0) = kNaN; }, ZE_REAL_ARRAY_INPUT},
        {"+Inf last input", [&](TransferModel &m) { at(m, m.n - 1, 0) = kInf; }, ZE_REAL_ARRAY_INPUT},
        {"NaN future input", [&](TransferModel &m) { at(m, m.n + 1, 0) = kNaN; }, ZE_REAL_ARRAY_INPUT},
        {"-Inf future input", [&](TransferModel &m) { at(m, m.n + 2, 0) = -kInf; }, ZE_REAL_ARRAY_INPUT},
        {"NaN constant", [](TransferModel &m) { m.para[4] = kNaN; }, ZE_REAL_ARRAY_INPUT},
        {"+Inf constant", [](TransferModel &m) { m.para[4] = kInf; }, ZE_REAL_ARRAY_INPUT},
        {"NaN omega", [](TransferModel &m) { m.para[1] = kNaN; }, ZE_REAL_ARRAY_INPUT},
        {"-Inf omega", [](TransferModel &m) { m.para[2] = -kInf; }, ZE_REAL_ARRAY_INPUT},
        {"NaN delta", [](TransferModel &m) { m.para[3] = kNaN; }, ZE_DELTA_TEST_FAILED},
        {"NaN phi", [](TransferModel &m) { m.para[0] = kNaN; }, ZE_ARIMA_TEST_FAILED},
        {"+Inf phi", [](TransferModel &m) { m.para[0] = kInf; }, ZE_ARIMA_TEST_FAILED},
        {"NaN parameter of the input's model", [](TransferModel &m) { m.rmsxy[0] = 0.5, m.parx[0] = kNaN; },
         ZE_ARIMA_TEST_FAILED},
        {"+Inf variance of the input", [](TransferModel &m) { m.rmsxy[0] = kInf; }, ZE_SOLUTION_FAIL_CONV},
        {"huge output", [](TransferModel &m) { for (Integer t = 0; t < m.n; ++t) m.xxy[static_cast<std::size_t>(2 * t + 1)] *= 1e300; },
         ZE_SOLUTION_FAIL_CONV},
        {"huge input", [](TransferModel &m) { for (Integer t = 0; t < m.n + m.nfv; ++t) m.xxy[static_cast<std::size_t>(2 * t)] *= 1e306; },
         ZE_SOLUTION_FAIL_CONV},
        {"largest constant", [](TransferModel &m) { m.para[4] = DBL_MAX; }, ZE_SOLUTION_FAIL_CONV},
        {"subnormal output", [](TransferModel &m) { for (Integer t = 0; t < m.n; ++t) m.xxy[static_cast<std::size_t>(2 * t + 1)] *= 1e-310; },
         ZE_NOERROR},
        {"subnormal input and constant",
         [](TransferModel &m) {
             for (Integer t = 0; t < m.n + m.nfv; ++t) m.xxy[static_cast<std::size_t>(2 * t)] *= 1e-312;
             m.para[4] = 4e-320;
         },
         ZE_NOERROR},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        TransferModel m;
        row.spoil(m);
        const Vec rms_in = m.rmsxy;
        const Forecast f = forecast(m);
        EXPECT_EQ(f.code, row.code);
        if (row.code == ZE_NOERROR) {
            EXPECT_TRUE(std::isfinite(f.rmsxy[1]) && f.rmsxy[1] > 0.0) << f.rmsxy[1];
            for (Integer h = 0; h < m.nfv; ++h) {
                EXPECT_TRUE(std::isfinite(f.fva[static_cast<std::size_t>(h)])) << h;
                EXPECT_TRUE(std::isfinite(f.fsd[static_cast<std::size_t>(h)]) && f.fsd[static_cast<std::size_t>(h)] > 0.0) << h;
            }
        } else {
            EXPECT_EQ(f.rmsxy[1], -7.0) << "rmsxy[nseries - 1] not written";
            for (double v : f.fva) EXPECT_EQ(v, -7.0);
            for (double v : f.fsd) EXPECT_EQ(v, -7.0);
        }
    }
}

// The single-series forecaster: the family of the estimator's refusals
// with nothing before the series to solve for (a pure autoregression),
// where the engine itself meets no unsolvable system.
TEST(ForecasterHostileData, PureAutoregressionRefusesWhatTheEstimatorRefuses) {
    struct Row {
        const char *what;
        Integer at;  // the spoilt observation, or -1 for the constant
        double v;
        Integer code;  // non-finite values named, finite ones whose squares overflow not solvable
    };
    const Row rows[] = {
        {"NaN mid-series", 5, kNaN, ZE_REAL_ARRAY_INPUT},
        {"+Inf last", 39, kInf, ZE_REAL_ARRAY_INPUT},
        {"-Inf first", 0, -kInf, ZE_REAL_ARRAY_INPUT},
        {"NaN constant", -1, kNaN, ZE_REAL_ARRAY_INPUT},
        {"-Inf constant", -1, -kInf, ZE_REAL_ARRAY_INPUT},
        {"huge constant", -1, 1e300, ZE_SOLUTION_FAIL_CONV},
        {"largest value", 20, DBL_MAX, ZE_SOLUTION_FAIL_CONV},
    };
    const Zor_ArimaOrder ar{1, 0, 0, 0, 0, 0, 0};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        Vec x = noise_series(40);
        Vec para = {0.3, 10.0};
        if (row.at >= 0) x[static_cast<std::size_t>(row.at)] = row.v;
        else para[1] = row.v;
        // The estimator's code for the same data and starting point.
        Zor_G13_Options o;
        g13bxc(&o);
        o.print_level = Zor_NoPrint;
        o.list = FALSE;
        Vec pe = para, sd(2);
        double rss = 0, objf = 0, df = 0;
        Recorder re;
        g13bec(&ar, 1, nullptr, pe.data(), 2, 40, x.data(), 1, sd.data(), &rss, &objf, &df, &o, re.fail());
        g13xzc(&o);
        EXPECT_EQ(re.record().code, row.code);
        x.push_back(0.0);
        x.push_back(0.0);
        Vec rms{-7.0}, fva{-7.0, -7.0}, fsd{-7.0, -7.0};
        Recorder rf;
        g13bjc(&ar, 1, nullptr, para.data(), 2, 40, 2, x.data(), 1, rms.data(), nullptr, 0, nullptr, 0, 0, fva.data(),
               fsd.data(), nullptr, rf.fail());
        EXPECT_EQ(rf.record().code, re.record().code);
        EXPECT_EQ(rms[0], -7.0);
        EXPECT_EQ(fva, (Vec{-7.0, -7.0}));
        EXPECT_EQ(fsd, (Vec{-7.0, -7.0}));
    }
}

// A quarterly series of 120 values with six quarters missing, coded as NaN
// (the first quarter among them), fitted as an AR(1) with a mean: both
// routines refuse it before any computation with ZE_REAL_ARRAY_INPUT naming
// the first missing value by its position, its value "nan" and the
// constraint it fails, and write nothing (the estimator not even df). The
// same series with the missing quarters left out is fitted and forecast.
TEST(MissingObservations, RefusedAndNamedBeforeAnyComputation) {
    const double q[120] = {
        kNaN, 87, 82, 75, 63, 50, 43, 32, 35, 60, 54, 55, 36, 39, kNaN, kNaN, 69, 57, 57, 51,
        45,   37, 46, 39, 36, 24, 32, 23, 25, 32, kNaN, 32, 59, 74, 75, 60, 71, 61, 71, 57,
        71,   68, 79, 73, 76, 71, 67, 75, 79, 62, 63, 57, 60, 49, 48, 52, 57, 62, 61, 66,
        71,   62, 61, 57, 72, 83, 71, 78, 79, 71, 62, 74, 76, 64, 62, 57, 80, 73, 69, 69,
        71,   64, 69, 62, 63, 46, 56, 44, 44, 52, 38, 46, 36, 49, 35, 44, 59, 65, 65, 56,
        66,   53, 61, 52, 51, 48, 54, 49, 49, 61, kNaN, kNaN, 68, 44, 40, 27, 28, 25, 24, 24,
    };
    const Zor_ArimaOrder ar{1, 0, 0, 0, 0, 0, 0};
    const Vec start{0.5, 55.0};
    struct Row {
        const char *what;
        Vec x;
        const char *named;  // the start of the text's second line; null: accepted
    };
    Vec whole(q, q + 120), later = whole, infinite = whole, kept;
    later[0] = 70.0;  // the first missing value is then the one at 14
    infinite[0] = 70.0, infinite[14] = infinite[15] = 60.0, infinite[30] = -kInf;
    for (double v : whole)
        if (!std::isnan(v)) kept.push_back(v);
    const std::vector<Row> rows = {
        {"the series as given", whole, "On entry xxy[0] = nan"},
        {"the first quarter filled in", later, "On entry xxy[14] = nan"},
        {"an infinite value", infinite, "On entry xxy[30] = -inf"},
        {"the missing quarters left out", kept, nullptr},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        const Integer n = static_cast<Integer>(row.x.size());
        Zor_G13_Options o;
        g13bxc(&o);
        o.print_level = Zor_NoPrint;
        o.list = FALSE;
        o.iter = -7;
        Vec pe = start, sd{-7.0, -7.0};
        double rss = -7.0, objf = -7.0, df = -7.0;
        Recorder re;
        g13bec(&ar, 1, nullptr, pe.data(), 2, n, row.x.data(), 1, sd.data(), &rss, &objf, &df, &o, re.fail());
        const Integer iter = o.iter;
        g13xzc(&o);
        Vec xf = row.x, rms{-7.0}, fva{-7.0, -7.0}, fsd{-7.0, -7.0}, pf = start;
        xf.push_back(0.0);
        xf.push_back(0.0);
        Recorder rf;
        g13bjc(&ar, 1, nullptr, pf.data(), 2, n, 2, xf.data(), 1, rms.data(), nullptr, 0, nullptr, 0, 0, fva.data(),
               fsd.data(), nullptr, rf.fail());
        if (row.named == nullptr) {
            EXPECT_EQ(re.record().code, ZE_NOERROR) << re.record().message;
            EXPECT_EQ(rf.record().code, ZE_NOERROR) << rf.record().message;
            EXPECT_TRUE(std::isfinite(rss) && rss > 0.0);
            EXPECT_EQ(df, static_cast<double>(n - 2));
            EXPECT_GT(pe[0], 0.0);
            EXPECT_LT(pe[0], 1.0);
            EXPECT_TRUE(std::isfinite(fva[1]) && std::isfinite(fsd[1]));
            continue;
        }
        const std::string want = std::string("ZE_REAL_ARRAY_INPUT:\n  ") + row.named;
        for (Recorder *r : {&re, &rf}) {
            const ZorError &e = r->record();
            EXPECT_EQ(e.code, ZE_REAL_ARRAY_INPUT);
            const std::string text = e.message;
            EXPECT_EQ(text.rfind(want, 0), 0u) << text;
            EXPECT_NE(text.find("in magnitude <= 1.79769e+308"), std::string::npos) << text;
        }
        EXPECT_EQ(pe, start);
        EXPECT_EQ(sd, (Vec{-7.0, -7.0}));
        EXPECT_EQ(rss, -7.0);
        EXPECT_EQ(objf, -7.0);
        EXPECT_EQ(df, -7.0) << "df is not written either";
        EXPECT_EQ(iter, -7) << "the iteration count is not written";
        EXPECT_EQ(pf, start);
        EXPECT_EQ(rms[0], -7.0);
        EXPECT_EQ(fva, (Vec{-7.0, -7.0}));
        EXPECT_EQ(fsd, (Vec{-7.0, -7.0}));
    }
}

// Where the refusal stands among the other checks: after the refusal of
// too few observations (df <= 0 is named although the series holds a NaN)
// and before the engine's tests (a NaN series with a non-stationary phi is
// named for the NaN); the inputs' omega values and the constant are named
// as "para" with their index, delta and phi values go to their tests.
TEST(MissingObservations, PlaceAmongTheChecks) {
    const Zor_ArimaOrder ar{1, 0, 0, 0, 0, 0, 0};
    const auto fit = [&](Vec x, Vec para, const char *expect_start, Integer code) {
        Zor_G13_Options o;
        g13bxc(&o);
        o.print_level = Zor_NoPrint;
        o.list = FALSE;
        Vec sd(para.size(), -7.0);
        double rss = -7.0, objf = -7.0, df = -7.0;
        Recorder re;
        g13bec(&ar, 1, nullptr, para.data(), static_cast<Integer>(para.size()), static_cast<Integer>(x.size()),
               x.data(), 1, sd.data(), &rss, &objf, &df, &o, re.fail());
        g13xzc(&o);
        EXPECT_EQ(re.record().code, code) << re.record().message;
        if (expect_start != nullptr) {
            EXPECT_NE(std::string(re.record().message).find(expect_start), std::string::npos) << re.record().message;
        }
    };
    {
        SCOPED_TRACE("two observations, one NaN");
        fit({1.0, kNaN}, {0.5, 1.0}, nullptr, ZE_DIFORDER_LEN_INCONSIST);
    }
    {
        SCOPED_TRACE("NaN series, explosive phi");
        Vec x = noise_series(30);
        x[3] = kNaN;
        fit(x, {1.5, 10.0}, "xxy[3] = nan", ZE_REAL_ARRAY_INPUT);
        x[3] = 10.0;
        fit(x, {1.5, 10.0}, nullptr, ZE_ARIMA_TEST_FAILED);
    }
    // The transfer-function model: phi, w0, w1, d1, c.
    const struct {
        const char *what;
        Integer at;
        double v;
        const char *named;
        Integer code;
    } rows[] = {
        {"NaN w0", 1, kNaN, "para[1] = nan", ZE_REAL_ARRAY_INPUT},
        {"-Inf w1", 2, -kInf, "para[2] = -inf", ZE_REAL_ARRAY_INPUT},
        {"+Inf constant", 4, kInf, "para[4] = inf", ZE_REAL_ARRAY_INPUT},
        {"NaN d1", 3, kNaN, nullptr, ZE_DELTA_TEST_FAILED},
        {"NaN phi", 0, kNaN, nullptr, ZE_ARIMA_TEST_FAILED},
        {"NaN input", -1, kNaN, "xxy[22] = nan", ZE_REAL_ARRAY_INPUT},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        TransferModel m;
        if (row.at >= 0) m.para[static_cast<std::size_t>(row.at)] = row.v;
        else m.xxy[22] = row.v;  // row 11, the input
        Zor_G13_Options o;
        g13bxc(&o);
        o.print_level = Zor_NoPrint;
        o.list = FALSE;
        Vec pe = m.para, sd(pe.size(), -7.0);
        double rss = -7.0, objf = -7.0, df = -7.0;
        Recorder re;
        g13bec(&m.arimav, 2, &m.transfv, pe.data(), static_cast<Integer>(pe.size()), m.n, m.xxy.data(), 2,
               sd.data(), &rss, &objf, &df, &o, re.fail());
        g13xzc(&o);
        EXPECT_EQ(re.record().code, row.code) << re.record().message;
        if (row.named != nullptr) {
            EXPECT_NE(std::string(re.record().message).find(row.named), std::string::npos) << re.record().message;
            EXPECT_EQ(df, -7.0);
            // The forecaster names the same value.
            const Forecast f = forecast(m);
            EXPECT_EQ(f.code, ZE_REAL_ARRAY_INPUT);
        }
    }
}

// Degrees of freedom nxxy - nd - (npara - 1) - (1 with the constant
// estimated) - pre-period counts. At df = 1 both routines work; at df <= 0
// both refuse with the code for too few observations, the forecaster
// writing nothing and the estimator only df.
TEST(FewerObservationsThanParameters, RefusedAsTooFewObservations) {
    struct Row {
        const char *what;
        Zor_ArimaOrder ar;
        Integer n;
        bool cfixed;
        Integer npara;
        double df;
    };
    const Row rows[] = {
        {"AR(1) with constant, df 1", {1, 0, 0, 0, 0, 0, 0}, 3, false, 2, 1.0},
        {"AR(1) with constant, df 0", {1, 0, 0, 0, 0, 0, 0}, 2, false, 2, 0.0},
        {"ARMA(2, 1), df -1", {2, 0, 1, 0, 0, 0, 0}, 3, false, 4, -1.0},
        {"AR(2) held constant, d 1, df 0", {2, 1, 0, 0, 0, 0, 0}, 3, true, 3, 0.0},
        {"AR(2) held constant, d 1, df 1", {2, 1, 0, 0, 0, 0, 0}, 4, true, 3, 1.0},
        {"seasonal AR, df -2", {1, 0, 0, 2, 0, 0, 2}, 2, false, 4, -2.0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        const Vec x0 = noise_series(row.n + 2);
        Vec para(static_cast<std::size_t>(row.npara), 0.1);
        para.back() = 10.0;
        Zor_G13_Options o;
        g13bxc(&o);
        o.print_level = Zor_NoPrint;
        o.list = FALSE;
        o.cfixed = row.cfixed ? TRUE : FALSE;
        o.max_iter = 5;
        Vec pe = para, sd(para.size(), -7.0);
        double rss = -7.0, objf = -7.0, df = -7.0;
        Recorder re;
        g13bec(&row.ar, 1, nullptr, pe.data(), row.npara, row.n, x0.data(), 1, sd.data(), &rss, &objf, &df, &o,
               re.fail());
        EXPECT_EQ(df, row.df);
        Vec rms{-7.0}, fva{-7.0, -7.0}, fsd{-7.0, -7.0}, pf = para;
        Recorder rf;
        g13bjc(&row.ar, 1, nullptr, pf.data(), row.npara, row.n, 2, x0.data(), 1, rms.data(), nullptr, 0, nullptr, 0, 0,
               fva.data(), fsd.data(), &o, rf.fail());
        g13xzc(&o);
        if (row.df > 0) {
            // Success, or an estimation outcome on so short a series; never
            // the refusal, and the forecaster's variance is S / df.
            EXPECT_NE(re.record().code, ZE_DIFORDER_LEN_INCONSIST);
            EXPECT_EQ(rf.record().code, ZE_NOERROR) << rf.record().message;
            EXPECT_TRUE(std::isfinite(rms[0]));
            EXPECT_TRUE(std::isfinite(fsd[0]));
            continue;
        }
        EXPECT_EQ(re.record().code, ZE_DIFORDER_LEN_INCONSIST);
        EXPECT_EQ(rf.record().code, ZE_DIFORDER_LEN_INCONSIST);
        EXPECT_NE(std::string(rf.record().message).find("nxxy = " + std::to_string(row.n)), std::string::npos)
            << rf.record().message;
        EXPECT_EQ(pe, para);
        for (double v : sd) EXPECT_EQ(v, -7.0);
        EXPECT_EQ(rss, -7.0);
        EXPECT_EQ(objf, -7.0);
        EXPECT_EQ(pf, para);
        EXPECT_EQ(rms[0], -7.0);
        EXPECT_EQ(fva, (Vec{-7.0, -7.0}));
        EXPECT_EQ(fsd, (Vec{-7.0, -7.0}));
    }
}

// The same with an input through a transfer function: its three
// parameters count, so 4 observations leave df = 4 - 4 - 1 = -1 and 6 leave
// df = 1.
TEST(FewerObservationsThanParameters, TransferFunctionModel) {
    for (Integer n : {4, 5, 6}) {
        SCOPED_TRACE(n);
        TransferModel m;
        m.n = n;
        const Forecast f = forecast(m);
        Zor_G13_Options o;
        g13bxc(&o);
        o.print_level = Zor_NoPrint;
        o.list = FALSE;
        o.max_iter = 3;
        Vec pe = m.para, sd(pe.size(), -7.0);
        double rss = -7.0, objf = -7.0, df = -7.0;
        Recorder re;
        g13bec(&m.arimav, 2, &m.transfv, pe.data(), static_cast<Integer>(pe.size()), n, m.xxy.data(), 2, sd.data(),
               &rss, &objf, &df, &o, re.fail());
        g13xzc(&o);
        EXPECT_EQ(df, static_cast<double>(n - 5));
        if (n > 5) {
            EXPECT_EQ(f.code, ZE_NOERROR);
            EXPECT_TRUE(std::isfinite(f.rmsxy[1]));
            EXPECT_NE(re.record().code, ZE_DIFORDER_LEN_INCONSIST);
            continue;
        }
        EXPECT_EQ(f.code, ZE_DIFORDER_LEN_INCONSIST);
        EXPECT_EQ(f.rmsxy[1], -7.0);
        for (double v : f.fva) EXPECT_EQ(v, -7.0);
        EXPECT_EQ(re.record().code, ZE_DIFORDER_LEN_INCONSIST);
        EXPECT_EQ(rss, -7.0);
        for (double v : sd) EXPECT_EQ(v, -7.0);
    }
}

// The variance of the input side by side: NaN of either sign refused as a
// value that is no variance (ZE_REAL_ARRAY_INPUT), an infinite one because
// its variances overflow (ZE_SOLUTION_FAIL_CONV), both with nothing written; 0, negative values and -Inf all mean "known exactly"
// and give the same bits; a positive one adds rmsxy[0] S(h) to the
// variance at step h, S(h) >= 0 fixed by the model, so fsd^2 - fsd0^2 is
// proportional to rmsxy[0] (S(h) read from rmsxy[0] = 1): checked for a
// subnormal, a unit and a huge variance. A NaN in the output's slot is not
// read (it is only written).
TEST(ForecasterHostileInputs, NaNVarianceOfAnInputIsRefused) {
    TransferModel m;
    const Forecast exact = forecast(m, 0.0), unit = forecast(m, 1.0);
    ASSERT_EQ(exact.code, ZE_NOERROR);
    ASSERT_EQ(unit.code, ZE_NOERROR);
    EXPECT_EQ(unit.fva, exact.fva);  // the input's variance does not move the forecasts
    EXPECT_EQ(unit.rmsxy[1], exact.rmsxy[1]);
    Vec s(static_cast<std::size_t>(m.nfv));  // S(h)
    for (std::size_t h = 0; h < s.size(); ++h) {
        s[h] = unit.fsd[h] * unit.fsd[h] - exact.fsd[h] * exact.fsd[h];
        EXPECT_GE(s[h], 0.0) << h;
    }
    EXPECT_GT(s.back(), 0.0);

    struct Row {
        const char *what;
        double input;
        Integer code;
    };
    const Row rows[] = {
        {"NaN", kNaN, ZE_REAL_ARRAY_INPUT},
        {"-NaN", -kNaN, ZE_REAL_ARRAY_INPUT},
        {"+Inf", kInf, ZE_SOLUTION_FAIL_CONV},
        {"-Inf", -kInf, ZE_NOERROR},
        {"-1", -1.0, ZE_NOERROR},
        {"-0", -0.0, ZE_NOERROR},
        {"largest negative", -DBL_MAX, ZE_NOERROR},
        {"subnormal", 4e-320, ZE_NOERROR},
        {"one", 1.0, ZE_NOERROR},
        {"huge", 1e300, ZE_NOERROR},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        const Forecast f = forecast(m, row.input);
        EXPECT_EQ(f.code, row.code);
        if (row.code != ZE_NOERROR) {
            EXPECT_EQ(f.rmsxy[1], -7.0) << "rmsxy[nseries - 1] not written";
            EXPECT_EQ(f.fva, Vec(static_cast<std::size_t>(m.nfv), -7.0));
            EXPECT_EQ(f.fsd, Vec(static_cast<std::size_t>(m.nfv), -7.0));
            continue;
        }
        EXPECT_EQ(f.fva, exact.fva);
        EXPECT_EQ(f.rmsxy[1], exact.rmsxy[1]);
        if (!(row.input > 0.0)) {
            EXPECT_EQ(f.fsd, exact.fsd) << "known exactly";
            continue;
        }
        for (std::size_t h = 0; h < s.size(); ++h) {
            SCOPED_TRACE(h);
            ASSERT_TRUE(std::isfinite(f.fsd[h]) && f.fsd[h] > 0.0) << f.fsd[h];
            // fsd^2 = fsd0^2 + rmsxy[0] S(h), compared in the form that
            // neither overflows nor cancels: as fsd itself.
            const double want = std::sqrt(exact.fsd[h] * exact.fsd[h] + row.input * s[h]);
            EXPECT_NEAR(f.fsd[h], want, 1e-12 * want);
        }
    }

    // The output's slot is not read: a NaN there gives the ordinary result.
    const Forecast out_nan = forecast(m, 0.0, kNaN);
    EXPECT_EQ(out_nan.code, ZE_NOERROR);
    EXPECT_EQ(out_nan.rmsxy[1], exact.rmsxy[1]);
    EXPECT_EQ(out_nan.fva, exact.fva);
    EXPECT_EQ(out_nan.fsd, exact.fsd);
}

// A NaN variance is refused before any other look at the input's model: with
// a NaN parameter of that model as well, the code is still the one of the
// data checks (ZE_REAL_ARRAY_INPUT), not the model test's.
TEST(ForecasterHostileInputs, NaNVarianceIsRefusedBeforeTheInputsModel) {
    TransferModel m;
    m.parx[0] = kNaN;
    const Forecast f = forecast(m, kNaN);
    EXPECT_EQ(f.code, ZE_REAL_ARRAY_INPUT);
    EXPECT_EQ(f.rmsxy[1], -7.0);
    EXPECT_EQ(f.fva, Vec(static_cast<std::size_t>(m.nfv), -7.0));
    EXPECT_EQ(f.fsd, Vec(static_cast<std::size_t>(m.nfv), -7.0));
    // With a positive variance the same parameter fails the model's test.
    EXPECT_EQ(forecast(m, 0.5).code, ZE_ARIMA_TEST_FAILED);
}

// ---- the same models at any scale ----
//
// A change of the data's units changes no estimate: the estimator and the
// forecaster on data times 2^k give the parameters of the call at unit
// scale bit for bit, and every output that carries the data's units
// exactly scaled: the constant, residuals, responses, noise, state set,
// forecasts and their standard errors by 2^k, sums of squares and
// variances by 2^(2k) (0 below the range). The unit data have each series'
// largest magnitude in [0.5, 1) and every value a multiple of 2^-20, so
// that 2^k times them stays in the normal range for every k tried and the
// scaled series, brought back near unit magnitude, are the unit ones.
namespace {

struct ScaleModel {
    const char *what;
    Zor_ArimaOrder ar;
    Integer mt[4];  // delay, omega order, delta order, kind of the input; kind 0: no input
    Vec para;       // starting values at unit scale, the constant last
    Integer criteria;
    Integer nseries() const { return mt[3] == 0 ? 1 : 2; }
};

const ScaleModel kScaleModels[] = {
    {"AR(1)", {1, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0}, {0.3, 0.0}, Zor_Exact},
    {"MA(1), least squares", {0, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 0}, {0.2, 0.0}, Zor_LeastSquares},
    {"seasonal AR(1) x MA(1)_4, marginal", {1, 0, 0, 0, 0, 1, 4}, {0, 0, 0, 0}, {0.3, 0.2, 0.0}, Zor_Marginal},
    {"ARIMA(1, 1, 0)", {1, 1, 0, 0, 0, 0, 0}, {0, 0, 0, 0}, {0.2, 0.0}, Zor_Exact},
    {"seasonal difference, seasonal AR(1)_4", {0, 0, 0, 1, 1, 0, 4}, {0, 0, 0, 0}, {0.3, 0.0}, Zor_Exact},
    {"transfer function (1, 1, 1), kind 2", {1, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 2}, {0.4, 0.5, 0.1, 0.2, 0.0},
     Zor_Exact},
    {"plain regressor, marginal", {1, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 1}, {0.4, 0.5, 0.0}, Zor_Marginal},
    {"transfer function with pre-period values", {0, 0, 1, 0, 0, 0, 0}, {0, 0, 1, 3}, {0.2, 0.5, 0.3, 0.0},
     Zor_LeastSquares},
};

constexpr Integer kScaleN = 60, kScaleNfv = 4;

// n rows: the input (when there is one) an AR(1) path, the output an
// ARMA(1, 1) path plus the input a step earlier through 0.6 / (1 - 0.3 B);
// each series brought to largest magnitude in [0.5, 1) and rounded to
// multiples of 2^-20.
Vec scale_data(const ScaleModel &m, Integer n) {
    const Integer ns = m.nseries();
    const Vec u = noise_series(n, 0.0), v = noise_series(n + 11, 0.0);
    Vec x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
    double z = 0.0;
    for (Integer t = 0; t < n; ++t) {
        const std::size_t ut = static_cast<std::size_t>(t);
        x[ut] = v[ut + 11] + (t > 0 ? 0.5 * x[ut - 1] : 0.0);
        z = (t > 0 ? 0.6 * x[ut - 1] : 0.0) + 0.3 * z;
        y[ut] = u[ut] + (ns > 1 ? z : 0.0) + 0.05;
    }
    for (Vec *s : {&x, &y}) {
        double most = 0.0;
        for (double w : *s) most = std::max(most, std::fabs(w));
        int e = 0;
        std::frexp(most, &e);
        for (double &w : *s) w = std::ldexp(std::nearbyint(std::ldexp(w, 20 - e)), -20);
        // Rounding may lift the largest to 1: one more halving then.
        double again = 0.0;
        for (double w : *s) again = std::max(again, std::fabs(w));
        if (again >= 1.0)
            for (double &w : *s) w /= 2.0;
    }
    Vec xxy;
    for (Integer t = 0; t < n; ++t) {
        if (ns > 1) xxy.push_back(x[static_cast<std::size_t>(t)]);
        xxy.push_back(y[static_cast<std::size_t>(t)]);
    }
    return xxy;
}

// The orders record of a model, released with it.
struct ScaleOrders {
    Zor_TransfOrders t{};
    explicit ScaleOrders(const ScaleModel &m) {
        if (m.nseries() == 1) return;
        g13byc(2, &t, nullptr);
        t.delay[0] = m.mt[0], t.omega_order[0] = m.mt[1], t.delta_order[0] = m.mt[2], t.r[0] = m.mt[3];
    }
    ~ScaleOrders() {
        if (t.init_check == ZOR_CHECK_WORD2) g13bzc(&t);
    }
    ScaleOrders(const ScaleOrders &) = delete;
    ScaleOrders &operator=(const ScaleOrders &) = delete;
};

struct ScaledFit {
    Integer code = -1, iter = 0;
    Vec para, sd, corr, resid, input_resp, noise, state;
    double rss = 0, objf = 0, df = 0;
};

// The estimator on the unit data with the output times scale and the
// input times in_scale (scale when not given); the starting values carry
// their units: the constant that of the output, the omega values or the
// coefficient the output's over the input's.
ScaledFit scaled_fit(const ScaleModel &m, double scale, double in_scale = 0.0, bool cfixed = false) {
    if (in_scale == 0.0) in_scale = scale;
    ScaleOrders o(m);
    Vec xxy = scale_data(m, kScaleN);
    const Integer ns = m.nseries();
    for (std::size_t i = 0; i < xxy.size(); ++i) xxy[i] *= static_cast<Integer>(i % ns) == ns - 1 ? scale : in_scale;
    ScaledFit f;
    f.para = m.para;
    if (cfixed) f.para.back() = 0.04;  // held there
    f.para.back() *= scale;
    if (ns > 1) {
        const std::size_t at = static_cast<std::size_t>(m.ar.p + m.ar.q + m.ar.bigp + m.ar.bigq);
        const std::size_t nomega = m.mt[3] == 1 ? 1 : static_cast<std::size_t>(m.mt[1]) + 1;
        for (std::size_t j = 0; j < nomega; ++j) f.para[at + j] *= scale / in_scale;
    }
    f.sd.assign(f.para.size(), -7.0);
    Zor_G13_Options opt;
    g13bxc(&opt);
    opt.print_level = Zor_NoPrint;
    opt.list = FALSE;
    opt.criteria = m.criteria;
    opt.cfixed = cfixed ? TRUE : FALSE;
    Recorder rec;
    g13bec(&m.ar, m.nseries(), &o.t, f.para.data(), static_cast<Integer>(f.para.size()), kScaleN, xxy.data(),
           m.nseries(), f.sd.data(), &f.rss, &f.objf, &f.df, &opt, rec.fail());
    f.code = rec.record().code;
    f.iter = opt.iter;
    const std::size_t np = f.para.size();
    for (std::size_t i = 0; i < np; ++i)
        for (std::size_t j = 0; j < np; ++j) f.corr.push_back(opt.corr[i * static_cast<std::size_t>(opt.tdcorr) + j]);
    f.resid.assign(opt.resid, opt.resid + opt.nresid);
    f.noise.assign(opt.noise, opt.noise + kScaleN);
    if (opt.input_resp != nullptr) f.input_resp.assign(opt.input_resp, opt.input_resp + kScaleN);
    f.state.assign(opt.state, opt.state + opt.nstate);
    g13xzc(&opt);
    return f;
}

Vec scaled(const Vec &v, int k) {
    Vec out;
    for (double w : v) out.push_back(std::ldexp(w, k));
    return out;
}

}  // namespace

TEST(ScaleFree, EstimatesDoNotDependOnTheDataUnits) {
    for (const ScaleModel &m : kScaleModels) {
        for (bool cfixed : {false, true}) {
            SCOPED_TRACE(std::string(m.what) + (cfixed ? ", constant held" : ""));
            const ScaledFit unit = scaled_fit(m, 1.0, 1.0, cfixed);
            ASSERT_EQ(unit.code, ZE_NOERROR);
            ASSERT_GT(unit.rss, 0.0);
            const std::size_t last = unit.para.size() - 1;
            // m of the criterion: the kind-1 input's column enters the
            // marginal criterion's determinant, so objf carries its units to
            // the power 2/m besides those of S.
            const bool kind1_marginal = m.mt[3] == 1 && m.criteria == Zor_Marginal;
            const double mcount = kScaleN - (m.ar.d + m.ar.s * m.ar.bigd) - (cfixed ? 0 : 1) - 1;
            for (int k : {-990, -664, -300, -80, 80, 300, 500}) {
                SCOPED_TRACE(k);
                const double scale = std::ldexp(1.0, k);
                const ScaledFit f = scaled_fit(m, scale, scale, cfixed);
                ASSERT_EQ(f.code, ZE_NOERROR);
                EXPECT_EQ(f.iter, unit.iter);
                EXPECT_EQ(f.df, unit.df);
                for (std::size_t j = 0; j < last; ++j) {
                    EXPECT_EQ(f.para[j], unit.para[j]) << j;
                    EXPECT_EQ(f.sd[j], unit.sd[j]) << j;
                }
                EXPECT_EQ(f.para[last], std::ldexp(unit.para[last], k));
                EXPECT_EQ(f.sd[last], std::ldexp(unit.sd[last], k));
                EXPECT_EQ(f.corr, unit.corr);
                EXPECT_EQ(f.rss, std::ldexp(unit.rss, 2 * k));
                if (kind1_marginal) {
                    // exp2 of 2k/m, whose rounding (half an ulp of a value
                    // below 32) moves it by at most ln 2 2^-49, about 6 eps.
                    const double want = std::ldexp(unit.objf, 2 * k) * std::exp2(2.0 * k / mcount);
                    EXPECT_NEAR(f.objf, want, 16 * DBL_EPSILON * want);
                } else {
                    EXPECT_EQ(f.objf, std::ldexp(unit.objf, 2 * k));
                }
                EXPECT_EQ(f.resid, scaled(unit.resid, k));
                EXPECT_EQ(f.noise, scaled(unit.noise, k));
                EXPECT_EQ(f.input_resp, scaled(unit.input_resp, k));
                EXPECT_EQ(f.state, scaled(unit.state, k));
            }
        }
    }
}

namespace {

struct ScaledForecast {
    Integer code = -1, nstate = 0;
    Vec para, rmsxy, fva, fsd, input_resp, noise, state;
};

// The forecaster with the parameters para (unit scale; the constant is
// scaled with the data) on the unit data of n + nfv rows times 2^k, the
// input's own AR(1) model with variance input_var at unit scale.
ScaledForecast scaled_forecast(const ScaleModel &m, const Vec &para, int k, double input_var) {
    ScaleOrders o(m);
    Vec xxy = scale_data(m, kScaleN + kScaleNfv);
    for (double &v : xxy) v = std::ldexp(v, k);
    ScaledForecast f;
    f.para = para;
    f.para.back() = std::ldexp(f.para.back(), k);
    f.rmsxy = {std::ldexp(input_var, 2 * k), -7.0};
    if (m.nseries() == 1) f.rmsxy = {-7.0};
    f.fva.assign(kScaleNfv, -7.0);
    f.fsd = f.fva;
    const Integer mrx[7] = {1, 0, 0, 0, 0, 0, 0};
    const double parx[1] = {0.5};
    Zor_G13_Options opt;
    g13bxc(&opt);
    Recorder rec;
    g13bjc(&m.ar, m.nseries(), &o.t, f.para.data(), static_cast<Integer>(f.para.size()), kScaleN, kScaleNfv,
           xxy.data(), m.nseries(), f.rmsxy.data(), mrx, 1, parx, 1, 1, f.fva.data(), f.fsd.data(), &opt,
           rec.fail());
    f.code = rec.record().code;
    f.nstate = opt.nstate;
    const Integer rows = kScaleN + kScaleNfv;
    f.noise.assign(opt.noise, opt.noise + rows);
    if (opt.input_resp != nullptr) f.input_resp.assign(opt.input_resp, opt.input_resp + rows);
    if (opt.state != nullptr) f.state.assign(opt.state, opt.state + opt.nstate);
    g13xzc(&opt);
    return f;
}

}  // namespace

// The forecaster from the estimates at unit scale: every output scaled as
// its units say, the parameters (a plain regressor's refitted coefficient
// among them) unchanged. The input's own variance, 0.5 at unit scale,
// carries the input's units squared; where 0.5 2^(2k) is below the normal
// range the input is taken as known exactly at both scales instead.
TEST(ScaleFree, ForecastsScaleWithTheData) {
    for (const ScaleModel &m : kScaleModels) {
        SCOPED_TRACE(m.what);
        ScaledFit est = scaled_fit(m, 1.0);
        ASSERT_EQ(est.code, ZE_NOERROR);
        // The model's values at unit scale lie below 1 in the output's
        // units, so that 2^k times the data are brought back to exactly
        // the unit data: the constant and, with an input, the sum of its
        // omega values or coefficient times the input's largest value
        // (below 1): the omega values are halved until their sum is below
        // 1 (any parameters make a model to forecast from).
        ASSERT_LT(std::fabs(est.para.back()), 1.0);
        if (m.nseries() > 1) {
            const std::size_t at = static_cast<std::size_t>(m.ar.p + m.ar.q + m.ar.bigp + m.ar.bigq);
            const std::size_t nomega = m.mt[3] == 1 ? 1 : static_cast<std::size_t>(m.mt[1]) + 1;
            for (;;) {
                double wsum = 0.0;
                for (std::size_t j = 0; j < nomega; ++j) wsum += std::fabs(est.para[at + j]);
                if (wsum < 1.0) break;
                for (std::size_t j = 0; j < nomega; ++j) est.para[at + j] /= 2.0;
            }
        }
        for (double input_var : {0.5, 0.0}) {
            const ScaledForecast unit = scaled_forecast(m, est.para, 0, input_var);
            ASSERT_EQ(unit.code, ZE_NOERROR);
            for (int k : {-990, -664, -300, -80, 80, 300, 500}) {
                if (input_var > 0.0 && std::ldexp(input_var, 2 * k) < DBL_MIN) continue;
                SCOPED_TRACE(std::to_string(k) + (input_var > 0.0 ? " stochastic input" : " input known"));
                const ScaledForecast f = scaled_forecast(m, est.para, k, input_var);
                ASSERT_EQ(f.code, ZE_NOERROR);
                Vec para_want = unit.para;
                para_want.back() = std::ldexp(para_want.back(), k);
                EXPECT_EQ(f.para, para_want);
                EXPECT_EQ(f.rmsxy.back(), std::ldexp(unit.rmsxy.back(), 2 * k));
                EXPECT_EQ(f.fva, scaled(unit.fva, k));
                EXPECT_EQ(f.fsd, scaled(unit.fsd, k));
                EXPECT_EQ(f.noise, scaled(unit.noise, k));
                EXPECT_EQ(f.input_resp, scaled(unit.input_resp, k));
                EXPECT_EQ(f.nstate, unit.nstate);
                EXPECT_EQ(f.state, scaled(unit.state, k));
            }
        }
    }
}

// Each series has units of its own: the input alone times 2^k changes the
// omega values or the coefficient and their standard deviations by 2^-k,
// the state set's input values by 2^k, the marginal criterion by 2^(2k/m)
// (the coefficient's column in its determinant), and nothing else.
TEST(ScaleFree, EachSeriesHasUnitsOfItsOwn) {
    for (const ScaleModel &m : kScaleModels) {
        if (m.nseries() == 1) continue;
        SCOPED_TRACE(m.what);
        const ScaledFit unit = scaled_fit(m, 1.0);
        ASSERT_EQ(unit.code, ZE_NOERROR);
        const std::size_t at = static_cast<std::size_t>(m.ar.p + m.ar.q + m.ar.bigp + m.ar.bigq);
        const std::size_t nomega = m.mt[3] == 1 ? 1 : static_cast<std::size_t>(m.mt[1]) + 1;
        // The state set: the input's last delay + omega_order values first.
        const std::size_t nx = m.mt[3] == 1 ? 0 : static_cast<std::size_t>(m.mt[0] + m.mt[1]);
        const double mcount = kScaleN - 1 - 1;
        for (int k : {-1000, -700, -90, 90, 700, 1000}) {
            SCOPED_TRACE(k);
            const ScaledFit f = scaled_fit(m, 1.0, std::ldexp(1.0, k));
            ASSERT_EQ(f.code, ZE_NOERROR);
            EXPECT_EQ(f.iter, unit.iter);
            for (std::size_t j = 0; j < unit.para.size(); ++j) {
                const bool omega = j >= at && j < at + nomega;
                EXPECT_EQ(f.para[j], omega ? std::ldexp(unit.para[j], -k) : unit.para[j]) << j;
                EXPECT_EQ(f.sd[j], omega ? std::ldexp(unit.sd[j], -k) : unit.sd[j]) << j;
            }
            EXPECT_EQ(f.corr, unit.corr);
            EXPECT_EQ(f.rss, unit.rss);
            if (m.mt[3] == 1 && m.criteria == Zor_Marginal) {
                const double want = unit.objf * std::exp2(2.0 * k / mcount);
                EXPECT_NEAR(f.objf, want, 16 * DBL_EPSILON * want);
            } else {
                EXPECT_EQ(f.objf, unit.objf);
            }
            EXPECT_EQ(f.resid, unit.resid);
            EXPECT_EQ(f.input_resp, unit.input_resp);
            EXPECT_EQ(f.noise, unit.noise);
            ASSERT_EQ(f.state.size(), unit.state.size());
            for (std::size_t j = 0; j < f.state.size(); ++j)
                EXPECT_EQ(f.state[j], j < nx ? std::ldexp(unit.state[j], k) : unit.state[j]) << j;
        }
    }
}

// Decimal scales are no powers of two: the scaled data differ from the
// unit data by a rounding each, and the estimates by about as much. The
// AR(1) at 1e-200 and 1e-300 (where the estimator gave phi = 0 and rss = 0
// with success) and at 1e-40 and 1e150 gives the unit estimates to 1e-12,
// the constant and rss scaled (rss 0 where its value is below the range),
// and the forecaster fsd scaled where it gave 0.
TEST(ScaleFree, DecimalScalesGiveTheUnitEstimates) {
    const ScaleModel &m = kScaleModels[0];
    const ScaledFit unit = scaled_fit(m, 1.0);
    ASSERT_EQ(unit.code, ZE_NOERROR);
    ASSERT_GT(std::fabs(unit.para[0]), 0.1);
    const ScaledForecast unit_fc = scaled_forecast(m, unit.para, 0, 0.0);
    ASSERT_EQ(unit_fc.code, ZE_NOERROR);
    for (double scale : {1e-300, 1e-200, 1e-40, 1e150}) {
        SCOPED_TRACE(scale);
        const ScaledFit f = scaled_fit(m, scale);
        ASSERT_EQ(f.code, ZE_NOERROR);
        EXPECT_NEAR(f.para[0], unit.para[0], 1e-12);
        EXPECT_NEAR(f.sd[0], unit.sd[0], 1e-12 * unit.sd[0]);
        EXPECT_NEAR(f.para[1] / scale, unit.para[1], 1e-12 * std::fabs(unit.para[1]));
        const double rss = unit.rss * scale * scale;  // 0 below the range
        EXPECT_NEAR(f.rss, rss, 1e-12 * rss);
        if (rss == 0.0) {
            EXPECT_EQ(f.rss, 0.0);
        } else {
            EXPECT_GT(f.rss, 0.0);
        }
        // The forecaster from these estimates on the same data.
        ScaleOrders o(m);
        Vec xxy = scale_data(m, kScaleN + kScaleNfv);
        for (double &v : xxy) v *= scale;
        Vec pf = f.para, rms{-7.0}, fva(kScaleNfv), fsd(kScaleNfv);
        Recorder rec;
        g13bjc(&m.ar, 1, &o.t, pf.data(), 2, kScaleN, kScaleNfv, xxy.data(), 1, rms.data(), nullptr, 0, nullptr, 0, 0,
               fva.data(), fsd.data(), nullptr, rec.fail());
        ASSERT_EQ(rec.record().code, ZE_NOERROR);
        for (std::size_t h = 0; h < fsd.size(); ++h) {
            EXPECT_NEAR(fsd[h] / scale, unit_fc.fsd[h], 1e-11 * unit_fc.fsd[h]) << h;
            EXPECT_NEAR(fva[h] / scale, unit_fc.fva[h], 1e-11) << h;
        }
    }
}

// A series so large that the sums of squares leave the range: the
// estimates are still formed, and para and sd hold those of the unit call,
// but rss and objf (and the forecaster's residual variance) cannot be
// handed out: ZE_SOLUTION_FAIL_CONV, the forecaster writing no forecast.
TEST(ScaleFree, SquaresBeyondTheRangeAreRefused) {
    const ScaleModel &m = kScaleModels[0];
    const ScaledFit unit = scaled_fit(m, 1.0);
    ASSERT_EQ(unit.code, ZE_NOERROR);
    for (int k : {520, 700, 1000}) {
        SCOPED_TRACE(k);
        const ScaledFit f = scaled_fit(m, std::ldexp(1.0, k));
        EXPECT_EQ(f.code, ZE_SOLUTION_FAIL_CONV);
        EXPECT_EQ(f.para[0], unit.para[0]);
        EXPECT_EQ(f.sd[0], unit.sd[0]);
        EXPECT_EQ(f.para[1], std::ldexp(unit.para[1], k));
        EXPECT_EQ(f.resid, scaled(unit.resid, k));
        const ScaledForecast fc = scaled_forecast(m, unit.para, k, 0.0);
        EXPECT_EQ(fc.code, ZE_SOLUTION_FAIL_CONV);
        EXPECT_EQ(fc.rmsxy, Vec{-7.0});
        EXPECT_EQ(fc.fva, Vec(kScaleNfv, -7.0));
        EXPECT_EQ(fc.fsd, Vec(kScaleNfv, -7.0));
    }
}

namespace {

// What the iteration and final reports hand to print_fun.
struct Shown {
    Integer iter;
    double rss, objf;
    Vec para;
    bool final_report;
};
std::vector<Shown> g_shown;

void record_shown(const Zor_G13_MonitorState *st, Zor_Comm *comm) {
    g_shown.push_back({st->iter, st->rss, st->objf, Vec(st->para, st->para + st->npara), comm->sol_prt != FALSE});
}

std::vector<Shown> reports_at(const ScaleModel &m, int k) {
    ScaleOrders o(m);
    Vec xxy = scale_data(m, kScaleN);
    for (double &v : xxy) v = std::ldexp(v, k);
    Vec para = m.para, sd(para.size());
    para.back() = std::ldexp(para.back(), k);
    Zor_G13_Options opt;
    g13bxc(&opt);
    opt.print_level = Zor_Soln_Iter;
    opt.list = FALSE;
    opt.criteria = m.criteria;
    opt.print_fun = record_shown;
    double rss = 0, objf = 0, df = 0;
    g_shown.clear();
    g13bec(&m.ar, m.nseries(), &o.t, para.data(), static_cast<Integer>(para.size()), kScaleN, xxy.data(),
           m.nseries(), sd.data(), &rss, &objf, &df, &opt, nullptr);
    g13xzc(&opt);
    return g_shown;
}

}  // namespace

// The iteration reports speak the caller's units too: at 2^k every line
// shows the unit run's rss and objf times 2^(2k) and its constant times
// 2^k, the other parameters unchanged.
TEST(ScaleFree, ReportsShowTheCallersUnits) {
    const ScaleModel &m = kScaleModels[0];
    const std::vector<Shown> unit = reports_at(m, 0);
    ASSERT_GE(unit.size(), 3u);
    for (int k : {-700, 400}) {
        SCOPED_TRACE(k);
        const std::vector<Shown> got = reports_at(m, k);
        ASSERT_EQ(got.size(), unit.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].iter, unit[i].iter);
            EXPECT_EQ(got[i].final_report, unit[i].final_report);
            EXPECT_EQ(got[i].rss, std::ldexp(unit[i].rss, 2 * k));
            EXPECT_EQ(got[i].objf, std::ldexp(unit[i].objf, 2 * k));
            EXPECT_EQ(got[i].para[0], unit[i].para[0]);
            EXPECT_EQ(got[i].para[1], std::ldexp(unit[i].para[1], k));
        }
    }
}

// A held constant keeps the caller's bits even where its scaled value
// falls below the range (3e-300 beside data near 2^300), in para and in
// every report; its standard deviation is 0.
TEST(ScaleFree, HeldConstantKeepsTheCallersBits) {
    const ScaleModel &m = kScaleModels[0];
    ScaleOrders o(m);
    Vec xxy = scale_data(m, kScaleN);
    for (double &v : xxy) v = std::ldexp(v, 300);
    Vec para = {0.3, 3e-300}, sd(2, -7.0);
    Zor_G13_Options opt;
    g13bxc(&opt);
    opt.print_level = Zor_Soln_Iter;
    opt.list = FALSE;
    opt.cfixed = TRUE;
    opt.print_fun = record_shown;
    double rss = 0, objf = 0, df = 0;
    Recorder rec;
    g_shown.clear();
    g13bec(&m.ar, 1, &o.t, para.data(), 2, kScaleN, xxy.data(), 1, sd.data(), &rss, &objf, &df, &opt, rec.fail());
    g13xzc(&opt);
    EXPECT_EQ(rec.record().code, ZE_NOERROR);
    EXPECT_EQ(para[1], 3e-300);
    EXPECT_EQ(sd[1], 0.0);
    ASSERT_FALSE(g_shown.empty());
    for (const Shown &s : g_shown) EXPECT_EQ(s.para[1], 3e-300) << s.iter;
}
