/* e04mfc on a family of sliver problems (written by lp_sliver_family.py):
   linear programs whose last row repeats the first, times a factor, with
   bounds that differ in the last digits. Each is solved from x = 0 with
   default options; one line per problem: index, code, iterations, objf, x.
   lp_sliver_family.py compares the lines with HiGHS. Not part of the build;
   from a build directory:
     cc -std=c99 -O2 -I../include ../tools/measurements/lp_sliver_family.c \
        -L. -lzorvane -Wl,-rpath,. -lm -o lp_sliver_family
     python3 ../tools/measurements/lp_sliver_family.py write 1 2000 > fam.txt
     ./lp_sliver_family fam.txt > runs.txt
     python3 ../tools/measurements/lp_sliver_family.py compare fam.txt runs.txt */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <zorvane/e04.h>

int main(int argc, char **argv) {
    FILE *fp = argc > 1 ? fopen(argv[1], "r") : NULL;
    int count;
    if (!fp || fscanf(fp, "%d", &count) != 1) return 2;
    for (int p = 0; p < count; ++p) {
        int n, m;
        if (fscanf(fp, "%d %d", &n, &m) != 2) return 2;
        double *a = malloc(sizeof(double) * (size_t)(n * m + 1)), *bl = malloc(sizeof(double) * (size_t)(n + m)),
               *bu = malloc(sizeof(double) * (size_t)(n + m)), *c = malloc(sizeof(double) * (size_t)n),
               *x = calloc((size_t)n, sizeof(double));
        for (int i = 0; i < n * m; ++i)
            if (fscanf(fp, "%lf", &a[i]) != 1) return 2;
        for (int j = 0; j < n + m; ++j)
            if (fscanf(fp, "%lf %lf", &bl[j], &bu[j]) != 2) return 2;
        for (int j = 0; j < n; ++j)
            if (fscanf(fp, "%lf", &c[j]) != 1) return 2;
        Zor_E04_Options o;
        Zor_Comm comm;
        memset(&comm, 0, sizeof comm);
        ZorError fail;
        memset(&fail, 0, sizeof fail);
        e04xxc(&o);
        o.print_level = Zor_NoPrint;
        o.list = FALSE;
        double objf = 0.0;
        e04mfc(n, m, a, n, bl, bu, c, x, &objf, &o, &comm, &fail);
        printf("%d %d %d %.17g", p, (int)fail.code, (int)o.iter, objf);
        for (int j = 0; j < n; ++j) printf(" %.17g", x[j]);
        printf("\n");
        e04xzc(&o, "all", NULL);
        free(a);
        free(bl);
        free(bu);
        free(c);
        free(x);
    }
    return 0;
}
