// The fingerprint's cases of the matrix kernels (f06), real half: every
// routine over a fixed set of shapes, strides, options and scalars (0 and 1,
// NaN and infinite elements), and argument errors reported by position.
// The complex half is kernels_complex.cpp; this file builds the table.
#include <array>
#include <cstddef>
#include <limits>

#include "tools/fingerprint/kernels_inputs.h"

namespace fingerprint::kernels {

namespace {

// Registers the real kernels and builds the table of all kernel cases. Functions such as
// real_level1 pass add a name and a lambda that calls one routine over nested loops of sizes,
// strides and options and hashes what comes back. build() runs these registrations and then
// complex_cases, and pairs the entries of g_routines, by index, with run_at trampolines. A
// trampoline resets g_seed and g_flavour before its lambda runs, so a case does not depend on
// which ones ran earlier, but the order of draws inside a lambda is part of its result.
void real_level1() {
    add("f06eac", [](Hasher &h) {
        each_vec2([&](int n, int ix, int iy) {
            // Both vectors are drawn as declarators of one statement, which C++ evaluates left to
            // right. Drawn inside the call's argument list, their order would be the compiler's
            // choice and the values could differ between builds.
            const Vec x = rvec(span(n, ix)), y = rvec(span(n, iy));
            h.val(f06eac(n, x.data(), ix, y.data(), iy));
        });
    });
    add("f06ecc", [](Hasher &h) {
        each_vec2([&](int n, int ix, int iy) {
            for (double a : kAlphas) {
                const Vec x = rvec(span(n, ix));
                // Drawn anew for each scalar because the call overwrites y; kept outside the loop,
                // one scalar's result would become the next one's input.
                Vec y = rvec(span(n, iy));
                f06ecc(n, a, x.data(), ix, y.data(), iy);
                h.arr(y);
            }
        });
    });
    add("f06edc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            for (double a : kAlphas) {
                Vec x = rvec(span(n, ix));
                // The single-vector calls take their start address from org, which is given length
                // and stride, while the two-vector calls pass the front of the buffer.
                f06edc(n, a, org(x, n, ix), ix);
                h.arr(x);
            }
        });
    });
    add("f06efc", [](Hasher &h) {
        each_vec2([&](int n, int ix, int iy) {
            const Vec x = rvec(span(n, ix));
            Vec y = rvec(span(n, iy));
            f06efc(n, x.data(), ix, y.data(), iy);
            h.arr(y);
        });
    });
    add("f06egc", [](Hasher &h) {
        each_vec2([&](int n, int ix, int iy) {
            Vec x = rvec(span(n, ix)), y = rvec(span(n, iy));
            f06egc(n, x.data(), ix, y.data(), iy);
            h.arr(x);
            h.arr(y);
        });
    });
    add("f06ejc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            const Vec x = rvec(span(n, ix));
            h.val(f06ejc(n, org(x, n, ix), ix));
        });
    });
    add("f06ekc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            const Vec x = rvec(span(n, ix));
            h.val(f06ekc(n, org(x, n, ix), ix));
        });
    });
    add("f06epc", [](Hasher &h) {
        each_vec2([&](int n, int ix, int iy) {
            // Pairs with c * c + s * s = 1, such as 0.36 + 0.64 and 0.0784 + 0.9216. They include
            // the identity (1, 0) and the quarter turn (0, 1), where one factor vanishes.
            const double cs[][2] = {{1.0, 0.0}, {0.6, 0.8}, {0.0, 1.0}, {-0.28, 0.96}};
            for (const auto &r : cs) {
                Vec x = rvec(span(n, ix)), y = rvec(span(n, iy));
                f06epc(n, x.data(), ix, y.data(), iy, r[0], r[1]);
                h.arr(x);
                h.arr(y);
            }
        });
    });
    add("f06jlc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            const Vec x = rvec(span(n, ix));
            h.val(f06jlc(n, org(x, n, ix), ix));
        });
    });
    add("f06fbc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            for (double a : kAlphas) {
                Vec x = rvec(span(n, ix));
                f06fbc(n, a, org(x, n, ix), ix);
                h.arr(x);
            }
        });
    });
    add("f06fcc", [](Hasher &h) {
        each_vec2([&](int n, int id, int ix) {
            const Vec d = rvec(span(n, id));
            Vec x = rvec(span(n, ix));
            f06fcc(n, d.data(), id, x.data(), ix);
            h.arr(x);
        });
    });
    add("f06fdc", [](Hasher &h) {
        each_vec2([&](int n, int ix, int iy) {
            for (double a : kAlphas) {
                const Vec x = rvec(span(n, ix));
                Vec y = rvec(span(n, iy));
                f06fdc(n, a, x.data(), ix, y.data(), iy);
                h.arr(y);
            }
        });
    });
    add("f06fgc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            Vec x = rvec(span(n, ix));
            f06fgc(n, org(x, n, ix), ix);
            h.arr(x);
        });
    });
    add("f06dbc", [](Hasher &h) {
        for (int n : kLens)
            for (int ix : kIncs) {
                // The 7 marks elements between the strided ones, so a write into a gap shows up.
                // The value stored varies with n and may be negative: n = 4 gives 1, n = 0 gives
                // -3.
                std::vector<Integer> x(span(n, ix), 7);
                f06dbc(n, -3 + n, org(x, n, ix), ix);
                h.arr(x);
            }
    });
    add("f06dfc", [](Hasher &h) {
        for (int n : kLens)
            for (int ix : kIncs)
                for (int iy : kIncs) {
                    std::vector<Integer> x(span(n, ix)), y(span(n, iy), -1);
                    // Source values 1, 4, 7 and so on are all different and positive, while y
                    // starts at -1, so an element copied to the wrong place or not copied at all
                    // changes what is hashed.
                    for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<Integer>(i * 3 + 1);
                    f06dfc(n, x.data(), ix, y.data(), iy);
                    h.arr(y);
                }
    });
    add("f06flc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            const Vec x = rvec(span(n, ix));
            // Two different markers, so that if the call leaves either one alone the hash still
            // tells which.
            double mx = 5.0, mn = 6.0;
            f06flc(n, org(x, n, ix), ix, &mx, &mn);
            h.val(mx);
            h.val(mn);
        });
    });
    add("f06fjc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            // The last start has a square far beyond the range of a double (about 1.8e308), so a
            // routine that squared the scale directly would overflow.
            const double starts[][2] = {{0.0, 1.0}, {1.0, 1.0}, {0.5, 2.0}, {1e300, 1.0}};
            for (const auto &st : starts) {
                const Vec x = rvec(span(n, ix));
                double scale = st[0], sumsq = st[1];
                f06fjc(n, org(x, n, ix), ix, &scale, &sumsq);
                h.val(scale);
                h.val(sumsq);
            }
        });
    });
    add("f06bmc", [](Hasher &h) {
        // Both arguments go in as absolute values, so f06bmc sees no negative number here, while
        // f06bnc below gets the same scalars with their signs. The double loop gives every pair in
        // both orders.
        for (double a : kScalars)
            for (double b : kScalars) h.val(f06bmc(std::fabs(a), std::fabs(b)));
    });
    add("f06bnc", [](Hasher &h) {
        for (double a : kScalars)
            for (double b : kScalars) h.val(f06bnc(a, b));
    });
    add("f06blc", [](Hasher &h) {
        for (double a : kScalars)
            for (double b : kScalars) {
                // 7 is neither of the usual truth values, so a flag left unset can be told from
                // one set to 0 or 1.
                Zor_Boolean fail = 7;
                h.val(f06blc(a, b, &fail));
                h.val(fail);
            }
    });
    add("f06aac", [](Hasher &h) {
        for (double a : kScalars)
            for (double b : kScalars) {
                // Works on copies because the routine receives pointers to all four values;
                // writing to a and b themselves would disturb the inner loop for the b values that
                // follow.
                double aa = a, bb = b, c = 9, s = 9;
                f06aac(&aa, &bb, &c, &s);
                h.val(aa), h.val(bb), h.val(c), h.val(s);
            }
    });
    add("f06bac", [](Hasher &h) {
        for (double a : kScalars)
            for (double b : kScalars) {
                double aa = a, bb = b, c = 9, s = 9;
                f06bac(&aa, &bb, &c, &s);
                h.val(aa), h.val(bb), h.val(c), h.val(s);
            }
    });
    add("f06bcc", [](Hasher &h) {
        for (double t : kScalars) {
            double c = 9, s = 9;
            f06bcc(t, &c, &s);
            h.val(c), h.val(s);
        }
    });
    add("f06fqc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            for (int piv = 0; piv < 4; ++piv)
                for (int dir = 0; dir < 2; ++dir) {
                    double alpha = 1.5;
                    // c and s have one element more than n, filled with 9. The last one is hashed
                    // too, which makes a write one past the end visible.
                    Vec x = rvec(span(n, ix)), c(n + 1, 9.0), s(n + 1, 9.0);
                    f06fqc(piv, dir, n, &alpha, x.data(), ix, c.data(), s.data());
                    h.val(alpha), h.arr(x), h.arr(c), h.arr(s);
                }
        }, true);
    });
    add("f06frc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            // A negative, a zero and a positive tolerance, each with a zero and a nonzero alpha,
            // so both sides of a comparison with tol or with zero can be reached.
            for (double tol : {-1.0, 0.0, 0.25})
                for (double a0 : {0.0, 1.5}) {
                    double alpha = a0, zeta = 9;
                    Vec x = rvec(span(n, ix));
                    f06frc(n, &alpha, x.data(), ix, tol, &zeta);
                    h.val(alpha), h.val(zeta), h.arr(x);
                }
        }, true);
    });
    add("f06fsc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            for (double tol : {-1.0, 0.0, 0.25})
                for (double a0 : {0.0, -1.5}) {
                    double alpha = a0, z1 = 9;
                    Vec x = rvec(span(n, ix));
                    f06fsc(n, &alpha, x.data(), ix, tol, &z1);
                    h.val(alpha), h.val(z1), h.arr(x);
                }
        }, true);
    });
    add("f06ftc", [](Hasher &h) {
        each_vec2([&](int n, int iy, int iz) {
            for (double zeta : {0.0, 0.5, 1.25}) {
                double delta = 0.75;
                // y and delta are both changed by the call and so are set up inside the zeta loop;
                // z is only read but is redrawn with them.
                Vec y = rvec(span(n, iy));
                const Vec z = rvec(span(n, iz));
                f06ftc(n, &delta, y.data(), iy, zeta, z.data(), iz);
                h.val(delta), h.arr(y);
            }
        }, true);
    });
    add("f06fuc", [](Hasher &h) {
        // The callback names its strides iz then iy, the other way round from the f06ftc case, to
        // match the argument order of f06fuc. y is still drawn before z, and swapping the two
        // draws would change the values both get.
        each_vec2([&](int n, int iz, int iy) {
            for (double z1 : {0.0, 1.0, 1.5}) {
                double delta = 0.75;
                Vec y = rvec(span(n, iy));
                const Vec z = rvec(span(n, iz));
                f06fuc(n, z.data(), iz, z1, &delta, y.data(), iy);
                h.val(delta), h.arr(y);
            }
        }, true);
    });
}

