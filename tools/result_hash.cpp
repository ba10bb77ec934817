// Result hashes of the transform and special-function routines: every
// exported c06 and s routine runs over a fixed set of inputs (lengths with
// every radix and prime, many-sequence counts, directions; arguments across
// each function's range, its edges, infinities and NaN) on every
// instruction-set level this processor runs, and the bits of every output
// (results, error codes, messages) go into one 64-bit hash per routine and
// level. A structural change must leave every line of the output unchanged:
//
//     cmake --build build --target result_hash && ./build/result_hash > before.txt
//     ... change ...
//     cmake --build build --target result_hash && ./build/result_hash | diff before.txt -
//
// Not part of the test suite: it proves nothing by itself, only that two
// builds agree.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "fft/many_common.h"
#include "frame/isa.h"
#include "zorvane.h"

namespace {

// ------------------------------------------------------------ level choice
// -1 is the processor's own choice; 0, 1, 2 force SSE2, AVX2, AVX-512.
void use_level(int level) {
    // Returning here keeps -1 away from the cast below, so a negative number never becomes a
    // SimdLevel. Releasing also undoes a level forced by an earlier call.
    if (level < 0) {
        zor::release_simd_level();
        return;
    }
    // The cast relies on SimdLevel being numbered in the order 0, 1, 2. main stops at the highest
    // supported level, so nothing above it is forced.
    zor::force_simd_level(static_cast<zor::SimdLevel>(level));
}

// ------------------------------------------------------------------ hashing
struct Hash {
    // A hash that receives no bytes prints this start value. Changing it or the multiplier below
    // changes the printed hashes, so outputs saved earlier could no longer be compared.
    std::uint64_t h = 1469598103934665603ull;
    // Xors in one byte, then multiplies modulo 2^64 (the FNV-1a order), so the order of the bytes
    // counts as well as their values. No length is mixed in: two calls on the halves of a block
    // give the same hash as one call on the whole.
    void bytes(const void *p, std::size_t n) {
        const unsigned char *c = static_cast<const unsigned char *>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= c[i];
            h *= 1099511628211ull;
        }
    }
    // Hashes the bit pattern, not the value: 0.0 and -0.0 differ, and so do NaNs with different
    // sign or payload bits.
    void num(double v) { bytes(&v, sizeof v); }
    void num(Integer v) { bytes(&v, sizeof v); }
    // Here n counts doubles, while bytes() counts bytes.
    void array(const double *x, std::size_t n) { bytes(x, n * sizeof(double)); }
    void record(const ZorError &e) {
        num(e.code);
        num(e.errnum);
        // Takes the text up to its terminating zero, without the zero. fresh() clears the record,
        // so a message that was not written adds nothing.
        bytes(e.message, std::strlen(e.message));
    }
};

// Gives a call the same starting record, so nothing left by an earlier call can reach the hash.
// Callers that reuse a record assign fresh() to it again first.
ZorError fresh() {
    ZorError e;
    std::memset(&e, 0, sizeof e);
    e.code = -777;  // shows whether a routine writes the code at all
    // The sweeps pass wrong arguments on purpose and have to carry on after them, with the outcome
    // read from the record.
    e.print = 0;
    e.handler = nullptr;
    return e;
}

// Deterministic values in [-1, 1).
struct Lcg {
    std::uint64_t s;
    // Seeding is one step of the recurrence in next() applied to the seed, so seed 0 starts from
    // the increment 1442695040888963407 and not from 0.
    explicit Lcg(std::uint64_t seed) : s(seed * 6364136223846793005ull + 1442695040888963407ull) {}
    double next() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        // The top 53 bits give an integer k from 0 to 2^53 - 1, and k 2^-52 - 1 is exact in a
        // double. k = 0 gives -1, k = 2^52 gives 0, and the largest k gives 1 - 2^-52.
        return static_cast<double>(s >> 11) * 0x1.0p-52 - 1.0;
    }
    // Continues the generator's sequence, so two fills in a row give different data. Adding,
    // removing or reordering a fill changes the input of the later calls that share the generator.
    void fill(double *x, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) x[i] = next();
    }
};

