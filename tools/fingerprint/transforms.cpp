// The fingerprint's cases of the Fourier transforms (c06): lengths with
// every radix and prime (and primes above the largest radix, reported),
// many-sequence counts, directions and wrong arguments; the factorisers and
// pass routines alone with several bounds; the two-dimensional transform
// over pairs of lengths, one with a table made for another length.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fft/many_common.h"
#include "frame/alloc.h"
#include "tools/fingerprint/fingerprint.h"

namespace fingerprint {

namespace {

// ------------------------------------------------ transforms of one sequence
// Every length to 100, powers of two, products of every radix, each prime
// to 19, primes above it and long lengths.
std::vector<Integer> single_lengths() {
    // The loop starts at -1, so a negative length and zero are tried along with the valid ones.
    // Repeats are kept: 23, 29, 46 and 97 already come from the loop, and 4 * 4 * 4 * 4 * 4 * 4 is
    // 4096 again, so those lengths are run and hashed twice. The longest is 510510, the product of
    // the primes to 17.
    std::vector<Integer> v;
    for (Integer n = -1; n <= 100; ++n) v.push_back(n);
    for (Integer n : {128, 256, 512, 1024, 2048, 4096, 8192, 120, 360, 720, 840, 1000, 1001, 1155, 2310,
                      3 * 5 * 7 * 11 * 13, 17 * 19 * 8, 19 * 19, 17 * 17 * 2, 7 * 7 * 7 * 8, 3 * 3 * 3 * 3 * 3 * 3,
                      5 * 5 * 5 * 5 * 2, 4 * 8 * 3 * 5, 23, 29, 46, 97, 23 * 19, 6561, 10000, 4 * 4 * 4 * 4 * 4 * 4,
                      2 * 3 * 5 * 7 * 11 * 13 * 17, 1 << 17, 3 << 16})
        v.push_back(n);
    return v;
}

// Selects the routine that an instantiation of single runs. A new enumerator needs a case in both
// switches of single, because the default of the second one runs c06ekc, and a row in kEntries to
// be run at all.
enum Single { kEA, kEB, kEC, kGB, kGC, kEK, kFactor };

// One routine (W) of one sequence over every length.
template <int W>
void single(Hash &h) {
    for (Integer n : single_lengths()) {
        // The arrays hold at least one element, so data() is usable and there is something to hash
        // when n is -1 or 0. The routine itself still receives the unclamped n.
        const std::size_t len = n > 0 ? static_cast<std::size_t>(n) : 1;
        std::vector<double> x(len), y(len);
        // The seed depends on n alone, so the data of one length do not change when other lengths
        // are added or removed. The offset keeps the seed positive: n = -1 gives 999.
        Lcg g(static_cast<std::uint64_t>(n + 1000));
        ZorError e = fresh();
        switch (W) {
            case kEA:
                g.fill(x.data(), len);
                c06eac(n, x.data(), &e);
                break;
            case kEB:
                g.fill(x.data(), len);
                c06ebc(n, x.data(), &e);
                break;
            case kEC:
                g.fill(x.data(), len);
                g.fill(y.data(), len);
                c06ecc(n, x.data(), y.data(), &e);
                break;
            case kGB:
                g.fill(x.data(), len);
                c06gbc(n, x.data(), &e);
                break;
            case kGC:
                g.fill(x.data(), len);
                c06gcc(n, x.data(), &e);
                break;
            case kEK:
                // Two valid operations and then -3 as a wrong one. Both arrays and the error are
                // renewed for each operation, so no run starts from the results of the one before.
                for (Integer op : {Integer{Zor_Convolution}, Integer{Zor_Correlation}, Integer{-3}}) {
                    g.fill(x.data(), len);
                    g.fill(y.data(), len);
                    e = fresh();
                    c06ekc(op, n, x.data(), y.data(), &e);
                    h.array(x.data(), len);
                    h.array(y.data(), len);
                    h.record(e);
                }
                // Goes to the next length, since each operation has already been hashed. A break
                // here would reach the common code below and hash x and the last error a second
                // time.
                continue;
            default:
                break;
        }
        if (W != kFactor) {
            h.array(x.data(), len);
            if (W == kEC) h.array(y.data(), len);
            h.record(e);
            continue;
        }
        // From here on W is kFactor, and x and y are still zero. Lengths below 2 have nothing to
        // factorise.
        if (n < 2) continue;
        // The factoriser with several bounds on the largest prime and the
        // merged power of two, and the reordering and pass routines alone.
        for (Integer maxprime : {5, 19}) {
            for (Integer maxpow2 : {2, 4, 8}) {
                Integer fac[21], sym[21], sqfree[21], sqprod = 0, status = 0;
                // All 21 entries of each array are hashed, however many the factoriser sets.
                // Without the clearing, the hash would take in indeterminate stack values and
                // differ from run to run.
                std::memset(fac, 0, sizeof fac);
                std::memset(sym, 0, sizeof sym);
                std::memset(sqfree, 0, sizeof sqfree);
                c06eaz(n, maxprime, maxpow2, fac, sym, &sqprod, sqfree, &status);
                h.array(fac, 21);
                h.array(sym, 21);
                h.array(sqfree, 21);
                h.num(sqprod);
                h.num(status);
                // The routines below run at most once for a length, on the last of the six pairs
                // of bounds (19 and 8), and only when the factoriser reported no error, as they
                // work from its arrays.
                if (status != 0 || maxprime != 19 || maxpow2 != 8) continue;
                g.fill(x.data(), len);
                g.fill(y.data(), len);
                c06eay(x.data(), n, sym, sqprod, sqfree);
                h.array(x.data(), len);
                // There is no refill before this call: c06ecy starts from the x that c06eay left,
                // with y still as filled. The second hash of x therefore depends on both routines
                // and on their order.
                c06ecy(x.data(), y.data(), n, sym, sqprod, sqfree);
                h.array(x.data(), len);
                h.array(y.data(), len);
                // The pass routines take fac, where the reorderings took sym, sqprod and sqfree.
                // Each starts from newly filled data, so its result does not depend on the pass
                // before it.
                g.fill(x.data(), len);
                c06eaw(x.data(), n, fac);
                h.array(x.data(), len);
                g.fill(x.data(), len);
                c06ebw(x.data(), n, fac);
                h.array(x.data(), len);
                g.fill(x.data(), len);
                g.fill(y.data(), len);
                c06ecw(x.data(), y.data(), n, fac);
                h.array(x.data(), len);
                h.array(y.data(), len);
            }
        }
    }
    // The factoriser has no case in the switch below, and going on would run c06ekc under its name
    // through the default.
    if (W == kFactor) return;
    // The k-th allocation of a call failing, k = 1 to 3.
    for (long k = 1; k <= 3; ++k) {
        std::vector<double> x(360), y(360);
        Lcg g(static_cast<std::uint64_t>(k));
        g.fill(x.data(), x.size());
        g.fill(y.data(), y.size());
        ZorError e = fresh();
        // Set after the vectors are built and the data filled, and put back to 0 before anything
        // is hashed, so that the setting is in force during the library call alone.
        zor::testing::fail_allocation(k);
        switch (W) {
            case kEA: c06eac(360, x.data(), &e); break;
            case kEB: c06ebc(360, x.data(), &e); break;
            case kEC: c06ecc(360, x.data(), y.data(), &e); break;
            case kGB: c06gbc(360, x.data(), &e); break;
            case kGC: c06gcc(360, x.data(), &e); break;
            default: c06ekc(Zor_Convolution, 360, x.data(), y.data(), &e); break;
        }
        zor::testing::fail_allocation(0);
        // The arrays are hashed as well as the error, so the state in which a failed call leaves
        // its data is part of the fingerprint. y is hashed for every W, though only c06ecc and
        // c06ekc are given it.
        h.array(x.data(), x.size());
        h.array(y.data(), y.size());
        h.record(e);
    }
}

// ---------------------------------------------- transforms of many sequences
std::vector<Integer> many_lengths() {
    std::vector<Integer> v;
    for (Integer n = 0; n <= 40; ++n) v.push_back(n);
    for (Integer n : {42, 48, 49, 60, 64, 72, 77, 96, 100, 121, 125, 128, 143, 169, 210, 216, 243, 256, 289, 343,
                      360, 361, 512, 625, 1000, 1001, 1024, 1296, 1331, 2048, 2197, 4096, 6 * 6 * 6 * 6 * 4, 97,
                      101, 4 * 4 * 4 * 4 * 4, 2 * 3 * 4 * 5 * 6, 6 * 6 * 6 * 2 * 3 * 5, 8192})
        v.push_back(n);
    return v;
}

// Picks the numbers of sequences for length n, fifteen up to 300 and six above. The tests must
// stay in this order, as a length over 2048 also passes the second. The middle list has no 3, so
// lengths from 301 to 2048 never meet the table of zeros, which many uses for three sequences
// only.
std::vector<Integer> many_counts(Integer n) {
    if (n > 2048) return {-1, 0, 1, 3, 8, 9};
    if (n > 300) return {1, 2, 5, 8, 16, 17};
    return {-1, 0, 1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 24, 33, 64};
}

// Selects the routine for many. The default of its failure switch is c06gsc, so a new enumerator
// needs its own case there as well as a row in kEntries.
enum Many { kGZ, kFP, kFQ, kFR, kHA, kHB, kHC, kHD, kGQ, kGS, kPasses };

// One routine (W) of many sequences over every length and count, with the
// table of c06gzc and, for three sequences, a table of zeros.
template <int W>
void many(Hash &h) {
    for (Integer n : many_lengths()) {
        const std::size_t ln = n > 0 ? static_cast<std::size_t>(n) : 1;
        std::vector<double> trig(2 * ln), bad(2 * ln, 0.0);
        {
            // This error is hashed for kGZ only. The other routines go on with whatever table the
            // call left, including for n = 0, and record their own errors.
            ZorError e = fresh();
            c06gzc(n, trig.data(), &e);
            if (W == kGZ) {
                if (n > 0) h.array(trig.data(), 2 * ln);
                h.record(e);
                continue;
            }
        }
        for (Integer m : many_counts(n)) {
            const std::size_t lm = m > 0 ? static_cast<std::size_t>(m) : 1;
            // Room for the cosine transform's m (n + 1) values.
            const std::size_t total = lm * (ln + 1);
            std::vector<double> x(total), y(total), u(total), v(total);
            // Counts run from -1 to 64, a span narrower than 131, so no two pairs of n and m share
            // a seed. For n = 0 and m = -1 the seed is negative and the cast wraps it, which is
            // well defined for unsigned types.
            Lcg g(static_cast<std::uint64_t>(n * 131 + m));
            // These two routines take no table, so they are finished before the loop over tables,
            // which would otherwise repeat them with the same input.
            if (W == kGQ || W == kGS) {
                g.fill(x.data(), total);
                ZorError e = fresh();
                if (W == kGQ) {
                    c06gqc(m, n, x.data(), &e);
                    h.array(x.data(), total);
                } else {
                    c06gsc(m, n, x.data(), u.data(), v.data(), &e);
                    h.array(u.data(), total);
                    h.array(v.data(), total);
                }
                h.record(e);
                continue;
            }
            if (W == kPasses) {
                if (m < 1 || n < 1) continue;
                // fac can stay uninitialised because it is not hashed here, only passed on with
                // its count nfac. status is set to 0 once, so each pass is called with the value
                // the previous one left.
                Integer fac[30], nfac = 0, status = 0;
                // The drivers factorise as the documented routines do.
                zor::fft::c06_factorise(n, &nfac, fac);
                g.fill(x.data(), total);
                c06fpx(x.data(), m, n, fac, nfac, trig.data(), &status);
                h.array(x.data(), total);
                h.num(status);
                g.fill(x.data(), total);
                c06fqx(x.data(), m, n, fac, nfac, trig.data(), &status);
                h.array(x.data(), total);
                h.num(status);
                g.fill(x.data(), total);
                g.fill(y.data(), total);
                c06frx(x.data(), y.data(), m, n, fac, nfac, trig.data(), &status);
                h.array(x.data(), total);
                h.array(y.data(), total);
                h.num(status);
                continue;
            }
            for (const double *t : {static_cast<const double *>(trig.data()), static_cast<const double *>(bad.data())}) {
                // The address tells which table is in use. Zeros are tried only for three
                // sequences of length 2 or more: n = 5 gives fifteen runs with the true table and
                // one with zeros, while n = 512 gives none with zeros.
                if (t == bad.data() && (m != 3 || n < 2)) continue;
                if (W == kHC || W == kHD) {
                    // Forward, backward and then -5 as a wrong direction, each from the same kind
                    // of fresh fill and with its own error record.
                    for (Integer d : {Integer{Zor_ForwardTransform}, Integer{Zor_BackwardTransform}, Integer{-5}}) {
                        g.fill(x.data(), total);
                        ZorError e = fresh();
                        if (W == kHC)
                            c06hcc(d, m, n, x.data(), t, &e);
                        else
                            c06hdc(d, m, n, x.data(), t, &e);
                        h.array(x.data(), total);
                        h.record(e);
                    }
                    continue;
                }
                g.fill(x.data(), total);
                g.fill(y.data(), total);
                ZorError e = fresh();
                switch (W) {
                    case kFP: c06fpc(m, n, x.data(), t, &e); break;
                    case kFQ: c06fqc(m, n, x.data(), t, &e); break;
                    case kFR: c06frc(m, n, x.data(), y.data(), t, &e); break;
                    case kHA: c06hac(m, n, x.data(), t, &e); break;
                    // Only kHB arrives here: the other selectors have a case above or have already
                    // left through a continue.
                    default: c06hbc(m, n, x.data(), t, &e); break;
                }
                h.array(x.data(), total);
                if (W == kFR) h.array(y.data(), total);
                h.record(e);
            }
        }
    }
    // Neither selector has a case in the switch below, so both must leave before its default runs
    // c06gsc for them.
    if (W == kGZ || W == kPasses) return;
    // The k-th allocation of a call failing, k = 1 to 3, for 5 sequences of 60.
    std::vector<double> trig(120);
    // The table is made before any failure is set, so the failing allocation is counted within the
    // transform and not here.
    c06gzc(60, trig.data(), nullptr);
    for (long k = 1; k <= 3; ++k) {
        // The same m (n + 1) room as above, 5 * 61 = 305 values. All four arrays are hashed for
        // every W; u and v stay zero unless the routine is c06gsc.
        std::vector<double> x(5 * 61), y(5 * 61), u(5 * 61), v(5 * 61);
        Lcg g(static_cast<std::uint64_t>(k));
        g.fill(x.data(), x.size());
        g.fill(y.data(), y.size());
        ZorError e = fresh();
        zor::testing::fail_allocation(k);
        switch (W) {
            case kFP: c06fpc(5, 60, x.data(), trig.data(), &e); break;
            case kFQ: c06fqc(5, 60, x.data(), trig.data(), &e); break;
            case kFR: c06frc(5, 60, x.data(), y.data(), trig.data(), &e); break;
            case kHA: c06hac(5, 60, x.data(), trig.data(), &e); break;
            case kHB: c06hbc(5, 60, x.data(), trig.data(), &e); break;
            case kHC: c06hcc(Zor_ForwardTransform, 5, 60, x.data(), trig.data(), &e); break;
            case kHD: c06hdc(Zor_BackwardTransform, 5, 60, x.data(), trig.data(), &e); break;
            case kGQ: c06gqc(5, 60, x.data(), &e); break;
            default: c06gsc(5, 60, x.data(), u.data(), v.data(), &e); break;
        }
        zor::testing::fail_allocation(0);
        h.array(x.data(), x.size());
        h.array(y.data(), y.size());
        h.array(u.data(), u.size());
        h.array(v.data(), v.size());
        h.record(e);
    }
}

// -------------------------------------------------------- two dimensions
void two_dim(Hash &h) {
    // Every ordered pair is run, 22 * 22 = 484 in all, so each shape also appears with its sides
    // exchanged. The values of 0 and -1 reach c06fuc in either position and in both.
    const Integer sizes[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 16, 17, 30, 32, 49, 64, 100, 128, 243, 256};
    for (Integer m : sizes) {
        for (Integer n : sizes) {
            const std::size_t lm = m > 0 ? static_cast<std::size_t>(m) : 1;
            const std::size_t ln = n > 0 ? static_cast<std::size_t>(n) : 1;
            // The tables start as zeros because c06gzc is called for positive lengths only; for
            // the others c06fuc receives two zeros.
            std::vector<double> tm(2 * lm, 0.0), tn(2 * ln, 0.0), x(lm * ln), y(lm * ln);
            ZorError e = fresh();
            if (m > 0) c06gzc(m, tm.data(), &e);
            e = fresh();
            if (n > 0) c06gzc(n, tn.data(), &e);
            // Overwrites the last of the 14 values in the table for 7. The pair of 7 and 5 keeps
            // its tables as made.
            if (m == 5 && n == 7) tn[2 * ln - 1] = 0.0;  // a table made for another length
            Lcg g(static_cast<std::uint64_t>(m * 1000 + n));
            g.fill(x.data(), lm * ln);
            g.fill(y.data(), lm * ln);
            // Drops whatever the table calls reported, so that the recorded error comes from
            // c06fuc alone.
            e = fresh();
            c06fuc(m, n, x.data(), y.data(), tm.data(), tn.data(), &e);
            h.array(x.data(), lm * ln);
            h.array(y.data(), lm * ln);
            h.record(e);
        }
    }
    // The k-th allocation of a call failing, k = 1 to 3.
    std::vector<double> tm(2 * 12), tn(2 * 30);
    c06gzc(12, tm.data(), nullptr);
    c06gzc(30, tn.data(), nullptr);
    for (long k = 1; k <= 3; ++k) {
        std::vector<double> x(360), y(360);
        Lcg g(static_cast<std::uint64_t>(k));
        g.fill(x.data(), x.size());
        g.fill(y.data(), y.size());
        ZorError e = fresh();
        zor::testing::fail_allocation(k);
        c06fuc(12, 30, x.data(), y.data(), tm.data(), tn.data(), &e);
        zor::testing::fail_allocation(0);
        h.array(x.data(), x.size());
        h.array(y.data(), y.size());
        h.record(e);
    }
}

// One row for each fingerprint: the name, the function that feeds the hash and, where one function
// exercises several routines, the names of the others it covers.
const Entry kEntries[] = {
    {"c06eac", single<kEA>},
    {"c06ebc", single<kEB>},
    {"c06ecc", single<kEC>},
    {"c06gbc", single<kGB>},
    {"c06gcc", single<kGC>},
    {"c06ekc", single<kEK>},
    {"c06eaz", single<kFactor>, "c06eay c06ecy c06eaw c06ebw c06ecw"},
    {"c06gzc", many<kGZ>},
    {"c06fpc", many<kFP>},
    {"c06fqc", many<kFQ>},
    {"c06frc", many<kFR>},
    {"c06hac", many<kHA>},
    {"c06hbc", many<kHB>},
    {"c06hcc", many<kHC>},
    {"c06hdc", many<kHD>},
    {"c06gqc", many<kGQ>},
    {"c06gsc", many<kGS>},
    {"c06fpx", many<kPasses>, "c06fqx c06frx"},
    {"c06fuc", two_dim},
};

}  // namespace

// The count follows from the array, so adding a row to kEntries is enough to have it included.
const Table kTransforms = {kEntries, sizeof kEntries / sizeof kEntries[0]};

}  // namespace fingerprint
