// The standard normal deviate (g01cec) and the bivariate normal probability
// (g01hac).
//
// Method of g01cec. Three rational approximations: in q = p - 1/2 scaled by
// sqrt(2 pi) and squared for |q| <= 0.3, in |q| - 0.3 for 0.3 < |q| <= 0.42,
// and in r = sqrt(-2 ln min(p, 1 - p)) beyond, where the deviate is r plus a
// rational correction.
//
// Method of g01hac. With c^2 = (x^2 + y^2 - 2 rho x y) / (1 - rho^2), the
// probability is exp(-c^2/2) / (2 pi) times a fifteen-term series in c whose
// terms follow a three-term recurrence from the angles acos(t1), acos(t2)
// of the point's projections, plus marginal terms by the signs of x, y, t1
// and t2. Where exp(-c^2/2) underflows, and at |rho| = 1, the distribution
// has collapsed onto its marginals and a closed limit form is used.
#include <algorithm>
#include <cmath>

#include "frame/report.h"
#include "specfun/series.h"
#include "zorvane/g01.h"
#include "zorvane/s15.h"
#include "zorvane/x02.h"

namespace zor::stats {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// The central range: t A1(t^2) / B1(t^2), t = sqrt(2 pi) q. Coefficients by
// ascending power.
constexpr double kA1[8] = {1.0,
                           -41.63362762616374,
                           64.94128979404664,
                           -36.89355386573687,
                           8.984374887949292,
                           -0.8486205099916682,
                           0.01799227452322391,
                           0.00012434847784254828};
constexpr double kB1[8] = {1.0,
                           -41.80029429283041,
                           71.84967217618504,
                           -46.45534714071778,
                           13.57696314152835,
                           -1.714887182301168,
                           0.06929108687616727,
                           1.5e-09};

// The middle range: A2(r) / B2(r), r = |q| - 0.3; A2(0) is the deviate at
// p = 0.8.
constexpr double kA2[6] = {0.8416212335733377,  -6.002063030711376, -0.4722617278101355,
                           68.25030402764662,   -96.23966784668193, -10.47655255702662};
constexpr double kB2[6] = {1.0,                -11.37563668160269, 41.33878042998575,
                           -43.59278882675467, -21.25589975172773, 25.0861060307781};

// The tails: r + A3(r) / B3(r), r = sqrt(-2 ln min(p, 1 - p)).
constexpr double kA3[7] = {-3.012472607913056, 2.982419254309647,  22.70676420727861,
                           7.670763790822552,  0.5519186629029667, 0.007985443046076538,
                           4.150184151574655e-06};
constexpr double kB3[7] = {1.0,
                           1.239758125817922,
                           -12.05350980555889,
                           -12.023590582199258,
                           -2.373035796200643,
                           -0.11934402820315079,
                           -0.001216250189896074};

// K_1 .. K_15 of the bivariate series (K_1 near sqrt(pi/2), K_2 near -1).
constexpr double kSeries[15] = {1.2533139981133488,     -0.9999965103691757,     0.6266247471388643,
                                -0.3331772955807063,    0.1562074741613398,      -0.06578280633906367,
                                0.02491553885120917,    -0.008348891468410323,   0.0023979262116288155,
                                -0.0005665277298906061, 0.00010508139384820294,  -1.4495937454221354e-05,
                                1.3832041191137141e-06, -8.083999468696517e-08,  2.168140662177079e-09};

// |v| with the sign of g: -|v| when g <= 0, else |v|.
double signed_by(double g, double v) { return g <= 0.0 ? -std::fabs(v) : std::fabs(v); }

// The bivariate probability for 0 < |rho| < 1 away from the limit forms:
// s = sqrt(1 - rho^2), d^2 = x^2 + y^2 - 2 x y rho, c = d / s and
// e = -c^2/2 above ln of the safe minimum.
double bivariate_series(double x, double y, double rho, double d, double c, double e) {
    const double h = std::sqrt(0.5);
    double t1 = (x * rho - y) / d;
    double t2 = (y * rho - x) / d;
    const double sx = x <= 0.0 ? 1.0 : -1.0;
    const double sy = y <= 0.0 ? 1.0 : -1.0;
    const double tau1 = t1 <= 0.0 ? -1.0 : 1.0;
    const double tau2 = t2 <= 0.0 ? -1.0 : 1.0;
    const double g1 = tau1 * sx;
    const double g2 = tau2 * sy;
    t1 = std::min(std::fabs(t1), 1.0);
    t2 = std::min(std::fabs(t2), 1.0);
    const double theta1 = std::acos(t1);
    const double theta2 = std::acos(t2);
    const double u1 = std::fabs(x) / c;
    const double u2 = std::fabs(y) / c;

    double terms[16];  // A_0 .. A_15
    terms[0] = signed_by(g1, theta1) + signed_by(g2, theta2);
    terms[1] = signed_by(g1, u1) + signed_by(g2, u2);
    double w1 = signed_by(g1, u1);
    double w2 = signed_by(g2, u2);
    double cpow = c;
    double sum = terms[0] - terms[1] * kSeries[0] * c;
    for (int n = 2; n <= 15; ++n) {
        w1 = w1 * t1;
        w2 = w2 * t2;
        cpow = c * cpow;
        const double dn = static_cast<double>(n);
        terms[n] = ((dn - 1.0) * terms[n - 2] + w2 + w1) / dn;
        sum = sum - terms[n] * kSeries[n - 1] * cpow;
    }
    double prob = std::exp(e) * sum / kTwoPi;
    if (tau1 < 0.0) prob = prob + 0.5 * sx * s15adc(h * std::fabs(x));
    if (tau2 < 0.0) prob = prob + 0.5 * sy * s15adc(h * std::fabs(y));
    if (sx < 0.0 && sy < 0.0) prob = prob + 1.0;
    return prob;
}

}  // namespace
}  // namespace zor::stats