// The hash is padded to 16 hex digits and the level is part of the line, so a diff pairs the same
// routine at the same level.
void print(const char *name, int level, const Hash &h) {
    std::printf("%-8s level %2d  %016llx\n", name, level, static_cast<unsigned long long>(h.h));
}

// ------------------------------------------------------------------- c06
// Lengths of the transforms of one sequence: every length to 100, powers of
// two, products of every radix, each prime to 19, primes above it (reported),
// and long lengths.
std::vector<Integer> single_lengths() {
    std::vector<Integer> v;
    // Starts at -1 so that the handling of lengths below 1 is hashed too.
    for (Integer n = -1; n <= 100; ++n) v.push_back(n);
    // Some lengths occur twice, such as 23, 97 and 4096 (again as 4 * 4 * 4 * 4 * 4 * 4).
    // hash_single seeds its generator from n, so the second run gets the same inputs. The longest
    // length is the last product, 510510.
    for (Integer n : {128, 256, 512, 1024, 2048, 4096, 8192, 120, 360, 720, 840, 1000, 1001, 1155, 2310,
                      3 * 5 * 7 * 11 * 13, 17 * 19 * 8, 19 * 19, 17 * 17 * 2, 7 * 7 * 7 * 8, 3 * 3 * 3 * 3 * 3 * 3,
                      5 * 5 * 5 * 5 * 2, 4 * 8 * 3 * 5, 23, 29, 46, 97, 23 * 19, 6561, 10000, 4 * 4 * 4 * 4 * 4 * 4,
                      2 * 3 * 5 * 7 * 11 * 13 * 17})
        v.push_back(n);
    return v;
}

