// Reference vectors: discrete variates by inversion of a cumulative table
// with a guide table (Poisson, binomial and caller's tables), and
// multivariate normal vectors from a mean and the upper triangular factor of
// the covariance.
//
// Discrete vector layout (positions counted from 1, position j at index
// j - 1): [0] the guide count G, [1] the offset c between positions and
// values stored so that truncation gives c back, [2 .. s-2] the guide (G
// positions plus 0.5), [s-1 .. NR-1] the cumulative table ending in exactly
// 1.0, the entry at position j belonging to the value j + c. Guide entry k
// holds the first position whose cumulative probability exceeds k/G, so a
// draw costs one look-up and a short forward search.
//
// The Poisson and binomial tables cover a window of 7.15 standard deviations
// each side of the mean (8.5 more on one side); the probabilities are built
// by ratios of neighbours from the mode (Stirling's series for the mode's
// probability) or from an end, and summed in the order that defines the
// table: down from the mode, then up.
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "frame/alloc.h"
#include "frame/matrix.h"
#include "frame/report.h"
#include "random/generator.h"
#include "zorvane/x02.h"

using zor::random::kTwoPi;

namespace {

// Completes a discrete vector of nr entries whose table occupies positions
// first..nr, for any offset and sizes that fit 53 bits.
void complete_discrete(int64_t offset, int64_t first, double *r, int64_t nr) noexcept {
    const int64_t g = first - 3;
    r[0] = static_cast<double>(g);
    r[1] = static_cast<double>(offset) + 0.5;
    if (std::trunc(r[1]) > static_cast<double>(offset)) r[1] -= 1.0;
    const double total = r[nr - 1];
    for (int64_t j = first; j <= nr; ++j) r[j - 1] = r[j - 1] / total;
    const double step = 1.0 / static_cast<double>(g);
    double v = 0.0;
    int64_t j = first;
    for (int64_t k = 2; k <= first - 2; ++k) {
        while (r[j - 1] <= v) ++j;
        r[k] = static_cast<double>(j) + 0.5;
        v = v + step;
    }
}

// Stirling's correction ln(n!) - ln(sqrt(2 pi x) (x/e)^x) to three or four
// terms; the coefficients as stored.
inline double stirling3(double x) noexcept {
    const double x2 = x * x;
    return (0.0833333333333333 - (0.002777777777777778 - 0.0007936507936507937 / x2) / x2) / x;
}
inline double stirling4(double x) noexcept {
    const double x2 = x * x;
    return (0.0833333333333333 -
            (0.002777777777777778 - (0.0007936507936507937 - 0.0005952380952380952 / x2) / x2) / x2) /
           x;
}

// Largest Poisson mean accepted: its window end (t + 8.5) + 7.15 sqrt(t)
// stays below 2^31, so every value and position of the table is an Integer.
constexpr double kMaxPoissonMean = 2147152000.0;

}  // namespace

extern "C" ZOR_API void g05exz(Integer offset, Integer first, double r[], Integer nr) {
    complete_discrete(offset, first, r, nr);
}

extern "C" ZOR_API Integer g05eyc(const double r[]) {
    const double u = zor::random::next_uniform();
    const auto k = static_cast<int64_t>(u * r[0]);
    auto j = static_cast<int64_t>(r[k + 2]);
    while (r[j - 1] < u) ++j;
    return static_cast<Integer>(j + static_cast<int64_t>(r[1]));
}

