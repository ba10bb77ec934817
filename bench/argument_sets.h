// Argument vectors for the benchmarks of functions of a few real arguments
// (special functions, distributions): kCount tuples spread over a domain,
// and the loop that times one function over them with the counter t/eval,
// the time per evaluation.
#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <random>
#include <vector>

namespace zor::bench {

inline constexpr std::size_t kCount = 4096;

struct Arg {
    double a[4];
};

// One component of the tuples: uniform on [lo, hi] or, with log set,
// log-uniform on [lo, hi] (lo > 0).
struct Range {
    double lo, hi;
    bool log = false;
};

// kCount tuples with one component per range, drawn from seed.
inline std::vector<Arg> make(std::initializer_list<Range> ranges, unsigned seed) {
    std::mt19937_64 gen(seed);
    std::vector<Arg> v(kCount);
    for (Arg &x : v) {
        int i = 0;
        for (const Range &r : ranges) {
            if (r.log) {
                std::uniform_real_distribution<double> u(std::log(r.lo), std::log(r.hi));
                x.a[i++] = std::exp(u(gen));
            } else {
                std::uniform_real_distribution<double> u(r.lo, r.hi);
                x.a[i++] = u(gen);
            }
        }
    }
    return v;
}

// Times f(a) over every tuple of args.
template <class F>
void run(benchmark::State &state, const std::vector<Arg> &args, F f) {
    for (auto _ : state) {
        double sum = 0.0;
        for (const Arg &x : args) sum += f(x.a);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["t/eval"] = benchmark::Counter(static_cast<double>(state.iterations() * args.size()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace zor::bench
