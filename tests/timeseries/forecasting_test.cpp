// The forecaster against forecasts worked out independently (numpy and
// scipy in tests/data/g13_forecast_reference.py): noise and transfer-
// function models, differencing, stochastic inputs; its argument checks and
// their order, engine failures and the building blocks on their own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "support/capture.h"
#include "support/check_order.h"
#include "support/reference_table.h"
#include "zorvane/g13.h"

namespace {

using Vec = std::vector<double>;
using IVec = std::vector<Integer>;
using zor::test::Recorder;

struct Case {
    std::string name;
    Integer nseries = 1, n = 0, nfv = 0;
    bool cfixed = false;
    Integer mr[7];
    IVec mt, mrx;  // mrx row-major 7 x nin
    Vec para, rmsx, parx, xxy;  // parx row-major 2 x nin
    double rms = 0;
    Vec fva, fsd;
};

std::vector<Case> cases() {
    std::vector<Case> out;
    for (const auto &row : zor::test::read_reference_table("g13_forecast_reference.txt")) {
        Case c;
        std::size_t at = 1;
        c.name = row.text(at++);
        c.nseries = static_cast<Integer>(row.integer(at++));
        c.n = static_cast<Integer>(row.integer(at++));
        c.nfv = static_cast<Integer>(row.integer(at++));
        c.cfixed = row.integer(at++) != 0;
        for (Integer &v : c.mr) v = static_cast<Integer>(row.integer(at++));
        const Integer nin = c.nseries - 1;
        for (Integer i = 0; i < 4 * nin; ++i) c.mt.push_back(static_cast<Integer>(row.integer(at++)));
        const long npara = row.integer(at++);
        for (long i = 0; i < npara; ++i) c.para.push_back(row.real(at++));
        for (Integer i = 0; i < nin; ++i) c.rmsx.push_back(row.real(at++));
        c.mrx.assign(static_cast<std::size_t>(7 * nin), 0);
        for (Integer i = 0; i < nin; ++i)
            for (Integer j = 0; j < 7; ++j) c.mrx[static_cast<std::size_t>(j * nin + i)] = static_cast<Integer>(row.integer(at++));
        c.parx.assign(static_cast<std::size_t>(2 * nin), 0.0);
        for (Integer i = 0; i < nin; ++i)
            for (Integer j = 0; j < 2; ++j) c.parx[static_cast<std::size_t>(j * nin + i)] = row.real(at++);
        for (Integer i = 0; i < (c.n + c.nfv) * c.nseries; ++i) c.xxy.push_back(row.real(at++));
        c.rms = row.real(at++);
        for (Integer h = 0; h < c.nfv; ++h) c.fva.push_back(row.real(at++));
        for (Integer h = 0; h < c.nfv; ++h) c.fsd.push_back(row.real(at++));
        out.push_back(c);
    }
    return out;
}

// Orders records of a case, released at the end of a test.
struct Orders {
    Zor_ArimaOrder arimav{};
    Zor_TransfOrders transfv{};
    explicit Orders(const Case &c) {
        arimav = {c.mr[0], c.mr[1], c.mr[2], c.mr[3], c.mr[4], c.mr[5], c.mr[6]};
        g13byc(c.nseries, &transfv, nullptr);
        const Integer nin = c.nseries - 1;
        for (Integer i = 0; i < nin; ++i) {
            transfv.delay[i] = c.mt[static_cast<std::size_t>(i)];
            transfv.omega_order[i] = c.mt[static_cast<std::size_t>(nin + i)];
            transfv.delta_order[i] = c.mt[static_cast<std::size_t>(2 * nin + i)];
            transfv.r[i] = c.mt[static_cast<std::size_t>(3 * nin + i)];
        }
    }
    ~Orders() { g13bzc(&transfv); }
};

// A full call of the forecaster on a case.
struct Call {
    Case c;
    Orders o;
    Zor_G13_Options opt{};
    Vec rmsxy, fva, fsd;
    Recorder rec;
    explicit Call(const Case &cs) : c(cs), o(cs) { g13bxc(&opt); }
    ~Call() { g13xzc(&opt); }
    void call(bool with_options = true) {
        opt.cfixed = c.cfixed ? TRUE : FALSE;
        rmsxy = c.rmsx;
        rmsxy.push_back(-7.0);
        fva.assign(static_cast<std::size_t>(c.nfv), -7.0);
        fsd.assign(static_cast<std::size_t>(c.nfv), -7.0);
        const Integer nin = c.nseries - 1;
        g13bjc(&o.arimav, c.nseries, &o.transfv, c.para.data(), static_cast<Integer>(c.para.size()), c.n, c.nfv,
               c.xxy.data(), c.nseries, rmsxy.data(), nin ? c.mrx.data() : nullptr, nin, nin ? c.parx.data() : nullptr,
               2, nin, fva.data(), fsd.data(), with_options ? &opt : nullptr, rec.fail());
    }
};

}  // namespace

