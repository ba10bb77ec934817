// The fingerprint's cases of time series (g13): differencing,
// autocorrelations and partial autocorrelations, the ARIMA and
// transfer-function estimator and forecaster over fixed series with their
// options and orders records, the building blocks of both on their own, and
// the state-space filters (covariance and information square-root steps)
// with the Hessenberg reductions and the triangular condition estimate.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "frame/alloc.h"
#include "tools/fingerprint/fingerprint.h"
#include "tools/fingerprint/scratch_dir.h"
#include "zorvane/x02.h"

namespace fingerprint {

namespace {

// Drives the time series and state-space routines on seeded series, fixed matrices and hand-picked
// arguments, and feeds results and error codes into a Hash. estimation builds orders and options
// records for the models in kModels, fits them, forecasts from the state the fit left in the
// options, and only then releases both. The building blocks are called directly with small inputs,
// and the filters run several steps on their own output. Text reports go to a scratch directory
// and are hashed from there. Preset marks such as 7.0 or -1 make unwritten results visible.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// An ARMA(1, 1) series with a seasonal swing, fixed by its seed.
std::vector<double> series(Integer n, std::uint64_t seed) {
    // One draw is taken per step, so a longer series with the same seed begins with the shorter
    // one. The forecasting cases rely on this when they ask for more rows.
    Lcg g(seed);
    std::vector<double> x(static_cast<std::size_t>(n));
    double prev = 0.0, eprev = 0.0;
    for (Integer t = 0; t < n; ++t) {
        const double e = g.next();
        // Uses the shock of the previous step, so eprev may be replaced only after this line. Both
        // start at zero, which makes x[0] equal to 10 plus the first draw.
        prev = 0.6 * prev + e - 0.3 * eprev + 0.5 * std::sin(0.5 * t);
        eprev = e;
        x[t] = 10.0 + prev + 0.02 * t;
    }
    return x;
}

void univariate(Hash &h) {
    const std::vector<double> x = series(40, 3);
    // Differencing.
    const Integer diffs[][3] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 4}, {1, 1, 12}, {0, 2, 3}, {-1, 0, 0},
                                {0, 1, 0}, {30, 2, 6}};
    for (const auto &d : diffs) {
        // The full array is hashed, so the places beyond the differenced series count as well.
        std::vector<double> xd(40, 7.0);
        Integer nxd = -1;
        ZorError e = fresh();
        g13aac(x.data(), 40, d[0], d[1], d[2], xd.data(), &nxd, &e);
        h.record(e), h.num(nxd), h.array(xd.data(), xd.size());
    }
    // Autocorrelations, then partial autocorrelations from them.
    for (Integer nk : {1, 5, 20, 39, 40, 0}) {
        double xm = 7, xv = 7, stat = 7;
        std::vector<double> r(40, 7.0);
        ZorError e = fresh();
        g13abc(x.data(), 40, nk, &xm, &xv, r.data(), &stat, &e);
        h.record(e), h.num(xm), h.num(xv), h.num(stat), h.array(r.data(), r.size());
        for (Integer nl : {1, 3, nk}) {
            // The partial autocorrelations cannot go beyond the lags held in r, so pairs with nl
            // above nk are passed over, as is nk = 0.
            if (nk < 1 || nl > nk) continue;
            std::vector<double> p(40, 7.0), v(40, 7.0), ar(40, 7.0);
            Integer nvl = -1;
            e = fresh();
            g13acc(r.data(), nk, nl, p.data(), v.data(), ar.data(), &nvl, &e);
            h.record(e), h.num(nvl), h.array(p.data(), p.size()), h.array(v.data(), v.size());
            h.array(ar.data(), ar.size());
        }
    }
    // A constant series has zero variance, which autocorrelations would divide by.
    const std::vector<double> flat(10, 2.0);
    double xm = 7, xv = 7, stat = 7, r[5];
    ZorError e = fresh();
    g13abc(flat.data(), 10, 4, &xm, &xv, r, &stat, &e);
    h.record(e);
    // Not the autocorrelations of a possible series: working through the lags, the third partial
    // autocorrelation comes to about -52, where its size may not exceed 1.
    const double bad_r[3] = {0.99, 0.99, 0.2};
    double p[3], v[3], ar[3];
    Integer nvl = -1;
    e = fresh();
    g13acc(bad_r, 3, 3, p, v, ar, &nvl, &e);
    h.record(e), h.num(nvl);
}

// ------------------------------------------------ estimator and forecaster
struct Model {
    // Seven orders as g13ajy unpacks them: p, d, q, their seasonal counterparts and the season
    // length.
    Zor_ArimaOrder arimav;
    // Counts the output as well as the input, so 1 means a plain ARIMA model and 2 one input.
    Integer nseries;
    Integer mt[4];  // delay, omega order, delta order, kind of the one input
    // Starting values in a fixed order: the ARMA weights, then the omega and delta weights of the
    // input, then the constant. The omega order is one less than the number of omega weights. The
    // fifth model thus has 1 + 2 + 1 + 1 = 5 values.
    std::vector<double> para;
};