// Each hash gathers one routine's outputs over the whole list of lengths. A changed line therefore
// names the routine and the level, but not the length; to find that, print the hash inside the
// loop.
void hash_single(int level) {
    const std::vector<Integer> lens = single_lengths();
    Hash ea, eb, ec, gb, gc, ek, ez, ey, eyc, ew, ebw, ecw;
    for (Integer n : lens) {
        // For n below 1 the buffers keep one element, so data() points at real storage and a write
        // made by a refused call would show in the hash.
        const std::size_t len = n > 0 ? static_cast<std::size_t>(n) : 1;
        std::vector<double> x(len), y(len);
        // The offset keeps the seed positive (n = -1 gives 999). A generator per length means that
        // the data for one length do not depend on which other lengths are in the list.
        Lcg g(static_cast<std::uint64_t>(n + 1000));
        {
            g.fill(x.data(), len);
            ZorError e = fresh();
            c06eac(n, x.data(), &e);
            // The array is hashed whatever the code says, so what a failing call leaves in it is
            // pinned as well.
            ea.array(x.data(), len);
            ea.record(e);
        }
        {
            g.fill(x.data(), len);
            ZorError e = fresh();
            c06ebc(n, x.data(), &e);
            eb.array(x.data(), len);
            eb.record(e);
        }
        {
            g.fill(x.data(), len);
            g.fill(y.data(), len);
            ZorError e = fresh();
            c06ecc(n, x.data(), y.data(), &e);
            ec.array(x.data(), len);
            ec.array(y.data(), len);
            ec.record(e);
        }
        {
            g.fill(x.data(), len);
            ZorError e = fresh();
            c06gbc(n, x.data(), &e);
            gb.array(x.data(), len);
            gb.record(e);
            g.fill(y.data(), len);
            e = fresh();
            c06gcc(n, y.data(), &e);
            gc.array(y.data(), len);
            gc.record(e);
        }
        // The -3 probes the handling of a wrong operation code; x and y are refilled for each
        // operation because the call before may have overwritten them.
        for (Zor_ConvolutionOp op : {Zor_ConvolutionOp{Zor_Convolution}, Zor_ConvolutionOp{Zor_Correlation}, Zor_ConvolutionOp{-3}}) {
            g.fill(x.data(), len);
            g.fill(y.data(), len);
            ZorError e = fresh();
            c06ekc(op, n, x.data(), y.data(), &e);
            ek.array(x.data(), len);
            ek.array(y.data(), len);
            ek.record(e);
        }
        // These routines take no error record, so lengths below 2 are not passed to them.
        if (n >= 2) {
            // The factoriser and the pass routines alone, with several
            // bounds on the largest prime and the merged power of two.
            for (Integer maxprime : {5, 19}) {
                for (Integer maxpow2 : {2, 4, 8}) {
                    Integer fac[21], sym[21], sqfree[21], sqprod = 0, status = 0;
                    // The three tables are hashed over their full 21 entries, including those the
                    // factoriser leaves alone. Without the clearing, stack contents would enter
                    // the hash and it could vary from run to run.
                    std::memset(fac, 0, sizeof fac);
                    std::memset(sym, 0, sizeof sym);
                    std::memset(sqfree, 0, sizeof sqfree);
                    c06eaz(n, maxprime, maxpow2, fac, sym, &sqprod, sqfree, &status);
                    ez.bytes(fac, sizeof fac);
                    ez.bytes(sym, sizeof sym);
                    ez.bytes(sqfree, sizeof sqfree);
                    ez.num(sqprod);
                    ez.num(status);
                    // The factoriser is hashed for all six pairs of bounds, but the pass routines
                    // run for the pair 19 and 8 alone, and then only if the factorisation
                    // succeeded, since they work from its tables.
                    if (status != 0 || maxprime != 19 || maxpow2 != 8) continue;
                    g.fill(x.data(), len);
                    g.fill(y.data(), len);
                    // c06eay and c06ecy take sym, sqprod and sqfree, while the three routines
                    // after them take fac; both forms come from the same c06eaz call.
                    c06eay(x.data(), n, sym, sqprod, sqfree);
                    ey.array(x.data(), len);
                    // x is not refilled here: c06ecy starts from what c06eay left in it. A change
                    // in c06eay's result therefore also reaches the input of c06ecy and can alter
                    // both lines.
                    c06ecy(x.data(), y.data(), n, sym, sqprod, sqfree);
                    eyc.array(x.data(), len);
                    eyc.array(y.data(), len);
                    g.fill(x.data(), len);
                    c06eaw(x.data(), n, fac);
                    ew.array(x.data(), len);
                    g.fill(x.data(), len);
                    c06ebw(x.data(), n, fac);
                    ebw.array(x.data(), len);
                    g.fill(x.data(), len);
                    g.fill(y.data(), len);
                    c06ecw(x.data(), y.data(), n, fac);
                    ecw.array(x.data(), len);
                    ecw.array(y.data(), len);
                }
            }
        }
    }
    print("c06eac", level, ea);
    print("c06ebc", level, eb);
    print("c06ecc", level, ec);
    print("c06gbc", level, gb);
    print("c06gcc", level, gc);
    print("c06ekc", level, ek);
    print("c06eaz", level, ez);
    print("c06eay", level, ey);
    print("c06ecy", level, eyc);
    print("c06eaw", level, ew);
    print("c06ebw", level, ebw);
    print("c06ecw", level, ecw);
}

std::vector<Integer> many_lengths() {
    std::vector<Integer> v;
    for (Integer n = 0; n <= 40; ++n) v.push_back(n);
    // 1024 is run twice, the second time as 4 * 4 * 4 * 4 * 4, with the same seeds and so the same
    // data.
    for (Integer n : {42, 48, 49, 60, 64, 72, 77, 96, 100, 121, 125, 128, 143, 169, 210, 216, 243, 256, 289, 343,
                      360, 361, 512, 625, 1000, 1001, 1024, 1296, 1331, 2048, 2197, 4096, 6 * 6 * 6 * 6 * 4, 97,
                      101, 4 * 4 * 4 * 4 * 4, 2 * 3 * 4 * 5 * 6, 6 * 6 * 6 * 2 * 3 * 5, 8192})
        v.push_back(n);
    return v;
}

