// Eigenvalues of a real upper Hessenberg matrix by the double-shift QR
// iteration (implicit Francis steps with 3 x 3 reflections), deflating one
// eigenvalue or a pair at a time from the bottom of the active block; and,
// in the vector variant, the eigenvectors from the real Schur form left by
// the iteration, back-transformed by the accumulated similarities.
//
// Rows and columns are numbered from 1: element (i, j) of h is
// h[(i-1)*tdh + (j-1)], r[i] is r[i-1]. The two routines share one
// iteration; the vector variant transforms whole rows and columns and
// accumulates into v, the other touches only the active block.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "frame/alloc.h"
#include "frame/complex.h"
#include "frame/matrix.h"
#include "frame/report.h"
#include "linalg/hessenberg_sweep.h"
#include "zorvane/f02.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

namespace {

struct HessNorm {
    double norm;   // sum of |h(i, j)| over the Hessenberg part
    double count;  // its element count, n + n(n+1)/2 - 1
};

HessNorm hessenberg_norm(Integer n, double h[], Integer tdh) noexcept {
    double norm = 0.0;
    const auto H = zor::Matrix<double>::from_one(h, tdh);
    for (Integer i = 1; i <= n; ++i)
        for (Integer j = (i > 1 ? i - 1 : 1); j <= n; ++j) norm += std::fabs(H(i, j));
    const std::int64_t nn = n;
    const std::int64_t count = nn + nn * (nn + 1) / 2 - 1;
    return {norm, static_cast<double>(count)};
}

// The iteration forms products of two elements (the shift product w, the
// first column of the double step), which underflow or overflow for a
// matrix whose elements are all below about 2^-511 or above 2^511; every
// deflation test then fails and the budget runs out on a harmless matrix.
// Such a matrix is brought to a largest element in [1/2, 1) by a power of
// 2, and its eigenvalues are scaled back; inside this range nothing is
// scaled.
constexpr int kSafeExponent = 256;

// The exponent e by which the Hessenberg part of h is divided (2^e), 0 when
// it needs no scaling.
int range_exponent(Integer n, const double h[], Integer tdh) noexcept {
    const auto H = zor::Matrix<const double>::from_one(h, tdh);
    double big = 0.0;
    for (Integer i = 1; i <= n; ++i)
        for (Integer j = (i > 1 ? i - 1 : 1); j <= n; ++j) big = std::fmax(big, std::fabs(H(i, j)));
    if (!(big > 0.0) || !std::isfinite(big)) return 0;
    int e = 0;
    std::frexp(big, &e);
    return (e < -kSafeExponent || e > kSafeExponent) ? e : 0;
}

void scale_hessenberg(Integer n, double h[], Integer tdh, int e) noexcept {
    const auto H = zor::Matrix<double>::from_one(h, tdh);
    for (Integer i = 1; i <= n; ++i)
        for (Integer j = (i > 1 ? i - 1 : 1); j <= n; ++j) H(i, j) = std::ldexp(H(i, j), -e);
}

void unscale(Complex r[], Integer from, Integer to, int e) noexcept {
    if (e == 0) return;
    for (Integer i = from; i <= to; ++i) {
        r[i - 1].re = std::ldexp(r[i - 1].re, e);
        r[i - 1].im = std::ldexp(r[i - 1].im, e);
    }
}

// Steps the rows of v wait for at most: each flush reads and writes the
// rows of v once, so the longer the log the less of v's traffic; the log
// itself (kLogFields doubles a step, under 1 MiB) is read once for each set
// of rows.
constexpr Integer kLogSteps = 16384;

// The iteration. With vectors, low..high bound the active rows and v is
// accumulated; without, low = 1, high = n and v is not referenced. Returns
// false when the budget of 30 n iterations is spent, with *stop the bottom
// row of the block then active (positions stop+1..high are found).
bool iterate(bool vectors, Integer n, Integer low, Integer high, double acc, double h[],
             Integer tdh, double v[], Integer tdv, Complex r[], Integer iter[],
             const HessNorm &hn, Integer *stop) noexcept {
    const double tiny = x02akc() / x02ajc();
    const double mean = hn.norm / hn.count;
    Integer en = high;
    double t = 0.0;
    std::int64_t itn = 30 * static_cast<std::int64_t>(n);
    const Integer last_col = n;

    const auto H = zor::Matrix<double>::from_one(h, tdh);
    const auto V = zor::Matrix<double>::from_one(v, tdv);
    // The run of steps waiting for the rows that take them late: rows
    // row0..first of H take all of it, a row i past first the steps from
    // column i on, and with vectors rows low..high of v all of it (through
    // the log).
    zor::linalg::SweepRun run;
    // With vectors the rows of v wait longer, for the steps of many runs, in
    // a log; without room for one they take each run with the rows of H.
    zor::linalg::StepLog log;
    zor::Buffer<double> log_space, log_work;
    if (vectors && low <= high) {
        // About sixteen sweeps' worth, so that a small matrix asks for
        // little space.
        const Integer steps = n < kLogSteps / 16 ? (n < 16 ? 256 : 16 * n) : kLogSteps;
        const std::size_t fields = zor::linalg::kLogFields, lanes = zor::linalg::kSweepLanesMax;
        log_space = zor::Buffer<double>(static_cast<std::size_t>(steps) * fields);
        log_work = zor::Buffer<double>(static_cast<std::size_t>(n + 2) * lanes);
        if (log_space.ok() && log_work.ok()) {
            log.rec = log_space.data();
            log.capacity = steps;
        }
    }
    auto flush_log = [&] {
        if (log.count > 0)
            zor::linalg::apply_log(log, V.ptr(low, 1), tdv, high - low + 1, log_work.data());
    };
    auto flush = [&](Integer row0) {
        // row0 (1 or l) <= m <= first.
        const Integer first = run.first;
        zor::linalg::sweep_rows(run, H.ptr(row0, 1), tdh, first - row0 + 1);
        zor::linalg::sweep_triangle(run, H.ptr(first + 1, 1), tdh);
        if (vectors && low <= high) {
            if (log.capacity > 0) {
                if (log.count + run.count > log.capacity) flush_log();
                zor::linalg::log_run(log, run);
            } else {
                zor::linalg::sweep_rows(run, V.ptr(low, 1), tdv, high - low + 1);
            }
        }
        run.count = 0;
    };
    while (en >= low) {
        Integer its = 0;
        const Integer na = en - 1;
        for (;;) {
            // Look for a single small subdiagonal element.
            Integer l = en;
            for (; l > low; --l) {
                double s = std::fabs(H(l - 1, l - 1)) + std::fabs(H(l, l));
                if (s < tiny) s = mean;
                if (std::fabs(H(l, l - 1)) <= acc * s) break;
            }
            double x = H(en, en);
            if (l == en) {  // one eigenvalue
                if (vectors) H(en, en) = x + t;
                r[en - 1] = zor::cx::make(x + t, 0.0);
                iter[en - 1] = its;
                en = na;
                break;
            }
            double y = H(na, na);
            double w = H(en, na) * H(na, en);
            if (l == na) {  // two eigenvalues
                double p = (y - x) / 2.0;
                double q = p * p + w;
                double zz = std::sqrt(std::fabs(q));
                if (vectors) {
                    H(en, en) = x + t;
                    H(na, na) = y + t;
                }
                x = x + t;
                iter[en - 1] = -its;
                iter[na - 1] = its;
                if (!vectors) {
                    if (q > 0.0) {
                        if (p < 0.0) zz = -zz;
                        zz = p + zz;
                        r[na - 1] = zor::cx::make(x + zz, 0.0);
                        r[en - 1] = zor::cx::make(x - w / zz, 0.0);
                    } else {
                        r[na - 1] = zor::cx::make(x + p, zz);
                        r[en - 1] = zor::cx::make(x + p, -zz);
                    }
                } else if (q >= 0.0) {
                    // A real pair: the block is turned upper triangular.
                    if (p < 0.0) {
                        zz = p - zz;
                    } else if (p > 0.0) {
                        zz = p + zz;
                    }
                    double ra = x + zz;
                    double rb = ra;
                    if (zz != 0.0) rb = x - w / zz;
                    r[na - 1] = zor::cx::make(ra, 0.0);
                    r[en - 1] = zor::cx::make(rb, 0.0);
                    const double xx = H(en, na);
                    const double rr = zor::cx::abs(zor::cx::make(xx, zz));
                    p = xx / rr;
                    q = zz / rr;
                    for (Integer j = na; j <= n; ++j) {
                        const double u = H(na, j);
                        const double w2 = H(en, j);
                        H(na, j) = q * u + p * w2;
                        H(en, j) = q * w2 - p * u;
                    }
                    for (Integer i = 1; i <= en; ++i) {
                        const double u = H(i, na);
                        const double w2 = H(i, en);
                        H(i, na) = q * u + p * w2;
                        H(i, en) = q * w2 - p * u;
                    }
                    flush_log();
                    for (Integer i = low; i <= high; ++i) {
                        const double u = V(i, na);
                        const double w2 = V(i, en);
                        V(i, na) = q * u + p * w2;
                        V(i, en) = q * w2 - p * u;
                    }
                } else {
                    r[na - 1] = zor::cx::make(x + p, zz);
                    r[en - 1] = zor::cx::make(x + p, -zz);
                }
                en -= 2;
                break;
            }
            if (itn <= 0) {
                flush_log();
                *stop = en;
                return false;
            }
            if (its == 10 || its == 20) {  // exceptional shift
                t += x;
                for (Integer i = low; i <= en; ++i) H(i, i) -= x;
                const double s = std::fabs(H(en, na)) + std::fabs(H(na, en - 2));
                x = 0.75 * s;
                y = x;
                w = -0.4375 * s * s;
            }
            ++its;
            --itn;

            // Look for two consecutive small subdiagonal elements.
            Integer m = en - 2;
            double p = 0.0, q = 0.0, rv = 0.0, z = 0.0, s = 0.0;
            for (;; --m) {
                z = H(m, m);
                rv = x - z;
                s = y - z;
                p = (rv * s - w) / H(m + 1, m) + H(m, m + 1);
                q = H(m + 1, m + 1) - z - rv - s;
                rv = H(m + 2, m + 1);
                s = std::fabs(p) + std::fabs(q) + std::fabs(rv);
                p = p / s;
                q = q / s;
                rv = rv / s;
                if (m == l) break;
                if (std::fabs(H(m, m - 1)) * (std::fabs(q) + std::fabs(rv)) <=
                    acc * std::fabs(p) *
                        (std::fabs(H(m - 1, m - 1)) + std::fabs(z) +
                         std::fabs(H(m + 1, m + 1))))
                    break;
            }
            for (Integer i = m + 2; i <= en; ++i) H(i, i - 2) = 0.0;
            for (Integer i = m + 3; i <= en; ++i) H(i, i - 3) = 0.0;

            // The double QR step on rows and columns m..en. Each step's
            // reflection is applied from the right at once only to the rows
            // the next steps read (k+1..k+3); rows up to k, which no later
            // step of the sweep reads, and the rows of v take it with the
            // rest of a recorded run (see flush), in the same order.
            const Integer row0 = vectors ? 1 : l;
            run.first = m;
            run.count = 0;
            for (Integer k = m; k <= na; ++k) {
                if (run.count == zor::linalg::kSweepRun) {
                    flush(row0);
                    run.first = k;
                    run.count = 0;
                }
                const Integer t = run.count++;
                const bool notlast = (k != na);
                if (k != m) {
                    p = H(k, k - 1);
                    q = H(k + 1, k - 1);
                    rv = notlast ? H(k + 2, k - 1) : 0.0;
                    x = std::fabs(p) + std::fabs(q) + std::fabs(rv);
                    if (x == 0.0) {
                        run.kind[t] = 0;
                        continue;
                    }
                    p = p / x;
                    q = q / x;
                    rv = rv / x;
                }
                s = std::sqrt(p * p + q * q + rv * rv);
                if (p < 0.0) s = -s;
                if (k != m) {
                    H(k, k - 1) = -s * x;
                } else if (l != m) {
                    H(k, k - 1) = -H(k, k - 1);
                }
                p = p + s;
                x = p / s;
                y = q / s;
                z = rv / s;
                q = q / p;
                rv = rv / p;
                run.kind[t] = notlast ? 3 : 2;
                run.x[t] = x;
                run.y[t] = y;
                run.z[t] = z;
                run.q[t] = q;
                run.rv[t] = rv;
                const Integer jend = vectors ? last_col : en;
                zor::linalg::sweep_left(H.ptr(k, k), H.ptr(k + 1, k),
                                        notlast ? H.ptr(k + 2, k) : nullptr, jend - k + 1, x, y,
                                        z, q, rv);
                const Integer iend = (k + 3 < en) ? k + 3 : en;
                for (Integer i = (k + 1 > row0 ? k + 1 : row0); i <= iend; ++i)
                    zor::linalg::sweep_right_step(H.ptr(i, k), x, y, z, q, rv, notlast);
            }
            flush(row0);
        }
    }
    flush_log();
    return true;
}

// Eigenvectors of the quasi-triangular T left in h, by column-oriented
// back-substitution in place, then carried back through v.
void schur_vectors(Integer n, Integer low, Integer high, double acc, double h[], Integer tdh,
                   double v[], Integer tdv, const Complex r[], double norm) noexcept {
    if (norm == 0.0) return;
    const double epsnorm = acc * norm;
    const auto H = zor::Matrix<double>::from_one(h, tdh);
    const auto V = zor::Matrix<double>::from_one(v, tdv);
    for (Integer en = n; en >= 1; --en) {
        const double p = r[en - 1].re;
        const double q = r[en - 1].im;
        const Integer na = en - 1;
        if (q == 0.0) {
            // Real vector in column en.
            H(en, en) = 1.0;
            double z = 0.0, s = 0.0;
            for (Integer i = na; i >= 1; --i) {
                const double w = H(i, i) - p;
                const double rr = H(i, en);
                const double im = r[i - 1].im;
                if (im < 0.0) {
                    z = w;
                    s = rr;
                    continue;
                }
                if (im == 0.0) {
                    double x;
                    if (w != 0.0) {
                        x = -rr / w;
                    } else if (std::fabs(rr) < 10.0 * epsnorm) {
                        x = -rr / epsnorm;
                    } else {
                        // The quotient would be huge: scale the vector down
                        // instead.
                        for (Integer e = 1; e <= en; ++e) H(e, en) *= epsnorm;
                        x = -rr;
                    }
                    H(i, en) = x;
                    for (Integer e = 1; e <= i - 1; ++e) H(e, en) += H(e, i) * x;
                } else {
                    const double xx = H(i, i + 1);
                    const double y = H(i + 1, i);
                    const double dre = r[i - 1].re - p;
                    const double d = dre * dre + im * im;
                    const double tt = (xx * s - rr * z) / d;
                    H(i, en) = tt;
                    H(i + 1, en) =
                        std::fabs(xx) > std::fabs(z) ? (-rr - w * tt) / xx : (-s - y * tt) / z;
                    const double t2 = H(i + 1, en);
                    for (Integer e = 1; e <= i - 1; ++e)
                        H(e, en) = H(e, en) + H(e, i) * tt +
                                            H(e, i + 1) * t2;
                }
            }
        } else if (q < 0.0) {
            // Complex vector of the eigenvalue p - i q at position na: real
            // parts in column na, imaginary parts in column en.
            if (std::fabs(H(en, na)) > std::fabs(H(na, en))) {
                H(na, na) = q / H(en, na);
                H(na, en) = -(H(en, en) - p) / H(en, na);
            } else {
                const Complex c = zor::cx::div(zor::cx::make(0.0, -H(na, en)),
                                               zor::cx::make(H(na, na) - p, q));
                H(na, na) = c.re;
                H(na, en) = c.im;
            }
            H(en, na) = 0.0;
            H(en, en) = 1.0;
            for (Integer e = 1; e <= na - 1; ++e) {
                H(e, en) += H(e, na) * H(na, en);
                H(e, na) = H(e, na) * H(na, na);
            }
            double z = 0.0, rr = 0.0, s = 0.0;
            for (Integer i = na - 1; i >= 1; --i) {
                const double w = H(i, i) - p;
                const double ra = H(i, na);
                const double sa = H(i, en);
                const double im = r[i - 1].im;
                if (im < 0.0) {
                    z = w;
                    rr = ra;
                    s = sa;
                    continue;
                }
                if (im == 0.0) {
                    const Complex c = zor::cx::div(zor::cx::make(-ra, -sa), zor::cx::make(w, q));
                    H(i, na) = c.re;
                    H(i, en) = c.im;
                    for (Integer e = 1; e <= i - 1; ++e) {
                        H(e, na) += H(e, i) * c.re;
                        H(e, en) += H(e, i) * c.im;
                    }
                } else {
                    const double xx = H(i, i + 1);
                    const double y = H(i + 1, i);
                    const double dre = r[i - 1].re - p;
                    double vr = dre * dre + im * im - q * q;
                    const double vi = 2.0 * dre * q;
                    if (vr == 0.0 && vi == 0.0) {
                        vr = acc * epsnorm *
                             (std::fabs(w) + std::fabs(q) + std::fabs(xx) + std::fabs(y) +
                              std::fabs(z));
                    }
                    const Complex c = zor::cx::div(
                        zor::cx::make(xx * rr - z * ra + q * sa, xx * s - z * sa - q * ra),
                        zor::cx::make(vr, vi));
                    const double xr = c.re;
                    const double xi = c.im;
                    double xr2, xi2;
                    if (std::fabs(xx) > std::fabs(z) + std::fabs(q)) {
                        xr2 = (-ra - w * xr + q * xi) / xx;
                        xi2 = (-sa - w * xi - q * xr) / xx;
                    } else {
                        const Complex c2 = zor::cx::div(zor::cx::make(-rr - y * xr, -s - y * xi),
                                                        zor::cx::make(z, q));
                        xr2 = c2.re;
                        xi2 = c2.im;
                    }
                    H(i, na) = xr;
                    H(i, en) = xi;
                    H(i + 1, na) = xr2;
                    H(i + 1, en) = xi2;
                    for (Integer e = 1; e <= i - 1; ++e) {
                        H(e, na) =
                            H(e, na) + H(e, i) * xr + H(e, i + 1) * xr2;
                        H(e, en) =
                            H(e, en) + H(e, i) * xi + H(e, i + 1) * xi2;
                    }
                }
            }
        }
        // q > 0: the vector of this pair is made at the next position.
    }

    // Rows isolated by the balancing keep the vectors of T.
    for (Integer i = 1; i <= n; ++i) {
        if (i >= low && i <= high) continue;
        for (Integer j = i; j <= n; ++j) V(i, j) = H(i, j);
    }

    // Back-transformation, the rightmost column first so that the columns
    // to its left still hold the transformation.
    for (Integer j = n; j >= low; --j) {
        const Integer m = j < high ? j : high;
        for (Integer i = low; i <= high; ++i) V(i, j) = V(i, m) * H(m, j);
        if (m > low) {
            f06pac(Zor_NoTrans, high - low + 1, m - low, 1.0, V.ptr(low, low), tdv,
                   H.ptr(low, j), tdh, 1.0, V.ptr(low, j), tdv);
        }
    }
}

}  // namespace

