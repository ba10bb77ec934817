// The Chebyshev coefficients of degree 12 and 24 from the 25 values at the
// points cos(k pi/24) (d01anx): the core of the 25-point Clenshaw-Curtis
// rule that the integrators with Cauchy, end-point and trigonometric
// weights apply with their modified Chebyshev moments. Its nodes and
// sampling are in clenshaw_curtis.h.
#include "quadrature/clenshaw_curtis.h"
#include "zorvane/d01.h"

// x[k - 1] = cos(k pi/24). Three folds of the data leave sums and
// differences from which each coefficient is a short combination; the
// degree-24 coefficient of degree j and of degree 24 - j share one
// correction to the degree-12 value, with opposite signs.
extern "C" ZOR_API void d01anx(const double cosines[], double fval[], double cheb12[],
                               double cheb24[]) {
    auto x = [cosines](int k) { return cosines[k - 1]; };
    double v[12];

    // Fold 1: ends against ends; the differences give the odd degrees.
    for (int i = 0; i < 12; ++i) {
        v[i] = fval[i] - fval[24 - i];
        fval[i] = fval[i] + fval[24 - i];
    }
    double alam1 = v[0] - v[8];
    double alam2 = x(6) * (v[2] - v[6] - v[10]);
    cheb12[3] = alam1 + alam2;
    cheb12[9] = alam1 - alam2;
    alam1 = v[1] - v[7] - v[9];
    alam2 = v[3] - v[5] - v[11];
    double alam = x(3) * alam1 + x(9) * alam2;
    cheb24[3] = cheb12[3] + alam;
    cheb24[21] = cheb12[3] - alam;
    alam = x(9) * alam1 - x(3) * alam2;
    cheb24[9] = cheb12[9] + alam;
    cheb24[15] = cheb12[9] - alam;
    const double part1 = x(4) * v[4];
    const double part2 = x(8) * v[8];
    const double part3 = x(6) * v[6];
    alam1 = v[0] + part1 + part2;
    alam2 = x(2) * v[2] + part3 + x(10) * v[10];
    cheb12[1] = alam1 + alam2;
    cheb12[11] = alam1 - alam2;
    alam = x(1) * v[1] + x(3) * v[3] + x(5) * v[5] + x(7) * v[7] + x(9) * v[9] + x(11) * v[11];
    cheb24[1] = cheb12[1] + alam;
    cheb24[23] = cheb12[1] - alam;
    alam = x(11) * v[1] - x(9) * v[3] + x(7) * v[5] - x(5) * v[7] + x(3) * v[9] - x(1) * v[11];
    cheb24[11] = cheb12[11] + alam;
    cheb24[13] = cheb12[11] - alam;
    alam1 = v[0] - part1 + part2;
    alam2 = x(10) * v[2] - part3 + x(2) * v[10];
    cheb12[5] = alam1 + alam2;
    cheb12[7] = alam1 - alam2;
    alam = x(5) * v[1] - x(9) * v[3] - x(1) * v[5] - x(11) * v[7] + x(3) * v[9] + x(7) * v[11];
    cheb24[5] = cheb12[5] + alam;
    cheb24[19] = cheb12[5] - alam;
    alam = x(7) * v[1] - x(3) * v[3] - x(11) * v[5] + x(1) * v[7] - x(9) * v[9] - x(5) * v[11];
    cheb24[7] = cheb12[7] + alam;
    cheb24[17] = cheb12[7] - alam;

    // Fold 2: degrees 2 more than a multiple of 4.
    for (int i = 0; i < 6; ++i) {
        v[i] = fval[i] - fval[12 - i];
        fval[i] = fval[i] + fval[12 - i];
    }
    alam1 = v[0] + x(8) * v[4];
    alam2 = x(4) * v[2];
    cheb12[2] = alam1 + alam2;
    cheb12[10] = alam1 - alam2;
    cheb12[6] = v[0] - v[4];
    alam = x(2) * v[1] + x(6) * v[3] + x(10) * v[5];
    cheb24[2] = cheb12[2] + alam;
    cheb24[22] = cheb12[2] - alam;
    alam = x(6) * (v[1] - v[3] - v[5]);
    cheb24[6] = cheb12[6] + alam;
    cheb24[18] = cheb12[6] - alam;
    alam = x(10) * v[1] - x(6) * v[3] + x(2) * v[5];
    cheb24[10] = cheb12[10] + alam;
    cheb24[14] = cheb12[10] - alam;

    // Fold 3: the multiples of 4.
    for (int i = 0; i < 3; ++i) {
        v[i] = fval[i] - fval[6 - i];
        fval[i] = fval[i] + fval[6 - i];
    }
    cheb12[4] = v[0] + x(8) * v[2];
    cheb12[8] = fval[0] - x(8) * fval[2];
    alam = x(4) * v[1];
    cheb24[4] = cheb12[4] + alam;
    cheb24[20] = cheb12[4] - alam;
    alam = x(8) * fval[1] - fval[3];
    cheb24[8] = cheb12[8] + alam;
    cheb24[16] = cheb12[8] - alam;
    cheb12[0] = fval[0] + fval[2];
    alam = fval[1] + fval[3];
    cheb24[0] = cheb12[0] + alam;
    cheb24[24] = cheb12[0] - alam;
    cheb12[12] = v[0] - v[2];
    cheb24[12] = cheb12[12];

    // Scaling.
    alam = 1.0 / 6.0;
    for (int i = 1; i < 12; ++i) cheb12[i] *= alam;
    alam = 0.5 * alam;
    cheb12[0] *= alam;
    cheb12[12] *= alam;
    for (int i = 1; i < 24; ++i) cheb24[i] *= alam;
    cheb24[0] = 0.5 * alam * cheb24[0];
    cheb24[24] = 0.5 * alam * cheb24[24];
}
