// The fingerprint's cases of the matrix kernels (f06), complex half (the
// real half and the table are in kernels.cpp).
#include "tools/fingerprint/kernels_inputs.h"

namespace fingerprint::kernels {

namespace {

// Registers the vector and scalar cases. Each case pairs a routine name with a callable that
// builds its inputs, calls the routine and feeds the results to the Hasher. Buffers that a routine
// changes are rebuilt right before the call, so one result cannot become the input of the next
// combination.
void complex_level1() {
    add("f06gbc", [](Hasher &h) {
        each_vec2([&](int n, int ix, int iy) {
            const CVec x = cvec(span(n, ix)), y = cvec(span(n, iy));
            h.val(f06gbc(n, x.data(), ix, y.data(), iy));
        });
    });
    // y is both input and output, so it is built inside the alpha loop. Built outside, the second
    // alpha would start from the result of the first. The hash takes the whole of y, not just the
    // elements the increment visits, so a write into a gap would alter it too.
    add("f06gcc", [](Hasher &h) {
        each_vec2([&](int n, int ix, int iy) {
            for (const Complex &a : kCAlphas) {
                const CVec x = cvec(span(n, ix));
                CVec y = cvec(span(n, iy));
                f06gcc(n, a, x.data(), ix, y.data(), iy);
                h.arr(y);
            }
        });
    });
    add("f06gdc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            for (const Complex &a : kCAlphas) {
                CVec x = cvec(span(n, ix));
                // Routines with a single vector mostly get their pointer from org, which sees both
                // n and the increment. The routines with two vectors get the plain start of the
                // buffer with a signed increment. Keep the two conventions apart when adding a
                // case.
                f06gdc(n, a, org(x, n, ix), ix);
                h.arr(x);
            }
        });
    });
    add("f06jdc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            for (double a : kAlphas) {
                CVec x = cvec(span(n, ix));
                f06jdc(n, a, org(x, n, ix), ix);
                h.arr(x);
            }
        });
    });
    add("f06gfc", [](Hasher &h) {
        each_vec2([&](int n, int ix, int iy) {
            const CVec x = cvec(span(n, ix));
            CVec y = cvec(span(n, iy));
            f06gfc(n, x.data(), ix, y.data(), iy);
            h.arr(y);
        });
    });
    // Both vectors are passed as writable and both are hashed. A routine that updated only one
    // side correctly would otherwise go unnoticed.
    add("f06ggc", [](Hasher &h) {
        each_vec2([&](int n, int ix, int iy) {
            CVec x = cvec(span(n, ix)), y = cvec(span(n, iy));
            f06ggc(n, x.data(), ix, y.data(), iy);
            h.arr(x), h.arr(y);
        });
    });
    add("f06jjc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            const CVec x = cvec(span(n, ix));
            h.val(f06jjc(n, org(x, n, ix), ix));
        });
    });
    add("f06jkc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            const CVec x = cvec(span(n, ix));
            h.val(f06jkc(n, org(x, n, ix), ix));
        });
    });
    add("f06jmc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            const CVec x = cvec(span(n, ix));
            h.val(f06jmc(n, org(x, n, ix), ix));
        });
    });
    add("f06hbc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            for (const Complex &a : kCAlphas) {
                CVec x = cvec(span(n, ix));
                f06hbc(n, a, org(x, n, ix), ix);
                h.arr(x);
            }
        });
    });
    add("f06hgc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            CVec x = cvec(span(n, ix));
            f06hgc(n, org(x, n, ix), ix);
            h.arr(x);
        });
    });
    // x is real while y is complex, so the same increment covers half as many bytes in x as in y.
    add("f06kfc", [](Hasher &h) {
        each_vec2([&](int n, int ix, int iy) {
            const Vec x = rvec(span(n, ix));
            CVec y = cvec(span(n, iy));
            f06kfc(n, x.data(), ix, y.data(), iy);
            h.arr(y);
        });
    });
    add("f06kjc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            // scale and sumsq are updated through pointers, so they are set again for each start
            // value. The start of 1e300 cannot be squared in a double, since 1e600 is out of
            // range. The result therefore depends on how the scaled form is carried.
            for (double sc : {0.0, 1.0, 1e300}) {
                const CVec x = cvec(span(n, ix));
                double scale = sc, sumsq = 1.0;
                f06kjc(n, org(x, n, ix), ix, &scale, &sumsq);
                h.val(scale), h.val(sumsq);
            }
        });
    });
    add("f06clc", [](Hasher &h) {
        for (const Complex &a : kCScalars)
            for (const Complex &b : kCScalars) {
                // The flag starts at 7, which is neither 0 nor 1, so a call that leaves it unset
                // hashes differently from one that stores either value.
                Zor_Boolean fail = 7;
                h.val(f06clc(a, b, &fail));
                h.val(fail);
            }
    });
    add("f06ccc", [](Hasher &h) {
        for (const Complex &t : kCScalars) {
            // The 9s are markers for the outputs. An output that the routine does not write
            // reaches the hash as 9 instead of as an indeterminate value, which keeps the
            // fingerprint repeatable.
            double c = 9;
            Complex s{9, 9};
            f06ccc(t, &c, &s);
            h.val(c), h.val(s);
        }
    });
    add("f06cac", [](Hasher &h) {
        for (const Complex &a : kCScalars)
            for (const Complex &b : kCScalars) {
                // The routine takes both scalars by pointer, so it works on copies and the shared
                // table stays intact for later pairs. The copies are hashed as well, because they
                // can carry results back.
                Complex aa = a, bb = b, s{9, 9};
                double c = 9;
                f06cac(&aa, &bb, &c, &s);
                h.val(aa), h.val(bb), h.val(c), h.val(s);
            }
    });
    add("f06hqc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            // Runs all eight pairs of the four piv and two dir values. alpha, x, c and s are made
            // anew for each pair, since the routine receives all four through writable pointers.
            for (int piv = 0; piv < 4; ++piv)
                for (int dir = 0; dir < 2; ++dir) {
                    Complex alpha{1.5, -0.5};
                    // c and s have n + 1 slots prefilled with 9. The extra slot keeps them
                    // non-empty at n = 0, and it shows a write one past the nth element as a
                    // changed hash.
                    CVec x = cvec(span(n, ix)), s(n + 1, Complex{9, 9});
                    Vec c(n + 1, 9.0);
                    f06hqc(piv, dir, n, &alpha, x.data(), ix, c.data(), s.data());
                    h.val(alpha), h.arr(x), h.arr(c), h.arr(s);
                }
        }, true);
    });
    add("f06hpc", [](Hasher &h) {
        each_vec2([&](int n, int ix, int iy) {
            // The first pair is the identity rotation. The second has unit length, as 0.36 + 0.64
            // = 1. The third does not: 0.0784 + 0.25 + 0.9216 + 0.01 = 1.26. A routine that
            // assumed normalised pairs, or rescaled them, would give a different hash for it.
            const Complex cs[][2] = {{{1.0, 0.0}, {0.0, 0.0}}, {{0.6, 0.0}, {0.0, 0.8}}, {{0.28, 0.5}, {-0.96, 0.1}}};
            for (const auto &r : cs) {
                CVec x = cvec(span(n, ix)), y = cvec(span(n, iy));
                f06hpc(n, x.data(), ix, y.data(), iy, r[0], r[1]);
                h.arr(x), h.arr(y);
            }
        });
    });
    add("f06hrc", [](Hasher &h) {
        each_vec1([&](int n, int ix) {
            // Crosses a negative, a zero and a positive tolerance with a zero and a nonzero alpha,
            // so six calls are made per vector. alpha and theta are reset for each call because
            // both are written through pointers.
            for (double tol : {-1.0, 0.0, 0.25})
                for (Complex a0 : {Complex{0.0, 0.0}, Complex{1.5, -0.5}}) {
                    Complex alpha = a0, theta{9, 9};
                    CVec x = cvec(span(n, ix));
                    f06hrc(n, &alpha, x.data(), ix, tol, &theta);
                    h.val(alpha), h.val(theta), h.arr(x);
                }
        }, true);
    });
}