// Level-2 loops over flavour, sizes and strides; the matrix holds rows
// lines of td elements.

void real_level2() {
    add("f06pac", [](Hasher &h) {
        for (int f = 0; f < kFlavours; ++f) {
            // Set before the draws below, since the flavour is shared state that the input helpers
            // are meant to see. A new loop over flavours has to keep this order.
            g_flavour = f;
            for (int t = 0; t < 3; ++t)
                for (int m : kDims)
                    for (int n : kDims)
                        for (int inc : kInc2)
                            for (double a : {0.0, 1.0, -0.75})
                                for (double b : kBetas) {
                                    // Rows are two elements longer than the n columns in use, so a
                                    // routine that took n for the row length would read the wrong
                                    // elements.
                                    const int td = n + 2;
                                    // One row more than m, which also keeps the buffer from being
                                    // empty when m is 0.
                                    const Vec A = rmat(m + 1, td);
                                    // Untransposed, x matches the columns and y the rows;
                                    // otherwise they change places. For m = 2 and n = 5 that is x
                                    // of 5 and y of 2 for t = 0, and x of 2 and y of 5 for t = 1
                                    // or 2.
                                    const int lx = t == 0 ? n : m, ly = t == 0 ? m : n;
                                    const Vec x = rvec(span(lx, inc));
                                    // y runs with the opposite sign of stride to x, so every call
                                    // mixes a forward and a backward vector.
                                    Vec y = rvec(span(ly, -inc));
                                    f06pac(t, m, n, a, A.data(), td, x.data(), inc, b, y.data(), -inc);
                                    h.arr(y);
                                }
        }
    });
    add("f06pbc", [](Hasher &h) {
        for (int f = 0; f < kFlavours; ++f) {
            g_flavour = f;
            for (int t = 0; t < 3; ++t)
                for (int m : kDims)
                    for (int n : kDims)
                        for (int kl : {0, 1, 3})
                            for (int ku : {0, 2})
                                for (int inc : kInc2)
                                    for (double b : kBetas) {
                                        // A band row needs kl + ku + 1 elements and gets one
                                        // spare: kl = 3 and ku = 2 make 7.
                                        const int td = kl + ku + 2;
                                        const Vec A = rmat(m + 1, td);
                                        const int lx = t == 0 ? n : m, ly = t == 0 ? m : n;
                                        const Vec x = rvec(span(lx, inc));
                                        Vec y = rvec(span(ly, inc));
                                        f06pbc(t, m, n, kl, ku, 1.25, A.data(), td, x.data(), inc, b, y.data(), inc);
                                        h.arr(y);
                                    }
        }
    });
    // One body serves four routines, chosen by which: 0 full, 1 band, 2 and 3 packed storage.
    // which is captured by value because the inner lambda is run long after real_level2 has
    // returned.
    auto sym_mv = [](const char *name, int which) {
        add(name, [which](Hasher &h) {
            for (int f = 0; f < kFlavours; ++f) {
                g_flavour = f;
                for (int u = 0; u < 2; ++u)
                    for (int n : kDims)
                        for (int k : {0, 1, 3})
                            for (int inc : kInc2)
                                for (double a : {0.0, 1.0, -0.75})
                                    for (double b : kBetas) {
                                        // Only the band routine uses k; the others run for k = 0
                                        // alone instead of repeating the same call three times.
                                        // The skip comes before the draws, so skipped rounds do
                                        // not move the generator.
                                        if (which != 1 && k != 0) continue;
                                        const int td = which == 1 ? k + 2 : n + 1;
                                        // Packed storage holds one triangle, n(n + 1) / 2
                                        // elements, plus one spare: 7 for n = 3. The spare keeps
                                        // the vector from being empty for n = 0.
                                        const Vec A = which >= 2 ? rvec(n * (n + 1) / 2 + 1) : rmat(n + 1, td);
                                        const Vec x = rvec(span(n, inc));
                                        Vec y = rvec(span(n, inc));
                                        switch (which) {
                                            case 0: f06pcc(u, n, a, A.data(), td, x.data(), inc, b, y.data(), inc); break;
                                            case 1: f06pdc(u, n, k, a, A.data(), td, x.data(), inc, b, y.data(), inc); break;
                                            case 2: f06pec(u, n, a, A.data(), x.data(), inc, b, y.data(), inc); break;
                                            default: f06pef(u, n, a, A.data(), x.data(), inc, b, y.data(), inc); break;
                                        }
                                        h.arr(y);
                                    }
            }
        });
    };
    sym_mv("f06pcc", 0);
    sym_mv("f06pdc", 1);
    sym_mv("f06pec", 2);
    sym_mv("f06pef", 3);
    // Triangular products and solves: full, band, packed storage.
    auto tri = [](const char *name, int which) {
        add(name, [which](Hasher &h) {
            for (int f = 0; f < kFlavours; ++f) {
                g_flavour = f;
                for (int u = 0; u < 2; ++u)
                    for (int t = 0; t < 3; ++t)
                        for (int d = 0; d < 2; ++d)
                            for (int n : kDims)
                                for (int k : {0, 1, 3})
                                    for (int inc : kInc2) {
                                        // These two flags decide buffer size, row length and
                                        // whether the elements are rescaled, so they must agree
                                        // with the calls in the switch.
                                        const bool band = which == 1 || which == 4 || which == 5;
                                        const bool packed = which == 2 || which == 3 || which == 6 || which == 7;
                                        if (!band && k != 0) continue;
                                        // The column-major band solve wants lda >= n.
                                        const int td = which == 5 ? n + k + 2 : band ? k + 2 : n + 1;
                                        // The row count takes the larger of n and k, so a band
                                        // wider than the matrix, such as n = 1 with k = 3, still
                                        // gets a buffer of four rows.
                                        Vec A = packed ? rvec(n * (n + 1) / 2 + 1) : rmat(std::max(n, k) + 1, td);
                                        // Moves finite elements to a magnitude of at least 1 and
                                        // keeps their sign: 0.4 becomes 1.1, -0.4 becomes -1.1 and
                                        // 0 becomes 1. The solves divide by diagonal elements, and
                                        // tiny ones would make the results blow up. NaNs and
                                        // infinities stay as drawn, and full storage is not
                                        // rescaled.
                                        if (band || packed)
                                            for (auto &v : A)
                                                if (std::isfinite(v)) v = v * 0.25 + (v < 0 ? -1.0 : 1.0);
                                        // Holds the right-hand side or factor on entry and the
                                        // result on return, which is why it is the one array
                                        // hashed.
                                        Vec x = rvec(span(n, inc));
                                        switch (which) {
                                            case 0: f06pfc(u, t, d, n, A.data(), td, x.data(), inc); break;
                                            case 1: f06pgc(u, t, d, n, k, A.data(), td, x.data(), inc); break;
                                            case 2: f06phc(u, t, d, n, A.data(), x.data(), inc); break;
                                            case 3: f06phf(u, t, d, n, A.data(), x.data(), inc); break;
                                            case 4: f06pkc(u, t, d, n, k, A.data(), td, x.data(), inc); break;
                                            case 5: f06pkf(u, t, d, n, k, A.data(), td, x.data(), inc); break;
                                            case 6: f06plc(u, t, d, n, A.data(), x.data(), inc); break;
                                            case 7: f06plf(u, t, d, n, A.data(), x.data(), inc); break;
                                            default: f06pjc(u, t, d, n, A.data(), td, x.data(), inc); break;
                                        }
                                        h.arr(x);
                                    }
            }
        });
    };
    tri("f06pfc", 0);
    tri("f06pgc", 1);
    tri("f06phc", 2);
    tri("f06phf", 3);
    tri("f06pkc", 4);
    tri("f06pkf", 5);
    tri("f06plc", 6);
    tri("f06plf", 7);
    tri("f06pjc", 8);
    add("f06pmc", [](Hasher &h) {
        for (int f = 0; f < kFlavours; ++f) {
            g_flavour = f;
            for (int m : kDims)
                for (int n : kDims)
                    for (int inc : kInc2)
                        for (double a : {0.0, 1.0, -0.75}) {
                            const int td = n + 2;
                            Vec A = rmat(m + 1, td);
                            // The update is m by n, so x has m elements and y has n, again with
                            // strides of opposite sign.
                            const Vec x = rvec(span(m, inc)), y = rvec(span(n, -inc));
                            f06pmc(m, n, a, x.data(), inc, y.data(), -inc, A.data(), td);
                            // Hashes the whole buffer with its spare row and two spare columns, so
                            // a write outside the m by n part shows as well.
                            h.arr(A);
                        }
        }
    });
    // Rank-one updates use numbers 0 to 2 and take x alone; the rank-two updates, 3 and 4, take x
    // and y. Numbers 1, 2 and 4 work on packed storage.
    auto rank = [](const char *name, int which) {
        add(name, [which](Hasher &h) {
            for (int f = 0; f < kFlavours; ++f) {
                g_flavour = f;
                for (int u = 0; u < 2; ++u)
                    for (int n : kDims)
                        for (int inc : kInc2)
                            for (double a : {0.0, 1.0, -0.75}) {
                                const int td = n + 1;
                                const bool packed = which == 1 || which == 2 || which == 4;
                                Vec A = packed ? rvec(n * (n + 1) / 2 + 1) : rmat(n + 1, td);
                                // y is drawn for all five routines, though cases 0 to 2 do not
                                // pass it on. Making the draw conditional would change the inputs
                                // of later rounds in those cases.
                                const Vec x = rvec(span(n, inc)), y = rvec(span(n, inc));
                                switch (which) {
                                    case 0: f06ppc(u, n, a, x.data(), inc, A.data(), td); break;
                                    case 1: f06pqc(u, n, a, x.data(), inc, A.data()); break;
                                    case 2: f06pqf(u, n, a, x.data(), inc, A.data()); break;
                                    case 3: f06prc(u, n, a, x.data(), inc, y.data(), inc, A.data(), td); break;
                                    default: f06psc(u, n, a, x.data(), inc, y.data(), inc, A.data()); break;
                                }
                                h.arr(A);
                            }
            }
        });
    };
    rank("f06ppc", 0);
    rank("f06pqc", 1);
    rank("f06pqf", 2);
    rank("f06prc", 3);
    rank("f06psc", 4);
}

