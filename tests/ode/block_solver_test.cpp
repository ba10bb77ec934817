// The almost block-diagonal solver of the boundary-value problems: random
// systems of every shape (n, p, q) assembled densely and checked by their
// residual and against the dense LU solve, systems whose pivoting pushes
// rows down into the next block, pivot ties, the zero-pivot failures of
// the factorisation and of the solve, and several right-hand sides with x
// in place of b.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "zorvane/d02.h"
#include "zorvane/f04.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A system in the solver's storage, with the same matrix assembled densely.
struct System {
    int n, np, p, q, N;
    std::vector<double> diag, coup, border, dense;
    std::vector<Integer> rowperm, colperm, permwk;
    std::vector<double> factwk, solvewk;

    System(int n_, int np_, int p_, int q_)
        : n(n_), np(np_), p(p_), q(q_), N(n_ * np_),
          diag(N * n, 0.0), coup(N * n, 0.0), border(q_ * N + 1, kNaN), dense(N * N, 0.0),
          rowperm(N, -7), colperm(N, -7), permwk(n_, -7), factwk((n_ + p_) * n_, kNaN), solvewk(N, kNaN) {}

    // Elements counted from 1: block k, row r, column c.
    double &D(int k, int r, int c) { return diag[((k - 1) * n + r - 1) * n + c - 1]; }
    double &C(int k, int r, int c) { return coup[((k - 1) * n + r - 1) * n + c - 1]; }
    double &B(int l, int c) { return border[(l - 1) * N + c - 1]; }
    double &A(int r, int c) { return dense[(r - 1) * N + c - 1]; }

    // The dense matrix: row block k on column blocks k-1, k, k+1, and the
    // mixed rows on column block 1.
    void assemble() {
        for (int k = 1; k <= np; ++k) {
            for (int r = 1; r <= n; ++r) {
                for (int c = 1; c <= n; ++c) A((k - 1) * n + r, (k - 1) * n + c) = D(k, r, c);
            }
        }
        for (int k = 1; k < np; ++k) {
            for (int r = 1; r <= p; ++r) {
                for (int c = 1; c <= n; ++c) A(k * n + r, (k - 1) * n + c) = C(k, r, c);
            }
            for (int r = p + 1; r <= n; ++r) {
                for (int c = 1; c <= n; ++c) A((k - 1) * n + r, k * n + c) = C(k, r, c);
            }
        }
        for (int l = 1; l <= q; ++l) {
            for (int c = 1; c <= n; ++c) A((np - 1) * n + p + l, c) += B(l, c);
        }
    }

    Integer factorise() {
        Integer fail = 7;
        Integer npv = np;
        Integer tdc = N;
        d02rat(diag.data(), coup.data(), q > 0 ? border.data() : nullptr, n, &npv, p, q, rowperm.data(),
               colperm.data(), &fail, permwk.data(), factwk.data(), &tdc, -1, -1);
        return fail;
    }

    Integer solve(const double *b, double *x) {
        Integer fail = 7;
        Integer npv = np;
        Integer tdc = N;
        d02ras(diag.data(), coup.data(), q > 0 ? border.data() : nullptr, b, n, &npv, p, q, rowperm.data(),
               colperm.data(), x, &tdc, np, solvewk.data(), &fail);
        return fail;
    }

    // Whether some row of row block k was pushed down into the rows handed on.
    bool pushed_down() const {
        for (int k = 1; k < np; ++k) {
            for (int s = n - p + 1; s <= n; ++s) {
                if (rowperm[(k - 1) * n + s - 1] != s) return true;
            }
        }
        return false;
    }
};

// A random system of the given shape. Plain: every entry uniform in
// [-1, 1]. Otherwise shaped like a discretised problem: the equations of
// interval k read y_k+1 - y_k plus a perturbation of size 0.4, so that
// eliminating a block neither shrinks nor grows the border rows much; with
// push, the first n-p equations of every interval are scaled by 1e-2, so
// that the rows of the next block win the row pivot searches and the
// interval rows are pushed down into the next block.
enum class Shape { plain, bvp, bvp_push };

