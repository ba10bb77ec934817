// What the tests of the derivative checks share: the directions a check
// tests and the options of e04dgc that run its start check alone.
#pragma once

#include <cmath>
#include <vector>

#include "zorvane/e04.h"

namespace zor::test {

// The directions a check tests at n variables: e04dgc's simple check the
// one direction (-0.9)^j / n, the two-direction checks u and v of e04hcz.
inline std::vector<std::vector<double>> tested_directions(bool simple_check, Integer n) {
    std::vector<std::vector<double>> dirs;
    if (simple_check) {
        dirs.emplace_back(n);
        for (Integer j = 0; j < n; ++j) dirs[0][j] = std::pow(-0.9, j) / n;
    } else {
        std::vector<double> u(n), v(n);
        e04hcz(n, u.data(), v.data());
        dirs = {u, v};
    }
    return dirs;
}

// Options of e04dgc (initialised here; the test releases them) that run the
// gradient check at the start and no iteration, printing nothing.
inline void start_check_only(Zor_E04_Options *o) {
    e04xxc(o);
    o->list = FALSE;
    o->print_level = Zor_NoPrint;
    o->print_gcheck = FALSE;
    o->max_iter = 0;
}

}  // namespace zor::test
