#pragma once

#include "../support/Environment.h"
#include "../support/TempDir.h"
#include "RecordingTester.h"
#include "device/lDirIo.h"
#include "engine/TestRun.h"
#include "engine/TestType.h"
#include "platform/sim/sim.h"

#include <gtest/gtest.h>

#include <string>

// Cases that move gigabytes take minutes under ThreadSanitizer and run no thread that the
// smaller cases do not; the plain and AddressSanitizer builds run them.
#if defined(__SANITIZE_THREAD__)
#define SKIP_LARGE_DATA_UNDER_TSAN() GTEST_SKIP() << "large data case: run in the plain build"
#else
#define SKIP_LARGE_DATA_UNDER_TSAN() static_cast<void>(0)
#endif

// The quick check's undo files go to a folder of this test program, removed when it ends.
inline const testsupport::TempDir& TestStateFolder() {
    static const testsupport::TempDir folder;
    static const bool set =
        (SetEnvironment(StateFolderVariable, folder.Path().string().c_str()), true);
    static_cast<void>(set);
    return folder;
}

// Every run starts without the undo files of the runs before it.
inline void ClearTestStateFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(TestStateFolder().Path() / "drevanta", ignored);
}

// One whole test on a simulated drive, from Start to the end of the thread, with a clock that
// advances one second at every reading so the figures are the same on every run.
class EngineRun {
public:
    explicit EngineRun(std::string drive) : Drive(std::move(drive)) {
        ClearTestStateFolder();
        platform::sim::Discard(Drive);
    }
    ~EngineRun() { platform::sim::Discard(Drive); }

    // Fills the settings as the window's GetSettings does, from the device's own geometry.
    void Prepare(uint32_t passMask, bool infinite = false) {
        lDirIo device(Drive.c_str(), dioRead | dioNoFatal);
        ASSERT_EQ(device.ErrCode, 0u) << device.ErrText.CStr();
        TestSettings& s = Tester.Settings;
        s.LbnCount = device.GetSize(s.LbnSize);
        s.DriveIdentity = device.Identity();
        s.PassMask = passMask;
        s.Infinite = infinite ? 1 : 0;
        s.DriveName = Drive.c_str();
        s.DriveText = Drive.c_str();
    }
    void Execute() {
        ASSERT_TRUE(Run.Start(Tester, [t = uint32_t(0)]() mutable { return t += 100; }));
        Run.Wait();
    }
    // Prepares for a test type and runs it.
    void Test(TestType type, bool infinite = false) {
        Prepare(TestTypePassMask(type), infinite);
        Execute();
    }

    std::string Drive;
    TestRun Run;
    RecordingTester Tester{&Run.Counters};
};
