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
        {"NaN output mid-series", [&](TransferModel &m) { at(m, 17, 1) = kNaN; }, ZE_SOLUTION_FAIL_CONV},
        {"+Inf last output", [&](TransferModel &m) { at(m, m.n - 1, 1) = kInf; }, ZE_SOLUTION_FAIL_CONV},
        {"-Inf first output", [&](TransferModel &m) { at(m, 0, 1) = -kInf; }, ZE_SOLUTION_FAIL_CONV},
        {"NaN input", [&](TransferModel &m) { at(m, 5, 0) = kNaN; }, ZE_SOLUTION_FAIL_CONV},
        {"+Inf last input", [&](TransferModel &m) { at(m, m.n - 1, 0) = kInf; }, ZE_SOLUTION_FAIL_CONV},
        {"NaN future input", [&](TransferModel &m) { at(m, m.n + 1, 0) = kNaN; }, ZE_SOLUTION_FAIL_CONV},
        {"-Inf future input", [&](TransferModel &m) { at(m, m.n + 2, 0) = -kInf; }, ZE_SOLUTION_FAIL_CONV},
        {"NaN constant", [](TransferModel &m) { m.para[4] = kNaN; }, ZE_SOLUTION_FAIL_CONV},
        {"+Inf constant", [](TransferModel &m) { m.para[4] = kInf; }, ZE_SOLUTION_FAIL_CONV},
        {"NaN omega", [](TransferModel &m) { m.para[1] = kNaN; }, ZE_SOLUTION_FAIL_CONV},
        {"-Inf omega", [](TransferModel &m) { m.para[2] = -kInf; }, ZE_SOLUTION_FAIL_CONV},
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
    };
    const Row rows[] = {
        {"NaN mid-series", 5, kNaN},  {"+Inf last", 39, kInf},    {"-Inf first", 0, -kInf},
        {"NaN constant", -1, kNaN},   {"-Inf constant", -1, -kInf}, {"huge constant", -1, 1e300},
        {"largest value", 20, DBL_MAX},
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
        EXPECT_EQ(re.record().code, ZE_SOLUTION_FAIL_CONV);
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

// The variance of the input side by side: NaN of either sign refused as an
// infinite one (whose variances overflow) with ZE_SOLUTION_FAIL_CONV and
// nothing written; 0, negative values and -Inf all mean "known exactly"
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
        {"NaN", kNaN, ZE_SOLUTION_FAIL_CONV},
        {"-NaN", -kNaN, ZE_SOLUTION_FAIL_CONV},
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
// data checks (ZE_SOLUTION_FAIL_CONV), not the model test's.
TEST(ForecasterHostileInputs, NaNVarianceIsRefusedBeforeTheInputsModel) {
    TransferModel m;
    m.parx[0] = kNaN;
    const Forecast f = forecast(m, kNaN);
    EXPECT_EQ(f.code, ZE_SOLUTION_FAIL_CONV);
    EXPECT_EQ(f.rmsxy[1], -7.0);
    EXPECT_EQ(f.fva, Vec(static_cast<std::size_t>(m.nfv), -7.0));
    EXPECT_EQ(f.fsd, Vec(static_cast<std::size_t>(m.nfv), -7.0));
    // With a positive variance the same parameter fails the model's test.
    EXPECT_EQ(forecast(m, 0.5).code, ZE_ARIMA_TEST_FAILED);
}