// Counts fall as the length grows, which bounds the buffers of m (n + 1) values: the largest is 9
// * 8193 = 73737 doubles. Counts such as 9 and 17 leave one sequence over after groups of 2, 4 or
// 8. Lengths from 301 to 2048 get neither the wrong counts -1 and 0 nor the count 3.
std::vector<Integer> many_counts(Integer n) {
    if (n > 2048) return {-1, 0, 1, 3, 8, 9};
    if (n > 300) return {1, 2, 5, 8, 16, 17};
    return {-1, 0, 1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 24, 33, 64};
}

void hash_many(int level) {
    Hash tz, fp, fq, fr, gq, gs, fpx, fqx, frx, ha, hb, hc, hd;
    for (Integer n : many_lengths()) {
        const std::size_t ln = n > 0 ? static_cast<std::size_t>(n) : 1;
        // trig holds the 2n values that c06gzc writes and the transforms below read, so it must be
        // filled before the loop over m. bad stays all zero and stands for a table that c06gzc did
        // not make.
        std::vector<double> trig(2 * ln), bad(2 * ln, 0.0);
        {
            ZorError e = fresh();
            c06gzc(n, trig.data(), &e);
            // For n = 0 only the record is hashed, as there is no table.
            if (n > 0) tz.array(trig.data(), 2 * ln);
            tz.record(e);
        }
        for (Integer m : many_counts(n)) {
            const std::size_t lm = m > 0 ? static_cast<std::size_t>(m) : 1;
            // Room for the cosine transform's m (n + 1) values.
            const std::size_t total = lm * (ln + 1);
            // x and y are filled and hashed over the full length, beyond the m n values of a plain
            // transform, so a write into the extra room changes the hash. u and v start at zero,
            // which makes the parts that c06gsc does not write hash the same on each run.
            std::vector<double> x(total), y(total), u(total), v(total);
            // m lies between -1 and 64, so the factor 131 gives each pair its own seed. For n = 0
            // and m = -1 the seed is -1, which wraps to a large unsigned value as the cast
            // defines.
            Lcg g(static_cast<std::uint64_t>(n * 131 + m));
            for (const double *t : {static_cast<const double *>(trig.data()), static_cast<const double *>(bad.data())}) {
                // The zero table is tried for m = 3 and n >= 2 alone. many_counts offers 3 up to n
                // = 300 and above 2048, so the lengths between do not see it.
                if (t == bad.data() && (m != 3 || n < 2)) continue;
                {
                    g.fill(x.data(), total);
                    ZorError e = fresh();
                    c06fpc(m, n, x.data(), t, &e);
                    fp.array(x.data(), total);
                    fp.record(e);
                }
                {
                    g.fill(x.data(), total);
                    ZorError e = fresh();
                    c06fqc(m, n, x.data(), t, &e);
                    fq.array(x.data(), total);
                    fq.record(e);
                }
                {
                    g.fill(x.data(), total);
                    g.fill(y.data(), total);
                    ZorError e = fresh();
                    c06frc(m, n, x.data(), y.data(), t, &e);
                    fr.array(x.data(), total);
                    fr.array(y.data(), total);
                    fr.record(e);
                }
                // The sine and cosine transforms need n, m >= 1 and fewer
                // than their own limits; wrong arguments are hashed too.
                {
                    g.fill(x.data(), total);
                    ZorError e = fresh();
                    c06hac(m, n, x.data(), t, &e);
                    ha.array(x.data(), total);
                    ha.record(e);
                }
                {
                    g.fill(x.data(), total);
                    ZorError e = fresh();
                    c06hbc(m, n, x.data(), t, &e);
                    hb.array(x.data(), total);
                    hb.record(e);
                }
                // The -5 probes the handling of a wrong direction; x is refilled before each call,
                // so both routines start from fresh data.
                for (Zor_TransformDirection d :
                     {Zor_TransformDirection{Zor_ForwardTransform}, Zor_TransformDirection{Zor_BackwardTransform}, Zor_TransformDirection{-5}}) {
                    g.fill(x.data(), total);
                    ZorError e = fresh();
                    c06hcc(d, m, n, x.data(), t, &e);
                    hc.array(x.data(), total);
                    hc.record(e);
                    g.fill(x.data(), total);
                    e = fresh();
                    c06hdc(d, m, n, x.data(), t, &e);
                    hd.array(x.data(), total);
                    hd.record(e);
                }
            }
            {
                // c06gqc and c06gsc take no table, so they stand outside the loop over t and run
                // once for each m.
                g.fill(x.data(), total);
                ZorError e = fresh();
                c06gqc(m, n, x.data(), &e);
                gq.array(x.data(), total);
                gq.record(e);
            }
            {
                g.fill(x.data(), total);
                ZorError e = fresh();
                c06gsc(m, n, x.data(), u.data(), v.data(), &e);
                // The results go to u and v, and these are what is hashed; x serves as input.
                gs.array(u.data(), total);
                gs.array(v.data(), total);
                gs.record(e);
            }
            // The drivers report through a bare status and take no error record, so they get only
            // positive m and n. That also ensures that trig holds a real table.
            if (m >= 1 && n >= 1) {
                Integer fac[30], nfac = 0, status = 0;
                // The drivers factorise as the documented routines do.
                zor::fft::c06_factorise(n, &nfac, fac);
                g.fill(x.data(), total);
                // One factorisation serves the three drivers. fac itself is not hashed, so its
                // unwritten entries do no harm.
                c06fpx(x.data(), m, n, fac, nfac, trig.data(), &status);
                fpx.array(x.data(), total);
                fpx.num(status);
                g.fill(x.data(), total);
                c06fqx(x.data(), m, n, fac, nfac, trig.data(), &status);
                fqx.array(x.data(), total);
                fqx.num(status);
                g.fill(x.data(), total);
                g.fill(y.data(), total);
                c06frx(x.data(), y.data(), m, n, fac, nfac, trig.data(), &status);
                frx.array(x.data(), total);
                frx.array(y.data(), total);
                frx.num(status);
            }
        }
    }
    print("c06gzc", level, tz);
    print("c06fpc", level, fp);
    print("c06fqc", level, fq);
    print("c06frc", level, fr);
    print("c06gqc", level, gq);
    print("c06gsc", level, gs);
    print("c06fpx", level, fpx);
    print("c06fqx", level, fqx);
    print("c06frx", level, frx);
    print("c06hac", level, ha);
    print("c06hbc", level, hb);
    print("c06hcc", level, hc);
    print("c06hdc", level, hd);
}