TEST(Forecasting, MatchesIndependentRecursion) {
    const auto all = cases();
    ASSERT_EQ(all.size(), 8u);
    for (const Case &c : all) {
        SCOPED_TRACE(c.name);
        Call r(c);
        r.call();
        ASSERT_EQ(r.rec.record().code, ZE_NOERROR);
        EXPECT_EQ(r.c.para, c.para) << "no kind-1 input: the parameters stay";
        EXPECT_NEAR(r.rmsxy.back(), c.rms, 1e-9 * c.rms);
        for (Integer i = 0; i + 1 < c.nseries; ++i) EXPECT_EQ(r.rmsxy[static_cast<std::size_t>(i)], c.rmsx[static_cast<std::size_t>(i)]);
        const Integer nin = c.nseries - 1;
        ASSERT_NE(r.opt.noise, nullptr);
        for (Integer h = 0; h < c.nfv; ++h) {
            EXPECT_NEAR(r.fva[static_cast<std::size_t>(h)], c.fva[static_cast<std::size_t>(h)],
                        1e-9 * (1.0 + std::fabs(c.fva[static_cast<std::size_t>(h)])))
                << h;
            EXPECT_NEAR(r.fsd[static_cast<std::size_t>(h)], c.fsd[static_cast<std::size_t>(h)], 1e-9 * c.fsd[static_cast<std::size_t>(h)]) << h;
            // The forecast rows of noise and input_resp add up to the forecast.
            double sum = r.opt.noise[c.n + h];
            for (Integer i = 0; i < nin; ++i) sum += r.opt.input_resp[(c.n + h) * r.opt.tdinput_resp + i];
            EXPECT_NEAR(sum, r.fva[static_cast<std::size_t>(h)],
                        1e-12 * (1.0 + std::fabs(c.fva[static_cast<std::size_t>(h)])));
        }
        // Observed rows: noise plus responses give back the output.
        for (Integer t = 0; t < c.n; ++t) {
            double sum = r.opt.noise[t];
            for (Integer i = 0; i < nin; ++i) sum += r.opt.input_resp[t * r.opt.tdinput_resp + i];
            const double y = c.xxy[static_cast<std::size_t>(t * c.nseries + nin)];
            EXPECT_NEAR(sum, y, 1e-12 * (1.0 + std::fabs(y)));
        }
        // With no stochastic input the first standard error is the root of
        // the residual variance.
        bool known = true;
        for (double v : c.rmsx) known = known && v <= 0.0;
        if (known) {
            EXPECT_NEAR(r.fsd[0], std::sqrt(r.rmsxy.back()), 1e-14 * std::sqrt(c.rms));
        }
        // Differencing: the psi weights do not die out, fsd keeps growing.
        if (c.mr[1] > 0) {
            for (Integer h = 1; h < c.nfv; ++h) EXPECT_GT(r.fsd[static_cast<std::size_t>(h)], r.fsd[static_cast<std::size_t>(h - 1)]);
            EXPECT_GT(r.fsd.back(), 1.5 * r.fsd[0]);
        }
    }
}