void real_level3() {
    add("f06yac", [](Hasher &h) {
        for (int f = 0; f < kFlavours; ++f) {
            g_flavour = f;
            for (int ta = 0; ta < 3; ++ta)
                for (int tb = 0; tb < 3; ++tb)
                    for (const Shape3 &s : kShapes3)
                        for (double a : {0.0, 1.0, -0.75})
                            for (double b : kBetas) {
                                // Large products run for the first flavour only, which limits the
                                // time taken: 60 * 60 * 60 = 216000 is skipped, 58 * 58 * 58 =
                                // 195112 is not. The product is formed in int, so new shapes must
                                // keep it in range.
                                if (f != 0 && s.m * s.n * s.k > 200000) continue;
                                // op(A) is m by k and op(B) is k by n, so the stored row lengths
                                // depend on the options. For m = 2, n = 3, k = 4 the untransposed
                                // tda is 4 + 1 and tdb is 3 + 3; with both transposed they are 2 +
                                // 1 and 4 + 3.
                                const int tda = (ta == 0 ? s.k : s.m) + 1, tdb = (tb == 0 ? s.n : s.k) + 3,
                                          tdc = s.n + 2;
                                const Vec A = rmat((ta == 0 ? s.m : s.k) + 1, tda);
                                const Vec B = rmat((tb == 0 ? s.k : s.n) + 1, tdb);
                                // The cast makes the multiplication run in size_t. C is filled
                                // with drawn values because b scales what it holds on entry.
                                Vec C = rvec(static_cast<std::size_t>(s.m + 1) * tdc);
                                f06yac(ta, tb, s.m, s.n, s.k, a, A.data(), tda, B.data(), tdb, b, C.data(), tdc);
                                h.arr(C);
                            }
        }
        // NaNs of both signs that meet in one product and in one sum, on
        // both sides of the small products' cut-overs.
        g_flavour = 0;
        // qn and -qn differ in the sign bit alone. IEEE 754 does not fix which of two NaN operands
        // an operation returns, so the sign of a result can depend on the order of the operands.
        const double qn = std::numeric_limits<double>::quiet_NaN();
        for (int ta = 0; ta < 3; ++ta)
            for (int tb = 0; tb < 3; ++tb)
                for (const Shape3 &s : {Shape3{6, 6, 6}, Shape3{8, 8, 8}, Shape3{12, 10, 9}, Shape3{20, 20, 20},
                                        Shape3{24, 24, 24}, Shape3{4, 4, 4}, Shape3{9, 13, 5}, Shape3{10, 10, 10},
                                        Shape3{11, 11, 11}, Shape3{12, 12, 12}, Shape3{16, 16, 16},
                                        Shape3{17, 9, 21}, Shape3{18, 23, 19}})
                    for (double a : {1.0, -0.75, qn})
                        for (double b : {0.0, 1.0, -0.5, -qn}) {
                            const int tda = (ta == 0 ? s.k : s.m) + 1, tdb = (tb == 0 ? s.n : s.k) + 3, tdc = s.n + 2;
                            Vec A = rmat((ta == 0 ? s.m : s.k) + 1, tda);
                            Vec B = rmat((tb == 0 ? s.k : s.n) + 1, tdb);
                            Vec C = rvec(static_cast<std::size_t>(s.m + 1) * tdc);
                            // Both positions are on the diagonal, so they stay the same elements
                            // whether or not A is transposed.
                            A[0] = -qn, A[static_cast<std::size_t>(tda) + 1] = qn;  // op(A)(0,0) and (1,1)
                            // The first two stored rows get opposite signs in columns 0 and 1.
                            // Untransposed, entry (0,0) of the product then multiplies -NaN by
                            // +NaN, and adds to it a term holding the -NaN from row 1. The shapes
                            // used here are at least 4 in every dimension, so these indices exist.
                            B[0] = qn, B[1] = qn, B[static_cast<std::size_t>(tdb)] = -qn, B[static_cast<std::size_t>(tdb) + 1] = -qn;
                            C[0] = -qn, C[1] = qn, C[static_cast<std::size_t>(tdc)] = -qn;
                            f06yac(ta, tb, s.m, s.n, s.k, a, A.data(), tda, B.data(), tdb, b, C.data(), tdc);
                            h.arr(C);
                        }
    });
    add("f06yaf", [](Hasher &h) {
        for (int f = 0; f < kFlavours; ++f) {
            g_flavour = f;
            for (int ta = 0; ta < 3; ++ta)
                for (int tb = 0; tb < 3; ++tb)
                    for (const Shape3 &s : kShapes3)
                        for (double b : kBetas) {
                            // Applies to every flavour, unlike the test in f06yac, which lets the
                            // first flavour through.
                            if (s.m * s.n * s.k > 200000) continue;
                            // Storage is by columns here, so the leading dimensions count rows:
                            // lda follows m when A is untransposed and k otherwise. The buffers
                            // are drawn with the column count as the first factor.
                            const int lda = (ta == 0 ? s.m : s.k) + 1, ldb = (tb == 0 ? s.k : s.n) + 2,
                                      ldc = s.m + 3;
                            const Vec A = rmat((ta == 0 ? s.k : s.m) + 1, lda);
                            const Vec B = rmat((tb == 0 ? s.n : s.k) + 1, ldb);
                            Vec C = rvec(static_cast<std::size_t>(s.n + 1) * ldc);
                            f06yaf(tch(ta), tch(tb), s.m, s.n, s.k, -1.5, A.data(), lda, B.data(), ldb, b, C.data(),
                                   ldc);
                            h.arr(C);
                        }
        }
    });
    // Pairs of m and n; the third field is not used by the one-sided routines. They range from an
    // empty matrix through odd sizes to both tall and wide ones.
    const Shape3 sq[] = {{0, 4, 0}, {3, 5, 0}, {13, 7, 0}, {40, 33, 0}, {70, 90, 0}, {200, 50, 0}, {9, 120, 0}};
    // sq is captured by value, which copies the whole array. A reference would dangle, as the
    // lambda runs after real_level3 has returned.
    add("f06ycc", [sq](Hasher &h) {
        for (int f = 0; f < kFlavours; ++f) {
            g_flavour = f;
            for (int side = 0; side < 2; ++side)
                for (int u = 0; u < 2; ++u)
                    for (const Shape3 &s : sq)
                        for (double a : {0.0, 1.0, -0.75})
                            for (double b : kBetas) {
                                // A is square, and its order must match the side it multiplies
                                // from: m on the left, n on the right. For 200 by 50 that means
                                // order 200 or 50.
                                const int ka = side == 0 ? s.m : s.n;
                                const int tda = ka + 1, tdb = s.n + 2, tdc = s.n + 1;
                                const Vec A = rmat(ka + 1, tda), B = rmat(s.m + 1, tdb);
                                Vec C = rvec(static_cast<std::size_t>(s.m + 1) * tdc);
                                f06ycc(side, u, s.m, s.n, a, A.data(), tda, B.data(), tdb, b, C.data(), tdc);
                                h.arr(C);
                            }
        }
    });
    // Covers three routines: 0 and 1 take integer options and store by rows, 2 takes character
    // options and stores B by columns. A is drawn in the same way for all three.
    auto trmm = [sq](const char *name, int which) {
        add(name, [sq, which](Hasher &h) {
            for (int f = 0; f < kFlavours; ++f) {
                g_flavour = f;
                for (int side = 0; side < 2; ++side)
                    for (int u = 0; u < 2; ++u)
                        for (int t = 0; t < 3; ++t)
                            for (int d = 0; d < 2; ++d)
                                for (const Shape3 &s : sq)
                                    for (double a : {0.0, 1.0, -0.75}) {
                                        const int ka = side == 0 ? s.m : s.n;
                                        const int tda = ka + 2, tdb = s.n + 1;
                                        const Vec A = rmat(ka + 1, tda);
                                        if (which < 2) {
                                            Vec B = rmat(s.m + 1, tdb);
                                            if (which == 0)
                                                f06yfc(side, u, t, d, s.m, s.n, a, A.data(), tda, B.data(), tdb);
                                            else
                                                f06yjc(side, u, t, d, s.m, s.n, a, A.data(), tda, B.data(), tdb);
                                            h.arr(B);
                                        } else {
                                            // Column-major: B is m by n with ldb >= m.
                                            const int ldb = s.m + 1;
                                            Vec B = rvec(static_cast<std::size_t>(s.n + 1) * ldb);
                                            // The column-major interface takes letters, so the
                                            // loop numbers are translated: 0 becomes L for side,
                                            // and U for both the triangle and the diagonal option.
                                            f06yjf(side == 0 ? "L" : "R", u == 0 ? "U" : "L", tch(t), d == 0 ? "U" : "N",
                                                   s.m, s.n, a, A.data(), tda, B.data(), ldb);
                                            h.arr(B);
                                        }
                                    }
            }
            // The large cases below call only the two row-major routines, so the column-major one
            // ends here.
            if (which == 2) return;
            // Orders past the blocking edges of both sides (rows and
            // columns of 64, slabs of 256), NaNs of both signs in both
            // operands where they meet in the chains' products and sums.
            const Shape3 big[] = {{300, 45, 0}, {45, 300, 0}, {133, 150, 0}};
            const double qn = std::numeric_limits<double>::quiet_NaN();
            // Two extra passes follow the normal flavours, both with flavour 0 as the base: f
            // equal to kFlavours scatters NaNs, and kFlavours + 1 places them along one row and
            // column.
            for (int f = 0; f < kFlavours + 2; ++f) {
                g_flavour = f < kFlavours ? f : 0;
                for (int side = 0; side < 2; ++side)
                    for (int u = 0; u < 2; ++u)
                        for (int t = 0; t < 2; ++t)
                            for (int d = 0; d < 2; ++d)
                                for (const Shape3 &s : big)
                                    for (double a : {1.0, -0.75}) {
                                        const int ka = side == 0 ? s.m : s.n;
                                        const int tda = ka + 2, tdb = s.n + 1;
                                        Vec A = rmat(ka + 1, tda);
                                        Vec B = rmat(s.m + 1, tdb);
                                        if (f == kFlavours) {
                                            // The loop variable h hides the Hasher of the same
                                            // name inside this block; the call to h.arr below is
                                            // outside it and reaches the Hasher again.
                                            for (int h = 0; h < 12; ++h) {
                                                // The remainders spread twelve positions over A and
                                                // keep them inside it. For ka = 45, h = 0 gives (5,
                                                // 11) and h = 1 gives (42, 19).
                                                const int i = (h * 37 + 5) % ka, j = (h * 53 + 11) % ka;
                                                A[static_cast<std::size_t>(i) * tda + j] = h % 2 ? qn : -qn;
                                                const int bi = (h * 29 + 3) % s.m, bj = (h * 31 + 7) % s.n;
                                                // Positive for h = 0, 3, 6 and 9 and negative
                                                // otherwise, while the sign in A alternates, so the
                                                // pairs of signs vary.
                                                B[static_cast<std::size_t>(bi) * tdb + bj] = h % 3 ? -qn : qn;
                                            }
                                        } else if (f == kFlavours + 1) {
                                            // Negative NaNs in row and column 3 of A, positive
                                            // ones in line 3 of half the chains of B: two NaNs
                                            // meet in one product of chains that held none.
                                            for (int t = 0; t < ka; ++t)
                                                if (t != 3) {
                                                    // The inner t hides the transposition option.
                                                    // Skipping t = 3 leaves the diagonal element as
                                                    // drawn, so the NaNs come in only through the
                                                    // off-diagonal elements.
                                                    A[static_cast<std::size_t>(3) * tda + t] = -qn;
                                                    A[static_cast<std::size_t>(t) * tda + 3] = -qn;
                                                }
                                            // From the left the chains are columns of B, so row 3
                                            // is marked in columns 0, 2, 4 and so on; from the
                                            // right they are rows, and column 3 is marked instead.
                                            // The odd chains get no planted NaN and serve as a
                                            // contrast.
                                            if (side == 0)
                                                for (int j = 0; j < s.n; j += 2) B[static_cast<std::size_t>(3) * tdb + j] = qn;
                                            else
                                                for (int i = 0; i < s.m; i += 2) B[static_cast<std::size_t>(i) * tdb + 3] = qn;
                                        }
                                        if (which == 0)
                                            f06yfc(side, u, t, d, s.m, s.n, a, A.data(), tda, B.data(), tdb);
                                        else
                                            f06yjc(side, u, t, d, s.m, s.n, a, A.data(), tda, B.data(), tdb);
                                        h.arr(B);
                                    }
            }
        });
    };
    // The left solves whose chains take the solved rows farthest first, by
    // blocks of rows: a NaN alpha meeting NaNs of B in the scaling, and NaNs
    // of both signs meeting in one product of chains that held none, in rows
    // of the first blocks and of later ones.
    add("f06yjc", [](Hasher &h) {
        const double qn = std::numeric_limits<double>::quiet_NaN();
        g_flavour = 0;
        for (int m : {40, 100, 130, 200})
            for (int u = 0; u < 2; ++u)
                for (double a : {1.0, -0.5, -qn}) {
                    // An odd column count leaves a remainder for any block width that is a power
                    // of two above 1.
                    const int n = 37, tda = m + 1, tdb = n + 2;
                    const int t = u == 0 ? 0 : 1;  // lower untransposed, upper transposed
                    Vec A = rmat(m + 1, tda);
                    // Marks op(A)(i, 3) for i from 4 on, in whichever triangle is in use: with m =
                    // 40 and i = 4 that is index 4 * 41 + 3 = 167 untransposed or 3 * 41 + 4 = 127
                    // transposed. Row 3 of the solution therefore carries its NaNs into the rows
                    // after it.
                    for (int i = 4; i < m; ++i)
                        A[static_cast<std::size_t>(t == 0 ? i * tda + 3 : 3 * tda + i)] = -qn;
                    Vec B = rmat(m + 1, tdb);
                    // Even columns of row 3 only, so half the columns meet the NaNs of A with a
                    // planted one of the other sign and half do not.
                    for (int j = 0; j < n; j += 2) B[static_cast<std::size_t>(3 * tdb + j)] = qn;
                    // Column 1 has none from the line above; here it gets a NaN in rows 0, 7, 14
                    // and so on, which puts some into later blocks of rows too.
                    for (int i = 0; i < m; i += 7) B[static_cast<std::size_t>(i * tdb + 1)] = qn;
                    f06yjc(0, u, t, 1, m, n, a, A.data(), tda, B.data(), tdb);
                    h.arr(B);
                }
    });
    trmm("f06yfc", 0);
    trmm("f06yjc", 1);
    trmm("f06yjf", 2);
    // Here the first field is the order of C and the third the inner dimension; the second is
    // unused. The list has an empty order, an inner dimension of 0, and k both smaller and larger
    // than n.
    const Shape3 nk[] = {{0, 0, 3}, {3, 0, 5}, {13, 0, 0}, {40, 0, 17}, {100, 0, 60}, {70, 0, 400}, {129, 0, 9}};
    auto rankk = [nk](const char *name, int which) {
        add(name, [nk, which](Hasher &h) {
            for (int f = 0; f < kFlavours; ++f) {
                g_flavour = f;
                for (int u = 0; u < 2; ++u)
                    for (int t = 0; t < 3; ++t)
                        for (const Shape3 &s : nk)
                            for (double a : {0.0, 1.0, -0.75})
                                for (double b : kBetas) {
                                    const int n = s.m, k = s.k;
                                    // op(A) is n by k. For n = 40 and k = 17, A is stored as 40
                                    // rows of 17 when t is 0 and as 17 rows of 40 otherwise, with
                                    // one spare column in either case.
                                    const int rows = t == 0 ? n : k, cols = t == 0 ? k : n;
                                    const int tda = cols + 1, tdc = n + 2;
                                    // B is drawn even for f06ypc, which does not take it, so both
                                    // routines see the same sequence of draws.
                                    const Vec A = rmat(rows + 1, tda), B = rmat(rows + 1, tda);
                                    Vec C = rvec(static_cast<std::size_t>(n + 1) * tdc);
                                    if (which == 0)
                                        f06ypc(u, t, n, k, a, A.data(), tda, b, C.data(), tdc);
                                    else
                                        f06yrc(u, t, n, k, a, A.data(), tda, B.data(), tda, b, C.data(), tdc);
                                    h.arr(C);
                                }
            }
        });
    };
    rankk("f06ypc", 0);
    rankk("f06yrc", 1);
}