extern "C" ZOR_API void g05ecc(double t, double **r, ZorError *fail) {
    *r = nullptr;
    zor::clear_code(fail);
    if (!(t >= 0.0)) {  // a NaN mean is refused as a negative one
        zor::report(fail, "g05ecc", ZE_REAL_ARG_LT, "t", "0.0", "t", t);
        return;
    }
    if (t > kMaxPoissonMean) {
        zor::report(fail, "g05ecc", ZE_REAL_ARG_GT, "t", "2147152000.0", "t", t);
        return;
    }
    const double root = std::sqrt(t);
    const auto nr = static_cast<int64_t>(std::ceil(20.0 * root)) + 20;
    zor::Buffer<double> v(static_cast<std::size_t>(nr));
    if (!v.ok()) {
        zor::report(fail, "g05ecc", ZE_ALLOC_FAIL);
        return;
    }
    double *x = v.data();
    const double w = root * 7.15;
    const auto hi = static_cast<int64_t>(t + 8.5 + w);
    int64_t lo = static_cast<int64_t>(t - w);
    if (lo < 0) lo = 0;
    const int64_t c = hi - nr;
    const int64_t s = lo - c;
    auto at = [&](int64_t value) -> double & { return x[value - c - 1]; };
    if (lo > 0) {
        const auto m = static_cast<int64_t>(t);
        const double big_m = static_cast<double>(m);
        const double pm = std::pow(t / big_m, static_cast<double>(m)) *
                          std::exp((big_m - t) - stirling3(big_m)) / std::sqrt(kTwoPi * big_m);
        double p = pm, xv = big_m;
        for (int64_t value = m; value >= lo; --value) {
            at(value) = p;
            p = p * xv / t;
            xv -= 1.0;
        }
        for (int64_t value = lo + 1; value <= m; ++value) at(value) = at(value) + at(value - 1);
        double sum = at(m);
        p = pm;
        xv = big_m;
        for (int64_t value = m + 1; value <= hi; ++value) {
            xv += 1.0;
            p = t * p / xv;
            sum += p;
            at(value) = sum;
        }
    } else {
        double p = std::exp(-t), xv = 0.0, sum = 0.0;
        for (int64_t value = 0; value <= hi; ++value) {
            sum += p;
            at(value) = sum;
            xv += 1.0;
            p = t * p / xv;
        }
    }
    complete_discrete(c, s, x, nr);
    zor::report_success(fail, "g05ecc");
    *r = v.release();
}

extern "C" ZOR_API void g05edc(Integer n, double p, double **r, ZorError *fail) {
    zor::clear_code(fail);
    *r = nullptr;
    if (n < 0) {
        zor::report(fail, "g05edc", ZE_INT_ARG_LT, "n", "0", "n", n);
        return;
    }
    if (!(p >= 0.0)) {  // a NaN probability is refused as a negative one
        zor::report(fail, "g05edc", ZE_REAL_ARG_LT, "p", "0.0", "p", p);
        return;
    }
    if (p > 1.0) {
        zor::report(fail, "g05edc", ZE_REAL_ARG_GT, "p", "1.0", "p", p);
        return;
    }
    const double dn = n;
    const auto nr = static_cast<int64_t>(std::ceil(20.0 * std::sqrt((1.0 - p) * dn * p))) + 20;
    zor::Buffer<double> v(static_cast<std::size_t>(nr));
    if (!v.ok()) {
        zor::report(fail, "g05edc", ZE_ALLOC_FAIL);
        return;
    }
    double *x = v.data();
    const double mu = dn * p;
    const double w = std::sqrt((1.0 - p) * mu) * 7.15;
    double upper, lower;
    if (p <= 0.5) {
        upper = w + mu + 8.5;
        lower = mu - w;
    } else {
        upper = mu + w + 1.0;
        lower = mu - w - 7.5;
    }
    // Bounded in double before the truncation, so that no conversion can
    // overflow for large n.
    if (upper > dn) upper = dn;
    if (lower < 0.0) lower = 0.0;
    const auto hi = static_cast<int64_t>(upper);
    const auto lo = static_cast<int64_t>(lower);
    const int64_t c = hi - nr;
    const int64_t s = lo - c;
    const double n1 = dn + 1.0;
    auto at = [&](int64_t value) -> double & { return x[value - c - 1]; };
    if (p <= 0.5 && lo == 0) {
        const double q = p / (1.0 - p);
        double pr = std::pow(1.0 - p, dn), xv = 0.0, sum = 0.0;
        for (int64_t value = 0; value <= hi; ++value) {
            sum += pr;
            at(value) = sum;
            xv += 1.0;
            pr = (n1 - xv) * pr * q / xv;
        }
    } else if (p > 0.5 && hi == n) {
        const double q = (1.0 - p) / p;
        double pr = std::pow(p, dn), xv = 0.0;
        at(n) = pr;
        for (int64_t value = static_cast<int64_t>(n) - 1; value >= lo; --value) {
            xv += 1.0;
            pr = (n1 - xv) * pr * q / xv;
            at(value) = pr;
        }
        for (int64_t value = lo + 1; value <= hi; ++value) at(value) = at(value) + at(value - 1);
    } else {
        const double q = (1.0 - p) / p;
        const auto m = static_cast<int64_t>(mu);
        const double big_m = static_cast<double>(m), big_k = dn - big_m;
        const double d = stirling3(dn) - stirling4(big_m) - stirling4(big_k);
        double series = 1.0, term = 1.0;
        for (int k = 1; k <= 5; ++k) {
            term = term * d / k;
            series = series + term;
        }
        const double pm = std::pow((1.0 - p) * dn / big_k, big_k) *
                          (std::pow(mu / big_m, big_m) * std::sqrt(dn / (big_k * kTwoPi * big_m))) * series;
        double pr = pm, xv = big_m;
        for (int64_t value = m; value >= lo; --value) {
            at(value) = pr;
            pr = xv * q * pr / (n1 - xv);
            xv -= 1.0;
        }
        for (int64_t value = lo + 1; value <= m; ++value) at(value) = at(value) + at(value - 1);
        double sum = at(m);
        pr = pm;
        xv = big_m;
        for (int64_t value = m + 1; value <= hi; ++value) {
            xv += 1.0;
            pr = (n1 - xv) * pr / (xv * q);
            sum += pr;
            at(value) = sum;
        }
    }
    complete_discrete(c, s, x, nr);
    zor::report_success(fail, "g05edc");
    *r = v.release();
}

