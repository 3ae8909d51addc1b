// Figures for the runtime library's hot paths: formatting a status line and joining strings.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "lmlib/SFormat.h"
#include "lmlib/lString.h"

namespace {

// The LBN grows by one each iteration, so every formatted line carries a different number instead
// of repeating the same text.
void BM_SFormatStatusLine(benchmark::State& state) {
    std::uint64_t lbn = 123456789;
    for (auto _ : state) {
        lString line = SFormat("Write: %3u%% LBN %qu of %qu, %u.%02u MB/s, %02u:%02u:%02u, %08X",
                               42u, lbn, std::uint64_t{987654321}, 12u, 5u, 1u, 2u, 3u, 0xBEEFu);
        benchmark::DoNotOptimize(line.Bytes());
        ++lbn;
    }
}
BENCHMARK(BM_SFormatStatusLine);

// Six pieces are joined into a new line each iteration: two lString values, the rest string
// literals.
void BM_StringConcatenation(benchmark::State& state) {
    const lString name("sdb");
    const lString size("7.45 GB");
    for (auto _ : state) {
        lString line = "Drive " + name + " (" + size + ")" + " Kingmax Flash Disk";
        benchmark::DoNotOptimize(line.Bytes());
    }
}
BENCHMARK(BM_StringConcatenation);

// Sixteen appends of 16 characters build 256 bytes: the line reaches 128 bytes after the eighth
// append and passes it on the ninth.
void BM_StringAppendPast128(benchmark::State& state) {
    const lString piece("0123456789abcdef");
    for (auto _ : state) {
        lString line;
        for (int i = 0; i < 16; ++i) {
            line += piece;
        }
        benchmark::DoNotOptimize(line.Bytes());
    }
}
BENCHMARK(BM_StringAppendPast128);

} // namespace
