// Powers of two that bring the model's series near unit magnitude, and the
// units of the results (see series_scaling.h).
#include "timeseries/series_scaling.h"

#include <algorithm>
#include <cmath>

namespace zor::timeseries {
namespace {

// The window of magnitudes left alone: [2^-kWindow, 2^kWindow].
constexpr int kWindow = 64;

}  // namespace

int series_exponent(const double *x, int64_t rows, std::ptrdiff_t stride) noexcept {
    double most = 0.0;
    for (int64_t t = 0; t < rows; ++t) {
        const double v = std::fabs(x[t * stride]);
        // Must be tested explicitly: a NaN fails the comparison below and would go unnoticed, and
        // an infinity has no exponent to scale by.
        if (!std::isfinite(v)) return 0;
        if (v > most) most = v;
    }
    // Both ends of the window count as inside. An empty or all-zero column leaves most at 0 and is
    // not scaled.
    if (most == 0.0 || (most >= std::ldexp(1.0, -kWindow) && most <= std::ldexp(1.0, kWindow))) return 0;
    int e = 0;
    (void)std::frexp(most, &e);
    // A largest magnitude of 2^70 is 0.5 * 2^71, so e is 71 and scaling by 2^-71 brings it to 0.5.
    return e;
}

bool series_exponents(const double *xxy, int64_t rows, int64_t out_rows, Integer tdxxy, Integer nseries,
                      int *e) noexcept {
    bool any = false;
    for (Integer j = 0; j < nseries; ++j) {
        // Stored before the test below, so every e[j] is filled even once any is true.
        e[j] = series_exponent(xxy + j, j == nseries - 1 ? out_rows : rows, tdxxy);
        any = any || e[j] != 0;
    }
    return any;
}

bool forecaster_exponents(const double *xxy, int64_t nrows, int64_t nobs, Integer tdxxy, Integer nseries,
                          const Integer *mt, const double *para, int64_t narima, int64_t npara, int *e) noexcept {
    const Integer nin = nseries - 1;
    bool any = false, seen = false;
    int most = 0;  // the exponent of the largest magnitude in the output's units
    auto take = [&](int ex) {
        // The first exponent is taken as it is. Were most simply compared from its initial 0,
        // exponents of -90 and -80 would give 0 instead of -80, and small data would never be
        // scaled.
        most = seen ? std::max(most, ex) : ex;
        seen = true;
    };
    auto largest = [](const double *x, int64_t rows, std::ptrdiff_t stride) {
        double m = 0.0;
        for (int64_t t = 0; t < rows; ++t) m = std::max(m, std::fabs(x[t * stride]));
        return m;
    };
    // Walks para input by input, starting after the ARIMA parameters; it must advance by the full
    // npar, although only the first nomega values are summed.
    int64_t at = narima;
    for (Integer i = 0; i < nin; ++i) {
        const int ei = series_exponent(xxy + i, nrows, tdxxy);
        if (e != nullptr) e[i] = ei;
        any = any || ei != 0;
        Integer b, nw, nd, r;
        int64_t npar, nomega, npre;
        g13bex(mt, nin, i, &b, &nw, &nd, &r, &npar, &nomega, &npre);
        double wsum = 0.0;
        for (int64_t j = 0; j < nomega && at + j < npara; ++j) wsum += std::fabs(para[at + j]);
        at += npar;
        const double xmax = largest(xxy + i, nrows, tdxxy);
        if (wsum > 0.0 && xmax > 0.0 && std::isfinite(wsum)) {
            int ew = 0, ex = 0;
            (void)std::frexp(wsum, &ew);
            (void)std::frexp(xmax, &ex);
            // Adding exponents avoids forming a product that could overflow. The sum may be one
            // too high: 3 * 5 gives 2 + 3 = 5, while 15 itself has exponent 4.
            take(ew + ex);
        }
    }
    for (double m : {largest(xxy + nin, nobs, tdxxy), std::fabs(para[npara - 1])}) {
        // Zeros are left out because frexp gives them exponent 0, which would outweigh the
        // negative exponents of small data.
        if (m > 0.0) {
            int em = 0;
            (void)std::frexp(m, &em);
            take(em);
        }
    }
    // The window of series_exponent, on exponents: magnitudes from 2^-64
    // (exponent -63) to 2^64 (exponent 65 at most) are left alone.
    const int ey = seen && (most < -kWindow + 1 || most > kWindow + 1) ? most : 0;
    if (e != nullptr) e[nin] = ey;
    return any || ey != 0;
}

// The flag is only ever set, so one flag can gather the outcome of many calls; the caller clears
// it beforehand. A value that was already infinite or NaN does not set it.
double rescaled(double v, int e, bool *overflow) noexcept {
    const double r = std::ldexp(v, e);
    if (std::isfinite(v) && !std::isfinite(r)) *overflow = true;
    return r;
}

void parameter_exponents(const Integer *mt, Integer nin, int64_t narima, int64_t npara, const int *e,
                         int *pe) noexcept {
    const int ey = e[nin];
    int64_t at = 0;
    for (; at < narima && at < npara; ++at) pe[at] = 0;
    for (Integer i = 0; i < nin; ++i) {
        Integer b, nw, nd, r;
        int64_t npar, nomega, npre;
        g13bex(mt, nin, i, &b, &nw, &nd, &r, &npar, &nomega, &npre);
        // With e_y = 70 and e_i = -80, the input's omega values get 150 and its delta values 0.
        for (int64_t j = 0; j < npar && at < npara; ++j, ++at) pe[at] = j < nomega ? ey - e[i] : 0;
    }
    for (; at < npara; ++at) pe[at] = ey;  // the constant
}

// The series were multiplied by 2^-e, so sign = 1 takes values back to the data's units and sign =
// -1 takes them to the scaled ones. The delta values after the first nomega entries stay as they
// are.
void rescale_transfer_rows(double *tfpar, Integer tdtf, const Integer *mt, Integer nin, const int *e, int sign,
                           bool *overflow) noexcept {
    for (Integer i = 0; i < nin; ++i) {
        Integer b, nw, nd, r;
        int64_t npar, nomega, npre;
        g13bex(mt, nin, i, &b, &nw, &nd, &r, &npar, &nomega, &npre);
        double *row = tfpar + static_cast<std::ptrdiff_t>(i) * tdtf;
        for (int64_t j = 0; j < nomega; ++j) row[j] = rescaled(row[j], sign * (e[nin] - e[i]), overflow);
    }
}

void rescale_state(double *state, int64_t count, const Integer *mt, Integer nin, const int *e, int sign,
                   bool *overflow) noexcept {
    int64_t at = 0;
    for (Integer i = 0; i < nin && at < count; ++i) {
        Integer b, nw, nd, r;
        int64_t npar, nomega, npre;
        g13bex(mt, nin, i, &b, &nw, &nd, &r, &npar, &nomega, &npre);
        // g13bej stores nothing for a kind-1 input, so at must not move here, or all later values
        // would get the wrong units.
        if (r == 1) continue;
        // The walk must match the order in which g13bej writes. For b = 1, nw = 2 and nd = 1,
        // three values take the input's exponent and the next one the output's.
        for (int64_t j = 0; j < static_cast<int64_t>(b) + nw && at < count; ++j, ++at)
            state[at] = rescaled(state[at], sign * e[i], overflow);
        for (int64_t j = 0; j < nd && at < count; ++j, ++at) state[at] = rescaled(state[at], sign * e[nin], overflow);
    }
    for (; at < count; ++at) state[at] = rescaled(state[at], sign * e[nin], overflow);
}

void rescale_pre_period(double *xpre, const Integer *mt, Integer nin, const int *e, int sign,
                        bool *overflow) noexcept {
    int64_t at = 0;
    for (Integer i = 0; i < nin; ++i) {
        Integer b, nw, nd, r;
        int64_t npar, nomega, npre;
        g13bex(mt, nin, i, &b, &nw, &nd, &r, &npar, &nomega, &npre);
        // The position runs on from one input to the next, so the values must be packed without
        // gaps.
        for (int64_t j = 0; j < npre; ++j, ++at) xpre[at] = rescaled(xpre[at], sign * e[i], overflow);
    }
}

}  // namespace zor::timeseries