System random_system(int n, int np, int p, int q, Shape shape, std::mt19937_64 &gen) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    System s(n, np, p, q);
    if (shape == Shape::plain) {
        for (int k = 1; k <= np; ++k) {
            for (int r = 1; r <= n; ++r) {
                for (int c = 1; c <= n; ++c) s.D(k, r, c) = u(gen);
            }
        }
        for (int k = 1; k < np; ++k) {
            for (int r = 1; r <= n; ++r) {
                for (int c = 1; c <= n; ++c) s.C(k, r, c) = u(gen);
            }
        }
    } else {
        for (int r = 1; r <= p; ++r) {
            for (int c = 1; c <= n; ++c) s.D(1, r, c) = u(gen);
        }
        for (int k = 1; k < np; ++k) {
            for (int e = 1; e <= n; ++e) {
                const double scale = shape == Shape::bvp_push && e <= n - p ? 1e-2 : 1.0;
                for (int c = 1; c <= n; ++c) {
                    const double here = scale * ((e == c ? -1.0 : 0.0) + 0.4 * u(gen));
                    const double next = scale * ((e == c ? 1.0 : 0.0) + 0.4 * u(gen));
                    if (e <= n - p) {
                        s.D(k, p + e, c) = here;
                        s.C(k, p + e, c) = next;
                    } else {
                        s.C(k, e - (n - p), c) = here;
                        s.D(k + 1, e - (n - p), c) = next;
                    }
                }
            }
        }
        for (int r = p + 1; r <= n; ++r) {
            for (int c = 1; c <= n; ++c) s.D(np, r, c) = u(gen);
        }
    }
    // Block np of coupblk is not part of the matrix, nor are the border
    // columns beyond the first block: NaN shows any read of them.
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c) s.C(np, r, c) = kNaN;
    }
    for (int l = 1; l <= q; ++l) {
        for (int c = 1; c <= n; ++c) s.B(l, c) = u(gen);
    }
    s.assemble();
    return s;
}

double max_abs(const std::vector<double> &v) {
    double m = 0.0;
    for (const double e : v) m = std::max(m, std::fabs(e));
    return m;
}

// Solves the dense copy by the library's LU solver (an independent path).
std::vector<double> dense_solve(const System &s, const std::vector<double> &b, int nrhs) {
    std::vector<double> a = s.dense;
    std::vector<double> x(b.size());
    ZorError err{};
    f04aac(a.data(), s.N, b.data(), nrhs, s.N, nrhs, x.data(), nrhs, &err);
    EXPECT_EQ(err.code, 0);
    return x;
}

