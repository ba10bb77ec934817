// Cost of the reporting path: formatting a table text and the error exit.
#include <benchmark/benchmark.h>

#include "frame/report.h"

static void BM_report_int_arg(benchmark::State &state) {
    ZorError fail = zor::quiet_record();
    for (auto _ : state) {
        zor::report(&fail, "bench", ZE_INT_ARG_LT, "n", "1", "n", Integer{0});
        benchmark::DoNotOptimize(fail.message);
    }
}
BENCHMARK(BM_report_int_arg);