void hash_two_dim(int level) {
    Hash fu;
    // The 22 sizes are paired in both orders, 484 calls in all, so a wrong m meets right and wrong
    // n alike.
    const Integer sizes[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 16, 17, 30, 32, 49, 64, 100, 128, 243, 256};
    for (Integer m : sizes) {
        for (Integer n : sizes) {
            const std::size_t lm = m > 0 ? static_cast<std::size_t>(m) : 1;
            const std::size_t ln = n > 0 ? static_cast<std::size_t>(n) : 1;
            std::vector<double> tm(2 * lm, 0.0), tn(2 * ln, 0.0), x(lm * ln), y(lm * ln);
            ZorError e = fresh();
            if (m > 0) c06gzc(m, tm.data(), &e);
            // The records of the two table calls are dropped, since hash_many covers c06gzc; e is
            // made fresh again before c06fuc so that nothing carries over.
            e = fresh();
            if (n > 0) c06gzc(n, tn.data(), &e);
            // This replaces the last of tn's 14 values for the pair m = 5, n = 7; other pairs keep
            // the tables as made.
            if (m == 5 && n == 7) tn[2 * ln - 1] = 0.0;  // a table made for another length
            Lcg g(static_cast<std::uint64_t>(m * 1000 + n));
            g.fill(x.data(), lm * ln);
            g.fill(y.data(), lm * ln);
            e = fresh();
            c06fuc(m, n, x.data(), y.data(), tm.data(), tn.data(), &e);
            fu.array(x.data(), lm * ln);
            fu.array(y.data(), lm * ln);
            fu.record(e);
        }
    }
    print("c06fuc", level, fu);
}