// The forecaster reads only cfixed of the record: its engine run takes
// fixed step controls and tolerances of its own, so the estimator's real
// options at +inf, -inf or NaN are not looked at (not refused, not used)
// and the forecasts are those of the defaults, bit for bit.
TEST(Forecasting, EstimatorOptionsAreNotRead) {
    const auto all = cases();
    const Case &c = all[6];  // two inputs, the whole engine
    Call plain(c);
    plain.call();
    ASSERT_EQ(plain.rec.record().code, ZE_NOERROR);
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    for (double v : {inf, -inf, nan}) {
        SCOPED_TRACE(v);
        Call r(c);
        r.opt.alpha = r.opt.beta = r.opt.delta = r.opt.gamma = v;
        r.call();
        ASSERT_EQ(r.rec.record().code, ZE_NOERROR);
        EXPECT_EQ(r.fva, plain.fva);
        EXPECT_EQ(r.fsd, plain.fsd);
        EXPECT_EQ(r.rmsxy, plain.rmsxy);
    }
}

TEST(Forecasting, WithoutOptionsRecordAndRepeatedCalls) {
    const auto all = cases();
    const Case &c = all[6];  // two inputs
    Call a(c);
    a.call();
    Call b(c);
    b.call(false);  // cfixed FALSE: one degree of freedom fewer
    ASSERT_EQ(b.rec.record().code, ZE_NOERROR);
    EXPECT_EQ(a.fva, b.fva);
    const double df = c.n - static_cast<double>(c.para.size() - 1);
    EXPECT_NEAR(b.rmsxy.back(), a.rmsxy.back() * df / (df - 1.0), 1e-12);
    // A second call on the same record frees the first arrays and attaches new ones.
    a.call();
    EXPECT_EQ(a.rec.record().code, ZE_NOERROR);
    EXPECT_EQ(a.opt.arrays_attached, 1);
    EXPECT_EQ(a.opt.nstate, a.opt.lenstate);
}

// The forecaster attaches no residuals: the estimator's, left on the same
// record, are freed when it attaches its own arrays, and their count goes
// with them, so a caller that reads nresid values of resid after
// forecasting reads none. Residuals of the caller's own survive with
// their count.
TEST(Forecasting, ResidualCountFollowsTheResidualArray) {
    const auto all = cases();
    const Case &c = all[0];
    for (bool own : {false, true}) {
        SCOPED_TRACE(own ? "the caller's residuals" : "the estimator's residuals");
        Call r(c);
        r.opt.print_level = Zor_NoPrint;
        r.opt.list = FALSE;
        r.opt.max_iter = 0;
        const Integer nd = c.mr[1] + c.mr[4] * c.mr[6];
        Vec mine(static_cast<std::size_t>(c.n - nd), -7.0);
        if (own) r.opt.resid = mine.data();
        Vec para = c.para, sd(c.para.size());
        double rss = 0, objf = 0, df = 0;
        Recorder re;
        g13bec(&r.o.arimav, c.nseries, &r.o.transfv, para.data(), static_cast<Integer>(para.size()), c.n,
               c.xxy.data(), c.nseries, sd.data(), &rss, &objf, &df, &r.opt, re.fail());
        ASSERT_EQ(re.record().code, ZE_NOERROR);
        ASSERT_EQ(r.opt.nresid, c.n - nd);
        ASSERT_NE(r.opt.resid, nullptr);
        ASSERT_NE(r.opt.corr, nullptr);
        r.call();
        ASSERT_EQ(r.rec.record().code, ZE_NOERROR);
        if (own) {
            EXPECT_EQ(r.opt.resid, mine.data());
            EXPECT_EQ(r.opt.nresid, c.n - nd);
            EXPECT_NE(mine[0], -7.0) << "the estimator wrote them";
        } else {
            EXPECT_EQ(r.opt.resid, nullptr);
            EXPECT_EQ(r.opt.resid_owner, nullptr);
            EXPECT_EQ(r.opt.nresid, 0);
        }
        EXPECT_EQ(r.opt.corr, nullptr);
        double sum = 0.0;
        for (Integer t = 0; t < r.opt.nresid; ++t) sum += r.opt.resid[t];  // NULL is never read
        EXPECT_TRUE(std::isfinite(sum));
    }
}