// Registers the matrix-vector and rank-update cases. g_flavour is a global that keeps its last
// value, so each case sets it at the top of its flavour loop, before the calls that are to run
// under it. The lambdas that take a name and a number share one loop nest among routines with the
// same shape of arguments.
void complex_level2() {
    add("f06sac", [](Hasher &h) {
        for (int f = 0; f < kFlavours; ++f) {
            g_flavour = f;
            for (int t = 0; t < 3; ++t)
                for (int m : kDims)
                    for (int n : kDims)
                        for (int inc : kInc2)
                            for (const Complex &a : kCAlphas)
                                for (const Complex &b : kCBetas) {
                                    // The row stride is n + 2 and there is one row more than m.
                                    // The matrix is thus never empty, even for a zero dimension,
                                    // and a routine that steps by n instead of td reads the wrong
                                    // elements.
                                    const int td = n + 2;
                                    const CVec A = cmat(m + 1, td);
                                    // The vector lengths swap with the transpose option. With m =
                                    // 3 and n = 5, t = 0 needs 5 elements in x and 3 in y, while t
                                    // = 1 or 2 needs 3 in x and 5 in y. Sizing them the other way
                                    // would let the routine run past the shorter buffer.
                                    const int lx = t == 0 ? n : m, ly = t == 0 ? m : n;
                                    const CVec x = cvec(span(lx, inc));
                                    CVec y = cvec(span(ly, -inc));
                                    // y is walked with the opposite sign to x, so the two start at
                                    // opposite ends of their buffers. A routine that handled the
                                    // sign for only one vector would pair up the wrong elements.
                                    f06sac(t, m, n, a, A.data(), td, x.data(), inc, b, y.data(), -inc);
                                    h.arr(y);
                                }
        }
    });
    add("f06sbc", [](Hasher &h) {
        for (int f = 0; f < kFlavours; ++f) {
            g_flavour = f;
            for (int t = 0; t < 3; ++t)
                for (int m : kDims)
                    for (int n : kDims)
                        for (int kl : {0, 1, 3})
                            for (int ku : {0, 2})
                                for (int inc : kInc2)
                                    for (const Complex &b : kCBetas) {
                                        // A band row holds kl + ku + 1 entries, and one more is
                                        // spare. For kl = 1 and ku = 2 that is 4 diagonals in a
                                        // stride of 5.
                                        const int td = kl + ku + 2;
                                        const CVec A = cmat(m + 1, td);
                                        const int lx = t == 0 ? n : m, ly = t == 0 ? m : n;
                                        const CVec x = cvec(span(lx, inc));
                                        CVec y = cvec(span(ly, inc));
                                        // alpha is fixed here and only beta varies, since the
                                        // widths already multiply the combinations by six.
                                        f06sbc(t, m, n, kl, ku, Complex{1.25, -0.5}, A.data(), td, x.data(), inc, b,
                                               y.data(), inc);
                                        h.arr(y);
                                    }
        }
    });
    // Shares one sweep between three storage forms: which = 0 is full, 1 is band and 2 is packed.
    // The inner lambda captures which by value, so it does not refer to a parameter that is gone
    // once herm_mv returns.
    auto herm_mv = [](const char *name, int which) {
        add(name, [which](Hasher &h) {
            for (int f = 0; f < kFlavours; ++f) {
                g_flavour = f;
                for (int u = 0; u < 2; ++u)
                    for (int n : kDims)
                        for (int k : {0, 1, 3})
                            for (int inc : kInc2)
                                for (const Complex &a : kCAlphas)
                                    for (const Complex &b : kCBetas) {
                                        // k matters only to the band form. The other two run for k
                                        // = 0 alone, as k = 1 and k = 3 would repeat identical
                                        // calls.
                                        if (which != 1 && k != 0) continue;
                                        const int td = which == 1 ? k + 2 : n + 1;
                                        // Packed storage keeps one triangle, n(n + 1)/2 elements,
                                        // and one spare is added: n = 3 gives 6 + 1 = 7. The spare
                                        // also keeps the buffer non-empty at n = 0.
                                        const CVec A = which == 2 ? cvec(n * (n + 1) / 2 + 1) : cmat(n + 1, td);
                                        const CVec x = cvec(span(n, inc));
                                        CVec y = cvec(span(n, inc));
                                        switch (which) {
                                            case 0: f06scc(u, n, a, A.data(), td, x.data(), inc, b, y.data(), inc); break;
                                            case 1: f06sdc(u, n, k, a, A.data(), td, x.data(), inc, b, y.data(), inc); break;
                                            default: f06sec(u, n, a, A.data(), x.data(), inc, b, y.data(), inc); break;
                                        }
                                        h.arr(y);
                                    }
            }
        });
    };
    herm_mv("f06scc", 0);
    herm_mv("f06sdc", 1);
    herm_mv("f06sec", 2);
    // Shares one sweep between six routines. The numbers 0 to 2 and 3 to 5 both follow the order
    // full, band, packed, which is why band is 1 or 4 and packed is 2 or 5. A new routine has to
    // fit this numbering or change both tests.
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
                                        const bool band = which == 1 || which == 4;
                                        const bool packed = which == 2 || which == 5;
                                        if (!band && k != 0) continue;
                                        const int td = band ? k + 2 : n + 1;
                                        CVec A = packed ? cvec(n * (n + 1) / 2 + 1) : cmat(n + 1, td);
                                        // Moves finite real parts away from zero: 0.8 becomes 1.2,
                                        // -0.8 becomes -1.2, and 0 becomes 1. Their magnitude is
                                        // then at least 1, so no diagonal element with a finite
                                        // real part is near zero. It is applied to the whole
                                        // buffer because the place of the diagonal depends on the
                                        // storage form and on u. Infinities and NaNs are left as
                                        // they are, as are imaginary parts.
                                        if (band || packed)
                                            for (auto &v : A)
                                                if (std::isfinite(v.re)) v.re = v.re * 0.25 + (v.re < 0 ? -1.0 : 1.0);
                                        // x is both operand and result, so it is rebuilt for each
                                        // combination and is the only thing hashed.
                                        CVec x = cvec(span(n, inc));
                                        switch (which) {
                                            case 0: f06sfc(u, t, d, n, A.data(), td, x.data(), inc); break;
                                            case 1: f06sgc(u, t, d, n, k, A.data(), td, x.data(), inc); break;
                                            case 2: f06shc(u, t, d, n, A.data(), x.data(), inc); break;
                                            case 3: f06sjc(u, t, d, n, A.data(), td, x.data(), inc); break;
                                            case 4: f06skc(u, t, d, n, k, A.data(), td, x.data(), inc); break;
                                            default: f06slc(u, t, d, n, A.data(), x.data(), inc); break;
                                        }
                                        h.arr(x);
                                    }
            }
        });
    };
    tri("f06sfc", 0);
    tri("f06sgc", 1);
    tri("f06shc", 2);
    tri("f06sjc", 3);
    tri("f06skc", 4);
    tri("f06slc", 5);
    auto ger = [](const char *name, int which) {
        add(name, [which](Hasher &h) {
            for (int f = 0; f < kFlavours; ++f) {
                g_flavour = f;
                for (int m : kDims)
                    for (int n : kDims)
                        for (int inc : kInc2)
                            for (const Complex &a : kCAlphas) {
                                const int td = n + 2;
                                CVec A = cmat(m + 1, td);
                                // x runs over the m rows and y over the n columns, with increments
                                // of opposite sign. Swapping the lengths would overrun a buffer
                                // whenever m and n differ.
                                const CVec x = cvec(span(m, inc)), y = cvec(span(n, -inc));
                                if (which == 0)
                                    f06smc(m, n, a, x.data(), inc, y.data(), -inc, A.data(), td);
                                else
                                    f06snc(m, n, a, x.data(), inc, y.data(), -inc, A.data(), td);
                                // Hashes the spare row and columns together with the updated part,
                                // so a write outside the m by n area changes the result.
                                h.arr(A);
                            }
            }
        });
    };
    ger("f06smc", 0);
    ger("f06snc", 1);
    // Shares one sweep between four updates: 0 and 2 work on full storage, 1 and 3 on packed. The
    // first two take x alone, the last two take x and y.
    auto rank = [](const char *name, int which) {
        add(name, [which](Hasher &h) {
            for (int f = 0; f < kFlavours; ++f) {
                g_flavour = f;
                for (int u = 0; u < 2; ++u)
                    for (int n : kDims)
                        for (int inc : kInc2)
                            for (const Complex &a : kCAlphas) {
                                const int td = n + 1;
                                const bool packed = which == 1 || which == 3;
                                CVec A = packed ? cvec(n * (n + 1) / 2 + 1) : cmat(n + 1, td);
                                const CVec x = cvec(span(n, inc)), y = cvec(span(n, inc));
                                switch (which) {
                                    // This routine and the next take a real factor, so the complex
                                    // alpha is reduced to its real part and shifted: a real part
                                    // of 1 is passed as 0.5. Alphas that differ only in their
                                    // imaginary part give the same call here.
                                    case 0: f06spc(u, n, a.re - 0.5, x.data(), inc, A.data(), td); break;
                                    case 1: f06sqc(u, n, a.re - 0.5, x.data(), inc, A.data()); break;
                                    case 2: f06src(u, n, a, x.data(), inc, y.data(), inc, A.data(), td); break;
                                    default: f06ssc(u, n, a, x.data(), inc, y.data(), inc, A.data()); break;
                                }
                                h.arr(A);
                            }
            }
        });
    };
    rank("f06spc", 0);
    rank("f06sqc", 1);
    rank("f06src", 2);
    rank("f06ssc", 3);
}

