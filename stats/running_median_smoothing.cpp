// Running-median smoothing (g10cac) and the steps its compound smoothers are
// built from (g10cap .. g10caz).
//
// 3RSSH: running medians of 3 repeated until nothing changes, with the
// end-point rule (3R); splitting of 2-flats (S) twice at most, each followed
// by 3R when it changed something; hanning (H). 4253H: running medians of
// 4 (re-centred by means of 2), of 5, of 3, the end-point rule, hanning.
// g10cac applies one pass to the data, the same pass to the residuals, and
// adds the two smooth parts ("twice").
//
// Every step works in place but reads only the values it received: the
// medians of 3 and hanning carry the previous entry value along, the
// splitting step keeps a sliding copy of six entry values, the medians of 4
// and 5 a ring of span entry values, and each writes behind its reads.
// Medians select values and the means are halves and quarters, so the
// smoothers are exact for data of few significant bits. Which of three
// values lies between the others is read from the signs of differences,
// not from a product of two, which underflows for tiny data.
#include <cmath>
#include <cstdint>
#include <limits>

#include "frame/report.h"
#include "zorvane/f06.h"
#include "zorvane/g02.h"
#include "zorvane/g10.h"
#include "zorvane/m01.h"

namespace zor::stats {
namespace {

// The sign of the product d1 d2 (-1, 0 or 1; 2 when the product is NaN),
// found without forming it: the product of two differences of tiny values
// underflows to 0 and would hide their order (a difference of two doubles
// is never 0 unless they are equal, so the signs of the factors are exact).
int product_sign(double d1, double d2) {
    if (std::isnan(d1) || std::isnan(d2)) return 2;
    if (d1 == 0.0 || d2 == 0.0) return std::isinf(d1) || std::isinf(d2) ? 2 : 0;
    return (d1 < 0.0) == (d2 < 0.0) ? 1 : -1;
}

// (y[i+1] - y[i]) (y[i-1] - y[i-2]) < 0 and the like: the factors of
// opposite signs.
bool opposite(double d1, double d2) { return product_sign(d1, d2) == -1; }

}  // namespace
}  // namespace zor::stats

extern "C" ZOR_API void g10cap(double a, double b, double c, double *out, Integer *changed) {
    using zor::stats::product_sign;
    double med = b;
    if (product_sign(c - b, b - a) == -1) {  // b lies outside [a, c]
        *changed = 1;
        med = a;
        const int s = product_sign(c - b, c - a);
        if (s == -1 || s == 0) med = c;  // c lies between a and b
    }
    *out = med;
}

extern "C" ZOR_API void g10caw(double y[], Integer n, Integer *changed) {
    double before = y[0];  // entry value of y[i-1]
    for (Integer i = 1; i < n - 1; ++i) {
        const double here = y[i];
        g10cap(before, here, y[i + 1], &y[i], changed);
        before = here;
    }
}

extern "C" ZOR_API void g10car(double y[], Integer n) {
    Integer ignored = 0;
    g10cap(3.0 * y[1] - 2.0 * y[2], y[0], y[1], &y[0], &ignored);
    g10cap(3.0 * y[n - 2] - 2.0 * y[n - 3], y[n - 1], y[n - 2], &y[n - 1], &ignored);
}

extern "C" ZOR_API void g10cas(double y[], Integer n) {
    Integer changed;
    do {
        changed = 0;
        g10caw(y, n, &changed);
    } while (changed != 0);
    g10car(y, n);
}

extern "C" ZOR_API void g10caq(double y[], Integer n, Integer *changed) {
    // e[k] is the entry value of y[i-3+k] for the i in hand, k = 0 .. 5,
    // with y[-1] read as y[2] and y[n] as y[n-3]; e[0] is first read at
    // i = 3 and e[5] only while i < n-2.
    double e[6] = {0.0, y[2], y[0], y[1], y[2], y[3]};
    for (Integer i = 1; i < n; ++i) {
        const bool flat = e[2] == e[3] && zor::stats::opposite(e[4] - e[3], e[2] - e[1]);
        if (flat) {
            if (i >= 3) g10cap(3.0 * e[1] - 2.0 * e[0], e[2], e[1], &y[i - 1], changed);
            if (i < n - 2) g10cap(3.0 * e[4] - 2.0 * e[5], e[3], e[4], &y[i], changed);
        }
        for (int k = 0; k < 5; ++k) e[k] = e[k + 1];
        // e[5] becomes the entry value of y[i+3]: not yet written when it
        // exists (writes reach y[i] only); y[n] stands for y[n-3], whose
        // entry value is e[2] now.
        const Integer next = i + 3;
        if (next < n) {
            e[5] = y[next];
        } else if (next == n) {
            e[5] = e[2];
        }
    }
}