// The orders record of a model (nseries 1: left zero).
Zor_TransfOrders orders(const Model &m) {
    // Zeroing matters because with one series g13byc is not called, and the record then goes to
    // the estimator with null lists.
    Zor_TransfOrders t;
    std::memset(&t, 0, sizeof t);
    if (m.nseries > 1) {
        g13byc(m.nseries, &t, nullptr);
        // Fills position 0 alone, so this holds for models with at most one input.
        t.delay[0] = m.mt[0], t.omega_order[0] = m.mt[1], t.delta_order[0] = m.mt[2], t.r[0] = m.mt[3];
    }
    return t;
}

// Tests the same condition as orders, so a record is released just when it was made. It has to be
// given the model the record came from.
void release(const Model &m, Zor_TransfOrders &t) {
    if (m.nseries > 1) g13bzc(&t);
}

// n rows of the model's series: an input (when there is one) and the output.
std::vector<double> model_data(const Model &m, Integer n) {
    // The two seeds differ, so the noise is not a copy of the input.
    const std::vector<double> noise = series(n, 11), input = series(n, 12);
    std::vector<double> xxy;
    for (Integer t = 0; t < n; ++t) {
        // Rows hold the input first and the output last: with two series, row t is xxy[2t] and
        // xxy[2t + 1]. Subtracting 10 takes away the level that series adds.
        if (m.nseries > 1) xxy.push_back(input[t] - 10.0);
        // The output follows the input one step late with weight 0.8. The first row has no earlier
        // input and gets none.
        xxy.push_back(noise[t] + (m.nseries > 1 && t > 0 ? 0.8 * (input[t - 1] - 10.0) : 0.0));
    }
    return xxy;
}

// The length of each para must match its orders, because it is passed on as the parameter count.
// The models cover plain, differenced and seasonal noise, then one input of kinds 1, 2 and 3.
const Model kModels[] = {
    {{1, 0, 1, 0, 0, 0, 0}, 1, {0, 0, 0, 0}, {0.5, 0.1, 10.0}},
    {{1, 1, 0, 0, 0, 0, 0}, 1, {0, 0, 0, 0}, {0.2, 0.0}},
    {{0, 0, 1, 0, 0, 1, 4}, 1, {0, 0, 0, 0}, {0.1, 0.2, 10.0}},
    {{1, 0, 0, 0, 0, 0, 0}, 2, {1, 0, 0, 1}, {0.4, 0.5, 10.0}},
    {{1, 0, 0, 0, 0, 0, 0}, 2, {1, 1, 1, 2}, {0.4, 0.5, 0.1, 0.2, 10.0}},
    {{0, 0, 1, 0, 0, 0, 0}, 2, {0, 0, 1, 3}, {0.2, 0.5, 0.3, 10.0}},
};

// Hashes the settings along with the results, since the routines receive the record as a writable
// pointer. corr is taken with its full row length tdcorr, so npara must be the count used in the
// fit. Arrays that were not made are passed over.
void hash_options(Hash &h, const Zor_G13_Options &o, Integer npara) {
    h.num(o.criteria), h.num(o.max_iter), h.num(o.alpha), h.num(o.beta), h.num(o.delta), h.num(o.gamma);
    h.num(o.iter), h.num(o.nresid), h.num(o.nstate);
    if (o.corr != nullptr) h.array(o.corr, static_cast<std::size_t>(npara) * static_cast<std::size_t>(o.tdcorr));
    if (o.resid != nullptr) h.array(o.resid, static_cast<std::size_t>(o.nresid));
    if (o.state != nullptr) h.array(o.state, static_cast<std::size_t>(o.nstate));
}