TEST(Forecasting, KindOneInputCoefficientIsRefitted) {
    // y = 2 x + noise with an AR(1) noise: the coefficient in para is the
    // least-squares value of the run, and the forecast adds it times the
    // future input.
    Case c = cases()[0];
    c.nseries = 2;
    c.mt = {0, 0, 0, 1};
    c.mrx.assign(7, 0);
    c.parx.assign(2, 0.0);
    c.rmsx = {0.0};
    c.para = {0.6, 0.0, 0.5};  // phi, beta (start 0), constant
    Vec xxy;
    for (Integer t = 0; t < c.n + c.nfv; ++t) {
        const double x = std::sin(0.7 * t) + 0.1 * t;
        xxy.push_back(x);
        xxy.push_back(t < c.n ? 2.0 * x + c.xxy[static_cast<std::size_t>(t)] : 0.0);
    }
    c.xxy = xxy;
    Call r(c);
    r.call();
    ASSERT_EQ(r.rec.record().code, ZE_NOERROR);
    const double beta = r.c.para[1];
    // Least squares of (y_t - c - beta x_t) - phi (y_{t-1} - c - beta x_{t-1}) over beta.
    double num = 0, den = 0;
    for (Integer t = 0; t < c.n; ++t) {
        const double yt = xxy[static_cast<std::size_t>(2 * t + 1)] - 0.5, xt = xxy[static_cast<std::size_t>(2 * t)];
        const double yp = t ? xxy[static_cast<std::size_t>(2 * t - 1)] - 0.5 : 0.0, xp = t ? xxy[static_cast<std::size_t>(2 * t - 2)] : 0.0;
        const double zy = yt - 0.6 * yp, zx = xt - 0.6 * xp;
        num += zx * zy;
        den += zx * zx;
    }
    EXPECT_NEAR(beta, num / den, 1e-9);
    for (Integer h = 0; h < c.nfv; ++h)
        EXPECT_NEAR(r.opt.input_resp[(c.n + h) * r.opt.tdinput_resp], beta * xxy[static_cast<std::size_t>(2 * (c.n + h))], 1e-12);
}

