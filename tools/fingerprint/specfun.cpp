// The fingerprint's cases of the special functions (s chapters): arguments
// across each function's range (special values, a logarithmic grid of both
// signs from 1e-310 to 1e308, a fine linear grid over [-60, 60], points
// near integers and half-integers, the edges of the ranges), infinities and
// NaN; the routines with a record also with no record on valid arguments;
// the functions of several arguments over a coarse set of values each.
#include <cmath>
#include <limits>
#include <vector>

#include "tools/fingerprint/fingerprint.h"

namespace fingerprint {

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

const std::vector<double> &arguments() {
    static const std::vector<double> v = [] {
        std::vector<double> a;
        for (double x : {0.0, -0.0, kInf, -kInf, kNaN, -kNaN, std::numeric_limits<double>::denorm_min(),
                         std::numeric_limits<double>::min(), std::numeric_limits<double>::max(),
                         -std::numeric_limits<double>::max(), std::numeric_limits<double>::epsilon(), 1.0, -1.0,
                         0.5, -0.5, 2.0, 0x1.fffffffffffffp-1, 0x1.0000000000001p+0})
            a.push_back(x);
        for (int k = -1240; k <= 1232; ++k) {
            const double x = std::ldexp(1.0 + 0.37 * std::fabs(std::sin(k * 0.7)), k);
            a.push_back(x);
            a.push_back(-x);
        }
        for (int k = -6000; k <= 6000; ++k) a.push_back(k * 0.01 + 0.003 * std::sin(k * 1.3));
        for (int k = -200; k <= 200; ++k) {
            a.push_back(k * 0.5);
            a.push_back(std::nextafter(k * 0.5, kInf));
            a.push_back(std::nextafter(k * 0.5, -kInf));
        }
        for (double x : {171.6, 171.7, 709.78, 709.79, 710.0, -745.2, 745.2, 26.5, 27.3, 35.0, 40.0, 104.0, 1e4,
                         1e5, 1e8, 1e15, 1e16, 1e17, 3.14159, 1.5707963267948966, 0.7853981633974483})
            a.push_back(x);
        return a;
    }();
    return v;
}

// A function of one argument with a record.
template <double (*F)(double, ZorError *)>
void with_record(Hash &h) {
    for (double x : arguments()) {
        ZorError e = fresh();
        h.num(F(x, &e));
        h.record(e);
    }
    // No record: a failure ends in a box, which the driver hashes.
    for (double x : {0.5, -1.0, 1e300, kNaN}) h.num(F(x, nullptr));
}

// A function of one argument without a record.
template <double (*F)(double)>
void plain(Hash &h) {
    for (double x : arguments()) h.num(F(x));
}

// Coarse values for the functions of several arguments.
const double kFew[] = {-1.0, -0.0, 0.0, 1e-310, 1e-200, 1e-20, 1e-5, 0.1, 0.5, 1.0, 1.5,
                       2.0,  3.7,  10.0, 55.5, 1e5,    1e20,   1e150, 1e300, kInf, kNaN};

void incomplete_gamma(Hash &h) {
    const double tols[] = {0.0, 1e-15, 1e-10, 1e-5, 0.5, 2.0, -1.0};
    const double as[] = {-1.0, 0.0, 1e-300, 1e-10, 0.3, 0.5, 1.0, 1.5, 2.0, 7.25, 20.0, 100.5, 1e3,
                         1e5,  1e7, 1e15,   1e20,  kInf, kNaN};
    const double xs[] = {-1.0, 0.0, 1e-300, 1e-10, 0.01, 0.3, 0.5, 0.99, 1.0, 1.01, 2.0,
                         7.0,  20.0, 99.0,  101.0, 1e3,  1e5, 1e7, 1e15, 1e20, kInf, kNaN};
    for (double a : as)
        for (double x : xs)
            for (double tol : tols) {
                double p = -7.0, q = -7.0;
                ZorError e = fresh();
                s14bac(a, x, tol, &p, &q, &e);
                h.num(p);
                h.num(q);
                h.record(e);
            }
}

void carlson_rc(Hash &h) {
    for (double x : kFew)
        for (double y : kFew) {
            ZorError e = fresh();
            h.num(s21bac(x, y, &e));
            h.record(e);
        }
}

template <double (*F)(double, double, double, ZorError *)>
void carlson3(Hash &h) {
    for (double x : kFew)
        for (double y : kFew)
            for (double z : kFew) {
                ZorError e = fresh();
                h.num(F(x, y, z, &e));
                h.record(e);
            }
}

void carlson_rj(Hash &h) {
    for (double x : kFew)
        for (double y : kFew)
            for (double z : kFew)
                for (double r : kFew) {
                    ZorError e = fresh();
                    h.num(s21bdc(x, y, z, r, &e));
                    h.record(e);
                }
}

const Entry kEntries[] = {
    {"s01bac", with_record<s01bac>}, {"s07aac", with_record<s07aac>}, {"s10abc", with_record<s10abc>},
    {"s10acc", with_record<s10acc>}, {"s11aac", with_record<s11aac>}, {"s11acc", with_record<s11acc>},
    {"s13aac", with_record<s13aac>}, {"s13acc", with_record<s13acc>}, {"s14aac", with_record<s14aac>},
    {"s14abc", with_record<s14abc>}, {"s17aec", with_record<s17aec>}, {"s17afc", with_record<s17afc>},
    {"s17acc", with_record<s17acc>}, {"s17adc", with_record<s17adc>}, {"s17agc", with_record<s17agc>},
    {"s17ahc", with_record<s17ahc>}, {"s17ajc", with_record<s17ajc>}, {"s17akc", with_record<s17akc>},
    {"s18acc", with_record<s18acc>}, {"s18adc", with_record<s18adc>}, {"s18ccc", with_record<s18ccc>},
    {"s18cdc", with_record<s18cdc>}, {"s18aec", with_record<s18aec>}, {"s18afc", with_record<s18afc>},
    {"s19aac", with_record<s19aac>}, {"s19abc", with_record<s19abc>}, {"s19acc", with_record<s19acc>},
    {"s19adc", with_record<s19adc>}, {"s10aac", plain<s10aac>},       {"s11abc", plain<s11abc>},
    {"s13adc", plain<s13adc>},       {"s15abc", plain<s15abc>},       {"s15acc", plain<s15acc>},
    {"s15adc", plain<s15adc>},       {"s15aec", plain<s15aec>},       {"s18cec", plain<s18cec>},
    {"s18cfc", plain<s18cfc>},       {"s20acc", plain<s20acc>},       {"s20adc", plain<s20adc>},
    {"s14bac", incomplete_gamma},    {"s21bac", carlson_rc},          {"s21bbc", carlson3<s21bbc>},
    {"s21bcc", carlson3<s21bcc>},    {"s21bdc", carlson_rj},
};

}  // namespace

const Table kSpecfun = {kEntries, sizeof kEntries / sizeof kEntries[0]};

}  // namespace fingerprint
