// Cost of the short money format: every coin counter, price and floating income text calls it
// each frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "game/economy/DoubleExtensions.hpp"
#include "game/economy/TimeSpanExtensions.hpp"

namespace {

// Amounts from single coins to the top of the range, spread evenly in magnitude.
std::vector<double> Spread(double from, double to, int count) {
    std::vector<double> values;
    double step = std::pow(to / from, 1.0 / (count - 1));
    double v = from;
    for (int i = 0; i < count; ++i, v *= step) values.push_back(v * 1.0371);
    return values;
}

void RunFormat(benchmark::State& state, const std::vector<double>& values) {
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pv::ToCurrencyFormat(values[i]));
        if (++i == values.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_CurrencyFormat_Mixed(benchmark::State& state) {
    static const std::vector<double> values = Spread(0.5, 1e300, 1024);
    RunFormat(state, values);
}
BENCHMARK(BM_CurrencyFormat_Mixed);

void BM_CurrencyFormat_Below1000(benchmark::State& state) {
    static const std::vector<double> values = Spread(0.5, 999, 1024);
    RunFormat(state, values);
}
BENCHMARK(BM_CurrencyFormat_Below1000);

void BM_CurrencyFormat_Suffixed(benchmark::State& state) {
    static const std::vector<double> values = Spread(1000, 1e300, 1024);
    RunFormat(state, values);
}
BENCHMARK(BM_CurrencyFormat_Suffixed);

void BM_GameFormat_Compact(benchmark::State& state) {
    int64_t seconds = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            pv::ToGameFormat(pv::TimeSpan::FromSeconds(static_cast<double>(seconds)), true));
        seconds = (seconds + 997) % 200000;
    }
}
BENCHMARK(BM_GameFormat_Compact);

}  // namespace
