// Throughput of 64 KiB transfers through lDirIo: on a simulated disk, and on a loop device over
// tmpfs next to dd with direct I/O on the same device.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "device/lDirIo.h"
#include "platform/sim/sim.h"
#include "tests/platform/LoopDevice.h"

namespace {

constexpr std::uint32_t BlockBytes = 65536;
constexpr std::uint32_t LbnSize = 512;
constexpr std::uint32_t BlockLbns = BlockBytes / LbnSize;
constexpr std::uint32_t Flags = dioWrite | dioNoFatal | dioLockVolume;

struct AlignedBuffer {
    AlignedBuffer() : Bytes(static_cast<std::uint8_t*>(std::aligned_alloc(4096, BlockBytes))) {
        for (std::uint32_t i = 0; i < BlockBytes; ++i)
            Bytes[i] = static_cast<std::uint8_t>(i * 31);
    }
    ~AlignedBuffer() { std::free(Bytes); }
    std::uint8_t* Bytes;
};

// Sweeps a 1 GiB simulated disk block after block, as a test pass does.
void SimTransfer(benchmark::State& state, bool write) {
    const char* name = "sim:1g";
    const std::uint64_t blocks = (1ull << 30) / BlockBytes;
    AlignedBuffer buffer;
    {
        // Store every block once, so reads copy real data rather than zeros.
        lDirIo fill(name, Flags);
        for (std::uint64_t b = 0; b < blocks; ++b)
            fill.Write(buffer.Bytes, BlockLbns, b * BlockLbns);
    }
    lDirIo device(name, Flags);
    std::uint64_t block = 0;
    for (auto _ : state) {
        const std::uint64_t lbn = (block++ % blocks) * BlockLbns;
        benchmark::DoNotOptimize(write ? device.Write(buffer.Bytes, BlockLbns, lbn)
                                       : device.Read(buffer.Bytes, BlockLbns, lbn));
    }
    if (device.ErrCode != 0)
        state.SkipWithError(device.ErrText.CStr());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * BlockBytes);
    platform::sim::Discard(name);
}
void BM_SimRead64K(benchmark::State& state) {
    SimTransfer(state, false);
}
void BM_SimWrite64K(benchmark::State& state) {
    SimTransfer(state, true);
}
BENCHMARK(BM_SimRead64K)->UseRealTime();
BENCHMARK(BM_SimWrite64K)->UseRealTime();

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Sweeps of the loop device through lDirIo, each followed by the same with dd; MB/s of the
// fastest sweep of each and their ratio (lDirIo over dd). The best of several runs keeps the
// figures steady on a busy machine.
void LoopVersusDd(benchmark::State& state, bool write) {
    constexpr unsigned Megabytes = 256;
    platform::testing::LoopDevice loop(Megabytes);
    if (!loop.Available()) {
        state.SkipWithError(platform::testing::LoopDevice::SkipReason());
        return;
    }
    const std::uint64_t blocks = (std::uint64_t{Megabytes} << 20) / BlockBytes;
    const std::string dd = write ? "dd if=/dev/zero of=" + loop.path() + " oflag=direct"
                                 : "dd if=" + loop.path() + " of=/dev/null iflag=direct";
    const std::string ddCommand = dd + " bs=64k count=" + std::to_string(blocks) + " status=none";
    // The image starts sparse: fill it once so neither side pays for tmpfs allocating pages.
    const std::string fill = "dd if=/dev/zero of=" + loop.path() +
                             " oflag=direct bs=64k count=" + std::to_string(blocks) +
                             " status=none";
    if (std::system(fill.c_str()) != 0)
        state.SkipWithError("dd could not fill the device");
    AlignedBuffer buffer;
    double ownSeconds = 1e9, ddSeconds = 1e9;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        {
            lDirIo device(lString(loop.name().c_str()), Flags);
            for (std::uint64_t b = 0; b < blocks; ++b) {
                if (write)
                    device.Write(buffer.Bytes, BlockLbns, b * BlockLbns);
                else
                    device.Read(buffer.Bytes, BlockLbns, b * BlockLbns);
            }
            if (device.ErrCode != 0)
                state.SkipWithError(device.ErrText.CStr());
        }
        ownSeconds = std::min(ownSeconds, Seconds(start));
        start = std::chrono::steady_clock::now();
        if (std::system(ddCommand.c_str()) != 0)
            state.SkipWithError("dd failed");
        ddSeconds = std::min(ddSeconds, Seconds(start));
    }
    const double bytes = static_cast<double>(Megabytes) * (1 << 20);
    state.counters["lDirIo_MBps"] = bytes / ownSeconds / 1e6;
    state.counters["dd_MBps"] = bytes / ddSeconds / 1e6;
    state.counters["ratio"] = ddSeconds / ownSeconds;
}
void BM_LoopRead64KVersusDd(benchmark::State& state) {
    LoopVersusDd(state, false);
}
void BM_LoopWrite64KVersusDd(benchmark::State& state) {
    LoopVersusDd(state, true);
}
BENCHMARK(BM_LoopRead64KVersusDd)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoopWrite64KVersusDd)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