// --------------------------------------------------------------- s chapter
// Arguments: special values, a logarithmic grid of both signs from 1e-310
// to 1e308, a fine linear grid over [-60, 60], and points near integers and
// half-integers.
std::vector<double> arguments() {
    std::vector<double> v;
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double a : {0.0, -0.0, inf, -inf, nan, -nan, std::numeric_limits<double>::denorm_min(),
                     std::numeric_limits<double>::min(), std::numeric_limits<double>::max(),
                     -std::numeric_limits<double>::max(), std::numeric_limits<double>::epsilon(), 1.0, -1.0, 0.5,
                     -0.5, 2.0, 0x1.fffffffffffffp-1, 0x1.0000000000001p+0})
        v.push_back(a);
    // The factor, between 1 and 1.37, keeps most points off exact powers of two. At k = -1076 and
    // below the value is under half the smallest denormal, 2^-1074, and rounds to zero; from k =
    // 1024 on it is infinite. The points come from std::sin, so two runs are comparable only if
    // their math libraries agree on it.
    for (int k = -1240; k <= 1232; ++k) {
        const double a = std::ldexp(1.0 + 0.37 * std::fabs(std::sin(k * 0.7)), k);
        v.push_back(a);
        v.push_back(-a);
    }
    // The sine term moves neighbouring points by at most about 0.0036 against each other, so the
    // grid still rises, in steps of roughly 0.0064 to 0.0136.
    for (int k = -6000; k <= 6000; ++k) v.push_back(k * 0.01 + 0.003 * std::sin(k * 1.3));
    // Covers -100 to 100 in halves, each with the doubles next to it on both sides, where a branch
    // on an integer or half-integer switches. At 0 the neighbours are the smallest denormals of
    // either sign.
    for (int k = -200; k <= 200; ++k) {
        v.push_back(k * 0.5);
        v.push_back(std::nextafter(k * 0.5, inf));
        v.push_back(std::nextafter(k * 0.5, -inf));
    }
    // Several of these straddle limits of double arithmetic: exp overflows between 709.78 and
    // 709.79 and has underflowed to zero at -745.2, and the gamma function overflows between 171.6
    // and 171.7.
    for (double a : {171.6, 171.7, 709.78, 709.79, 710.0, -745.2, 745.2, 26.5, 27.3, 35.0, 40.0, 104.0, 1e4, 1e5,
                     1e8, 1e15, 1e16, 1e17, 3.14159, 1.5707963267948966, 0.7853981633974483})
        v.push_back(a);
    return v;
}

using Fail1 = double (*)(double, ZorError *);
using Plain1 = double (*)(double);