void estimation(Hash &h) {
    // The calls without an options record report into a file of their own.
    ScratchDir dir;
    // Without a directory the reports cannot be collected; the text goes into the hash in place of
    // the results, so such a run does not pass for a normal one.
    if (!dir.ok()) {
        h.text("no scratch directory");
        return;
    }
    const Integer n = 48;
    for (const Model &m : kModels)
        for (Zor_Likelihood crit : {Integer{Zor_LeastSquares}, Integer{Zor_Exact}, Integer{Zor_Marginal}})
            for (int fixed = 0; fixed < 2; ++fixed) {
                // Made anew for every combination and released at its end, so no run sees what
                // another left.
                Zor_TransfOrders t = orders(m);
                const std::vector<double> xxy = model_data(m, n);
                // The estimator overwrites para with its estimates, so a copy keeps the model's
                // starting values for the next criterion.
                std::vector<double> para = m.para, sd(para.size(), 7.0);
                Zor_G13_Options o;
                // Must come before the settings below, which replace some of the defaults it
                // writes.
                g13bxc(&o);
                o.print_level = Zor_NoPrint;
                o.list = 0;
                o.criteria = crit;
                o.max_iter = 30;
                // Runs with the constant estimated and then held at its starting value.
                o.cfixed = fixed;
                double rss = 7, objf = 7, df = 7;
                ZorError e = fresh();
                g13bec(&m.arimav, m.nseries, &t, para.data(), static_cast<Integer>(para.size()), n, xxy.data(),
                       m.nseries, sd.data(), &rss, &objf, &df, &o, &e);
                h.record(e), h.num(rss), h.num(objf), h.num(df);
                h.array(para.data(), para.size()), h.array(sd.data(), sd.size());
                hash_options(h, o, static_cast<Integer>(para.size()));
                // Forecasts from the estimates and the state left.
                if (e.code == 0 && fixed == 0) {
                    const Integer nfv = 5;
                    // The first 48 rows repeat the data of the fit, and the five after them supply
                    // the future input values.
                    const std::vector<double> all = model_data(m, n + nfv);
                    std::vector<double> rmsxy(static_cast<std::size_t>(m.nseries), 0.5), fva(nfv, 7.0),
                        fsd(nfv, 7.0);
                    // A first-order autoregression with weight 0.3 for the input itself. Models
                    // without an input pass null for both arrays.
                    const Integer mrx[7] = {1, 0, 0, 0, 0, 0, 0};
                    const double parx[1] = {0.3};
                    ZorError ef = fresh();
                    g13bjc(&m.arimav, m.nseries, &t, para.data(), static_cast<Integer>(para.size()), n, nfv,
                           all.data(), m.nseries, rmsxy.data(), m.nseries > 1 ? mrx : nullptr, 1,
                           m.nseries > 1 ? parx : nullptr, 1, 1, fva.data(), fsd.data(), &o, &ef);
                    h.record(ef), h.array(rmsxy.data(), rmsxy.size()), h.array(fva.data(), nfv);
                    h.array(fsd.data(), nfv);
                    hash_options(h, o, static_cast<Integer>(para.size()));
                }
                // Comes after the forecast, which still reads the state held in o.
                g13xzc(&o);
                release(m, t);
            }
    // Without an options record; and argument errors.
    const Model &m = kModels[0];
    Zor_TransfOrders t = orders(m);
    const std::vector<double> xxy = model_data(m, n);
    std::vector<double> para = m.para, sd(3, 7.0);
    double rss = 7, objf = 7, df = 7;
    ZorError e = fresh();
    // A null options pointer selects the defaults, whose report is picked up by dir.take at the
    // end of this function.
    g13bec(&m.arimav, 1, &t, para.data(), 3, n, xxy.data(), 1, sd.data(), &rss, &objf, &df, nullptr, &e);
    h.record(e), h.array(para.data(), 3), h.num(rss);
    // The first has a negative p, the second a seasonal term with season length 0. The third is
    // valid in itself, but npara_bad gives 2 parameters where its orders call for 3.
    const Zor_ArimaOrder bad_orders[] = {{-1, 0, 1, 0, 0, 0, 0}, {1, 0, 1, 1, 0, 0, 0}, {1, 0, 1, 0, 0, 0, 0}};
    const Integer npara_bad[] = {3, 3, 2};
    for (int k = 0; k < 3; ++k) {
        std::vector<double> pp = m.para;
        e = fresh();
        g13bec(&bad_orders[k], 1, &t, pp.data(), npara_bad[k], n, xxy.data(), 1, sd.data(), &rss, &objf, &df,
               nullptr, &e);
        h.record(e);
    }
    e = fresh();
    // Two observations for a model with three parameters.
    g13bec(&m.arimav, 1, &t, para.data(), 3, 2, xxy.data(), 1, sd.data(), &rss, &objf, &df, nullptr, &e);
    h.record(e);
    // Zeroed but never passed through g13bxc, so the estimator meets a record that was not
    // initialised.
    Zor_G13_Options o{};
    e = fresh();
    g13bec(&m.arimav, 1, &t, para.data(), 3, n, xxy.data(), 1, sd.data(), &rss, &objf, &df, &o, &e);
    h.record(e);
    double fva[2], fsd[2], rms[1] = {0};
    e = fresh();
    // A forecast over zero steps.
    g13bjc(&m.arimav, 1, &t, para.data(), 3, n, 0, xxy.data(), 1, rms, nullptr, 0, nullptr, 0, 0, fva, fsd, nullptr,
           &e);
    h.record(e);
    release(m, t);
    // The orders record: made, used for a count, released; a bad count.
    Zor_TransfOrders tv;
    // Starts from zeros, so the refused count of 0 leaves a defined record for the second call.
    std::memset(&tv, 0, sizeof tv);
    e = fresh();
    g13byc(0, &tv, &e);
    h.record(e);
    e = fresh();
    g13byc(3, &tv, &e);
    h.record(e), h.num(tv.init_check);
    const Integer values[8] = {10, 11, 20, 21, 30, 31, 1, 3};
    // Copies across four lists at once: three series mean two inputs, and 2 * 4 = 8 values. This
    // depends on the lists lying end to end in one block that starts at delay.
    std::memcpy(tv.delay, values, sizeof values);
    Integer out7[7] = {}, flat[8] = {};
    // Seven different orders, so that two swapped places in the flattened copy would show.
    const Zor_ArimaOrder a = {1, 2, 3, 4, 5, 6, 7};
    g13bxz(&a, &tv, 3, out7, flat);
    h.array(out7, 7), h.array(flat, 8);
    g13bzc(&tv);
    // Hashed before and after the release, so the change of the marker is covered.
    h.num(tv.init_check);
    Zor_G13_Options fresh_options;
    g13bxc(&fresh_options);
    h.num(fresh_options.check_word1), h.num(fresh_options.criteria), h.num(fresh_options.max_iter);
    h.num(fresh_options.alpha), h.num(fresh_options.list);
    g13xzc(&fresh_options);
    // The scratch files are read last, once the calls above have written their reports.
    dir.take(h, "g13bece.r");
    dir.take(h, "g13bjce.r");
}