TEST(BlockSolver, RandomSystemsOfEveryShapeMatchTheDenseSolve) {
    std::mt19937_64 gen(20261215);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    int pushed = 0;
    for (const Shape shape : {Shape::plain, Shape::bvp, Shape::bvp_push}) {
        for (int n = 1; n <= 4; ++n) {
            for (int p = 0; p < n; ++p) {
                // Plain random blocks let the border rows grow from block to
                // block (they are eliminated without pivoting), so they are
                // taken without mixed conditions.
                for (int q = 0; q <= (shape == Shape::plain ? 0 : n - p); ++q) {
                    for (const int np : {4, 7, 10}) {
                        SCOPED_TRACE(testing::Message() << "n=" << n << " p=" << p << " q=" << q << " np=" << np
                                                        << " shape=" << static_cast<int>(shape));
                        System s = random_system(n, np, p, q, shape, gen);
                        ASSERT_EQ(s.factorise(), 0);
                        if (s.pushed_down()) ++pushed;
                        // Three right-hand sides: two into a separate x, the
                        // third solved in place.
                        const int nrhs = 3;
                        std::vector<double> bm(s.N * nrhs);
                        for (double &e : bm) e = u(gen);
                        const std::vector<double> xd = dense_solve(s, bm, nrhs);
                        for (int j = 0; j < nrhs; ++j) {
                            std::vector<double> b(s.N), x(s.N, kNaN);
                            for (int i = 0; i < s.N; ++i) b[i] = bm[i * nrhs + j];
                            const std::vector<double> b_kept = b;
                            double *out = j == 2 ? b.data() : x.data();
                            ASSERT_EQ(s.solve(b.data(), out), 0);
                            if (j != 2) {
                                EXPECT_EQ(b, b_kept);
                            }
                            std::vector<double> sol(out, out + s.N);
                            // The scale of the tolerances from the dense
                            // solution, and the largest deviations kept NaN
                            // once a NaN appears (an unwritten entry of x).
                            double xmax = 0.0;
                            for (int i = 0; i < s.N; ++i) xmax = std::max(xmax, std::fabs(xd[i * nrhs + j]));
                            const auto worse = [](double m, double e) { return std::isnan(e) || e > m ? e : m; };
                            // Residual against the matrix as assembled.
                            double res = 0.0;
                            for (int r = 1; r <= s.N; ++r) {
                                double t = -b_kept[r - 1];
                                for (int c = 1; c <= s.N; ++c) t += s.A(r, c) * sol[c - 1];
                                res = worse(res, std::fabs(t));
                            }
                            EXPECT_LE(res, 1e-12 * (1.0 + xmax) * s.N);
                            double diff = 0.0;
                            for (int i = 0; i < s.N; ++i) diff = worse(diff, std::fabs(sol[i] - xd[i * nrhs + j]));
                            EXPECT_LE(diff, 1e-9 * (1.0 + xmax));
                        }
                    }
                }
            }
        }
    }
    // The scaled systems push rows down, so that path was exercised.
    EXPECT_GT(pushed, 40);
}

// Permutation records: identities where no interchange is needed, and the
// lowest column and lowest row winning ties.
TEST(BlockSolver, PivotTiesChooseTheLowestColumnAndRow) {
    // n = 2, p = 1, np = 2, q = 0. Block 1: the left condition [2, -2]
    // (a tie in the column search), then an interval row. The row search of
    // column 2 in block 1 compares the interval row with the handed-on row
    // of block 2; both are made equal in magnitude after elimination.
    System s(2, 2, 1, 0);
    s.D(1, 1, 1) = 2.0, s.D(1, 1, 2) = -2.0;
    s.D(1, 2, 1) = 1.0, s.D(1, 2, 2) = 3.0;    // after elimination: 3 + 1 = 4
    s.C(1, 1, 1) = 0.5, s.C(1, 1, 2) = -4.5;   // handed-on row: -4.5 + 0.5 = -4
    s.C(1, 2, 1) = 1.0, s.C(1, 2, 2) = 0.25;
    s.D(2, 1, 1) = 1.0, s.D(2, 1, 2) = 2.0;
    s.D(2, 2, 1) = -3.0, s.D(2, 2, 2) = 3.0;
    for (int r = 1; r <= 2; ++r) s.C(2, r, 1) = s.C(2, r, 2) = kNaN;
    s.assemble();
    ASSERT_EQ(s.factorise(), 0);
    EXPECT_EQ(s.colperm[0], 1);
    EXPECT_EQ(s.colperm[1], 2);
    EXPECT_EQ(s.rowperm[0], 1);
    EXPECT_EQ(s.rowperm[1], 2);
    std::vector<double> b = {1.0, -2.0, 0.5, 3.0}, x(4);
    ASSERT_EQ(s.solve(b.data(), x.data()), 0);
    const std::vector<double> xd = dense_solve(s, b, 1);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(x[i], xd[i], 1e-14);

    // A strictly larger later column or row does win.
    System t(2, 2, 1, 0);
    t.D(1, 1, 1) = 1.0, t.D(1, 1, 2) = -2.0;   // column 2 wins
    t.D(1, 2, 1) = 1.0, t.D(1, 2, 2) = 1.0;
    t.C(1, 1, 1) = 3.0, t.C(1, 1, 2) = 1.0;    // after the swap: [1, 3] -> window row wins
    t.C(1, 2, 1) = 1.0, t.C(1, 2, 2) = 2.0;
    t.D(2, 1, 1) = 1.0, t.D(2, 1, 2) = 2.0;
    t.D(2, 2, 1) = 4.0, t.D(2, 2, 2) = 1.0;
    for (int r = 1; r <= 2; ++r) t.C(2, r, 1) = t.C(2, r, 2) = kNaN;
    t.assemble();
    ASSERT_EQ(t.factorise(), 0);
    EXPECT_EQ(t.colperm[0], 2);
    EXPECT_EQ(t.colperm[1], 1);
    EXPECT_EQ(t.rowperm[0], 2);  // the handed-on row took the pivot position
    EXPECT_EQ(t.rowperm[1], 1);  // and the interval row was pushed down
    EXPECT_EQ(t.colperm[2], 2);  // last block: its reduced first row is larger in column 2
    EXPECT_EQ(t.colperm[3], 1);
    b = {1.0, -2.0, 0.5, 3.0};
    ASSERT_EQ(t.solve(b.data(), x.data()), 0);
    const std::vector<double> xt = dense_solve(t, b, 1);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(x[i], xt[i], 1e-14);
}