void hash_specfun(int level) {
    const std::vector<double> xs = arguments();
    struct F1 {
        const char *name;
        Fail1 f;
    };
    // The names are printed as they stand here and in this order, so adding, renaming or moving an
    // entry changes the output even if no routine has changed.
    const F1 with_record[] = {
        {"s01bac", s01bac}, {"s07aac", s07aac}, {"s10abc", s10abc}, {"s10acc", s10acc}, {"s11aac", s11aac},
        {"s11acc", s11acc}, {"s13aac", s13aac}, {"s13acc", s13acc}, {"s14aac", s14aac}, {"s14abc", s14abc},
        {"s17aec", s17aec}, {"s17afc", s17afc}, {"s17acc", s17acc}, {"s17adc", s17adc}, {"s17agc", s17agc},
        {"s17ahc", s17ahc}, {"s17ajc", s17ajc}, {"s17akc", s17akc}, {"s18acc", s18acc}, {"s18adc", s18adc},
        {"s18ccc", s18ccc}, {"s18cdc", s18cdc}, {"s18aec", s18aec}, {"s18afc", s18afc}, {"s19aac", s19aac},
        {"s19abc", s19abc}, {"s19acc", s19acc}, {"s19adc", s19adc},
    };
    for (const F1 &f : with_record) {
        Hash h;
        for (double x : xs) {
            ZorError e = fresh();
            // The call is a statement of its own, ahead of record(), because the record must be
            // read after the routine has written it.
            h.num(f.f(x, &e));
            h.record(e);
        }
        // A null record: the routine must not write through it.
        for (double x : {0.5, -1.0, 1e300, std::numeric_limits<double>::quiet_NaN()}) h.num(f.f(x, nullptr));
        print(f.name, level, h);
    }
    struct P1 {
        const char *name;
        Plain1 f;
    };
    // These have no error record, so the returned bits are the whole result, including those of a
    // NaN.
    const P1 plain[] = {{"s10aac", s10aac}, {"s11abc", s11abc}, {"s13adc", s13adc}, {"s15abc", s15abc},
                        {"s15acc", s15acc}, {"s15adc", s15adc}, {"s15aec", s15aec}, {"s18cec", s18cec},
                        {"s18cfc", s18cfc}, {"s20acc", s20acc}, {"s20adc", s20adc}};
    for (const P1 &f : plain) {
        Hash h;
        for (double x : xs) h.num(f.f(x));
        print(f.name, level, h);
    }

    // Functions of several arguments: a coarse set of values per argument.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The 21 values are used for every argument, which makes 441 calls with two arguments, 9261
    // with three and 194481 with four. One more value here adds tens of thousands of calls per
    // level.
    const double few[] = {-1.0, -0.0, 0.0, 1e-310, 1e-200, 1e-20, 1e-5, 0.1, 0.5, 1.0, 1.5, 2.0,
                          3.7, 10.0, 55.5, 1e5, 1e20, 1e150, 1e300, inf, nan};
    {
        Hash h;
        // Includes 0, 2 and -1, so that tolerances outside the usual small positive range are
        // hashed too. With 19 values of a and 22 of x this makes 2926 calls.
        const double tols[] = {0.0, 1e-15, 1e-10, 1e-5, 0.5, 2.0, -1.0};
        std::vector<double> as = {-1.0, 0.0, 1e-300, 1e-10, 0.3, 0.5, 1.0, 1.5, 2.0, 7.25, 20.0, 100.5, 1e3,
                                  1e5, 1e7, 1e15, 1e20, inf, nan};
        std::vector<double> xv = {-1.0, 0.0, 1e-300, 1e-10, 0.01, 0.3, 0.5, 0.99, 1.0, 1.01, 2.0, 7.0, 20.0,
                                  99.0, 101.0, 1e3, 1e5, 1e7, 1e15, 1e20, inf, nan};
        for (double a : as)
            for (double x : xv)
                for (double tol : tols) {
                    // The -7 marks an output that was not written: a routine that returns early
                    // without setting p and q hashes differently from one that sets them to 0.
                    double p = -7.0, q = -7.0;
                    ZorError e = fresh();
                    s14bac(a, x, tol, &p, &q, &e);
                    h.num(p);
                    h.num(q);
                    h.record(e);
                }
        print("s14bac", level, h);
    }
    {
        Hash h;
        for (double x : few)
            for (double y : few) {
                ZorError e = fresh();
                h.num(s21bac(x, y, &e));
                h.record(e);
            }
        print("s21bac", level, h);
    }
    {
        Hash hb, hc;
        for (double x : few)
            for (double y : few)
                for (double z : few) {
                    ZorError e = fresh();
                    hb.num(s21bbc(x, y, z, &e));
                    hb.record(e);
                    // s21bcc gets a new record, so the code or message s21bbc left cannot enter
                    // its hash.
                    e = fresh();
                    hc.num(s21bcc(x, y, z, &e));
                    hc.record(e);
                }
        print("s21bbc", level, hb);
        print("s21bcc", level, hc);
    }
    {
        Hash h;
        for (double x : few)
            for (double y : few)
                for (double z : few)
                    for (double r : few) {
                        ZorError e = fresh();
                        h.num(s21bdc(x, y, z, r, &e));
                        h.record(e);
                    }
        print("s21bdc", level, h);
    }
}

}  // namespace

int main() {
    // The number of levels, and so of output lines, depends on the processor. The two runs to be
    // compared must come from machines with the same highest level.
    const int top = static_cast<int>(zor::simd_level_supported());
    // The level is process-wide state, set before the four sweeps. Hashes of different levels are
    // not compared here, and rounding may make them differ.
    for (int level = -1; level <= top; ++level) {
        use_level(level);
        hash_single(level);
        hash_many(level);
        hash_two_dim(level);
        hash_specfun(level);
    }
    use_level(-1);
    return 0;
}
