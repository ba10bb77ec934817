// The fingerprint's cases of the random numbers (g05). Every entry seeds the
// one generator of the process first (g05cbc), so the order of the entries
// does not matter, and ends by hashing the generator's whole state (the four
// data objects), so what a routine leaves behind is seen too.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "frame/alloc.h"
#include "frame/platform.h"
#include "tools/fingerprint/fingerprint.h"

namespace fingerprint {

namespace {

// Runs the random number routines on fixed arguments, ordinary and extreme, and feeds what they
// return into a hash. Apart from clock_start, which swaps the clock for fixed readings, the cases
// hand a lambda to seeded, which repeats it from six seeds. Reference vectors are built, hashed,
// drawn from and freed within the case that asked for them. All draws come from one shared stream,
// so adding, dropping or moving a call inside a case shifts the values drawn after it and changes
// the hash. The cases leave the file through the table kRandom.
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Hashes the 4 by 64 pieces as one run of 256 values. The lengths are written out by hand, so they
// must follow the declarations of the data objects.
void state(Hash &h) {
    h.array(&ag05ca.pieces[0][0], 4 * 64);
    h.array(ag05ca.reserved, 3);
    h.array(bg05ca, 2);
    h.array(cg05ca.buffer, 63);
    h.num(cg05ca.index);
    h.num(dg05ca);
}

// Runs body after seeding with each seed, then hashes the state.
template <class Body>
void seeded(Hash &h, Body body) {
    // The seeds take in zero, both signs and both ends of a 32-bit integer. The smallest is
    // written as -2147483647 - 1 because the literal 2147483648 does not fit in an int, and the
    // list needs a single element type.
    for (Integer seed : {0, 1, -1, 12345, 2147483647, -2147483647 - 1}) {
        g05cbc(seed);
        body(seed);
    }
    // Outside the loop, so only the state left after the last seed is hashed; what the earlier
    // seeds leave behind shows only through the values their bodies hash.
    state(h);
}

void generator(Hash &h) {
    seeded(h, [&](Integer) {
        for (int i = 0; i < 200; ++i) h.num(g05cac());
    });
    // Save and restore: the stream after a restore repeats; corrupted
    // states are refused.
    g05cbc(77);
    // 70 draws are more than the 63 buffer values, and a normal draw and a normal vector of odd
    // length follow, so the state saved below is not a freshly seeded one.
    for (int i = 0; i < 70; ++i) g05cac();
    g05ddc(0.0, 1.0);
    double half[1];
    g05fdc(0.0, 1.0, 1, half);
    Integer is[9];
    double xs[4];
    g05cfc(is, xs);
    h.array(is, 9);
    h.array(xs, 4);
    // Moves the stream 100 draws past the saved point. The loop after the restore hashes its 100
    // draws again; the two runs are not compared here, both simply enter the hash.
    for (int i = 0; i < 100; ++i) h.num(g05cac());
    ZorError e = fresh();
    g05cgc(is, xs, &e);
    h.record(e);
    for (int i = 0; i < 100; ++i) h.num(g05cac());
    // Damages one of the nine integers at a time, starting from a new copy of the saved ones, so
    // each record belongs to a single changed element. Element 0 is off by 1, the others by 5000.
    for (int k = 0; k < 9; ++k) {
        Integer bad[9];
        std::memcpy(bad, is, sizeof bad);
        bad[k] += k == 0 ? 1 : 5000;
        e = fresh();
        g05cgc(bad, xs, &e);
        h.record(e);
    }
    // Does the same for the first double, with the integers left intact: zero, NaN and twice the
    // saved value.
    for (double x0 : {0.0, kNaN, xs[0] * 2.0}) {
        double bad[4];
        std::memcpy(bad, xs, sizeof bad);
        bad[0] = x0;
        e = fresh();
        g05cgc(is, bad, &e);
        h.record(e);
    }
    // A valid restore without a record. It also puts the stream back at the saved point after the
    // damaged attempts, so the next draw is a known one.
    g05cgc(is, xs, nullptr);
    h.num(g05cac());
    // The auxiliaries: pack, unpack, refill, default start.
    Integer digits[8];
    double values[3];
    g05cbc(5);
    g05cfz(digits, values);
    h.array(digits, 8);
    h.array(values, 3);
    for (int i = 0; i < 10; ++i) g05cac();
    // Goes back to the state packed right after seeding with 5, undoing the ten draws in between.
    g05cgz(digits, values);
    h.num(g05cac());
    g05cay(0);
    h.num(g05cac());
    g05cay(1);
    h.num(g05cac());
    // Starts from an arbitrary value, so the hash shows whether g05caz writes to the flag.
    Integer flag = -5;
    g05caz(&flag);
    h.num(flag);
    state(h);
}

// The clock start, with the clock fixed: seeded from the time, then from
// the previous seed plus one when the clock stands still or fails. The
// previous clock seed lives in the library from call to call; it is first
// brought to the largest Integer (a clock reading that large, seen twice at
// most), so that what follows does not depend on earlier entries.
std::time_t fixed_clock() { return 1234567890; }
// -1 is what std::time returns when the time is not available.
std::time_t failing_clock() { return -1; }
std::time_t largest_clock() { return 2147483647; }

// Tells whether the clock start used the seed 2147483647. That seed cannot be read directly, so
// the first draw after the clock start is compared with the first draw after seeding explicitly;
// the same seed gives exactly the same double. The generator is left seeded with 2147483647 and
// one draw on.
bool clock_seed_at_largest() {
    g05ccc();
    const double u = g05cac();
    g05cbc(2147483647);
    return u == g05cac();
}

void clock_start(Hash &h) {
    zor::platform::set_clock_hook(largest_clock);
    // The first try fails if the library's previous clock seed was already 2147483647, since the
    // clock then seems to stand still and another seed is taken. The second try then sees a
    // reading that differs from the previous seed and uses it.
    if (!clock_seed_at_largest()) clock_seed_at_largest();
    g05cbc(1);
    zor::platform::set_clock_hook(fixed_clock);
    // The clock gives the same reading each time, so the seeds are 1234567890, 1234567891 and
    // 1234567892; the failing clock below then leads to 1234567893.
    for (int i = 0; i < 3; ++i) {
        g05ccc();
        for (int k = 0; k < 5; ++k) h.num(g05cac());
    }
    zor::platform::set_clock_hook(failing_clock);
    g05ccc();
    for (int k = 0; k < 5; ++k) h.num(g05cac());
    // The hook outlasts this function, so it is cleared before other entries run.
    zor::platform::set_clock_hook(nullptr);
    state(h);
}

void uniform(Hash &h) {
    seeded(h, [&](Integer) {
        // The pairs include ends in reverse order, equal ends (0 and 0) and ends of very different
        // size.
        for (double a : {0.0, -1.0, 3.5, 1e300})
            for (double b : {0.0, 1.0, -2.0, 1e-300, -1e300})
                for (int i = 0; i < 5; ++i) h.num(g05dac(a, b));
    });
}

void exponential(Hash &h) {
    seeded(h, [&](Integer) {
        for (double a : {0.0, 1.0, -2.5, 1e-300, 1e300, kInf})
            for (int i = 0; i < 20; ++i) h.num(g05dbc(a));
    });
}

void normal(Hash &h) {
    seeded(h, [&](Integer) {
        for (double a : {0.0, -1.0, 3.5})
            for (double b : {1.0, -2.0, 0.0, 1e-300})
                for (int i = 0; i < 100; ++i) h.num(g05ddc(a, b));
    });
}

void gamma_scalar(Hash &h) {
    seeded(h, [&](Integer) {
        // Shapes lie on, between and just beside the half-integers, and some are negative, NaN or
        // very large. The returned value is hashed even when the call fails, so the result on
        // failure is part of the fingerprint.
        for (double g : {0.0, 0.5, 1.0, 1.5, 2.0, 7.5, 30.0, 0.5 + 1e-7, 0.3, -0.5, -1.0, kNaN, 2e9})
            for (double hh : {1.0, 0.0, 2.5, -1.0})
                for (int i = 0; i < 6; ++i) {
                    ZorError e = fresh();
                    h.num(g05dgc(g, hh, &e));
                    h.record(e);
                }
    });
}

void uniform_integer(Hash &h) {
    seeded(h, [&](Integer) {
        // Includes a reversed pair, a single-value range and the full Integer range, whose
        // 4294967296 values are too many to count in 32 bits.
        const Integer ends[][2] = {{0, 0}, {1, 6}, {6, 1}, {-5, 5}, {-2147483647 - 1, 2147483647}, {0, 1}};
        for (const auto &r : ends)
            for (int i = 0; i < 30; ++i) h.num(g05dyc(r[0], r[1]));
    });
}

void normal_vector(Hash &h) {
    seeded(h, [&](Integer) {
        double x[257];
        // Series split over calls, odd and even lengths.
        for (Integer n : {-1, 0, 1, 2, 3, 7, 64, 257, 1}) {
            // Cleared before each call and hashed whole, so elements past n show up as zeros
            // unless the routine wrote to them. The array is exactly as long as the largest n,
            // 257.
            std::memset(x, 0, sizeof x);
            g05fdc(1.5, -2.0, n, x);
            h.array(x, 257);
        }
        g05fdc(0.0, 0.0, 5, x);
        h.array(x, 5);
    });
}

// One body serves two routines with the same argument list: Beta selects g05fec, otherwise g05ffc
// is called.
template <bool Beta>
void shaped_vector(Hash &h) {
    seeded(h, [&](Integer) {
        const double shapes[] = {0.05, 0.3, 0.5, 0.9, 1.0, 1.5, 4.0, 50.0, 1e-300};
        double x[100];
        for (double a : shapes)
            for (double b : shapes) {
                std::memset(x, 0, sizeof x);
                ZorError e = fresh();
                if (Beta)
                    g05fec(a, b, 37, x, &e);
                else
                    g05ffc(a, b, 37, x, &e);
                h.array(x, 37);
                h.record(e);
            }
        const double bad[][2] = {{0.0, 1.0}, {-1.0, 1.0}, {1.0, 0.0}, {1.0, kNaN}, {kNaN, 1.0}};
        for (const auto &ab : bad) {
            ZorError e = fresh();
            if (Beta)
                g05fec(ab[0], ab[1], 5, x, &e);
            else
                g05ffc(ab[0], ab[1], 5, x, &e);
            // x is not cleared for these calls, so if the routine leaves it alone, the five values
            // hashed are those of the call before.
            h.array(x, 5);
            h.record(e);
        }
        ZorError e = fresh();
        if (Beta)
            g05fec(1.0, 1.0, 0, x, &e);
        else
            g05ffc(1.0, 1.0, 0, x, &e);
        h.record(e);
    });
}

// A reference vector: its length comes from its own layout, so it is
// hashed through the cumulative table's last entry (1.0) search.
std::size_t vector_length(const double *r) {
    // The search starts at index r[0] + 2 and stops at the first entry not below 1.0. With r[0] =
    // 3, r[5] = 0.4 and r[6] = 1.0 the length is 7. The table must contain such an entry, as
    // nothing else ends the loop.
    std::size_t len = static_cast<std::size_t>(r[0]) + 2;
    while (r[len] < 1.0) ++len;
    return len + 1;
}

// Takes over r: hashes it, draws from it and frees it, so the caller must not use it afterwards. A
// null r is hashed as a word, which keeps a refused call distinct in the hash.
void draw_from(Hash &h, double *r, const ZorError &e) {
    h.record(e);
    if (r == nullptr) {
        h.text("null");
        return;
    }
    h.array(r, vector_length(r));
    for (int i = 0; i < 50; ++i) h.num(g05eyc(r));
    std::free(r);
}

void reference_vectors(Hash &h) {
    seeded(h, [&](Integer) {
        for (double t : {0.0, 1e-3, 0.5, 3.0, 40.0, 700.0, 12345.6, -1.0, kNaN, 2147152000.0, 2147152001.0}) {
            double *r = nullptr;
            ZorError e = fresh();
            g05ecc(t, &r, &e);
            // A null r still goes to draw_from, which hashes the refusal. NaN compares false here
            // and takes that path too.
            if (t > 1e6 && r != nullptr) {  // valid but large: hash a draw only
                h.record(e);
                h.num(g05eyc(r));
                std::free(r);
                continue;
            }
            draw_from(h, r, e);
        }
        for (Integer n : {0, 1, 5, 100, 10000, -1})
            for (double p : {0.0, 0.1, 0.5, 0.9, 1.0, -0.1, 1.1, kNaN}) {
                double *r = nullptr;
                ZorError e = fresh();
                g05edc(n, p, &r, &e);
                draw_from(h, r, e);
            }
        // cum is the running sum of prob, with one trailing zero fewer. Each of the others breaks
        // one rule: neg sums to 1 but has a negative entry, dec falls from 0.5 to 0.4, zero sums
        // to 0 and off to 0.4.
        const double prob[] = {0.1, 0.2, 0.3, 0.4, 0.0, 0.0};
        const double cum[] = {0.1, 0.3, 0.6, 1.0, 1.0};
        const double neg[] = {0.5, -0.1, 0.6};
        const double dec[] = {0.5, 0.4, 1.0};
        const double zero[] = {0.0, 0.0};
        const double off[] = {0.2, 0.2};
        struct {
            // Rows vary one thing at a time: the start, the kind of table (7 is neither named
            // kind), the count and the data. In the last row 2147483645 plus five more steps
            // passes the largest Integer, 2147483647.
            const double *p;
            Integer np, ix1, df;
        } cases[] = {{prob, 6, 0, Zor_ProbTable}, {prob, 6, -3, Zor_ProbTable}, {cum, 5, 10, Zor_CumProbTable},
                     {prob, 6, 0, 7},             {prob, 0, 0, Zor_ProbTable},  {neg, 3, 0, Zor_ProbTable},
                     {dec, 3, 0, Zor_CumProbTable}, {zero, 2, 0, Zor_ProbTable}, {off, 2, 0, Zor_ProbTable},
                     {prob, 6, 2147483645, Zor_ProbTable}};
        for (const auto &c : cases) {
            double *r = nullptr;
            ZorError e = fresh();
            g05exc(c.p, c.np, c.ix1, c.df, &r, &e);
            draw_from(h, r, e);
        }
        // Allocation failure.
        double *r = nullptr;
        // Armed just before the one call under test and disarmed right after it, so that no other
        // allocation is made to fail.
        zor::testing::fail_allocation(1);
        ZorError e = fresh();
        g05ecc(3.0, &r, &e);
        zor::testing::fail_allocation(0);
        h.record(e);
        h.num(static_cast<Integer>(r == nullptr));
        // The auxiliary alone on a cumulative table.
        double v[12] = {0, 0, 0, 0, 0, 0, 0.1, 0.25, 0.5, 0.5, 0.9, 1.2};
        // The first six slots start at zero and the whole array is hashed afterwards, so whatever
        // the routine writes into it is seen.
        g05exz(3, 7, v, 12);
        h.array(v, 12);
    });
}

void multivariate_normal(Hash &h) {
    seeded(h, [&](Integer) {
        for (Integer n : {1, 2, 5, 20}) {
            std::vector<double> a(n), c(static_cast<std::size_t>(n) * (n + 1));
            // Seeded with n alone, so the vector and matrix for a given size are the same under
            // every seed.
            Lcg g(n);
            g.fill(a.data(), a.size());
            // c = B B^T + diagonal, row stride n + 1.
            std::vector<double> b(static_cast<std::size_t>(n) * n);
            g.fill(b.data(), b.size());
            for (Integer i = 0; i < n; ++i)
                for (Integer j = 0; j < n; ++j) {
                    // B B^T is positive semidefinite; adding 0.5 on the diagonal makes the matrix
                    // positive definite.
                    double s = i == j ? 0.5 : 0.0;
                    for (Integer k = 0; k < n; ++k) s += b[i * n + k] * b[j * n + k];
                    c[static_cast<std::size_t>(i) * (n + 1) + j] = s;
                }
            for (double eps : {0.0, 0.01, -0.1, 1.0}) {
                double *r = nullptr;
                ZorError e = fresh();
                g05eac(a.data(), n, c.data(), n + 1, eps, &r, &e);
                h.record(e);
                if (r == nullptr) continue;
                // For n = 2 this is 4 * 3 / 2 + 1 = 7, of which the first 6 are hashed.
                const std::size_t len = static_cast<std::size_t>(n + 2) * (n + 1) / 2 + 1;
                h.array(r, len - 1);
                // Draws are made only from a vector built without error, but any vector returned
                // is freed below.
                if (e.code == 0) {
                    std::vector<double> x(n);
                    for (int i = 0; i < 10; ++i) {
                        g05ezc(x.data(), r);
                        h.array(x.data(), x.size());
                    }
                }
                std::free(r);
            }
        }
        // Not positive semidefinite, and argument errors.
        const double bad[] = {1.0, 2.0, 2.0, 1.0};
        const double a[] = {0.0, 0.0};
        struct {
            Integer n, tdc;
            double eps;
        } cases[] = {{2, 2, 0.0}, {0, 2, 0.0}, {2, 1, 0.0}, {2, 2, -1.0}, {2, 2, 0.2}};
        for (const auto &c : cases) {
            double *r = nullptr;
            ZorError e = fresh();
            g05eac(a, c.n, bad, c.tdc, c.eps, &r, &e);
            h.record(e);
            if (r != nullptr) {
                h.array(r, 7);
                std::free(r);
            }
        }
    });
}

void permutations(Hash &h) {
    seeded(h, [&](Integer) {
        for (Integer n : {1, 2, 3, 10, 100, 0, -1}) {
            // At least one element, so that for n of 0 or -1 there is still a real array to pass
            // and to hash.
            std::vector<Integer> perm(n > 0 ? n : 1);
            for (std::size_t i = 0; i < perm.size(); ++i) perm[i] = static_cast<Integer>(i);
            ZorError e = fresh();
            g05ehc(perm.data(), n, &e);
            h.array(perm.data(), perm.size());
            h.record(e);
        }
    });
}

void samples(Hash &h) {
    seeded(h, [&](Integer) {
        std::vector<Integer> pop(100), sample(100, -1);
        // Gives 1, 4, 7 up to 298: all distinct and never -1, so slots of sample that were not
        // filled stand out.
        for (Integer i = 0; i < 100; ++i) pop[i] = 3 * i + 1;
        // After four valid sizes come an empty population, an empty sample and a sample larger
        // than its population.
        const Integer cases[][2] = {{100, 1}, {100, 37}, {100, 100}, {1, 1}, {0, 1}, {5, 0}, {5, 6}};
        for (const auto &c : cases) {
            std::fill(sample.begin(), sample.end(), -1);
            ZorError e = fresh();
            g05ejc(pop.data(), c[0], sample.data(), c[1], &e);
            h.array(sample.data(), sample.size());
            h.record(e);
        }
    });
}

void arma(Hash &h) {
    seeded(h, [&](Integer) {
        struct Model {
            Integer p, q;
            double phi[3], theta[3];
        };
        // The last model has a single autoregressive coefficient of 1.5, which is above 1 and so
        // not stationary.
        const Model models[] = {{0, 0, {}, {}}, {1, 0, {0.5}, {}}, {0, 2, {}, {0.3, -0.2}},
                                {2, 1, {0.4, 0.2}, {0.5}}, {3, 3, {0.3, -0.2, 0.1}, {0.1, 0.2, 0.3}},
                                {1, 0, {1.5}, {}}};
        for (const Model &m : models) {
            std::vector<double> r(64, 0.0), w(40, 0.0);
            ZorError e = fresh();
            g05hac(1, m.p, m.q, m.phi, m.theta, 1.0, 2.0, 25, w.data(), r.data(), &e);
            h.array(w.data(), w.size());
            h.record(e);
            // The calls below continue the series held in r, which a failed start does not
            // provide.
            if (e.code != 0) continue;
            // A continuation, then one with other parameters (refused).
            e = fresh();
            // Writes 15 terms over the first 25, so w[15] to w[24] still hold terms of the first
            // call when w is hashed again.
            g05hac(0, m.p, m.q, m.phi, m.theta, 1.0, 2.0, 15, w.data(), r.data(), &e);
            h.array(w.data(), w.size());
            h.array(r.data(), r.size());
            h.record(e);
            e = fresh();
            // r still belongs to the series started with 1.0 in this place; only the record of the
            // call is hashed.
            g05hac(0, m.p, m.q, m.phi, m.theta, 1.5, 2.0, 15, w.data(), r.data(), &e);
            h.record(e);
            e = fresh();
            g05hac(0, m.p + 1, m.q, m.phi, m.theta, 1.0, 2.0, 15, w.data(), r.data(), &e);
            h.record(e);
        }
        const double phi[] = {0.5}, theta[] = {0.5};
        std::vector<double> r(64, 0.0), w(4);
        // Each row spoils one argument: p, q, the variance or the length. One coefficient each in
        // phi and theta is enough, as p and q do not exceed 1.
        const struct {
            Integer p, q;
            double vara;
            Integer n;
        } bad[] = {{-1, 0, 1.0, 4}, {0, -1, 1.0, 4}, {1, 1, 0.0, 4}, {1, 1, 1.0, 0}};
        for (const auto &b : bad) {
            ZorError e = fresh();
            g05hac(1, b.p, b.q, phi, theta, 0.0, b.vara, b.n, w.data(), r.data(), &e);
            h.record(e);
        }
    });
}

// The third field names the further routines that a case calls, and should be kept in step with
// its body.
const Entry kEntries[] = {
    {"g05cac", generator, "g05cbc g05cfc g05cgc g05cay g05caz g05cfz g05cgz"},
    {"g05ccc", clock_start},
    {"g05dac", uniform},
    {"g05dbc", exponential},
    {"g05ddc", normal},
    {"g05dgc", gamma_scalar},
    {"g05dyc", uniform_integer},
    {"g05fdc", normal_vector},
    {"g05fec", shaped_vector<true>},
    {"g05ffc", shaped_vector<false>},
    {"g05ecc", reference_vectors, "g05edc g05exc g05exz g05eyc"},
    {"g05eac", multivariate_normal, "g05ezc"},
    {"g05ehc", permutations},
    {"g05ejc", samples},
    {"g05hac", arma},
};

}  // namespace

// The count is worked out from the array, so a new entry needs no change here.
const Table kRandom = {kEntries, sizeof kEntries / sizeof kEntries[0]};

}  // namespace fingerprint