extern "C" ZOR_API void g10cat(double y[], Integer n) {
    double before = y[0];  // entry value of y[i-1]
    for (Integer i = 1; i < n - 1; ++i) {
        const double here = y[i];
        y[i] = (y[i + 1] + here + here + before) / 4.0;
        before = here;
    }
}

extern "C" ZOR_API void g10cao(double y[], Integer n, Integer span, double window[], Integer index[]) {
    // Spans 4 and 5 are the only ones the smoothers use; the rank buffer is
    // sized for them, so nothing is allocated and nothing can fail.
    if (span < 4 || span > 5) return;
    std::uint32_t rank[5];
    const auto count = static_cast<std::uint32_t>(span);
    f06efc(span, y, 1, window, 1);
    for (Integer s = 0; s + span <= n; ++s) {
        ZorError inner = zor::quiet_record();
        m01dsc(window, count, static_cast<Integer>(sizeof(double)), compare, Zor_SortAscending, rank, &inner);
        m01zac(rank, count, &inner);
        for (Integer k = 0; k < span; ++k) index[k] = static_cast<Integer>(rank[k]);
        const double median = span == 5 ? window[index[2]] : (window[index[1]] + window[index[2]]) / 2.0;
        y[s + 2] = median;
        // The oldest value, y[s], sits in slot s mod span; y[s+span] is
        // still an entry value, since the writes trail the reads.
        if (s + span < n) window[s % span] = y[s + span];
    }
}

extern "C" ZOR_API void g10cav(double y[], Integer n, double *last, double window[]) {
    const double e = y[n - 1];
    const double f = y[n - 2];
    *last = e;
    Integer index[4];
    g10cao(y, n, 4, window, index);
    y[1] = (y[1] + y[0]) / 2.0;
    y[n - 1] = (e + f) / 2.0;
}

extern "C" ZOR_API void g10cax(double y[], Integer n, double last) {
    for (Integer i = 1; i < n - 1; ++i) y[i] = (y[i + 1] + y[i]) / 2.0;
    y[n - 1] = last;
}

extern "C" ZOR_API void g10cau(double y[], Integer n, double window[]) {
    double u, v;
    Integer ignored = 0;
    g10cap(y[0], y[1], y[2], &u, &ignored);
    g10cap(y[n - 1], y[n - 2], y[n - 3], &v, &ignored);
    Integer index[5];
    g10cao(y, n, 5, window, index);
    y[1] = u;
    y[n - 2] = v;
}

extern "C" ZOR_API void g10cay(double y[], Integer n) {
    g10cas(y, n);
    Integer changed = 0;
    g10caq(y, n, &changed);
    if (changed != 0) {
        g10cas(y, n);
        changed = 0;
        g10caq(y, n, &changed);
        if (changed != 0) g10cas(y, n);
    }
    g10cat(y, n);
}

extern "C" ZOR_API void g10caz(double y[], Integer n) {
    double window[5];
    double last;
    g10cav(y, n, &last, window);
    g10cax(y, n, last);
    g10cau(y, n, window);
    Integer ignored = 0;
    g10caw(y, n, &ignored);
    g10car(y, n);
    g10cat(y, n);
}

extern "C" ZOR_API void g10cac(Zor_SmoothType smoother, Integer n, const double y[], double smooth[],
                               double rough[], ZorError *fail) {
    static const char *const name = "g10cac";
    zor::clear_code(fail);
    if (smoother != Zor_3RSSH && smoother != Zor_4253H) {
        zor::report(fail, name, ZE_BAD_PARAM, "smoother");
        return;
    }
    if (n <= 6) {
        zor::report(fail, name, ZE_INT_ARG_LE, "n", "6", "n", n);
        return;
    }

    // A median with a NaN among its values is no median (every comparison
    // is false), and a value of either smoother can depend on values far
    // away: data with a NaN have no smooth part.
    bool has_nan = false;
    for (Integer i = 0; i < n && !has_nan; ++i) has_nan = std::isnan(y[i]);
    if (has_nan) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        for (Integer i = 0; i < n; ++i) smooth[i] = rough[i] = nan;
        zor::report_success(fail, name);
        return;
    }

    void (*const pass)(double[], Integer) = smoother == Zor_3RSSH ? g10cay : g10caz;
    f06efc(n, y, 1, smooth, 1);
    pass(smooth, n);
    for (Integer i = 0; i < n; ++i) rough[i] = y[i] - smooth[i];
    pass(rough, n);
    for (Integer i = 0; i < n; ++i) {
        smooth[i] = rough[i] + smooth[i];
        rough[i] = y[i] - smooth[i];
    }
    zor::report_success(fail, name);
}
