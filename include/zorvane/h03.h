/** @file
 * Chapter h03: the transportation problem.
 *
 * Shipments from sources with given availabilities to destinations with
 * given requirements at least total cost, for a cost per unit on every
 * route, solved by the transportation simplex (stepping-stone) method:
 * h03abc.
 *
 * Null pointers. Arrays and output pointers are not checked for null: a
 * null one that a call reads or writes makes it crash.
 */
#ifndef ZORVANE_H03_H
#define ZORVANE_H03_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Solves the balanced transportation problem: ships from @p navail sources
 * to @p nreq destinations so that every requirement is met from the
 * availabilities at least total cost.
 *
 * Method: a starting basis of N - 1 cells (N = navail + nreq) is built by a
 * chain of cheapest cells, starting from the cheapest cell of the whole
 * matrix (the first one in the order destination 1 sources 1 to navail,
 * destination 2, ... when several are equally cheap); each further cell is
 * the cheapest one of the line left open (ties: the last of the lines not
 * yet used, in the order in which they are kept). Each iteration then
 * computes dual potentials on the basis tree, lets the non-basic cell of
 * most negative reduced cost enter (the first in the same destination-major
 * order on ties) and sends along the cycle it closes as much as the cycle
 * allows; the last decreasing cell of the cycle that reaches zero leaves.
 * The iteration stops when no reduced cost is negative. With ties or
 * degeneracy the optimal basis is not unique; the cells returned follow
 * these rules. The result is a basic solution: N - 1 cells forming a
 * spanning tree of the sources and destinations, some of which may carry a
 * zero flow.
 *
 * @param cost  the unit costs, row-major: the cost from source i to
 *              destination j (both counted from 1) is
 *              cost[(i - 1) * tdcost + j - 1]; navail rows of at least nreq
 *              elements. Columns beyond nreq are never read.
 * @param tdcost  the row stride of cost; at least nreq.
 * @param avail  the navail availabilities.
 * @param navail  the number of sources; at least 1.
 * @param req  the nreq requirements. Their sum should equal the sum of
 *             avail (see ZE_REQ_AVAIL).
 * @param nreq  the number of destinations; at least 1.
 * @param maxit  the most improving iterations allowed; at least 1. The
 *               routine makes at most maxit + 1 steps, the first of which
 *               builds the starting basis.
 * @param[out] iter_count  the number of steps made: 1 for the starting
 *                         basis and 1 for each later step, including the
 *                         last one, which finds the basis optimal (so a
 *                         starting basis that is already optimal gives 2).
 * @param[out] flow  N elements: elements 0 to N - 2 receive the flows of
 *                   the basic cells; element N - 1 is used as work and its
 *                   value on return means nothing.
 * @param[out] from_node  N - 1 elements: the source (1 to navail) of each
 *                        basic cell.
 * @param[out] to_node  N - 1 elements: the destination (1 to nreq) of each
 *                      basic cell.
 * @param[out] total_cost  the total cost, the sum over the basic cells of
 *                         flow times unit cost. NaN when any cost of the
 *                         first nreq columns, any availability or any
 *                         requirement is NaN or infinite: the solve still
 *                         runs to an end and fills the other outputs, but
 *                         they then mean nothing.
 * @param[out] flow_cost  N - 1 elements: the unit cost of each basic cell,
 *                        cost[(from_node[k] - 1) * tdcost + to_node[k] - 1].
 * @param fail  the error record, or null.
 *
 * Codes reported (the code is cleared at entry; when more than one report
 * is made the last stands in the record, and the handler sees each):
 * - ZE_INT_ARG_LT: navail, nreq or maxit is below 1 (checked in that
 *   order). Nothing is written.
 * - ZE_2_INT_ARG_LT: tdcost < nreq. Nothing is written.
 * - ZE_REQ_AVAIL: the sums sa of avail and sr of req (each summed from the
 *   first element on) differ: |(sa - sr) / max(|sa|, |sr|)| exceeds the
 *   machine precision of x02ajc. The text gives the relative difference and
 *   the precision. The problem is still solved with the data as given and
 *   every output is written; the code stays unless a later report
 *   replaces it.
 * - ZE_ALLOC_FAIL: the workspace (4N Integers and 2N doubles) could not
 *   be allocated, or N exceeds the largest Integer. Nothing is written.
 * - ZE_TOO_MANY: the step count passed maxit ("Too many iterations" with
 *   the count, maxit + 1). Every output holds the current basis, its flows
 *   and its total cost. This is reported even when the last step found the
 *   basis optimal: with maxit = 1 an optimal starting basis gives
 *   ZE_TOO_MANY with a count of 2.
 * - Success (code 0) is reported when a record is passed and no code was
 *   set.
 *
 * Accuracy: the flows are formed by additions and subtractions of the
 * amounts, so integer amounts give exact integer flows. On 400 random
 * problems of up to 12 sources and 12 destinations with integer amounts
 * the total cost agrees with the optimum found by an independent
 * linear-programming solver to a relative 4.5e-16 at worst.
 */
ZOR_API void h03abc(const double cost[], Integer tdcost, const double avail[], Integer navail,
                    const double req[], Integer nreq, Integer maxit, Integer *iter_count,
                    double flow[], Integer from_node[], Integer to_node[], double *total_cost,
                    double flow_cost[], ZorError *fail);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_H03_H */