extern "C" ZOR_API void g05exc(const double p[], Integer np, Integer ix1, Zor_DistribTable df, double **r,
                               ZorError *fail) {
    *r = nullptr;
    zor::clear_code(fail);
    if (df != Zor_ProbTable && df != Zor_CumProbTable) {
        zor::report(fail, "g05exc", ZE_BAD_PARAM, "df");
        return;
    }
    if (np < 1) {
        zor::report(fail, "g05exc", ZE_INT_ARG_LT, "np", "1", "np", np);
        return;
    }
    // The values ix1 .. ix1 + np - 1 are handed out as Integers.
    if (static_cast<int64_t>(ix1) + np - 1 > INT32_MAX) {
        zor::report(fail, "g05exc", ZE_BAD_PARAM, "ix1");
        return;
    }
    const auto nr = static_cast<int64_t>(std::ceil(1.4 * np + 0.5)) + 5;
    // Positions are passed on as Integers: a vector longer than that is
    // refused as memory the library cannot provide.
    if (nr > INT32_MAX) {
        zor::report(fail, "g05exc", ZE_ALLOC_FAIL);
        return;
    }
    zor::Buffer<double> v(static_cast<std::size_t>(nr));
    if (!v.ok()) {
        zor::report(fail, "g05exc", ZE_ALLOC_FAIL);
        return;
    }
    double *x = v.data();
    const double eps = x02ajc();
    int64_t k = 0;
    double total;
    if (df == Zor_CumProbTable) {
        // Negated comparisons: a NaN or infinite entry fails as a negative
        // one (p[0]) or as a decreasing pair (later entries) does.
        if (!(p[0] >= 0.0 && p[0] <= DBL_MAX)) {
            zor::report(fail, "g05exc", ZE_NEG_PROB, "p", "p", 0, p[0]);
            return;
        }
        for (Integer i = 1; i < np; ++i) {
            if (!(p[i] >= p[i - 1] && p[i] <= DBL_MAX)) {
                zor::report(fail, "g05exc", ZE_NOT_INCREASING, "p", "p", i - 1, p[i - 1], "p", i, p[i]);
                return;
            }
        }
        for (Integer i = 0; i < np; ++i)
            if (p[i] < 1.0) k = i + 1;
        if (k < np) ++k;  // keep the first entry that reaches 1.0
        for (int64_t i = 0; i < k; ++i) x[nr - k + i] = p[i];
        total = p[np - 1];
    } else {
        for (Integer i = 0; i < np; ++i) {
            if (!(p[i] >= 0.0 && p[i] <= DBL_MAX)) {  // NaN and Inf fail as a negative entry does
                zor::report(fail, "g05exc", ZE_NEG_PROB, "p", "p", i, p[i]);
                return;
            }
        }
        k = 1;
        for (Integer i = 0; i < np; ++i)
            if (p[i] > eps) k = i + 1;
        double sum = 0.0;
        for (int64_t i = 0; i < k; ++i) {
            sum += p[i];
            x[nr - k + i] = sum;
        }
        total = sum;
    }
    if (x[nr - 1] == 0.0) {
        zor::report(fail, "g05exc", ZE_ALL_PROB_ZERO, "p");
        return;
    }
    const int64_t c = static_cast<int64_t>(ix1) - nr + k - 1;
    int64_t s = nr;
    for (int64_t j = nr - k + 1; j <= nr; ++j) {
        if (x[j - 1] > eps) {
            s = j;
            break;
        }
    }
    complete_discrete(c, s, x, nr);
    if (std::fabs(total - 1.0) > (static_cast<double>(np) + 10.0) * eps) {
        zor::report(fail, "g05exc", ZE_PROB_NOT_ONE, total);  // the vector is usable all the same
    } else {
        zor::report_success(fail, "g05exc");
    }
    *r = v.release();
}