// The estimator's and forecaster's building blocks on their own.
void blocks(Hash &h) {
    // Stationarity tests and polynomial products.
    const std::vector<std::vector<double>> polys = {{0.5}, {1.2}, {0.5, -0.3}, {1.0, -0.25}, {0.1, 0.2, 0.3, 0.9}};
    // Read as autoregressive weights, 0.5 is stationary and 1.2 is not. The pair 1.0, -0.25 is (1
    // - 0.5z) squared, a double root at 2, and the last set sums to 1.5, which puts a root inside
    // the unit circle.
    for (const auto &c : polys) {
        double work[16];
        std::vector<double> cc = c;
        h.num(g13aex(cc.data(), static_cast<Integer>(c.size()), 1000.0, work));
    }
    // One weight each for p, q and their seasonal counterparts, so good and bad have four entries.
    // In bad the seasonal autoregressive weight is 1.2.
    const Integer mr_all[7] = {1, 0, 1, 1, 0, 1, 4};
    const double good[4] = {0.3, -0.4, 0.2, 0.6}, bad[4] = {0.3, -0.4, 1.2, 0.6};
    double work[512];
    h.num(g13aey(good, mr_all, 1000.0, work)), h.num(g13aey(bad, mr_all, 1000.0, work));
    // Four rows of three columns, one column per input: delays, omega orders, delta orders and
    // kinds.
    const Integer mt[12] = {0, 0, 0, 0, 1, 0, 0, 1, 1, 1, 2, 3};
    const double tf[9] = {9.0, 9.0, 9.0, 0.5, 0.1, 0.3, 0.4, 1.0, kNaN};
    double tfc[9];
    std::memcpy(tfc, tf, sizeof tf);
    h.num(g13ber(tfc, 3, mt, 3, 1000.0, work));
    // The columns take 1, 3 and 2 weights, so entry 5 is the last one, the delta weight of the
    // third column. Raising it from 0.3 to 1.5 makes that input's recursion grow. Entries 6 to 8,
    // among them the NaN, lie beyond the weights.
    tfc[5] = 1.5;
    h.num(g13ber(tfc, 3, mt, 3, 1000.0, work));
    const double phi[2] = {0.5, -0.2}, theta[1] = {0.3}, sphi[1] = {0.4}, stheta[2] = {0.1, 0.05};
    double out[64] = {};
    // The absent seasonal part is given as a null pointer with count 0; the next call supplies it.
    g13aez(phi, 2, theta, 1, nullptr, 0, stheta, 2, out);
    h.array(out, 8);
    g13aez(phi, 2, theta, 1, sphi, 1, stheta, 2, out);
    h.array(out, 8);
    const double pa[2] = {1.0, -0.5}, pb[3] = {1.0, 0.25, 0.5};
    // Clears what the two calls above left, so that the product starts from zeros.
    std::memset(out, 0, sizeof out);
    // Factors of 2 and 3 coefficients give 4: (1 - 0.5z)(1 + 0.25z + 0.5z^2) has the coefficients
    // 1, -0.25, 0.375 and -0.25.
    g13bek(pa, 2, pb, 3, out);
    h.array(out, 4);
    // Orders unpacked and counted.
    const Integer mr[7] = {2, 1, 1, 1, 1, 0, 4};
    Integer p, d, q, bp, bd, bq, s;
    int64_t npd, ndd, nqd, narima;
    g13ajy(mr, &p, &d, &q, &bp, &bd, &bq, &s, &npd, &ndd, &nqd, &narima);
    h.num(p), h.num(d), h.num(q), h.num(bp), h.num(bd), h.num(bq), h.num(s);
    // Packs three counts into one number, which keeps them apart while each is below 1000: counts
    // of 6, 5 and 1 become 1005006.
    h.num(static_cast<double>(npd + 1000 * ndd + 1000000 * nqd)), h.num(static_cast<double>(narima));
    const Integer mt4[16] = {0, 1, 2, 0, 0, 1, 0, 2, 0, 1, 2, 1, 1, 2, 3, 3};
    // i counts the columns of mt4 from 1.
    for (Integer i = 1; i <= 4; ++i) {
        Integer b, nw, nd, r;
        int64_t npar, nomega, npre;
        g13bex(mt4, 4, i, &b, &nw, &nd, &r, &npar, &nomega, &npre);
        h.num(b), h.num(nw), h.num(nd), h.num(r);
        // The same packing by hundreds, good for counts below 100.
        h.num(static_cast<double>(npar + 100 * nomega + 10000 * npre));
    }
    for (Integer n : {30, 60}) {
        int64_t k, nwx, next, npre_sum;
        g13bez(mr, mt4, 4, n, &k, &nwx, &next, &npre_sum);
        h.num(static_cast<double>(k)), h.num(static_cast<double>(nwx)), h.num(static_cast<double>(next));
        h.num(static_cast<double>(npre_sum));
    }
    // The parameter lists.
    for (Zor_Boolean cfixed : {0, 1}) {
        Integer kind[64] = {}, ser[64] = {}, sign[64] = {};
        int64_t pos[64] = {}, lag[64] = {}, nlist = 0, ninternal = 0, count = 0;
        g13bem(mr, mt4, 4, cfixed, kind, ser, pos, &nlist, &ninternal);
        // nlist comes back from the call and sets how much is hashed. This has to happen before
        // g13bep, which writes over kind and ser.
        h.array(kind, static_cast<std::size_t>(nlist)), h.array(ser, static_cast<std::size_t>(nlist));
        // The 64-bit positions go in one at a time as doubles, which are exact for numbers this
        // small.
        for (int64_t j = 0; j < nlist; ++j) h.num(static_cast<double>(pos[j]));
        h.num(static_cast<double>(ninternal));
        g13bep(mr, mt4, 4, cfixed, kind, ser, lag, sign, &count);
        h.array(kind, static_cast<std::size_t>(count)), h.array(sign, static_cast<std::size_t>(count));
        for (int64_t j = 0; j < count; ++j) h.num(static_cast<double>(lag[j]));
    }
    {
        Integer kind[64] = {}, ser[64] = {}, sign[64] = {};
        int64_t lag[64] = {}, count = 0;
        g13bey(mr, kind, ser, lag, sign, &count);
        // Hashed before g13ben, which reuses the same arrays and count.
        h.array(kind, static_cast<std::size_t>(count)), h.array(sign, static_cast<std::size_t>(count));
        g13ben(mr, mt4, 4, kind, ser, lag, sign, &count);
        h.array(kind, static_cast<std::size_t>(count)), h.array(ser, static_cast<std::size_t>(count));
        for (int64_t j = 0; j < count; ++j) h.num(static_cast<double>(lag[j]));
    }
    // Parameters spread into their parts.
    const Integer mr3[7] = {1, 0, 1, 0, 0, 0, 0};
    const Integer mt3[12] = {1, 0, 2, 0, 1, 1, 0, 0, 1, 1, 2, 3};
    // Sixteen different values, and outputs preset to -1, which is not among them. A value sent to
    // the wrong place or not sent at all is therefore visible.
    std::vector<double> beta = {0.5, 0.2, 1.0, 2.0, 0.3, 0.1, 4.0, 5.0, 0.6, 7.0, 8.0, 0.7, 0.8, 0.9, 1.1, 1.3};
    std::vector<double> para(16, -1.0), wpre(16, -1.0), tfp(16, -1.0), xpre(16, -1.0);
    double c = -1.0;
    g13bew(beta.data(), mr3, mt3, 3, 0, para.data(), wpre.data(), &c, tfp.data(), 4, xpre.data());
    h.array(para.data(), 16), h.array(wpre.data(), 16), h.array(tfp.data(), 16), h.array(xpre.data(), 16), h.num(c);
    // Determinants, criteria and their derivatives.
    const double rdiag[3] = {2.0, 0.5, 3.0};
    double logdet = 7.0;
    // The comma operator finishes the call before logdet is read, so the second number is the one
    // just written. The same pattern is used in the lines below and would break if both became
    // arguments of one call.
    h.num(g13bet(rdiag, 3, &logdet)), h.num(logdet);
    h.num(g13bft(3.0, std::log(8.0), std::log(2.0), 2.0));
    // With sp = 0 the seasonal count is 0 too, so sphi goes unused.
    for (Integer sp : {0, 4}) {
        double logd = 7.0;
        h.num(g13bes(phi, 2, sphi, sp == 0 ? 0 : 1, sp, work, &logd)), h.num(logd);
        double grad[4] = {7, 7, 7, 7};
        h.num(g13bfv(phi, 2, sphi, sp == 0 ? 0 : 1, sp, grad, work)), h.array(grad, 4);
    }
    for (Integer v : {0, 1, 2, 5}) {
        // Degree 2 + 1 * 4 = 6 for the product of the plain and seasonal polynomials, hence 7
        // coefficients.
        double cc[7] = {}, dc[7] = {};
        g13bfs(phi, 2, sphi, 1, 4, v, cc, dc);
        h.array(cc, 7), h.array(dc, 7);
        double logf = 7.0, dlogf = 7.0;
        // cc is hashed a second time, as g13bfu gets it as a writable array and may change it.
        h.num(g13bfu(7, cc, dc, &logf, &dlogf)), h.num(logf), h.num(dlogf), h.array(cc, 7);
    }
    double cc[2] = {0.5, -0.3}, dc[2] = {0.0, 1.0}, logf = 7.0, dlogf = 7.0;
    h.num(g13bfu(2, cc, dc, &logf, &dlogf)), h.num(logf), h.num(dlogf);
    const double ga[3] = {0.3, -0.1, 0.2}, gd[2] = {0.05, 0.4};
    const Integer mrg[7] = {1, 0, 1, 0, 0, 0, 0};
    // Nonzero on entry, so the hash tells adding to g from overwriting it.
    double g[3] = {0.1, 0.2, 0.3};
    g13bfw(2.5, 40.0, mrg, ga, gd, g);
    h.array(g, 3);
    // Normal equations of a Gauss-Newton step.
    const double ra[3] = {1.0, -2.0, 0.5}, jac[9] = {1.0, 0.0, 2.0, 0.5, 1.0, -1.0, 0.0, 0.0, 0.0};
    // Rows of length 4 for a 3 by 3 matrix: the last place in each row is spare and should stay
    // zero. The squares of ra sum to 1 + 4 + 0.25 = 5.25.
    double mm[12] = {}, gg[3] = {}, rss = 7.0;
    g13beu(ra, 3, jac, 3, mm, 4, gg, &rss);
    h.array(mm, 12), h.array(gg, 3), h.num(rss);
    // Log-determinant of the residual block and its gradient.
    const Integer mr1[7] = {1, 0, 0, 0, 0, 0, 0};
    const double par1[1] = {0.5};
    // Six rows of two columns, the six being passed as the row count.
    std::vector<double> vb(12);
    Lcg lg(5);
    lg.fill(vb.data(), vb.size());
    double grad1[1] = {7.0};
    for (Integer nlead : {0, 2}) h.num(g13beq(par1, mr1, vb.data(), nlead, 6, grad1, &logdet)), h.num(grad1[0]);
    // Back-forecasting residuals of a pure ARMA model.
    const std::vector<double> w = series(20, 8);
    const Integer mra[7] = {1, 0, 1, 0, 0, 0, 0};
    const double para_a[2] = {0.5, 0.2};
    std::vector<double> u(20, 7.0), a(20, 7.0);
    g13aeu(0, para_a, mra, w.data(), 20, u.data(), a.data(), nullptr, nullptr);
    h.array(u.data(), 20), h.array(a.data(), 20);
    // Forecast pieces: undoing differences, loading a state set, psi
    // weights, a transfer function over the horizon.
    double undo[3] = {16.0, 25.0, 36.0};
    h.num(g13ahx(1, 1, 2, undo, 4.0)), h.array(undo, 3);
    // The state set divides by these orders into 1 * 3 seasonal values, one for the plain
    // difference, two for p and one for q, which makes the seven of st. Their values 1 to 7
    // identify where each one ends up.
    const Integer mrs[7] = {2, 1, 1, 1, 0, 0, 3};
    const double st[7] = {1, 2, 3, 4, 5, 6, 7};
    double sw[3] = {}, un[1] = {}, su[2] = {}, sa[1] = {};
    g13ahy(mrs, st, sw, un, su, sa);
    h.array(sw, 3), h.array(un, 1), h.array(su, 2), h.array(sa, 1);
    const double arma[2] = {0.8, 0.3};
    double psi[5] = {};
    h.num(g13bhy(mra, arma, 0.0, nullptr, 5, nullptr, psi)), h.array(psi, 5);
    // Two omega weights and one delta weight, with the last two inputs and the last response as
    // the starting history.
    const double tpar[3] = {2.0, 0.5, 0.6}, xlast[2] = {1.0, 3.0}, zlast[1] = {5.0}, xf[3] = {2.0, -1.0, 4.0};
    double z[3] = {};
    g13bhx(2, 1, 1, 1, tpar, xlast, zlast, xf, 1, 3, z);
    h.array(z, 3);
    // A kind 1 input has no orders or history. The nines and null pointers would lead outside the
    // arrays if they were used.
    g13bhx(1, 9, 9, 9, tpar, nullptr, nullptr, xf, 1, 3, z);
    h.array(z, 3);
    // The response of an input to its transfer function, of each kind.
    const double xin[8] = {1.0, 0.5, -0.25, 2.0, 0.0, 1.5, -1.0, 0.75};
    const double pre[3] = {0.2, -0.1, 0.4};
    // The first number is the kind, followed by three more arguments of g13bel; kinds 2 and 3 come
    // in two shapes each.
    const Integer tfs[][4] = {{1, 0, 0, 0}, {2, 1, 1, 1}, {2, 0, 0, 2}, {3, 1, 1, 1}, {3, 2, 0, 3}};
    const double tfpar[4] = {0.8, 0.3, 0.5, -0.2};
    for (const auto &k : tfs)
        for (Integer incx : {1, 2}) {
            double zr[12];
            std::memset(zr, 0, sizeof zr);
            // With incx = 2 the length is halved to 4, so the last element read is xin[6].
            g13bel(k[0], k[1], k[2], k[3], tfpar, xin, incx, 8 / incx, pre, zr);
            h.array(zr, 12);
        }
}

