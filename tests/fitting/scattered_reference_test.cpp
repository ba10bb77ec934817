// The scattered-data routines against tables made by an independent tool
// (tests/data/scattered_reference.py): the global gradient minimiser, the
// weighted least-squares nodal quadratics, and loosely another C1 scheme.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "support/reference_table.h"
#include "zorvane/e01.h"

namespace {

// Compares three scattered-data routines with columns of numbers that load() sorts by row kind
// from one table. Each test reloads the table, feeds the same x, y and f to a routine and compares
// the output entry by entry, so gx, gy and coef must stand in node order: load() skips each row's
// second field and relies on file order alone. coef is flat, five values per node.
struct Reference {
    std::vector<double> x, y, f, gx, gy, coef;
    std::vector<std::array<double, 3>> ct;
};

Reference load() {
    Reference r;
    for (const auto &row : zor::test::read_reference_table("scattered_reference.txt")) {
        if (row.text(0) == "point") {
            r.x.push_back(row.real(2));
            r.y.push_back(row.real(3));
            r.f.push_back(row.real(4));
        } else if (row.text(0) == "grad") {
            r.gx.push_back(row.real(2));
            r.gy.push_back(row.real(3));
        } else if (row.text(0) == "nodal") {
            for (int c = 0; c < 5; ++c) r.coef.push_back(row.real(2 + c));
        } else if (row.text(0) == "ct") {
            r.ct.push_back({row.real(1), row.real(2), row.real(3)});
        }
    }
    return r;
}

TEST(ScatteredReference, GradientSweepsConvergeToTheArcFunctionalMinimiser) {
    const Reference r = load();
    const Integer m = static_cast<Integer>(r.x.size());
    // Guards the loops below, which would pass without comparing anything if the table gave no
    // points.
    ASSERT_EQ(m, 40);
    std::vector<Integer> adj(6 * m), end(m);
    Integer ier;
    e01say(m, r.x.data(), r.y.data(), adj.data(), end.data(), &ier);
    ASSERT_EQ(ier, 0);
    std::vector<double> g(2 * m, 0.0);
    // nit is the sweep limit going in and the count coming out. With tolerance 0 and g starting
    // from zero, a premature stop would show as a gradient error.
    Integer nit = 5000, i1, i2;
    e01saz(m, r.x.data(), r.y.data(), r.f.data(), adj.data(), end.data(), 0.0, &nit, g.data(), &i1, &i2, &ier);
    EXPECT_EQ(ier, 0);
    double scale = 0.0;
    // The largest component sets the tolerance, so one near zero isn't held to its own relative
    // error.
    for (Integer k = 0; k < m; ++k) scale = std::fmax(scale, std::fmax(std::fabs(r.gx[k]), std::fabs(r.gy[k])));
    for (Integer k = 0; k < m; ++k) {
        EXPECT_NEAR(g[k], r.gx[k], 1e-10 * scale) << k;
        // g holds all m x-derivatives first, then the y-derivatives.
        EXPECT_NEAR(g[m + k], r.gy[k], 1e-10 * scale) << k;
    }
}

TEST(ScatteredReference, NodalQuadraticsMatchMinimumNormLeastSquares) {
    const Reference r = load();
    const Integer m = static_cast<Integer>(r.x.size());
    std::vector<double> coef(5 * m), a(5 * m), b(m);
    Integer lmin = m;
    // 0.4 is the radius within which neighbours enter a node's fit; the table's coefficients hold
    // for that radius only.
    e01sez(m, r.x.data(), r.y.data(), r.f.data(), 0.4, coef.data(), &lmin, a.data(), b.data());
    for (Integer i = 0; i < 5 * m; ++i) {
        // With the factor 100 below, a coefficient of 50 may differ by 5e-9, and one of 0.2 by
        // 1e-10.
        const double tol = 1e-12 * std::fmax(1.0, std::fabs(r.coef[i]));
        EXPECT_NEAR(coef[i], r.coef[i], 100 * tol) << i / 5 << " " << i % 5;
    }
}

TEST(ScatteredReference, CloseToAnotherC1SchemeInside) {
    // A different gradient estimate and cubic: agreement to the accuracy the
    // 40 points allow only (differences up to 4e-3 measured).
    const Reference r = load();
    const Integer m = static_cast<Integer>(r.x.size());
    Zor_ScatComm comm{};
    ZorError fail{};
    e01sac(Zor_Triang, m, r.x.data(), r.y.data(), r.f.data(), &comm, nullptr, &fail);
    ASSERT_EQ(fail.code, 0);
    for (const auto &p : r.ct) {
        double pf;
        e01sbc(&comm, 1, &p[0], &p[1], &pf, &fail);
        EXPECT_NEAR(pf, p[2], 0.02) << p[0] << " " << p[1];
    }
    // Releases the arrays that e01sac allocated in comm.
    e01szc(&comm);
}

}  // namespace
