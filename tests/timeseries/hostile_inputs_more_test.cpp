// The forecaster on hostile variances of its inputs: rmsxy[i] is the
// residual variance of input i's own model, or <= 0 for an input known
// exactly. A NaN is neither; it was taken as an input known exactly and
// the forecasts reported as success. It is refused now as an infinite
// variance is, with fva, fsd and rmsxy[nseries - 1] unwritten, while the
// values beside it (negative, -Inf, subnormal, huge) keep their meaning.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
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

// An ARMA(1, 1) path about level from a fixed linear congruential sequence.
Vec noise_series(int n, double level) {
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
// 1, an AR(1) noise with a constant; the input's own model is an AR(1)
// with phi = 0.5. xxy has n + nfv rows.
struct TransferModel {
    Zor_ArimaOrder arimav{1, 0, 0, 0, 0, 0, 0};
    Zor_TransfOrders transfv{};
    Integer n = 40, nfv = 4;
    Vec xxy, para{0.4, 1.5, 0.5, 0.3, 2.0};  // phi, w0, w1, d1, c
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
            const auto ut = static_cast<std::size_t>(t);
            xxy.push_back(x[ut]);
            xxy.push_back(e[static_cast<std::size_t>((t + 7) % (n + nfv))] + 0.8 * (t > 0 ? x[ut - 1] : 0.0));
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
    Vec rmsxy, fva, fsd;
};

// One call with rmsxy = {input, output}; the outputs start at -7.
Forecast forecast(TransferModel &m, double input, double output = -7.0) {
    Forecast f;
    f.rmsxy = {input, output};
    f.fva.assign(static_cast<std::size_t>(m.nfv), -7.0);
    f.fsd = f.fva;
    Vec para = m.para;
    Recorder rec;
    g13bjc(&m.arimav, 2, &m.transfv, para.data(), static_cast<Integer>(para.size()), m.n, m.nfv, m.xxy.data(), 2,
           f.rmsxy.data(), m.mrx, 1, m.parx.data(), 1, 1, f.fva.data(), f.fsd.data(), nullptr, rec.fail());
    f.code = rec.record().code;
    return f;
}

}  // namespace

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