TEST(BlockSolver, ZeroPivotsFailTheFactorisationOrTheSolve) {
    std::mt19937_64 gen(7);
    // Column phase: a left condition that is all zero.
    {
        System s = random_system(3, 4, 1, 1, Shape::bvp, gen);
        for (int c = 1; c <= 3; ++c) s.D(1, 1, c) = 0.0;
        EXPECT_EQ(s.factorise(), 1);
    }
    // Row phase: an unknown of the first point that no row of the window
    // involves (p = 0, so the window is block 1 alone).
    {
        System s = random_system(3, 4, 0, 2, Shape::bvp, gen);
        for (int r = 1; r <= 3; ++r) s.D(1, r, 2) = 0.0;
        EXPECT_EQ(s.factorise(), 1);
    }
    // Last block with only its last diagonal element zero after
    // elimination: the factorisation succeeds, the solve fails and leaves x.
    {
        System s = random_system(2, 5, 0, 0, Shape::plain, gen);
        s.D(5, 1, 1) = 1.0, s.D(5, 1, 2) = 2.0;
        s.D(5, 2, 1) = 2.0, s.D(5, 2, 2) = 4.0;
        s.assemble();
        ASSERT_EQ(s.factorise(), 0);
        std::vector<double> b(s.N, 1.0), x(s.N, 42.0);
        EXPECT_EQ(s.solve(b.data(), x.data()), 1);
        EXPECT_EQ(x, std::vector<double>(s.N, 42.0));
        // In place: b is not overwritten either.
        EXPECT_EQ(s.solve(b.data(), b.data()), 1);
        EXPECT_EQ(b, std::vector<double>(s.N, 1.0));
    }
}

// The mixed rows take every right-end row of the last block (p + q = n) and
// a single mesh interval: the smallest systems the solver takes.
TEST(BlockSolver, TwoPointsAndMixedRowsOnly) {
    std::mt19937_64 gen(11);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (const auto &[n, p] : std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {2, 1}, {3, 1}, {4, 2}}) {
        SCOPED_TRACE(testing::Message() << "n=" << n << " p=" << p);
        System s = random_system(n, 2, p, n - p, Shape::bvp, gen);
        ASSERT_EQ(s.factorise(), 0);
        std::vector<double> b(s.N), x(s.N);
        for (double &e : b) e = u(gen);
        ASSERT_EQ(s.solve(b.data(), x.data()), 0);
        const std::vector<double> xd = dense_solve(s, b, 1);
        for (int i = 0; i < s.N; ++i) EXPECT_NEAR(x[i], xd[i], 1e-10 * (1.0 + max_abs(xd)));
    }
}

}  // namespace