// The estimator's iteration and final reports, each print level.
void reports(Hash &h) {
    ScratchDir dir;
    if (!dir.ok()) {
        h.text("no scratch directory");
        return;
    }
    double para[5] = {0.5, 1.25, -0.25, 2.0, 3.5}, sd[5] = {0.1, 0.2, 0.3, 0.4, 0.0};
    Integer kind[4] = {1, 6, 7, 5}, ser[4] = {0, 1, 1, 2};
    // The record points at the local arrays para, sd, kind and ser, so they must outlive the calls
    // below.
    const Zor_G13_MonitorState st{3, 12.5, 13.0, para, sd, 17.0, 5, 4, kind, ser};
    for (Zor_PrintLevel level : {Integer{Zor_NoPrint}, Integer{Zor_Soln}, Integer{Zor_Iter}, Integer{Zor_Soln_Iter},
                                 Integer{Zor_Soln_Iter_Full}})
        for (Integer report : {1, 2}) {
            // Set up afresh for every report, so an error noted in one cannot carry over to the
            // next.
            Zor_PrintFile pf;
            std::memset(&pf, 0, sizeof pf);
            std::strcpy(pf.name, "report.r");
            pf.chapter = "G13";
            g13bfx(report, &st, level, nullptr, nullptr, &pf);
            h.num(pf.error);
            // Collected straight after the report, before another one uses the same name.
            dir.take(h, "report.r");
        }
}