using namespace zor::stats;

extern "C" ZOR_API double g01cec(double p, ZorError *fail) {
    zor::clear_code(fail);
    if (!(p > 0.0)) {
        zor::report(fail, "g01cec", ZE_REAL_ARG_LE, "p", "0.0", "p", p);
        return 0.0;
    }
    if (!(p < 1.0)) {
        zor::report(fail, "g01cec", ZE_REAL_ARG_GE, "p", "1.0", "p", p);
        return 0.0;
    }
    using zor::specfun::horner;
    const double q = p - 0.5;
    const double s = q > 0.0 ? 1.0 : -1.0;
    double v;
    if (std::fabs(q) <= 0.3) {
        const double t = std::sqrt(kTwoPi) * q;
        const double r = t * t;
        v = t * horner(kA1, r) / horner(kB1, r);
    } else if (std::fabs(q) <= 0.42) {
        const double r = std::fabs(q) - 0.3;
        v = s * horner(kA2, r) / horner(kB2, r);
    } else {
        const double r = std::sqrt(-2.0 * std::log(std::min(p, 1.0 - p)));
        v = s * (horner(kA3, r) / horner(kB3, r) + r);
    }
    zor::report_success(fail, "g01cec");
    return v;
}

extern "C" ZOR_API double g01hac(double x, double y, double rho, ZorError *fail) {
    zor::clear_code(fail);
    // Written negated so that a NaN rho is reported by the first check.
    if (!(rho <= 1.0)) {
        zor::report(fail, "g01hac", ZE_REAL_ARG_GT, "rho", "1.0", "rho", rho);
        return 0.0;
    }
    if (!(rho >= -1.0)) {
        zor::report(fail, "g01hac", ZE_REAL_ARG_LT, "rho", "-1.0", "rho", rho);
        return 0.0;
    }
    const double lnmin = std::log(x02amc());
    const double h = std::sqrt(0.5);
    double v;
    if (rho == 0.0) {
        v = 0.25 * s15adc(-h * y) * s15adc(-h * x);
    } else if (x == 0.0 && y == 0.0) {
        v = std::asin(rho) / kTwoPi + 0.25;
    } else {
        const double s = std::sqrt(1.0 - rho * rho);
        double d = 0.0, c = 0.0, e = 0.0;
        if (s != 0.0) {
            d = std::sqrt(x * x + y * y - 2.0 * x * y * rho);
            c = d / s;
            e = -(c * 0.5 * c);
        }
        if (s == 0.0 || e <= lnmin) {
            if (rho >= 0.0) {
                v = 0.5 * s15adc(-h * std::min(x, y));
            } else if (x <= -y) {
                v = 0.0;
            } else {
                v = 0.5 * (s15adc(-h * x) - s15adc(h * y));
            }
        } else {
            v = bivariate_series(x, y, rho, d, c, e);
        }
    }
    if (v < 0.0) v = 0.0;
    zor::report_success(fail, "g01hac");
    return v;
}