// Registers the cases for whole-matrix helpers and for sequences of rotations. Most matrices here
// come from cvec with an explicit element count, and the count is widened to size_t before
// multiplying so that the product is not formed in int.
void complex_matrix_utils() {
    add("f06tfc", [](Hasher &h) {
        for (int mt = 0; mt < 3; ++mt)
            for (int m : kMDims)
                for (int n : kMDims) {
                    // The two strides differ, n + 1 for A and n + 3 for B, so using one matrix's
                    // stride for the other shows up. B is filled beforehand, which makes elements
                    // the routine leaves alone a defined part of the hash.
                    const int td = n + 1, tdb = n + 3;
                    const CVec A = cvec(static_cast<std::size_t>(m + 1) * td);
                    CVec B = cvec(static_cast<std::size_t>(m + 1) * tdb);
                    f06tfc(mt, m, n, A.data(), td, B.data(), tdb);
                    h.arr(B);
                }
    });
    add("f06thc", [](Hasher &h) {
        for (int mt = 0; mt < 3; ++mt)
            for (int m : kMDims)
                for (int n : kMDims) {
                    const int td = n + 1;
                    CVec A = cvec(static_cast<std::size_t>(m + 1) * td);
                    // The two scalars are different, so exchanging their roles changes the hash.
                    f06thc(mt, m, n, Complex{0.5, 1.0}, Complex{-2.0, 0.0}, A.data(), td);
                    h.arr(A);
                }
    });
    add("f06vgc", [](Hasher &h) {
        for (int f = 0; f < kFlavours; ++f) {
            g_flavour = f;
            for (int nt = 0; nt < 3; ++nt)
                for (int mt = 0; mt < 7; ++mt)
                    for (int m : kMDims)
                        for (int n : kMDims) {
                            const int td = n + 1;
                            // The row count follows the larger dimension, not m alone. With m = 2
                            // and n = 5 the buffer has 6 rows with a stride of 6, enough for a
                            // full square of order n.
                            const CVec A = cvec(static_cast<std::size_t>(std::max(m, n) + 1) * td);
                            h.val(f06vgc(nt, mt, m, n, A.data(), td));
                        }
        }
    });
    // Shares one sweep between a routine with complex cs (which = 0) and one with real s (which =
    // 1). Only flavours 0 and 1 are run here, not the full kFlavours range.
    auto seq = [](const char *name, int which) {
        add(name, [which](Hasher &h) {
            for (int f = 0; f < 2; ++f) {
                g_flavour = f;
                for (int side = 0; side < 2; ++side)
                    for (int piv = 0; piv < 4; ++piv)
                        for (int dir = 0; dir < 2; ++dir)
                            for (int m : {1, 6, 40})
                                for (int n : {1, 7, 150}) {
                                    // Rotations act across rows for side 0 and across columns for
                                    // side 1, so the index range and the lengths of c, s and cs
                                    // follow m or n accordingly.
                                    const int lim = side == 0 ? m : n;
                                    // Covers the full range, one trimmed at both ends, and a
                                    // single index. For lim = 6 these are 1 to 6, 2 to 5 and 1 to
                                    // 1. For lim = 1 the second becomes 2 to 0, an empty range
                                    // that the routine has to accept.
                                    const int ks[][2] = {{1, lim}, {2, lim - 1}, {1, 1}};
                                    for (const auto &kk : ks) {
                                        const int td = n + 1;
                                        CVec A = cvec(static_cast<std::size_t>(m + 1) * td);
                                        const Vec c = rvec(lim + 1), s = rvec(lim + 1);
                                        const CVec cs = cvec(lim + 1);
                                        if (which == 0)
                                            f06txc(side, piv, dir, m, n, kk[0], kk[1], c.data(), cs.data(), A.data(), td);
                                        else
                                            f06vxc(side, piv, dir, m, n, kk[0], kk[1], c.data(), s.data(), A.data(), td);
                                        h.arr(A);
                                    }
                                }
            }
            // The rest is for the real-s routine only. The loop above leaves g_flavour at 1, so it
            // has to be set back to 0 before the second sweep.
            if (which == 0) return;
            // Tall and wide cases with skipped rotations and special values in
            // the rotations and the matrix.
            g_flavour = 0;
            for (int side = 0; side < 2; ++side)
                for (int piv = 1; piv < 4; ++piv)
                    for (int dir = 0; dir < 2; ++dir)
                        for (int m : {37, 203})
                            for (int n : {13, 150}) {
                                const int lim = side == 0 ? m : n;
                                // The third range starts and ends inside the matrix. The smallest
                                // lim here is 13, which gives 3 to 10. A lim much smaller than
                                // that would put the upper end past lim, so check this expression
                                // when changing the sizes.
                                const int ks[][2] = {{1, lim}, {2, lim - 1}, {3, lim / 2 + 4}};
                                for (const auto &kk : ks) {
                                    const int td = n + 3;
                                    // Holds two doubles per complex element, so special values are
                                    // planted in the flat real array and can hit a real or an
                                    // imaginary part on its own. For m = 37 and n = 13 that is 38
                                    // rows of 16 elements, or 1216 doubles, which the loop below
                                    // joins in pairs.
                                    Vec parts = rvec(2 * static_cast<std::size_t>(m + 1) * td);
                                    plant_specials(parts);
                                    CVec A(static_cast<std::size_t>(m + 1) * td);
                                    for (std::size_t i = 0; i < A.size(); ++i) A[i] = Complex{parts[2 * i], parts[2 * i + 1]};
                                    Vec c = rvec(lim + 1), s = rvec(lim + 1);
                                    // Must come after c and s are filled and before the call,
                                    // since it alters both in place.
                                    plant_rotations(c, s);
                                    f06vxc(side, piv, dir, m, n, kk[0], kk[1], c.data(), s.data(), A.data(), td);
                                    h.arr(A);
                                }
                            }
        });
    };
    seq("f06txc", 0);
    seq("f06vxc", 1);
    add("f06ttc", [](Hasher &h) {
        for (int f = 0; f < 2; ++f) {
            g_flavour = f;
            for (int side = 0; side < 2; ++side)
                for (int n : {1, 2, 6, 40}) {
                    // The last range covers the upper half: n = 6 gives 4 to 6. The second is
                    // empty for n = 1 (2 to 0) and for n = 2 (2 to 1).
                    const int ks[][2] = {{1, n}, {2, n - 1}, {1, 1}, {n / 2 + 1, n}};
                    for (const auto &kk : ks) {
                        const int td = n + 1;
                        CVec A = cmat(n + 1, td), s = cvec(n + 1);
                        Vec c(n + 1, 9.0);
                        f06ttc(side, n, kk[0], kk[1], c.data(), s.data(), A.data(), td);
                        // The routine gets writable pointers to the matrix and to both rotation
                        // arrays, so all three are hashed. Slots of c that it does not set still
                        // hold 9.
                        h.arr(A), h.arr(c), h.arr(s);
                    }
                }
        }
    });
}