// ------------------------------------------------------------ state space
void fill(std::vector<double> &v, std::size_t n, std::uint64_t seed, double scale, double diag) {
    // Makes an n by n matrix by rows, with diag added on the diagonal. A draw is used for every
    // element even when scale is 0, and a scale of 0 gives diag times the identity.
    Lcg g(seed);
    v.resize(n * n);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) v[i * n + j] = scale * g.next() + (i == j ? diag : 0.0);
}

void covariance_filter(Hash &h) {
    for (Integer n : {1, 3, 5}) {
        const Integer m = 2, p = 2;
        std::vector<double> a, b(static_cast<std::size_t>(n * m)), q, c(static_cast<std::size_t>(p * n)), r;
        fill(a, static_cast<std::size_t>(n), 1, 0.3, 0.5);
        fill(q, static_cast<std::size_t>(m), 2, 0.1, 1.0);
        fill(r, static_cast<std::size_t>(p), 3, 0.1, 0.8);
        Lcg g(4);
        g.fill(b.data(), b.size());
        g.fill(c.data(), c.size());
        // Clears the part above the diagonal in q and then r, since the square-root filters take
        // these as lower triangular factors.
        for (Integer i = 0; i < m; ++i)
            for (Integer j = i + 1; j < m; ++j) q[static_cast<std::size_t>(i * m + j)] = 0.0;
        for (Integer i = 0; i < p; ++i)
            for (Integer j = i + 1; j < p; ++j) r[static_cast<std::size_t>(i * p + j)] = 0.0;
        // Runs both filter routines with the factor q and with a null pointer in its place.
        for (int variant = 0; variant < 2; ++variant)
            for (int with_q = 0; with_q < 2; ++with_q) {
                std::vector<double> s(static_cast<std::size_t>(n * n), 0.0), k(static_cast<std::size_t>(n * p), 5.0),
                    hh(static_cast<std::size_t>(p * p), 5.0);
                // A diagonal starting factor: 1, 1.1, 1.2 and so on. It is made inside the variant
                // loops, so the four runs start alike.
                for (Integer i = 0; i < n; ++i) s[static_cast<std::size_t>(i * n + i)] = 1.0 + 0.1 * i;
                // s is not reset between steps: the factor one step returns is the input of the
                // next, so a small deviation early on reaches the later hashes.
                for (int step = 0; step < 3; ++step) {
                    ZorError e = fresh();
                    // Both routines have the same parameter list, which lets one call serve for
                    // either.
                    auto f = variant == 0 ? g13eac : g13ebc;
                    f(n, m, p, s.data(), n, a.data(), n, b.data(), m, with_q ? q.data() : nullptr, with_q ? m : 0,
                      c.data(), n, r.data(), p, k.data(), p, hh.data(), p, 0.0, &e);
                    h.record(e), h.array(s.data(), s.size()), h.array(k.data(), k.size()), h.array(hh.data(), hh.size());
                }
            }
        // The reductions the time-invariant step expects.
        std::vector<double> aw = a, cw = c, u(static_cast<std::size_t>(n * n));
        // The reductions overwrite their matrices, so a, b and c are copied again before use and
        // stay intact.
        for (Zor_HessenbergForm form : {Integer{Zor_UpperHessenberg}, Integer{Zor_LowerHessenberg}}) {
            aw = a, cw = c;
            ZorError e = fresh();
            g13ewc(n, p, form, aw.data(), n, cw.data(), n, u.data(), n, &e);
            h.record(e), h.array(aw.data(), aw.size()), h.array(cw.data(), cw.size()), h.array(u.data(), u.size());
            std::vector<double> bw = b;
            aw = a;
            e = fresh();
            g13exc(n, m, form, aw.data(), n, bw.data(), m, u.data(), n, &e);
            h.record(e), h.array(aw.data(), aw.size()), h.array(bw.data(), bw.size()), h.array(u.data(), u.size());
        }
    }
    // Argument errors.
    double s = 1.0, a = 0.9, b = 0.5, c = 1.5, r = 0.3, k = 0, hh = 0;
    ZorError e = fresh();
    // A state of dimension 0.
    g13eac(0, 1, 1, &s, 1, &a, 1, &b, 1, nullptr, 0, &c, 1, &r, 1, &k, 1, &hh, 1, 0.0, &e);
    h.record(e);
    e = fresh();
    // A negative tolerance in the last numeric argument.
    g13ebc(1, 1, 1, &s, 1, &a, 1, &b, 1, nullptr, 0, &c, 1, &r, 1, &k, 1, &hh, 1, -1.0, &e);
    h.record(e);
    e = fresh();
    // 5 is passed where one of the two Hessenberg forms belongs.
    g13ewc(2, 1, Integer{5}, &a, 2, &c, 2, nullptr, 0, &e);
    h.record(e);
    e = fresh();
    // A row length of 1 for a matrix with two columns.
    g13exc(2, 1, Zor_UpperHessenberg, &a, 1, &b, 1, nullptr, 0, &e);
    h.record(e);
}