extern "C" ZOR_API void g05eac(const double a[], Integer n, const double c[], Integer tdc, double eps, double **r,
                               ZorError *fail) {
    *r = nullptr;
    zor::clear_code(fail);
    if (n < 1) {
        zor::report(fail, "g05eac", ZE_INT_ARG_LT, "n", "1", "n", n);
        return;
    }
    if (tdc < n) {
        zor::report(fail, "g05eac", ZE_2_INT_ARG_LT, "tdc", tdc, "n", n, "tdc", "n");
        return;
    }
    if (!(eps >= 0.0)) {  // NaN fails too
        zor::report(fail, "g05eac", ZE_REAL_ARG_LT, "eps", "0.0", "eps", eps);
        return;
    }
    const double dn = n;
    if (eps > 1.0 / (10.0 * dn)) {
        zor::report(fail, "g05eac", ZE_2_REAL_ARG_GT, "eps", eps, "0.1/n", 0.1 / dn, "eps", "0.1/n");
        return;
    }
    // (n + 2)(n + 1)/2 + 1 entries, the product checked.
    std::size_t count;
    if (!zor::size_product(static_cast<std::size_t>(n) + 2, static_cast<std::size_t>(n) + 1, &count)) {
        zor::report(fail, "g05eac", ZE_ALLOC_FAIL);
        return;
    }
    zor::Buffer<double> v(count / 2 + 1);
    if (!v.ok()) {
        zor::report(fail, "g05eac", ZE_ALLOC_FAIL);
        return;
    }
    double *x = v.data();
    x[0] = dn + 0.5;
    for (Integer i = 0; i < n; ++i) x[1 + i] = a[i];
    // Entries a failed factorisation does not reach are handed over as 0.0.
    for (std::size_t i = static_cast<std::size_t>(n) + 1; i < count / 2 + 1; ++i) x[i] = 0.0;
    double *rr = x + n + 1;
    // R(i, j), 1 <= i <= j <= n, packed by rows.
    auto rij = [&](int64_t i, int64_t j) -> double & {
        return rr[(i - 1) * static_cast<int64_t>(n) - (i - 1) * (i - 2) / 2 + (j - i)];
    };
    const auto C = zor::Matrix<const double>::from_one(c, tdc);
    const double e = x02ajc();
    double cmax = 0.0;
    for (int64_t i = 1; i <= n; ++i)
        if (C(i, i) > cmax) cmax = C(i, i);
    const double delta = ((eps > e ? eps : e) * dn + (dn + 3.0) * e / 2.0) * cmax;
    for (int64_t i = 1; i <= n; ++i) {
        for (int64_t j = i; j <= n; ++j) {
            double s = C(i, j);
            for (int64_t k = 1; k < i; ++k) s = s - rij(k, i) * rij(k, j);
            if (j > i) {
                rij(i, j) = s / rij(i, i);
            } else {
                // NaN fails too. A sum that overflows, of a finite pivot
                // and tolerance, is taken at a quarter: the square root
                // of 4 is exact, so the factor is that of an unbounded
                // range.
                const double sum = delta + s;
                if (sum == HUGE_VAL && s < HUGE_VAL && delta < HUGE_VAL) {
                    rij(i, i) = std::sqrt(delta / 4.0 + s / 4.0) * 2.0;
                    continue;
                }
                s = sum;
                if (!(s > 0.0)) {
                    zor::report(fail, "g05eac", ZE_NOT_POS_SEM_DEF, "C");
                    *r = v.release();  // the partly filled vector, for the caller to free
                    return;
                }
                rij(i, i) = std::sqrt(s);
            }
        }
    }
    *r = v.release();
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, "g05eac");
}

extern "C" ZOR_API void g05ezc(double x[], const double r[]) {
    const auto n = static_cast<int64_t>(r[0]);
    for (int64_t i = 0; i < n; ++i) x[i] = r[1 + i];
    const double *rr = r + n + 1;
    for (int64_t i = 0; i < n; ++i) {
        const double z = g05ddc(0.0, 1.0);
        for (int64_t j = i; j < n; ++j) x[j] = rr[j - i] * z + x[j];
        rr += n - i;
    }
}
