// The nonlinear least-squares problems of tests/data/nist_nls (files of the
// NIST StRD collection, read as NIST writes them): the starting points, the
// certified parameters and residual sum of squares, the data, and the
// residuals r_i = y_i - f(x_i; b) with their Jacobian for e04gbc and e04yac.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "zorvane/types.h"

namespace zor::test {

struct NistProblem {
    std::string name;
    std::vector<double> start1, start2, certified;
    double certified_rss = 0.0;
    // The responses and the predictors (x2 only for Nelson's two).
    std::vector<double> y, x1, x2;
    Integer n() const { return static_cast<Integer>(certified.size()); }
    Integer m() const { return static_cast<Integer>(y.size()); }
};

// Reads tests/data/nist_nls/<name>.dat: the lines "b<k> = start1 start2
// certified deviation", "Residual Sum of Squares: value", and after the
// line that begins "Data:   y" one observation a line.
inline NistProblem read_nist_problem(const std::string &name) {
    NistProblem p;
    p.name = name;
    std::ifstream in(std::string(ZOR_TEST_DATA_DIR) + "/nist_nls/" + name + ".dat");
    if (!in) {
        ADD_FAILURE() << name << ".dat cannot be read";
        return p;
    }
    std::string line;
    bool data = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        if (data) {
            double v[3] = {0.0, 0.0, 0.0};
            v[0] = std::strtod(first.c_str(), nullptr);
            int k = 1;
            while (k < 3 && words >> v[k]) ++k;
            p.y.push_back(v[0]);
            p.x1.push_back(v[1]);
            if (k == 3) p.x2.push_back(v[2]);
        } else if (first.size() == 2 && first[0] == 'b' && first[1] >= '1' && first[1] <= '9') {
            std::string eq;
            double s1 = 0.0, s2 = 0.0, c = 0.0;
            if (words >> eq >> s1 >> s2 >> c && eq == "=") {
                p.start1.push_back(s1);
                p.start2.push_back(s2);
                p.certified.push_back(c);
            }
        } else if (line.find("Residual Sum of Squares:") != std::string::npos) {
            p.certified_rss = std::strtod(line.substr(line.find(':') + 1).c_str(), nullptr);
        } else if (line.rfind("Data:   y", 0) == 0) {
            data = true;
        }
    }
    if (p.y.empty() || p.certified.empty()) ADD_FAILURE() << name << ".dat: no data or no parameters";
    return p;
}

// The residuals and (when fjac is not null) the Jacobian, row stride tdj,
// of problem p at b.
inline void nist_residuals(const NistProblem &p, const double b[], double fvec[], double fjac[], Integer tdj) {
    const double pi = 3.141592653589793238462643383279;
    for (Integer i = 0; i < p.m(); ++i) {
        const double x = p.x1[i];
        double f = 0.0, df[7] = {};
        if (p.name == "Misra1d") {  // b1 b2 x / (1 + b2 x)
            const double q = 1.0 + b[1] * x;
            f = b[0] * b[1] * x / q;
            df[0] = b[1] * x / q;
            df[1] = b[0] * x / (q * q);
        } else if (p.name == "Kirby2" || p.name == "Hahn1") {
            // A quadratic (cubic) over 1 + a quadratic (cubic) without
            // constant term.
            const int k = p.name == "Kirby2" ? 3 : 4;
            double num = 0.0, den = 1.0, xp = 1.0;
            for (int j = 0; j < k; ++j, xp *= x) {
                num += b[j] * xp;
                df[j] = xp;
                if (j > 0) den += b[k + j - 1] * xp;
            }
            f = num / den;
            for (int j = 0; j < k; ++j) df[j] /= den;
            xp = x;
            for (int j = 1; j < k; ++j, xp *= x) df[k + j - 1] = -num * xp / (den * den);
        } else if (p.name == "Nelson") {  // log y = b1 - b2 x1 exp(-b3 x2)
            const double e = std::exp(-b[2] * p.x2[i]);
            f = b[0] - b[1] * x * e;
            df[0] = 1.0;
            df[1] = -x * e;
            df[2] = b[1] * x * p.x2[i] * e;
        } else if (p.name == "Roszman1") {  // b1 - b2 x - arctan(b3 / (x - b4)) / pi
            const double d = x - b[3], u = b[2] / d, w = 1.0 + u * u;
            f = b[0] - b[1] * x - std::atan(u) / pi;
            df[0] = 1.0;
            df[1] = -x;
            df[2] = -1.0 / (pi * d * w);
            df[3] = -b[2] / (pi * d * d * w);
        }
        const double yi = p.name == "Nelson" ? std::log(p.y[i]) : p.y[i];
        fvec[i] = yi - f;
        if (fjac != nullptr)
            for (Integer j = 0; j < p.n(); ++j) fjac[static_cast<std::ptrdiff_t>(i) * tdj + j] = -df[j];
    }
}

// The row whose term J_ij r_i of the gradient is largest in column j at b:
// the element of the Jacobian a spoiled derivative shows in most.
inline int nist_leading_row(const NistProblem &p, const std::vector<double> &b, int j) {
    std::vector<double> f(static_cast<std::size_t>(p.m())), jac(static_cast<std::size_t>(p.m() * p.n()));
    nist_residuals(p, b.data(), f.data(), jac.data(), p.n());
    int best = 0;
    for (int i = 1; i < p.m(); ++i)
        if (std::fabs(jac[i * p.n() + j] * f[i]) > std::fabs(jac[best * p.n() + j] * f[best])) best = i;
    return best;
}

}  // namespace zor::test
