/* The transportation problem (h03abc): three depots supply four customers
 * at least total cost.
 *
 * Unit costs (rows the depots, columns the customers), availabilities and
 * requirements:
 *          c1  c2  c3  c4   available
 *     d1    4   6   8   8      40
 *     d2    6   8   6   7      60
 *     d3    5   7   6   8      50
 *   needed 20  30  50  50
 * The least total cost is 920 (an independent linear-programming solver
 * agrees). The program also checks optimality itself: potentials u_i, v_j
 * with u_i + v_j = cost on the basic cells leave no cell with a negative
 * reduced cost cost - u_i - v_j. */
#include <stdio.h>
#include <string.h>

#include "zorvane.h"

#define NA 3
#define NR 4

int main(void) {
    const double cost[NA * NR] = {4, 6, 8, 8, 6, 8, 6, 7, 5, 7, 6, 8};
    const double avail[NA] = {40, 60, 50}, req[NR] = {20, 30, 50, 50};
    double flow[NA + NR], flow_cost[NA + NR - 1], total, u[NA], v[NR];
    Integer from[NA + NR - 1], to[NA + NR - 1], iter, k;
    int known_u[NA] = {1, 0, 0}, known_v[NR] = {0, 0, 0, 0}, pass, i, j;
    ZorError fail;

    memset(&fail, 0, sizeof fail);
    fail.print = FALSE;
    h03abc(cost, NR, avail, NA, req, NR, 200, &iter, flow, from, to, &total, flow_cost, &fail);
    if (fail.code != ZE_NOERROR) { printf("h03abc: %s\n", fail.message); return 1; }

    printf("total cost %g (920) after %ld steps\nbasic cells (depot -> customer: amount at unit cost)\n", total,
           (long)iter);
    for (k = 0; k < NA + NR - 1; ++k)
        printf("  d%ld -> c%ld: %4g at %g\n", (long)from[k], (long)to[k], flow[k], flow_cost[k]);

    /* Potentials along the basis tree: u_1 = 0, then u_i + v_j = cost. */
    u[0] = 0.0;
    for (pass = 0; pass < NA + NR; ++pass)
        for (k = 0; k < NA + NR - 1; ++k) {
            const int a = (int)from[k] - 1, r = (int)to[k] - 1;
            if (known_u[a] && !known_v[r]) { v[r] = cost[a * NR + r] - u[a]; known_v[r] = 1; }
            if (known_v[r] && !known_u[a]) { u[a] = cost[a * NR + r] - v[r]; known_u[a] = 1; }
        }
    for (i = 0; i < NA; ++i)
        for (j = 0; j < NR; ++j)
            if (cost[i * NR + j] - u[i] - v[j] < 0.0) {
                printf("cell d%d -> c%d has a negative reduced cost\n", i + 1, j + 1);
                return 2;
            }
    printf("no reduced cost is negative: the basis is optimal\n");
    return total == 920.0 ? 0 : 3;
}
