// Input responses, noise series and the state set from which forecasts
// continue (g13bej).
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "frame/alloc.h"
#include "frame/report.h"
#include "zorvane/g13.h"

namespace {

// Appends values to the state array while there is room.
class StateWriter {
public:
    StateWriter(double *state, Integer len) : state_(state), len_(len) {}
    void push(double v) {
        if (at_ < len_) {
            state_[at_++] = v;
        } else {
            short_ = true;
        }
    }
    // The last count values of series[0 .. len - 1]; before its start,
    // before(i) for the index i < 0.
    template <class Before>
    void push_last(const double *series, int64_t len, int64_t count, Before before) {
        for (int64_t i = len - count; i < len; ++i) push(i >= 0 ? series[i] : before(i));
    }
    Integer written() const { return at_; }
    bool too_short() const { return short_; }

private:
    double *state_;
    Integer len_;
    Integer at_ = 0;
    bool short_ = false;
};

}  // namespace

extern "C" ZOR_API void g13bej(const Integer mr[7], Integer nseries, const Integer mt[], const double xxy[], Integer n,
                               Integer tdxxy, const double tfpar[], Integer tdtf, const double xpre[],
                               const double arma[], double c, const double wpre[], double input_resp[],
                               Integer tdinput_resp, double noise[], double state[], Integer lenstate,
                               Integer *nstate, Integer *status) {
    const Integer nin = nseries > 1 ? nseries - 1 : 0;
    const Integer p = mr[0], d = mr[1], q = mr[2], bigp = mr[3], bigd = mr[4], bigq = mr[5], s = mr[6];
    const std::ptrdiff_t td = tdxxy;
    int64_t k, nw, next, npre_sum;
    g13bez(mr, mt, nin, n, &k, &nw, &next, &npre_sum);
    if (nw < 0) nw = 0, next = k;  // too short a series: nothing is left after differencing

    // Scratch: one input's extended response, the differenced noise, and
    // the extended series with its two ARMA passes.
    int64_t longest = 0;
    for (Integer i = 0; i < nin; ++i) {
        Integer b, o, dl, r;
        int64_t npar, nomega, npre;
        g13bex(mt, nin, i, &b, &o, &dl, &r, &npar, &nomega, &npre);
        longest = std::max(longest, npre + n);
    }
    zor::Scratch<double> z(static_cast<std::size_t>(longest));
    zor::Scratch<double> dif(static_cast<std::size_t>(n));
    zor::Scratch<double> ext(static_cast<std::size_t>(next));
    zor::Scratch<double> u(static_cast<std::size_t>(next));
    zor::Scratch<double> a(static_cast<std::size_t>(next));
    if (!z.ok() || !dif.ok() || !ext.ok() || !u.ok() || !a.ok()) {
        *nstate = 0;
        *status = 6;
        return;
    }

    StateWriter out(state, state != nullptr ? lenstate : 0);
    auto zero = [](int64_t) { return 0.0; };

    // Responses and noise; item 1 of the state set on the way.
    for (Integer t = 0; t < n; ++t) noise[t] = xxy[t * td + nin];
    const double *pre = xpre;
    for (Integer i = 0; i < nin; ++i) {
        Integer b, nwo, ndo, r;
        int64_t npar, nomega, npre;
        g13bex(mt, nin, i, &b, &nwo, &ndo, &r, &npar, &nomega, &npre);
        const double *row = tfpar + static_cast<std::ptrdiff_t>(i) * tdtf;
        g13bel(r, b, nwo, ndo, row, xxy + i, tdxxy, n, pre, z.data());
        for (Integer t = 0; t < n; ++t) {
            const double zt = z[static_cast<std::size_t>(npre + t)];
            input_resp[t * static_cast<std::ptrdiff_t>(tdinput_resp) + i] = zt;
            noise[t] -= zt;
        }
        if (r != 1) {
            // The input over the extended series: pre-period values first.
            const int64_t len = npre + n;
            const int64_t count = static_cast<int64_t>(b) + nwo;
            for (int64_t e = len - count; e < len; ++e)
                out.push(e < 0 ? 0.0 : e < npre ? pre[e] : xxy[(e - npre) * td + i]);
            out.push_last(z.data(), len, ndo, zero);
        }
        if (r == 3) pre += npre;
    }

    // Item 2: the differenced noise, with the values that undo the
    // differencing after it.
    ZorError inner = zor::quiet_record();
    Integer nxd = 0;
    g13aac(noise, n, d, bigd, s, dif.data(), &nxd, &inner);
    if (inner.code != ZE_NOERROR) std::fill(dif.data(), dif.data() + n, 0.0);
    const int64_t sbigp = static_cast<int64_t>(s) * bigp;
    const int64_t nd = n - nw;
    // Before the series: a pre-sample value plus the constant, c before those.
    auto before_w = [&](int64_t i) { return k + i >= 0 ? wpre[k + i] + c : c; };
    out.push_last(dif.data(), n, sbigp + nd, before_w);

    // Item 3: the ARMA passes over the extended series, constant removed.
    for (int64_t i = 0; i < k; ++i) ext[static_cast<std::size_t>(i)] = wpre[i];
    for (int64_t t = 0; t < nw; ++t) ext[static_cast<std::size_t>(k + t)] = dif[static_cast<std::size_t>(t)] - c;
    g13aeu(0, arma, mr, ext.data(), static_cast<Integer>(next), u.data(), a.data(), nullptr, nullptr);
    out.push_last(u.data(), next, std::max(static_cast<int64_t>(s) * bigq, static_cast<int64_t>(p)), zero);
    out.push_last(a.data(), next, q, zero);

    *nstate = out.written();
    *status = out.too_short() ? 11 : 0;
}