void information_filter(Hash &h) {
    const Integer n = 3, m = 2, p = 2;
    std::vector<double> ainv, qinv, rinv, c(static_cast<std::size_t>(p * n)), ab(static_cast<std::size_t>(n * m));
    fill(ainv, n, 21, 0.3, 1.2);
    // Scale 0 makes qinv 1.5 times the identity, and the next line makes rinv twice the identity.
    fill(qinv, m, 22, 0.0, 1.5);
    fill(rinv, p, 23, 0.0, 2.0);
    Lcg g(24);
    g.fill(c.data(), c.size());
    g.fill(ab.data(), ab.size());
    const double rinvy[2] = {0.4, -0.2}, wbar[2] = {0.1, 0.0};
    // Variants 0 and 1 call g13ecc with the two readings of ab, as a product or as separate
    // matrices; variant 2 calls g13edc. All three take the same numbers.
    for (int variant = 0; variant < 3; ++variant)
        for (int with_rinv = 0; with_rinv < 2; ++with_rinv) {
            std::vector<double> t(9, 0.0), x = {0.5, -0.5, 1.0};
            // An upper triangular start with 1, 2 and 1.5 on the diagonal. t and x are then
            // carried through the three steps, each working on the result of the one before.
            t[0] = 1.0, t[4] = 2.0, t[8] = 1.5, t[1] = 0.2, t[5] = -0.3;
            for (int step = 0; step < 3; ++step) {
                ZorError e = fresh();
                if (variant < 2)
                    g13ecc(n, m, p, variant == 0 ? Zor_ABProduct : Zor_ABSeparate, t.data(), n, ainv.data(), n,
                           ab.data(), m, with_rinv ? rinv.data() : nullptr, p, c.data(), n, qinv.data(), m, x.data(),
                           rinvy, wbar, 0.0, &e);
                else
                    g13edc(n, m, p, t.data(), n, ainv.data(), n, ab.data(), m, with_rinv ? rinv.data() : nullptr, p,
                           c.data(), n, qinv.data(), m, x.data(), rinvy, wbar, 0.0, &e);
                h.record(e), h.array(t.data(), t.size()), h.array(x.data(), x.size());
            }
        }
    // A singular T, and argument errors.
    std::vector<double> t(9, 0.0), x(3, 1.0);
    // t is all zeros here, so it has no inverse and no state can be recovered from it.
    ZorError e = fresh();
    g13edc(n, m, p, t.data(), n, ainv.data(), n, ab.data(), m, rinv.data(), p, c.data(), n, qinv.data(), m, x.data(),
           rinvy, wbar, 0.0, &e);
    h.record(e);
    e = fresh();
    g13ecc(n, m, p, Integer{2}, t.data(), n, ainv.data(), n, ab.data(), m, rinv.data(), p, c.data(), n, qinv.data(),
           m, x.data(), rinvy, wbar, 0.0, &e);
    h.record(e);
    // The condition estimate of a triangle.
    for (Integer uplo : {0, 1})
        for (Integer nn : {1, 2, 4}) {
            std::vector<double> tri;
            // The matrix is one larger than the triangle tested, and the call passes nn with row
            // length nn + 1. Both triangles hold numbers, so uplo decides which are read.
            fill(tri, static_cast<std::size_t>(nn + 1), static_cast<std::uint64_t>(30 + nn), 0.5, 1.0);
            double rcond = 7.0;
            Integer ifail = -1;
            g13exy(uplo, nn, tri.data(), nn + 1, &rcond, &ifail);
            h.num(rcond), h.num(ifail);
        }
    // A zero on the diagonal makes the triangle exactly singular.
    const double sing[4] = {1.0, 2.0, 0.0, 0.0};
    double rcond = 7.0;
    Integer ifail = -1;
    g13exy(0, 2, sing, 2, &rcond, &ifail);
    h.num(rcond), h.num(ifail);
}

// The "also" names of a driver's entry include the engine pieces that only
// run inside it (they need the live state the driver builds): a change in
// their results shows in the driver's hashes.
const Entry kEntries[] = {
    {"g13aac", univariate, "g13abc g13acc"},
    {"g13bec", estimation, "g13bjc g13bxc g13xzc g13byc g13bzc g13bxz g13bej g13bev g13bfr g13bfy g13bhz"},
    {"g13aex", blocks, "g13bel g13aey g13ber g13aez g13bek g13ajy g13bex g13bez g13bem g13bep g13bey g13ben g13bew g13bet "
                       "g13bft g13bes g13bfv g13bfs g13bfu g13bfw g13beu g13beq g13aeu g13ahx g13ahy g13bhy g13bhx"},
    {"g13bfx", reports},
    {"g13eac", covariance_filter, "g13ebc g13ewc g13exc"},
    {"g13ecc", information_filter, "g13edc g13exy"},
};

}  // namespace

// Like the surface table, takes its length from the array.
const Table kTimeSeries = {kEntries, sizeof kEntries / sizeof kEntries[0]};

}  // namespace fingerprint