void real_matrix_utils() {
    add("f06qhc", [](Hasher &h) {
        for (int mt = 0; mt < 3; ++mt)
            for (int m : kMDims)
                for (int n : kMDims) {
                    const int td = n + 1;
                    // Filled with drawn values before f06qhc writes its constants, so elements
                    // outside the part selected by mt keep something recognisable.
                    Vec A = rvec(static_cast<std::size_t>(m + 1) * td);
                    // Two different constants, so the hash shows which of them went where.
                    f06qhc(mt, m, n, 0.5, -2.0, A.data(), td);
                    h.arr(A);
                }
    });
    add("f06qfc", [](Hasher &h) {
        for (int mt = 0; mt < 3; ++mt)
            for (int m : kMDims)
                for (int n : kMDims) {
                    const int td = n + 1, tdb = n + 3;
                    const Vec A = rvec(static_cast<std::size_t>(m + 1) * td);
                    // B starts with values of its own, and its rows are two longer than those of
                    // A. What the copy leaves alone, and any mix-up of the two row lengths,
                    // affects the hash.
                    Vec B = rvec(static_cast<std::size_t>(m + 1) * tdb);
                    f06qfc(mt, m, n, A.data(), td, B.data(), tdb);
                    h.arr(B);
                }
    });
    add("f06qgc", [](Hasher &h) {
        for (int f = 0; f < kFlavours; ++f) {
            g_flavour = f;
            for (int nt = 0; nt < 3; ++nt)
                for (int mt = 0; mt < 5; ++mt)
                    for (int m : kMDims)
                        for (int n : kMDims) {
                            const int td = n + 1;
                            // Sized by the larger of m and n, so the buffer has at least n rows
                            // even when m is smaller: m = 2 and n = 5 give 6 rows of 6.
                            const Vec A = rvec(static_cast<std::size_t>(std::max(m, n) + 1) * td);
                            h.val(f06qgc(nt, mt, m, n, A.data(), td));
                        }
        }
    });
    add("f06qkc", [](Hasher &h) {
        for (int side = 0; side < 2; ++side)
            for (int t = 0; t < 2; ++t)
                for (int n : {0, 1, 5, 30})
                    for (int k : {0, 1, 7, 140}) {
                        // The permutation acts on the side of length n: rows for side 0, columns
                        // for side 1. k is the other dimension.
                        const int rows = side == 0 ? n : k, cols = side == 0 ? k : n;
                        const int td = cols + 1;
                        Vec perm(n + 1);
                        // A separate generator seeded from n and k, so the permutation does not
                        // depend on the draws made for B.
                        Gen g(static_cast<std::uint64_t>(n * 31 + k));
                        // Position j gets an index counted from 1 that lies between j + 1 and n,
                        // stored as a double with 0.25 added. For n = 5 and j = 3 it is 4.25 or
                        // 5.25, and dropping the fraction gives 4 or 5. The divisor n - j is at
                        // least 1 inside the loop.
                        for (int j = 0; j < n; ++j)
                            perm[j] = j + 1 + static_cast<double>(g.next() % static_cast<std::uint64_t>(n - j)) + 0.25;
                        Vec B = rvec(static_cast<std::size_t>(rows + 1) * td);
                        f06qkc(side, t, n, perm.data(), k, B.data(), td);
                        h.arr(B);
                    }
    });
    add("f06qxc", [](Hasher &h) {
        for (int f = 0; f < 2; ++f) {
            g_flavour = f;
            for (int side = 0; side < 2; ++side)
                for (int piv = 0; piv < 4; ++piv)
                    for (int dir = 0; dir < 2; ++dir)
                        for (int m : {1, 6, 40})
                            for (int n : {1, 7, 150}) {
                                const int lim = side == 0 ? m : n;
                                // The full range, one cut by 1 at both ends, and a single index.
                                // For lim = 1 the second becomes 2 to 0, which is an empty range.
                                const int ks[][2] = {{1, lim}, {2, lim - 1}, {1, 1}};
                                for (const auto &kk : ks) {
                                    const int td = n + 1;
                                    Vec A = rvec(static_cast<std::size_t>(m + 1) * td);
                                    // Independent draws, not scaled to c * c + s * s = 1 as in the
                                    // triangular updates further down. One element more than lim
                                    // is allocated.
                                    const Vec c = rvec(lim + 1), s = rvec(lim + 1);
                                    f06qxc(side, piv, dir, m, n, kk[0], kk[1], c.data(), s.data(), A.data(), td);
                                    h.arr(A);
                                }
                            }
        }
        // Tall and wide cases with skipped rotations and special values in
        // the rotations and the matrix: row counts past every block of rows
        // and odd remainders, column ranges past every block of columns.
        g_flavour = 0;
        for (int side = 0; side < 2; ++side)
            for (int piv = 1; piv < 4; ++piv)
                for (int dir = 0; dir < 2; ++dir)
                    for (int m : {37, 203})
                        for (int n : {13, 150}) {
                            const int lim = side == 0 ? m : n;
                            // The third range starts at 3 and ends past the middle: lim = 13 gives
                            // 10 and lim = 203 gives 105, both within bounds. A smaller lim added
                            // here has to satisfy lim / 2 + 4 <= lim.
                            const int ks[][2] = {{1, lim}, {2, lim - 1}, {3, lim / 2 + 4}};
                            for (const auto &kk : ks) {
                                const int td = n + 3;
                                Vec A = rvec(static_cast<std::size_t>(m + 1) * td);
                                plant_specials(A);
                                Vec c = rvec(lim + 1), s = rvec(lim + 1);
                                plant_rotations(c, s);
                                f06qxc(side, piv, dir, m, n, kk[0], kk[1], c.data(), s.data(), A.data(), td);
                                h.arr(A);
                            }
                        }
    });
    // Updates of triangular factors.
    auto upd = [](const char *name, int which) {
        add(name, [which](Hasher &h) {
            for (int f = 0; f < 2; ++f) {
                g_flavour = f;
                for (int side = 0; side < 2; ++side)
                    for (int n : {1, 2, 6, 40}) {
                        // The last range covers the upper half of the indices: 4 to 6 for n = 6
                        // and 21 to 40 for n = 40. For n = 1 the second is 2 to 0, so an empty
                        // range is tested too.
                        const int ks[][2] = {{1, n}, {2, n - 1}, {1, 1}, {n / 2 + 1, n}};
                        for (const auto &kk : ks) {
                            const int td = n + 1;
                            Vec A = rmat(n + 1, td);
                            Vec c = rvec(n + 1), s = rvec(n + 1);
                            for (std::size_t i = 0; i < c.size(); ++i) {
                                // Reads the drawn s as a tangent t and derives a true rotation
                                // from it: t = 0.75 gives c = 0.8 and s = 0.6. A NaN or infinity
                                // is replaced by 0.5 first, since it would spoil both numbers. The
                                // drawn c is overwritten.
                                const double t = std::isfinite(s[i]) ? s[i] : 0.5;
                                c[i] = 1.0 / std::sqrt(1.0 + t * t);
                                s[i] = t * c[i];
                            }
                            switch (which) {
                                case 0: f06qvc(side, n, kk[0], kk[1], c.data(), s.data(), A.data(), td); break;
                                case 1: f06qrc(side, n, kk[0], kk[1], c.data(), s.data(), A.data(), td); break;
                                case 2: f06qtc(side, n, kk[0], kk[1], c.data(), s.data(), A.data(), td); break;
                                default: f06qnc(side, n, kk[0], kk[1], s.data(), A.data(), td); break;
                            }
                            // c and s are hashed with the triangle because they are passed as
                            // writable arrays and a routine may replace them.
                            h.arr(A), h.arr(c), h.arr(s);
                        }
                    }
            }
        });
    };
    upd("f06qvc", 0);
    upd("f06qrc", 1);
    upd("f06qtc", 2);
    upd("f06qnc", 3);
    // Triangles tall enough for the row blocks of every level, odd sizes and
    // ranges, NaNs and infinities of both signs in the triangle and, in the
    // second half, in the rotations too.
    add("f06qtc tall", [](Hasher &h) {
        g_flavour = 0;
        for (int plant = 0; plant < 2; ++plant)
            for (int side = 0; side < 2; ++side)
                for (int n : {37, 75, 130}) {
                    // For n = 37 these are 1 to 37, 3 to 35, 12 to 37 and 2 to 23, so the ranges
                    // start and end at places that are not multiples of a block size.
                    const int ks[][2] = {{1, n}, {3, n - 2}, {n / 3, n}, {2, n / 2 + 5}};
                    for (const auto &kk : ks) {
                        const int td = n + 3;
                        Vec A = rmat(n + 1, td);
                        plant_specials(A);
                        // Every 97th element from index 41, chosen by q = i / 97: odd q gives a
                        // negative NaN, even q an infinity that is negative when 3 divides q. So q
                        // = 0, 1, 2 gives -inf, -NaN, +inf, and q = 6 gives -inf again.
                        for (std::size_t i = 41; i < A.size(); i += 97)
                            A[i] = (i / 97) % 2 ? -kNaN : (i / 97) % 3 ? kInf : -kInf;
                        Vec c = rvec(n + 1), s = rvec(n + 1);
                        for (std::size_t i = 0; i < c.size(); ++i) {
                            const double t = std::isfinite(s[i]) ? s[i] : 0.5;
                            c[i] = 1.0 / std::sqrt(1.0 + t * t);
                            s[i] = t * c[i];
                        }
                        // Has to follow the loop above, which would replace planted values in s by
                        // finite ones and overwrite c.
                        if (plant) plant_rotations(c, s);
                        f06qtc(side, n, kk[0], kk[1], c.data(), s.data(), A.data(), td);
                        h.arr(A), h.arr(c), h.arr(s);
                    }
                }
    });
    add("f06qqc", [](Hasher &h) {
        for (int f = 0; f < 2; ++f) {
            g_flavour = f;
            for (int n : {0, 1, 5, 40})
                for (int inc : kInc2)
                    for (double a : {0.0, 1.0, -0.75}) {
                        const int td = n + 1;
                        // c and s start at 9 and are filled by the call, unlike in the updates
                        // above, where they are input. x is hashed as well, since it is passed as
                        // writable.
                        Vec A = rmat(n + 1, td), x = rvec(span(n, inc)), c(n + 1, 9.0), s(n + 1, 9.0);
                        f06qqc(n, a, org(x, n, inc), inc, A.data(), td, c.data(), s.data());
                        h.arr(A), h.arr(x), h.arr(c), h.arr(s);
                    }
        }
    });
}



