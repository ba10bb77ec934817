/* The relations between the sequences of g05cbc's seeds and the periods of
   the low bits, measured for g05.h's text: the library's numbers against an
   integer model of the generator (x0 = 4|s| + 2, x(k+1) = 13^13 x(k) mod 2^60,
   u = x 2^-60 rounded once, the first number after seeding that of x2), the
   relation x(seed t) = (2t + 1) x(seed 0) mod 2^60, frac(3u) and frac(5u) in
   double arithmetic, correlations over 10^6 numbers, the periods of the
   state's bits and how often floor(2^k u) mod 2 repeats after 2^(58 - k)
   steps. Not part of the build; from a build directory:
     cc -std=c99 -O2 -I../include ../tools/measurements/seed_relations.c \
        -L. -lzorvane -Wl,-rpath,. -lm -o seed_relations && ./seed_relations */
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <zorvane.h>

#define N 1000000
static double us[3][N];

static double corr(const double *a, const double *b, int n) {
    double ma = 0, mb = 0, sab = 0, saa = 0, sbb = 0;
    for (int i = 0; i < n; ++i) { ma += a[i]; mb += b[i]; }
    ma /= n; mb /= n;
    for (int i = 0; i < n; ++i) {
        sab += (a[i] - ma) * (b[i] - mb); saa += (a[i] - ma) * (a[i] - ma); sbb += (b[i] - mb) * (b[i] - mb);
    }
    return sab / sqrt(saa * sbb);
}

int main(void) {
    const uint64_t m = (1ull << 60) - 1, a = 302875106592253ull;
    /* 1. the library against the integer model, seeds 0, 1, 2 */
    long model_diff = 0;
    for (int s = 0; s < 3; ++s) {
        g05cbc(s);
        uint64_t x = (4ull * s + 2) & m;
        x = (x * a) & m;  /* x1, skipped */
        for (int k = 0; k < N; ++k) {
            x = (x * a) & m;
            double u = (double)x * 0x1p-60;
            if (u > 1.0 - 0x1p-53) u = 1.0 - 0x1p-53;
            us[s][k] = g05cac();
            if (us[s][k] != u) ++model_diff;
        }
    }
    printf("library vs integer model: %ld differences in %d numbers\n", model_diff, 3 * N);
    /* 2. state relation: x_t = (2t+1) x_0 mod 2^60, at every step */
    long rel_fail = 0;
    {
        uint64_t x0 = 2, x1 = 6, x2 = 10;
        for (long k = 0; k < 10 * N; ++k) {
            if (((3 * x0) & m) != x1 || ((5 * x0) & m) != x2) ++rel_fail;
            x0 = (x0 * a) & m; x1 = (x1 * a) & m; x2 = (x2 * a) & m;
        }
    }
    printf("x(seed 1) = 3 x(seed 0), x(seed 2) = 5 x(seed 0) mod 2^60: %ld failures in %d steps\n", rel_fail, 10 * N);
    /* 3. frac(3u) and frac(5u) in double arithmetic */
    long f3 = 0, f5 = 0; double d3 = 0, d5 = 0;
    for (int k = 0; k < N; ++k) {
        double t3 = fmod(3.0 * us[0][k], 1.0), t5 = fmod(5.0 * us[0][k], 1.0);
        if (t3 != us[1][k]) { ++f3; if (fabs(t3 - us[1][k]) > d3) d3 = fabs(t3 - us[1][k]); }
        if (t5 != us[2][k]) { ++f5; if (fabs(t5 - us[2][k]) > d5) d5 = fabs(t5 - us[2][k]); }
    }
    printf("frac(3u0) == u1: %ld of %d differ (max %.3g); frac(5u0) == u2: %ld differ (max %.3g)\n", f3, N, d3, f5, d5);
    printf("corr(u0, u1) %.4f, corr(u0, u2) %.4f, corr(u1, u2) %.4f\n", corr(us[0], us[1], N), corr(us[0], us[2], N),
           corr(us[1], us[2], N));
    /* 4. periods of the state's bits and of floor(2^k u) mod 2 */
    {
        enum { L = 1 << 16 };
        static uint64_t xs[L];
        static double uu[L];
        uint64_t x = 2;
        for (int i = 0; i < L; ++i) { x = (x * a) & m; xs[i] = x; uu[i] = (double)x * 0x1p-60; }
        for (int j = 0; j <= 16; ++j) {
            int p = 1;
            for (; p < L / 2; ++p) {
                int ok = 1;
                for (int i = 0; i + p < L && ok; ++i) ok = ((xs[i] >> j) & 1) == ((xs[i + p] >> j) & 1);
                if (ok) break;
            }
            printf("state bit %2d: period %d\n", j, p);
        }
        for (int k = 44; k <= 53; ++k) {
            int p = 1 << (58 - k);
            long same = 0, n = 0;
            for (int i = 0; i + p < L; ++i, ++n)
                same += fmod(floor(ldexp(uu[i], k)), 2.0) == fmod(floor(ldexp(uu[i + p], k)), 2.0);
            printf("floor(2^%d u) mod 2 repeats after %d steps in %.4f of %ld\n", k, p, (double)same / n, n);
        }
    }
    return 0;
}