TEST(Forecasting, BuildingBlocks) {
    // Undoing one ordinary and one seasonal (s = 2) difference: the series
    // 1, 4, 9, 16, 25 (squares) differenced by (1 - B)(1 - B^2) is constant
    // 4 after its first values; g13aac leaves the stored values and the next
    // square follows from 4.
    double x[] = {1, 4, 9, 16, 25, 36}, xd[6];
    Integer nxd = 0;
    g13aac(x, 6, 1, 1, 2, xd, &nxd, nullptr);
    ASSERT_EQ(nxd, 3);
    double undo[3] = {xd[3], xd[4], xd[5]};
    EXPECT_DOUBLE_EQ(g13ahx(1, 1, 2, undo, 4.0), 49.0);
    EXPECT_DOUBLE_EQ(g13ahx(1, 1, 2, undo, 4.0), 64.0);

    // A transfer function over the horizon against its recursion written
    // out: b = 1, w = (2, 0.5), d = 0.6.
    const double par[] = {2.0, 0.5, 0.6}, xlast[] = {1.0, 3.0}, zlast[] = {5.0}, xf[] = {2.0, -1.0, 4.0};
    double z[3];
    g13bhx(2, 1, 1, 1, par, xlast, zlast, xf, 1, 3, z);
    EXPECT_DOUBLE_EQ(z[0], 2.0 * 3.0 - 0.5 * 1.0 + 0.6 * 5.0);
    EXPECT_DOUBLE_EQ(z[1], 2.0 * 2.0 - 0.5 * 3.0 + 0.6 * z[0]);
    EXPECT_DOUBLE_EQ(z[2], 2.0 * -1.0 - 0.5 * 2.0 + 0.6 * z[1]);
    g13bhx(1, 9, 9, 9, par, nullptr, nullptr, xf, 1, 3, z);
    EXPECT_EQ(z[2], 8.0);

    // Psi weights of an ARMA(1,1) in closed form: psi_j = (phi - theta) phi^(j-1).
    const Integer mr[7] = {1, 0, 1, 0, 0, 0, 0};
    const double arma[] = {0.8, 0.3};
    double psi[5];
    EXPECT_EQ(g13bhy(mr, arma, 0.0, nullptr, 5, nullptr, psi), 0);
    EXPECT_EQ(psi[0], 1.0);
    for (int j = 1; j < 5; ++j) EXPECT_NEAR(psi[j], 0.5 * std::pow(0.8, j - 1), 1e-15);

    // Loading a state set: the four parts in order.
    const Integer mrs[7] = {2, 1, 1, 1, 0, 0, 3};
    const double st[] = {1, 2, 3, 4, 5, 6, 7};  // w 3, undo 1, u 2, a 1
    double w[3], un[1], u[2], a[1];
    g13ahy(mrs, st, w, un, u, a);
    EXPECT_EQ(w[2], 3.0);
    EXPECT_EQ(un[0], 4.0);
    EXPECT_EQ(u[1], 6.0);
    EXPECT_EQ(a[0], 7.0);
}