// Argument errors of the level-2 and level-3 kernels: each reported by
// position in a message box (hashed by the driver) with no array touched.
void argument_errors() {
    add("f06aaz", [](Hasher &h) {
        f06aaz("f06xyz", 3);
        f06aaz("", -1);
        // The arrays start from constants and are hashed at the end of the case, so an element
        // changed by a call that should have been turned down would show.
        Vec a(64, 1.0), x(64, 1.0), y(64, 2.0);
        // The calls from here on break one argument each: an option of 7, m = -1, a row length of
        // 1 for two columns, a stride of 0, and then options and row lengths of the other kernels.
        f06pac(7, 2, 2, 1.0, a.data(), 2, x.data(), 1, 0.0, y.data(), 1);
        f06pac(Zor_NoTrans, -1, 2, 1.0, a.data(), 2, x.data(), 1, 0.0, y.data(), 1);
        f06pac(Zor_NoTrans, 2, 2, 1.0, a.data(), 1, x.data(), 1, 0.0, y.data(), 1);
        f06pac(Zor_NoTrans, 2, 2, 1.0, a.data(), 2, x.data(), 0, 0.0, y.data(), 1);
        f06pfc(Zor_Upper, Zor_NoTrans, 5, 2, a.data(), 2, x.data(), 1);
        f06yac(Zor_NoTrans, 3, 2, 2, 2, 1.0, a.data(), 2, a.data(), 2, 0.0, y.data(), 2);
        f06yac(Zor_NoTrans, Zor_NoTrans, 2, 2, 2, 1.0, a.data(), 1, a.data(), 2, 0.0, y.data(), 2);
        CVec c(64, Complex{1.0, 0.0}), cx(64, Complex{1.0, 1.0});
        f06sac(Zor_NoTrans, 2, -2, Complex{1.0, 0.0}, c.data(), 2, cx.data(), 1, Complex{0.0, 0.0}, cx.data(), 1);
        f06zac(Zor_NoTrans, Zor_NoTrans, 2, 2, 2, Complex{1.0, 0.0}, c.data(), 2, c.data(), 2, Complex{0.0, 0.0},
               c.data(), 1);
        // Every level-2 and level-3 kernel with an option out of range
        // (first argument 9), then with n = -1; dimensions of 2 over
        // buffers far larger, so a check that let a call through could not
        // reach past them.
        const double r = 1.0;
        const Complex z{1.0, 0.0};
        double *A = a.data(), *X = x.data(), *Y = y.data();
        Complex *C = c.data(), *CX = cx.data();
        // bad only selects the round. For 9 the option o is 9 and n is a valid 2; for -1 the
        // option is 0 and n is -1, so each call has a single bad argument in either round.
        for (Integer bad : {9, -1}) {
            const Integer o = bad == 9 ? 9 : 0, n = bad == 9 ? 2 : -1;
            f06pac(o, 2, n, r, A, 2, X, 1, r, Y, 1);
            f06pbc(o, 2, n, 0, 0, r, A, 2, X, 1, r, Y, 1);
            f06pcc(o, n, r, A, 2, X, 1, r, Y, 1);
            f06pdc(o, n, 0, r, A, 2, X, 1, r, Y, 1);
            f06pec(o, n, r, A, X, 1, r, Y, 1);
            f06pef(o, n, r, A, X, 1, r, Y, 1);
            f06pfc(o, 0, 0, n, A, 2, X, 1);
            f06pgc(o, 0, 0, n, 0, A, 2, X, 1);
            f06phc(o, 0, 0, n, A, X, 1);
            f06phf(o, 0, 0, n, A, X, 1);
            f06pjc(o, 0, 0, n, A, 2, X, 1);
            f06pkc(o, 0, 0, n, 0, A, 2, X, 1);
            f06pkf(o, 0, 0, n, 0, A, 2, X, 1);
            f06plc(o, 0, 0, n, A, X, 1);
            f06plf(o, 0, 0, n, A, X, 1);
            // There is no option to spoil here, so the two rounds use the dimensions: first (2,
            // -1), then (-1, 2). The complex rank-one updates below do the same.
            f06pmc(n, bad == 9 ? -1 : 2, r, X, 1, Y, 1, A, 2);
            f06ppc(o, n, r, X, 1, A, 2);
            f06pqc(o, n, r, X, 1, A);
            f06pqf(o, n, r, X, 1, A);
            f06prc(o, n, r, X, 1, Y, 1, A, 2);
            f06psc(o, n, r, X, 1, Y, 1, A);
            f06yac(o, 0, 2, n, 2, r, A, 2, A, 2, r, Y, 2);
            f06ycc(o, 0, 2, n, r, A, 2, A, 2, r, Y, 2);
            f06yfc(o, 0, 0, 0, 2, n, r, A, 2, Y, 2);
            f06yjc(o, 0, 0, 0, 2, n, r, A, 2, Y, 2);
            f06ypc(o, 0, n, 2, r, A, 2, r, Y, 2);
            f06yrc(o, 0, n, 2, r, A, 2, A, 2, r, Y, 2);
            // Character options cannot be 9, so X stands in as the letter outside the accepted set
            // in the first round.
            f06yaf(bad == 9 ? "X" : "N", "N", 2, n, 2, r, A, 2, A, 2, r, Y, 2);
            f06yjf(bad == 9 ? "X" : "L", "U", "N", "N", 2, n, r, A, 2, Y, 2);
            f06sac(o, 2, n, z, C, 2, CX, 1, z, CX, 1);
            f06sbc(o, 2, n, 0, 0, z, C, 2, CX, 1, z, CX, 1);
            f06scc(o, n, z, C, 2, CX, 1, z, CX, 1);
            f06sdc(o, n, 0, z, C, 2, CX, 1, z, CX, 1);
            f06sec(o, n, z, C, CX, 1, z, CX, 1);
            f06sfc(o, 0, 0, n, C, 2, CX, 1);
            f06sgc(o, 0, 0, n, 0, C, 2, CX, 1);
            f06shc(o, 0, 0, n, C, CX, 1);
            f06sjc(o, 0, 0, n, C, 2, CX, 1);
            f06skc(o, 0, 0, n, 0, C, 2, CX, 1);
            f06slc(o, 0, 0, n, C, CX, 1);
            f06smc(n, bad == 9 ? -1 : 2, z, CX, 1, CX, 1, C, 2);
            f06snc(n, bad == 9 ? -1 : 2, z, CX, 1, CX, 1, C, 2);
            f06spc(o, n, r, CX, 1, C, 2);
            f06sqc(o, n, r, CX, 1, C);
            f06src(o, n, z, CX, 1, CX, 1, C, 2);
            f06ssc(o, n, z, CX, 1, CX, 1, C);
            f06zac(o, 0, 2, n, 2, z, C, 2, C, 2, z, CX, 2);
            f06zcc(o, 0, 2, n, z, C, 2, C, 2, z, CX, 2);
            f06zfc(o, 0, 0, 0, 2, n, z, C, 2, CX, 2);
            f06zjc(o, 0, 0, 0, 2, n, z, C, 2, CX, 2);
            f06zpc(o, 0, n, 2, r, C, 2, r, CX, 2);
            f06zrc(o, 0, n, 2, z, C, 2, C, 2, r, CX, 2);
            f06ztc(o, 0, 2, n, z, C, 2, C, 2, z, CX, 2);
            f06zuc(o, 0, n, 2, z, C, 2, z, CX, 2);
            f06zwc(o, 0, n, 2, z, C, 2, C, 2, z, CX, 2);
        }
        h.arr(a);
        h.arr(x);
        h.arr(y);
        h.arr(c);
        h.arr(cx);
    });
}

}  // namespace

