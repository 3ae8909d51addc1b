// Speed of the engine's own work: generating and comparing the test pattern, and a whole
// "Write, read and compare" of a RAM-backed simulated device, so the engine is never what limits
// a real drive.
#include "device/lDirIo.h"
#include "engine/AlignedBlock.h"
#include "engine/CluStt.h"
#include "engine/ClusterMarking.h"
#include "engine/CompareBlock.h"
#include "engine/CompareRuns.h"
#include "engine/ErrorCounters.h"
#include "engine/TestPattern.h"
#include "engine/TestRun.h"
#include "engine/TestType.h"
#include "engine/basetestinterface.h"
#include "platform/sim/sim.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

constexpr uint32_t BlockBytes = 65536;
constexpr uint32_t LbnSize = 512;
constexpr uint32_t BlockLbns = BlockBytes / LbnSize;

// Block after block through the LBNs of a 1 GiB device, as the write pass does.
void BM_FillPattern(benchmark::State& state) {
    AlignedBlock block(BlockBytes);
    uint64_t lbn = 0;
    for (auto _ : state) {
        FillPattern(block.Data(), lbn, BlockLbns, LbnSize);
        benchmark::DoNotOptimize(block.Data());
        benchmark::ClobberMemory();
        lbn = (lbn + BlockLbns) % (1u << 21);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * BlockBytes);
}
BENCHMARK(BM_FillPattern);

// Owner that keeps the map and counters as a window does and shows nothing.
class QuietTester : public basetestinterface {
public:
    explicit QuietTester(ErrorCounters& counters, const char* drive = "")
        : Counters(counters), Drive(drive) {}
    void ResetGoodClusters() override { Map.ResetGood(); }
    int MarkCluster(uint64_t lbn, uint32_t count, ClusterState state) override {
        return MarkClusterOn(*this, Map, Counters, lbn, count, state);
    }
    int MarkClusterTimes(uint64_t lbn, uint32_t count, ClusterState state,
                         uint32_t times) override {
        return MarkClusterOn(*this, Map, Counters, lbn, count, state, times);
    }
    void ShowMessage(MessageKind kind, lString) override { Errors += kind == MsgError; }
    int PassStarted(TestPass) override { return 0; }
    TestSettings& GetSettings(TestSettings& settings) override {
        lDirIo device(Drive, dioRead | dioNoFatal);
        uint32_t size = 0;
        const uint64_t count = device.GetSize(size);
        settings.PassMask = PassMask;
        settings.DriveName = Drive;
        settings.DriveText = Drive;
        settings.LbnCount = count;
        settings.LbnSize = size;
        Map.Size(count, size);
        return settings;
    }

    CluStt Map;
    ErrorCounters& Counters;
    const char* Drive;
    uint32_t PassMask = TestTypePassMask(TestWriteReadCompare);
    uint64_t Errors = 0;
};

// A good block: its expected words generated and compared with what was read.
void BM_CompareBlock(benchmark::State& state) {
    AlignedBlock expected(BlockBytes), read(BlockBytes);
    FillPattern(read.Data(), 0, BlockLbns, LbnSize);
    ErrorCounters counters;
    QuietTester tester(counters);
    tester.Map.Size(BlockLbns, LbnSize);
    CompareRuns runs(tester);
    TestSettings settings;
    settings.LbnCount = BlockLbns;
    settings.LbnSize = LbnSize;
    runs.Begin(settings);
    for (auto _ : state) {
        CompareBlock(expected.Data(), read.Data(), BlockLbns, 0, LbnSize, runs);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * BlockBytes);
}
BENCHMARK(BM_CompareBlock);

// Sizing and clearing the cluster map of the largest claim: it happens before the first block,
// so it is time a Stop waits for.
void BM_SizeMapOfLargestDrive(benchmark::State& state) {
    CluStt map;
    for (auto _ : state)
        map.Size(~uint64_t{0} / LbnSize, LbnSize);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(map.CluSttSize()));
}
BENCHMARK(BM_SizeMapOfLargestDrive)->Unit(benchmark::kMillisecond);

void RunWholeTest(const char* drive, uint64_t& errors,
                  uint32_t passMask = TestTypePassMask(TestWriteReadCompare)) {
    TestRun run;
    QuietTester tester(run.Counters, drive);
    tester.PassMask = passMask;
    run.Start(tester, [] { return uint32_t(1); });
    run.Wait();
    errors += tester.Errors;
}

// Both passes over 1 GiB; bytes counted per pass, so the figure is the speed of one pass. A
// first untimed run makes the simulated device take its memory, which a real drive has already.
// Timed in processor time of the whole process (the test thread does the work while the caller
// waits), so a machine busy with other work does not hide what the engine costs.
void BM_WriteReadCompare1GiB(benchmark::State& state) {
    const char* drive = "sim:1g";
    constexpr int64_t DeviceBytes = int64_t(1) << 30;
    uint64_t errors = 0;
    RunWholeTest(drive, errors);
    for (auto _ : state) {
        const std::clock_t start = std::clock();
        RunWholeTest(drive, errors);
        state.SetIterationTime(double(std::clock() - start) / CLOCKS_PER_SEC);
    }
    platform::sim::Discard(drive);
    if (errors != 0)
        state.SkipWithError("the simulated device reported errors");
    state.SetBytesProcessed(int64_t(state.iterations()) * 2 * DeviceBytes);
}
BENCHMARK(BM_WriteReadCompare1GiB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// The compare pass alone over 256 MiB written once before, on a good drive and on a counterfeit
// that stores 64 MiB: three quarters of its LBNs differ and are decoded, in runs of 131072.
// The counterfeit's figure must stay at 90% of the good drive's or above.
void BM_ComparePass256MiB(benchmark::State& state, const char* drive) {
    constexpr int64_t DeviceBytes = int64_t(256) << 20;
    uint64_t errors = 0;
    RunWholeTest(drive, errors, 1u << PassWrite);
    for (auto _ : state) {
        const std::clock_t start = std::clock();
        RunWholeTest(drive, errors, 1u << PassCompare);
        state.SetIterationTime(double(std::clock() - start) / CLOCKS_PER_SEC);
    }
    platform::sim::Discard(drive);
    state.counters["errors"] = double(errors) / double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations()) * DeviceBytes);
}
BENCHMARK_CAPTURE(BM_ComparePass256MiB, Good, "sim:256m")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_ComparePass256MiB, Counterfeit, "sim:256m,real=64m")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->UseManualTime();

} // namespace