// Registers the matrix-matrix cases. The shape tables are local arrays, so the lambdas capture
// them by value and carry their own copies after this function returns. Zero dimensions are
// included to cover the early exits and, where k is 0, products with no terms.
void complex_level3() {
    const Shape3 shapes[] = {{0, 3, 4}, {3, 5, 7}, {5, 7, 0}, {37, 29, 23}, {48, 40, 36}, {41, 17, 300}};
    add("f06zac", [shapes](Hasher &h) {
        for (int f = 0; f < kFlavours; ++f) {
            g_flavour = f;
            for (int ta = 0; ta < 3; ++ta)
                for (int tb = 0; tb < 3; ++tb)
                    for (const Shape3 &s : shapes)
                        for (const Complex &a : kCAlphas)
                            for (const Complex &b : kCBetas) {
                                // The shape with k = 300 runs under flavour 0 only, which limits
                                // the cost of the other flavours.
                                if (f != 0 && s.k > 100) continue;
                                // Strides follow the stored shape, not the shape after
                                // transposing. For m = 3, n = 5, k = 7, A has stride 8 when ta is
                                // 0 and 4 otherwise, while B has stride 8 when tb is 0 and 10
                                // otherwise. The row counts in the next lines swap in the same
                                // way.
                                const int tda = (ta == 0 ? s.k : s.m) + 1, tdb = (tb == 0 ? s.n : s.k) + 3,
                                          tdc = s.n + 2;
                                const CVec A = cmat((ta == 0 ? s.m : s.k) + 1, tda);
                                const CVec B = cmat((tb == 0 ? s.k : s.n) + 1, tdb);
                                CVec C = cvec(static_cast<std::size_t>(s.m + 1) * tdc);
                                f06zac(ta, tb, s.m, s.n, s.k, a, A.data(), tda, B.data(), tdb, b, C.data(), tdc);
                                h.arr(C);
                            }
        }
    });
    // Only the first two numbers, m and n, are read by the two sweeps that use this table. The
    // shape 9 by 120 makes the order of the square operand very different on the two sides.
    const Shape3 sq[] = {{0, 4, 0}, {3, 5, 0}, {13, 7, 0}, {40, 33, 0}, {70, 45, 0}, {9, 120, 0}};
    auto symm = [sq](const char *name, int which) {
        add(name, [sq, which](Hasher &h) {
            for (int f = 0; f < kFlavours; ++f) {
                g_flavour = f;
                for (int side = 0; side < 2; ++side)
                    for (int u = 0; u < 2; ++u)
                        for (const Shape3 &s : sq)
                            for (const Complex &a : kCAlphas)
                                for (const Complex &b : kCBetas) {
                                    // The square operand has order m on side 0 and n on side 1.
                                    // For the 9 by 120 shape, A is thus of order 9 or 120 while B
                                    // and C keep their size.
                                    const int ka = side == 0 ? s.m : s.n;
                                    const int tda = ka + 1, tdb = s.n + 2, tdc = s.n + 1;
                                    const CVec A = cmat(ka + 1, tda), B = cmat(s.m + 1, tdb);
                                    CVec C = cvec(static_cast<std::size_t>(s.m + 1) * tdc);
                                    if (which == 0)
                                        f06zcc(side, u, s.m, s.n, a, A.data(), tda, B.data(), tdb, b, C.data(), tdc);
                                    else
                                        f06ztc(side, u, s.m, s.n, a, A.data(), tda, B.data(), tdb, b, C.data(), tdc);
                                    h.arr(C);
                                }
            }
        });
    };
    symm("f06zcc", 0);
    symm("f06ztc", 1);
    auto trmm = [sq](const char *name, int which) {
        add(name, [sq, which](Hasher &h) {
            for (int f = 0; f < kFlavours; ++f) {
                g_flavour = f;
                for (int side = 0; side < 2; ++side)
                    for (int u = 0; u < 2; ++u)
                        for (int t = 0; t < 3; ++t)
                            for (int d = 0; d < 2; ++d)
                                for (const Shape3 &s : sq)
                                    for (const Complex &a : {Complex{0, 0}, Complex{1, 0}, Complex{-0.5, 0.75}}) {
                                        const int ka = side == 0 ? s.m : s.n;
                                        const int tda = ka + 2, tdb = s.n + 1;
                                        const CVec A = cmat(ka + 1, tda);
                                        // B is overwritten by the result, so it is rebuilt for
                                        // each alpha, and there is no separate C.
                                        CVec B = cmat(s.m + 1, tdb);
                                        if (which == 0)
                                            f06zfc(side, u, t, d, s.m, s.n, a, A.data(), tda, B.data(), tdb);
                                        else
                                            f06zjc(side, u, t, d, s.m, s.n, a, A.data(), tda, B.data(), tdb);
                                        h.arr(B);
                                    }
            }
        });
    };
    trmm("f06zfc", 0);
    trmm("f06zjc", 1);
    // Here the first number is n and the last is k; the middle one is not read. The set has k both
    // well below n and well above it, as well as zero for each.
    const Shape3 nk[] = {{0, 0, 3}, {3, 0, 5}, {13, 0, 0}, {40, 0, 17}, {60, 0, 45}, {33, 0, 200}};
    auto rankk = [nk](const char *name, int which) {
        add(name, [nk, which](Hasher &h) {
            for (int f = 0; f < kFlavours; ++f) {
                g_flavour = f;
                for (int u = 0; u < 2; ++u)
                    for (int t = 0; t < 3; ++t)
                        for (const Shape3 &s : nk)
                            for (const Complex &a : kCAlphas)
                                for (const Complex &b : kCBetas) {
                                    const int n = s.m, k = s.k;
                                    // The stored operands are n by k for t = 0 and k by n
                                    // otherwise. With n = 40 and k = 17 that means 41 rows of
                                    // stride 18, or 18 rows of stride 41, spare row and column
                                    // included.
                                    const int rows = t == 0 ? n : k, cols = t == 0 ? k : n;
                                    const int tda = cols + 1, tdc = n + 2;
                                    const CVec A = cmat(rows + 1, tda), B = cmat(rows + 1, tda);
                                    CVec C = cvec(static_cast<std::size_t>(n + 1) * tdc);
                                    // The Hermitian forms take Trans as no
                                    // option; they run N and C only.
                                    const bool herm = which == 0 || which == 1;
                                    if (herm && t == 1) continue;
                                    // The other two routines run with t = 0 and t = 1, so each of
                                    // the four routines ends up with two of the three options.
                                    if (!herm && t == 2) continue;
                                    switch (which) {
                                        // The first routine takes real alpha and beta, the second
                                        // a complex alpha with a real beta, and the last two take
                                        // both as complex. A real beta keeps the diagonal of a
                                        // Hermitian C real.
                                        case 0: f06zpc(u, t, n, k, a.re, A.data(), tda, b.re, C.data(), tdc); break;
                                        case 1: f06zrc(u, t, n, k, a, A.data(), tda, B.data(), tda, b.re, C.data(), tdc); break;
                                        case 2: f06zuc(u, t, n, k, a, A.data(), tda, b, C.data(), tdc); break;
                                        default: f06zwc(u, t, n, k, a, A.data(), tda, B.data(), tda, b, C.data(), tdc); break;
                                    }
                                    // C was filled in full, and both triangles go into the hash,
                                    // so a write to the triangle that u does not select would be
                                    // noticed.
                                    h.arr(C);
                                }
            }
        });
    };
    rankk("f06zpc", 0);
    rankk("f06zrc", 1);
    rankk("f06zuc", 2);
    rankk("f06zwc", 3);
}


}  // namespace

// Adds the complex cases group by group, in this order. The functions above are local to this
// source, so a new group has to be called from here to take part.
void complex_cases() {
    complex_level1();
    complex_level2();
    complex_matrix_utils();
    complex_level3();
}

}  // namespace fingerprint::kernels