// Outside the unnamed namespace, unlike the functions it calls. The order of these calls fixes the
// order of the real routines in g_routines, and with it their index in the table.
void real_cases() {
    real_level1();
    real_level2();
    real_level3();
    real_matrix_utils();
    argument_errors();
}

namespace {

// One trampoline per routine index, since an entry's run function takes the
// hash alone. Every routine starts from the same generator state.
constexpr std::size_t kMaxRoutines = 200;

template <std::size_t I>
void run_at(Hash &h) {
    // Both globals are reset here because a case may leave them changed; many lambdas end with
    // g_flavour at the last value of their loop.
    g_seed = 1;
    g_flavour = 0;
    Hasher hh{h};
    g_routines[I].run(hh);
}

// Expands the index sequence into an array in which element i points to the instance of run_at for
// index i, so a run-time position can select a compile-time index.
template <std::size_t... I>
constexpr std::array<void (*)(Hash &), sizeof...(I)> trampolines(std::index_sequence<I...>) {
    return {&run_at<I>...};
}

// Static storage, because the Table returned by build() only points to these entries.
Entry g_entries[kMaxRoutines];

// Registration has to be finished before the loop, which walks g_routines once and gives entry n
// the trampoline for index n. Real routines come first, then complex ones.
Table build() {
    real_cases();
    complex_cases();
    static constexpr auto kRun = trampolines(std::make_index_sequence<kMaxRoutines>());
    std::size_t n = 0;
    for (const Routine &r : g_routines) {
        // Checked before the write, so exactly 200 routines fit and one more stops the program at
        // once instead of writing past g_entries and kRun.
        if (n == kMaxRoutines) __builtin_trap();  // raise kMaxRoutines
        // Only the name is taken over from the routine; its run function is reached through the
        // trampoline. The third field, a list of further routines in the interpolation table,
        // stays null.
        g_entries[n] = Entry{r.name, kRun[n], nullptr};
        ++n;
    }
    return Table{g_entries, n};
}

}  // namespace

}  // namespace fingerprint::kernels

namespace fingerprint {

// Filled at start-up by running build(), since registration cannot happen at compile time. C++
// sets no order between such initialisations in different source files, so another file's global
// initialiser must not rely on this table being ready.
const Table kKernels = kernels::build();

}  // namespace fingerprint