TEST(Forecasting, ArgumentErrors) {
    const Case base = cases()[6];  // two inputs
    struct Row {
        const char *what;
        std::function<void(Call &, Integer &nfv, Integer &nxxy, Integer &tdxxy, Integer &tdmrx, Integer &ldparx,
                           Integer &tdparx, Integer &npara)>
            change;
        Integer code;
        const char *text;  // a piece of the message
    };
    const std::vector<Row> rows = {
        {"options", [](Call &r, auto &, auto &, auto &, auto &, auto &, auto &, auto &) { r.opt.check_word1 = 0; },
         ZE_G13_OPTIONS_NOT_INIT, "initialised"},
        {"cfixed", [](Call &r, auto &, auto &, auto &, auto &, auto &, auto &, auto &) { r.c.cfixed = false; r.opt.cfixed = static_cast<Zor_Boolean>(5); },
         ZE_BAD_PARAM, "options.cfixed"},
        {"nfv", [](Call &, Integer &nfv, auto &, auto &, auto &, auto &, auto &, auto &) { nfv = 0; }, ZE_INT_ARG_LE,
         "nfv must not be less than or equal to 0: nfv = 0"},
        {"tdxxy", [](Call &, auto &, auto &, Integer &td, auto &, auto &, auto &, auto &) { td = 2; }, ZE_2_INT_ARG_LT,
         "tdxxy >= nseries"},
        {"arimav", [](Call &r, auto &, auto &, auto &, auto &, auto &, auto &, auto &) { r.o.arimav.q = -1; },
         ZE_INT_ARG_LT, "arimav.q must not be less than 0"},
        {"season", [](Call &r, auto &, auto &, auto &, auto &, auto &, auto &, auto &) { r.o.arimav.bigq = 1; },
         ZE_2_INT_ARG_CONS, "arimav.s"},
        {"length", [](Call &r, auto &, Integer &nxxy, auto &, auto &, auto &, auto &, auto &) { r.o.arimav.d = 2; nxxy = 2; },
         ZE_DIFORDER_LEN_INCONSIST, "nxxy = 2, arimav.d = 2"},
        {"transfv", [](Call &r, auto &, auto &, auto &, auto &, auto &, auto &, auto &) { r.o.transfv.init_check = 0; },
         ZE_G13_ORDERS_NOT_INIT, "transfv"},
        {"tdmrx", [](Call &, auto &, auto &, auto &, Integer &td, auto &, auto &, auto &) { td = 1; }, ZE_2_INT_ARG_LT,
         "tdmrx >= nseries-1"},
        {"mrx sign", [](Call &r, auto &, auto &, auto &, auto &, auto &, auto &, auto &) { r.c.mrx[2 * 2 + 1] = -1; },
         ZE_INT_ARG_LT, "mrx[2][1] must not be less than 0: mrx[2][1] = -1"},
        {"mrx season", [](Call &r, auto &, auto &, auto &, auto &, auto &, auto &, auto &) { r.c.mrx[3 * 2 + 0] = 1; },
         ZE_2_INT_ARG_CONS, "mrx[3][0]"},
        {"ldparx", [](Call &, auto &, auto &, auto &, auto &, Integer &ld, auto &, auto &) { ld = 0; }, ZE_2_INT_ARG_LT,
         "ldparx >= nce"},
        {"tdparx", [](Call &, auto &, auto &, auto &, auto &, auto &, Integer &td, auto &) { td = 1; }, ZE_2_INT_ARG_LT,
         "tdparx >= nseries - 1"},
        {"kind", [](Call &r, auto &, auto &, auto &, auto &, auto &, auto &, auto &) { r.o.transfv.r[1] = 4; },
         ZE_INT_ARRAY_2, "transfv.r"},
        {"delay", [](Call &r, auto &, auto &, auto &, auto &, auto &, auto &, auto &) { r.o.transfv.delay[0] = -1; },
         ZE_INT_ARRAY_1, "transfv.delay"},
        {"lenstate", [](Call &r, auto &, auto &, auto &, auto &, auto &, auto &, auto &) {
             static double mine[1];
             r.opt.state = mine;
             r.opt.lenstate = 1;
         },
         ZE_2_INT_ARG_LT, "options.lenstate"},
        {"npara", [](Call &, auto &, auto &, auto &, auto &, auto &, auto &, Integer &np) { --np; },
         ZE_NPARA_MR_MT_INCONSIST, "npara"},
        {"bound", [](Call &r, auto &, auto &, auto &, auto &, Integer &ld, auto &, auto &) {
             r.c.mrx[0] = 2000;  // p of input 1 beyond every bound
             ld = 2000;
             r.c.parx.assign(2 * 2000, 0.0);
         },
         ZE_NPARA_MR_MT_INCONSIST, "npara"},
        {"engine", [](Call &r, auto &, auto &, auto &, auto &, auto &, auto &, auto &) { r.c.para[0] = 1.5; },
         ZE_ARIMA_TEST_FAILED, "ARIMA"},
        {"delta", [](Call &r, auto &, auto &, auto &, auto &, auto &, auto &, auto &) { r.c.para[3] = 1.2; },
         ZE_DELTA_TEST_FAILED, "delta"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        Call r(base);
        Integer nfv = base.nfv, nxxy = base.n, tdxxy = 3, tdmrx = 2, ldparx = 2, tdparx = 2;
        Integer npara = static_cast<Integer>(base.para.size());
        row.change(r, nfv, nxxy, tdxxy, tdmrx, ldparx, tdparx, npara);
        const Vec para = r.c.para;
        Vec rmsxy = {0.5, 0.0, -7.0}, fva(static_cast<std::size_t>(base.nfv), -7.0), fsd = fva;
        if (std::string(row.what) != "cfixed") r.opt.cfixed = TRUE;
        g13bjc(&r.o.arimav, 3, &r.o.transfv, r.c.para.data(), npara, nxxy, nfv, r.c.xxy.data(), tdxxy, rmsxy.data(),
               r.c.mrx.data(), tdmrx, r.c.parx.data(), ldparx, tdparx, fva.data(), fsd.data(), &r.opt, r.rec.fail());
        EXPECT_EQ(r.rec.record().code, row.code);
        EXPECT_NE(std::string(r.rec.record().message).find(row.text), std::string::npos) << r.rec.record().message;
        EXPECT_EQ(r.c.para, para);
        EXPECT_EQ(rmsxy, (Vec{0.5, 0.0, -7.0}));
        for (double v : fva) EXPECT_EQ(v, -7.0);
        for (double v : fsd) EXPECT_EQ(v, -7.0);
        r.o.transfv.init_check = ZOR_CHECK_WORD2;  // so that the record is released
        if (std::string(row.what) == "lenstate") {
            EXPECT_EQ(r.opt.arrays_attached, 0);
            r.opt.state = nullptr;
        }
    }
    // nseries = 1 with no ARIMA parameters and a fixed constant, and
    // nseries below 1 (mrx and parx are never looked at).
    Case one = cases()[0];
    Call r(one);
    r.o.arimav.p = 0;
    r.c.para = {0.5};
    r.c.cfixed = true;
    r.call();
    EXPECT_EQ(r.rec.record().code, ZE_INVALID_NSER);
    Vec fv(2), sd(2), rms(1);
    Recorder rec;
    g13bjc(&r.o.arimav, 0, nullptr, r.c.para.data(), 1, 10, 2, r.c.xxy.data(), 1, rms.data(), nullptr, 0, nullptr, 0,
           0, fv.data(), sd.data(), nullptr, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_INT_ARG_LT);
    EXPECT_NE(std::string(rec.record().message).find("nseries must not be less than 1: nseries = 0"), std::string::npos);
}

TEST(Forecasting, AllocationFailureReleasesEverything) {
    const Case c = cases()[6];
    for (long k = 0; k < 12; ++k) {
        Call r(c);
        bool failed;
        {
            zor::test::AllocationFailure af(k);
            r.call(k % 2 == 0);
            failed = r.rec.record().code != ZE_NOERROR;
        }
        if (failed) {
            EXPECT_EQ(r.rec.record().code, ZE_ALLOC_FAIL) << k;
            for (double v : r.fva) EXPECT_EQ(v, -7.0);
        }
    }
}

TEST(Forecasting, CheckOrder) {
    Zor_TransfOrders tv{};
    g13byc(2, &tv, nullptr);
    tv.delay[0] = 0, tv.omega_order[0] = 0, tv.delta_order[0] = 0;
    const Integer good_mrx[7] = {1, 0, 0, 0, 0, 0, 0}, bad_mrx[7] = {-1, 0, 0, 0, 0, 0, 0};
    zor::test::expect_record_check_order({
        {"g13bjc", 13,
         [&](zor::test::BadArgs bad, ZorError *fail) {
             Zor_G13_Options o;
             g13bxc(&o);
             if (bad[0]) o.check_word2 = 0;
             if (bad[1]) o.cfixed = static_cast<Zor_Boolean>(3);
             Zor_ArimaOrder a{bad[5] ? -1 : 1, 0, 0, 0, 0, 0, 0};
             tv.r[0] = bad[12] ? 0 : 2;
             g13bjc(&a, bad[3] ? 0 : 2, bad[7] ? nullptr : &tv, nullptr, 3, bad[6] ? 0 : 10, bad[2] ? 0 : 2, nullptr,
                    bad[4] ? 1 : 2, nullptr, bad[9] ? bad_mrx : good_mrx, bad[8] ? 0 : 1, nullptr, bad[10] ? 0 : 1,
                    bad[11] ? 0 : 1, nullptr, nullptr, &o, fail);
         }},
    });
    g13bzc(&tv);
}
