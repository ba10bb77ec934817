/* g13bec's worked sunspot figures: annual sunspot numbers 1700-1988 as an
   AR(9) with a constant under the exact criterion, from starting values 0,
   with the default gamma and with gamma 0 (the criterion's minimum), then
   g13bjc's forecasts 81 to 100 from each fit. The series is read from a
   file of lines "YEAR,NUMBER" (a header line is skipped), such as the
   sunspots.csv that statsmodels ships. Not part of the build; from a build
   directory:
     cc -std=c99 -O2 -I../include ../tools/measurements/sunspot_ar9.c \
        -L. -lzorvane -Wl,-rpath,. -lm -o sunspot_ar9 && ./sunspot_ar9 sunspots.csv */
#include <stdio.h>
#include <string.h>
#include <zorvane.h>

enum { N = 289, NFV = 100 };

static void fit_and_forecast(const double *y, double gamma) {
    Zor_ArimaOrder m = {9, 0, 0, 0, 0, 0, 0};
    double para[10] = {0}, sd[10], rss, objf, df;
    Zor_G13_Options o;
    g13bxc(&o);
    o.print_level = Zor_NoPrint;
    o.list = FALSE;
    if (gamma >= 0.0) o.gamma = gamma;
    ZorError f;
    memset(&f, 0, sizeof f);
    g13bec(&m, 1, NULL, para, 10, N, y, 1, sd, &rss, &objf, &df, &o, &f);
    printf("gamma %g: code %d, %d iterations, constant %.4f (sd %.4f), phi_1 %.4f, objf %.10g\n", o.gamma,
           (int)f.code, (int)o.iter, para[9], sd[9], para[0], objf);
    double xxy[N + NFV], rms[1], fva[NFV], fsd[NFV], lo = 1e300, hi = -1e300;
    memcpy(xxy, y, N * sizeof *y);
    Zor_G13_Options o2;
    g13bxc(&o2);
    memset(&f, 0, sizeof f);
    g13bjc(&m, 1, NULL, para, 10, N, NFV, xxy, 1, rms, NULL, 0, NULL, 0, 0, fva, fsd, &o2, &f);
    for (int h = 80; h < NFV; ++h) {
        if (fva[h] < lo) lo = fva[h];
        if (fva[h] > hi) hi = fva[h];
    }
    printf("  forecasts (code %d): 90th %.4f, 91st %.4f; 81st to 100th between %.4f and %.4f\n", (int)f.code,
           fva[89], fva[90], lo, hi);
    g13xzc(&o);
    g13xzc(&o2);
}

int main(int argc, char **argv) {
    FILE *in = argc > 1 ? fopen(argv[1], "r") : NULL;
    if (in == NULL) {
        fprintf(stderr, "usage: sunspot_ar9 FILE (lines YEAR,NUMBER)\n");
        return 1;
    }
    double y[N], year, v, sum = 0.0;
    int n = 0;
    char line[256];
    while (fgets(line, sizeof line, in) != NULL && n < N) {
        if (sscanf(line, "%lf,%lf", &year, &v) == 2 && year >= 1700 && year <= 1988) y[n++] = v;
    }
    fclose(in);
    if (n != N) {
        fprintf(stderr, "found %d values for 1700-1988, expected %d\n", n, N);
        return 1;
    }
    for (int i = 0; i < N; ++i) sum += y[i];
    printf("%d values, sample mean %.4f\n", N, sum / N);
    fit_and_forecast(y, -1.0);
    fit_and_forecast(y, 0.0);
    return 0;
}
