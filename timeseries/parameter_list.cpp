// The internal parameter list of the estimation, one entry per element of
// the internal vector: its kind, the series it belongs to, its lag position
// and the sign it carries in the model's equations. g13bep gives the
// pre-sample values of the differenced noise and the constant, g13ben the
// parameters of the inputs, g13bey those of the noise model; called in that
// order they give the list in the order of the vector.
#include <cstddef>
#include <cstdint>

#include "timeseries/model_setup.h"
#include "zorvane/g13.h"

namespace {

struct ListWriter {
    Integer *kind, *series, *sign;
    int64_t *lag;
    int64_t j = 0;
    void add(Integer kd, Integer ser, int64_t lg, Integer sg) {
        kind[j] = kd;
        series[j] = ser;
        if (lag != nullptr) lag[j] = lg;
        if (sign != nullptr) sign[j] = sg;
        ++j;
    }
};

}  // namespace

extern "C" ZOR_API void g13bep(const Integer mr[7], const Integer mt[], Integer nin, Zor_Boolean cfixed,
                               Integer kind[], Integer series[], int64_t lag[], Integer sign[], int64_t *count) {
    const zor::timeseries::InternalLayout l = zor::timeseries::internal_layout(mr, mt, nin, cfixed != FALSE);
    ListWriter w{kind, series, sign, lag};
    // Value j stands k - j steps before the first differenced observation.
    for (int64_t j = 0; j < l.k; ++j) w.add(9, 0, l.k - j, 1);
    if (cfixed == FALSE) w.add(8, 0, 0, -1);  // w(t) - c
    *count = w.j;
}

extern "C" ZOR_API void g13ben(const Integer mr[7], const Integer mt[], Integer nin, Integer kind[],
                               Integer series[], int64_t lag[], Integer sign[], int64_t *count) {
    (void)mr;
    ListWriter w{kind, series, sign, lag};
    Integer b, nw, nd, r;
    int64_t npar, nomega, npre;
    // The kind-1 coefficients, then the pre-period values of the kind-3
    // inputs, then the omega and delta values of every input of kind 2 or 3.
    for (Integer i = 0; i < nin; ++i) {
        g13bex(mt, nin, i, &b, &nw, &nd, &r, &npar, &nomega, &npre);
        if (r == 1) w.add(5, i + 1, 0, 1);
    }
    for (Integer i = 0; i < nin; ++i) {
        g13bex(mt, nin, i, &b, &nw, &nd, &r, &npar, &nomega, &npre);
        if (r == 3)
            for (int64_t j = 0; j < npre; ++j) w.add(10, i + 1, npre - j, 1);
    }
    for (Integer i = 0; i < nin; ++i) {
        g13bex(mt, nin, i, &b, &nw, &nd, &r, &npar, &nomega, &npre);
        if (r == 1) continue;
        // z(t) = omega_0 x(t - b) - omega_1 x(t - b - 1) - ... + delta_1 z(t - 1) + ...
        for (int64_t j = 0; j < nomega; ++j) w.add(6, i + 1, static_cast<int64_t>(b) + j, j == 0 ? 1 : -1);
        for (int64_t j = 1; j <= npar - nomega; ++j) w.add(7, i + 1, j, 1);
    }
    *count = w.j;
}

extern "C" ZOR_API void g13bey(const Integer mr[7], Integer kind[], Integer series[], int64_t lag[], Integer sign[],
                               int64_t *count) {
    ListWriter w{kind, series, sign, lag};
    // a(t) = w(t) - phi_1 w(t - 1) - ... + theta_1 a(t - 1) + ..., and the
    // same at multiples of s for the seasonal groups.
    const Integer sizes[4] = {mr[0], mr[2], mr[3], mr[5]};
    const int64_t s = mr[6];
    for (Integer g = 0; g < 4; ++g)
        for (Integer m = 1; m <= sizes[g]; ++m)
            w.add(g + 1, 0, g < 2 ? m : m * s, g % 2 == 0 ? -1 : 1);
    *count = w.j;
}
