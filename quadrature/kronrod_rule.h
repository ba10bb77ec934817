// The Gauss-Kronrod rules on one interval, written once for the 15-, 21-
// and 61-point pairs and for any way of evaluating the integrand at a pair
// of nodes (d01ajz, d01akz, d01amz, d01apz), and their error estimate.
//
// The error estimate follows the usual recipe: the difference e of the two
// rules is scaled against the mean deviation D of the integrand over the
// interval as D * min(1, (200 e / D)^1.5), and kept above 50 eps times the
// integral of |f| so that it never claims more than the arithmetic can give.
#pragma once

#include <algorithm>
#include <cmath>

#include "zorvane/types.h"
#include "zorvane/x02.h"

namespace zor::quadrature {

// difference = |(Kronrod - Gauss) * half|; abs_integral and mean_deviation
// already scaled by the half-length; epsilon = x02ajc(), safe_min = x02amc()
// (fetched by the caller before its sums, where fewer values are live).
inline double kronrod_error(double difference, double abs_integral, double mean_deviation,
                            double epsilon, double safe_min) noexcept {
    double err = difference;
    if (mean_deviation != 0.0 && err != 0.0)
        err = mean_deviation * std::min(1.0, std::pow(200.0 * err / mean_deviation, 1.5));
    if (abs_integral > safe_min / (50.0 * epsilon)) err = std::max(50.0 * epsilon * abs_integral, err);
    return err;
}

// The order in which a rule adds its pairs of nodes; part of each result's
// bits, so each user keeps its own.
enum class PairOrder {
    gauss_first,  // the Gauss pairs (odd indexes of xgk), then the Kronrod-only ones
    by_abscissa,  // xgk[0], xgk[1], ... in turn, each Kronrod-only pair adding
                  // 0 * (its sum) to the Gauss sum
};

// The Gauss-Kronrod pair on [centre - half, centre + half] with the nodes
// +-half * xgk[k], k = 0..G+K-1, and the centre: the G Gauss nodes at the
// odd indexes k = 1, 3, ..., 2G - 1, the K Kronrod-only ones at the even
// indexes (K = G + 1 for a Gauss rule of odd order, K = G for one of even
// order). wgk[G + K] is the centre's Kronrod weight; wg[j] the Gauss weight
// of xgk[2j + 1]. centre_value is the integrand at the centre, already
// evaluated, and resg_centre its contribution to the Gauss sum (0.0 for a
// Gauss rule of even order). pair(k, &left, &right) evaluates the integrand
// at centre -/+ half * xgk[k], in the order the caller's definition fixes.
// abs_half scales the integral of |f| and the mean deviation (|half|, or
// half where the caller's interval is known to be ascending).
// Always inlined into its caller, as the rule was written in each before:
// out of line, the caller's values read by pair live behind the closure and
// cost about a sixth more instructions per application of the 61-point rule.
template <PairOrder Order, int G, int K, class Pair>
[[gnu::always_inline]] inline void gauss_kronrod_rule(Pair &&pair, double centre_value, double resg_centre,
                        const double (&wgk)[G + K + 1], const double *wg, double half,
                        double abs_half, double *result, double *abserr, double *abs_integral,
                        double *mean_deviation) {
    constexpr int kPairs = G + K;
    const double epsilon = x02ajc();
    const double safe_min = x02amc();
    double fv1[kPairs], fv2[kPairs];
    const double fc = centre_value;
    double resg = resg_centre;
    double resk = wgk[kPairs] * fc;
    double resabs = std::fabs(resk);
    if constexpr (Order == PairOrder::gauss_first) {
        for (int j = 0; j < G; ++j) {
            const int k = 2 * j + 1;
            double left, right;
            pair(k, &left, &right);
            fv1[k] = left;
            fv2[k] = right;
            const double sum = left + right;
            resg += wg[j] * sum;
            resk += wgk[k] * sum;
            resabs += wgk[k] * (std::fabs(left) + std::fabs(right));
        }
        for (int j = 0; j < K; ++j) {
            const int k = 2 * j;
            double left, right;
            pair(k, &left, &right);
            fv1[k] = left;
            fv2[k] = right;
            resk += wgk[k] * (left + right);
            resabs += wgk[k] * (std::fabs(left) + std::fabs(right));
        }
    } else {
        // Unrolled, so that the choice of weight is made while compiling.
#pragma GCC unroll 16
        for (int k = 0; k < kPairs; ++k) {
            double left, right;
            pair(k, &left, &right);
            fv1[k] = left;
            fv2[k] = right;
            const double gauss_weight = k % 2 == 1 ? wg[k / 2] : 0.0;
            resg += gauss_weight * (left + right);
            resk += wgk[k] * (left + right);
            resabs += wgk[k] * (std::fabs(left) + std::fabs(right));
        }
    }

    const double mean = resk * 0.5;
    double resasc = wgk[kPairs] * std::fabs(fc - mean);
    for (int k = 0; k < kPairs; ++k)
        resasc += wgk[k] * (std::fabs(fv1[k] - mean) + std::fabs(fv2[k] - mean));

    *result = resk * half;
    resabs *= abs_half;
    resasc *= abs_half;
    *abserr = kronrod_error(std::fabs((resk - resg) * half), resabs, resasc, epsilon, safe_min);
    *abs_integral = resabs;
    *mean_deviation = resasc;
}

}  // namespace zor::quadrature
