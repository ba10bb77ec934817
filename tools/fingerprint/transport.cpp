// The fingerprint's cases of the transportation problem (h03): balanced and
// unbalanced, degenerate and tied problems, an iteration limit that stops
// early or at the optimum, and the argument errors.
#include <algorithm>
#include <limits>
#include <vector>

#include "frame/alloc.h"
#include "tools/fingerprint/fingerprint.h"

namespace fingerprint {

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

void solve(Hash &h, const std::vector<double> &cost, Integer tdcost, const std::vector<double> &avail,
           const std::vector<double> &req, Integer maxit) {
    const Integer na = static_cast<Integer>(avail.size()), nr = static_cast<Integer>(req.size());
    const std::size_t n = static_cast<std::size_t>(na + nr);
    std::vector<double> flow(n, 7.0), flow_cost(n, 7.0);
    std::vector<Integer> from(n, -1), to(n, -1);
    Integer iter = -1;
    double total = 7.0;
    ZorError e = fresh();
    h03abc(cost.data(), tdcost, avail.data(), na, req.data(), nr, maxit, &iter, flow.data(), from.data(), to.data(),
           &total, flow_cost.data(), &e);
    h.record(e), h.num(iter), h.num(total);
    h.array(flow.data(), n - 1), h.array(from.data(), n - 1), h.array(to.data(), n - 1);
    h.array(flow_cost.data(), n - 1);
}

void transportation(Hash &h) {
    // A textbook-sized problem with every limit.
    const std::vector<double> cost = {8, 8, 11, 5, 8, 7, 6, 4, 3};
    const std::vector<double> avail = {1, 5, 6}, req = {4, 4, 4};
    for (Integer maxit : {1, 2, 3, 200}) solve(h, cost, 3, avail, req, maxit);
    // Wider stride, columns beyond nreq never read.
    solve(h, {2, 9, kNaN, 4, 1, kNaN}, 3, {3, 5}, {6, 2}, 50);
    // Ties and degeneracy: equal costs, a source that fills a destination.
    solve(h, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 3, {2, 2, 2}, {2, 2, 2}, 50);
    solve(h, {4, 3, 2, 9, 1, 7}, 2, {5, 0, 5}, {5, 5}, 50);
    // Random integer problems of several shapes.
    for (Integer na : {1, 3, 6})
        for (Integer nr : {1, 4, 7}) {
            Lcg g(static_cast<std::uint64_t>(na * 16 + nr));
            std::vector<double> c(static_cast<std::size_t>(na * nr)), a(static_cast<std::size_t>(na)),
                r(static_cast<std::size_t>(nr), 0.0);
            for (double &v : c) v = static_cast<double>(static_cast<int>(10.0 * (g.next() + 1.0)));
            double sum = 0.0;
            for (double &v : a) sum += v = static_cast<double>(1 + static_cast<int>(5.0 * (g.next() + 1.0)));
            for (Integer j = 0; j + 1 < nr; ++j) r[j] = std::min(sum, static_cast<double>(static_cast<int>(sum / nr)));
            double rest = sum;
            for (Integer j = 0; j + 1 < nr; ++j) rest -= r[j];
            r[static_cast<std::size_t>(nr - 1)] = rest;
            solve(h, c, nr, a, r, 100);
        }
    // Unbalanced totals, NaN and infinite data (solved and reported).
    solve(h, cost, 3, {1, 5, 7}, req, 50);
    solve(h, cost, 3, {1, kNaN, 6}, req, 50);
    solve(h, {8, 8, std::numeric_limits<double>::infinity(), 5, 8, 7, 6, 4, 3}, 3, avail, req, 50);
    // Argument errors, checked in order.
    solve(h, cost, 3, {}, req, 50);
    solve(h, cost, 3, avail, {}, 50);
    solve(h, cost, 3, avail, req, 0);
    solve(h, cost, 2, avail, req, 50);
    zor::testing::fail_allocation(1);
    solve(h, cost, 3, avail, req, 50);
    zor::testing::fail_allocation(0);
}

const Entry kEntries[] = {
    {"h03abc", transportation},
};

}  // namespace

const Table kTransport = {kEntries, sizeof kEntries / sizeof kEntries[0]};

}  // namespace fingerprint