extern "C" ZOR_API void f02apc(Integer n, double acc, double h[], Integer tdh, Complex r[],
                               Integer iter[], ZorError *fail) {
    static const char name[] = "f02apc";
    zor::clear_code(fail);
    if (n <= 0) {
        zor::report_success(fail, name);
        return;
    }
    const int e = range_exponent(n, h, tdh);
    if (e != 0) scale_hessenberg(n, h, tdh, e);
    const HessNorm hn = hessenberg_norm(n, h, tdh);
    Integer stop = 0;
    if (!iterate(false, n, 1, n, acc, h, tdh, nullptr, 0, r, iter, hn, &stop)) {
        unscale(r, stop + 1, n, e);
        zor::report(fail, name, ZE_TOO_MANY_ITERATIONS, 30 * static_cast<std::int64_t>(n));
        return;
    }
    unscale(r, 1, n, e);
    zor::report_success(fail, name);
}

extern "C" ZOR_API void f02aqc(Integer n, Integer low, Integer high, double acc, double h[],
                               Integer tdh, double v[], Integer tdv, Complex r[], Integer iter[],
                               ZorError *fail) {
    static const char name[] = "f02aqc";
    zor::clear_code(fail);
    // The eigenvectors do not change with the scale, so the vector phase
    // works on the scaled matrix too.
    const int e = range_exponent(n, h, tdh);
    if (e != 0) scale_hessenberg(n, h, tdh, e);
    const HessNorm hn = hessenberg_norm(n, h, tdh);
    const auto H = zor::Matrix<double>::from_one(h, tdh);
    for (Integer i = 1; i <= n; ++i) {
        if (i >= low && i <= high) continue;
        r[i - 1] = zor::cx::make(H(i, i), 0.0);
        iter[i - 1] = 0;
    }
    Integer stop = 0;
    if (!iterate(true, n, low, high, acc, h, tdh, v, tdv, r, iter, hn, &stop)) {
        unscale(r, 1, low - 1, e);
        unscale(r, stop + 1, n, e);
        zor::report(fail, name, ZE_TOO_MANY_ITERATIONS, 30 * static_cast<std::int64_t>(n));
        return;
    }
    schur_vectors(n, low, high, acc, h, tdh, v, tdv, r, hn.norm);
    unscale(r, 1, n, e);
    zor::report_success(fail, name);
}
