#include "EngineRun.h"
#include "platform/device.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
// After windows.h, which defines its types.
#include <tlhelp32.h>
#else
#include <dirent.h>
#include <sched.h>
#include <unistd.h>
#endif

#include <map>
#include <regex>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Blocks of 64 KiB on a drive of 512-byte LBNs.
constexpr uint64_t BlockLbns = 128;

// What a message or a mark belongs to: a block, and whether it is the block's status update,
// which comes after everything else of the block.
using BlockKey = std::pair<uint64_t, int>;

// The keys of a pass's marks, error lines and status lines in the order the tester got them,
// for each pass (a "Started" line opens one). For a drive of 16 blocks every block has its own
// percentage.
std::vector<std::vector<BlockKey>> BlockOrder(const RecordingTester& tester,
                                              const std::vector<std::pair<size_t, uint64_t>>& marks,
                                              uint64_t blocks) {
    static const std::regex lbnText("LBN = ([0-9]+)");
    static const std::regex percentText("^ [A-Za-z ]+, ([0-9]+)%");
    std::vector<std::vector<BlockKey>> passes;
    size_t mark = 0;
    for (size_t i = 0; i <= tester.Messages.size(); ++i) {
        for (; mark < marks.size() && marks[mark].first == i; ++mark)
            if (!passes.empty())
                passes.back().push_back({marks[mark].second / BlockLbns, 0});
        if (i == tester.Messages.size())
            break;
        const auto& [kind, text] = tester.Messages[i];
        std::smatch match;
        if (kind == MsgLog && text.rfind("Started", 0) == 0)
            passes.emplace_back();
        else if (kind == MsgError && std::regex_search(text, match, lbnText))
            passes.back().push_back({std::stoull(match[1]) / BlockLbns, 0});
        else if (kind == MsgStatus && std::regex_search(text, match, percentText))
            // The first block whose start lies at this percentage.
            passes.back().push_back({(std::stoull(match[1]) * blocks + 99) / 100, 1});
    }
    return passes;
}

// The compare pass checks a block while the next one is read, and the write pass makes the next
// pattern while a block is written; what the tester hears still comes one block after the
// other: the marks and errors of a block, then its status update.
TEST(TransferPipeline, ReportsComeOneBlockAfterTheOther) {
    EngineRun e("sim:1m,flip=300,flakyread=700x1,flakywrite=1200x2,bad=1000,badread=1800");
    std::vector<std::pair<size_t, uint64_t>> marks;
    e.Tester.OnEvent = [&e, &marks](const std::string& event) {
        if (event.rfind("mark ", 0) == 0)
            marks.emplace_back(e.Tester.Messages.size(), std::stoull(event.substr(8)));
    };
    e.Test(TestWriteReadCompare);
    const auto passes = BlockOrder(e.Tester, marks, 16);
    ASSERT_EQ(passes.size(), 2u);
    for (const auto& pass : passes) {
        EXPECT_TRUE(std::is_sorted(pass.begin(), pass.end()));
        ASSERT_FALSE(pass.empty());
        EXPECT_EQ(pass.back(), BlockKey(15, 1));
    }
    // The device commands keep their order too: each block's retries come before the next block.
    Lines ioErrors;
    for (const std::string& line : e.Tester.MessagesOf(MsgError))
        if (line.rfind("Error in data", 0) != 0)
            ioErrors.push_back(line.substr(0, line.find(" -- ")));
    EXPECT_EQ(ioErrors, (Lines{"Write fatal (3/3) error at LBN = 896",
                               "Write recoverable (2/3) error at LBN = 1152",
                               "Read recoverable (1/3) error at LBN = 640",
                               "Read fatal (3/3) error at LBN = 896",
                               "Read fatal (3/3) error at LBN = 1792"}));
    EXPECT_EQ(e.Run.Counters.Count(ClusterState::CompareError), 1u);
}

#ifndef _WIN32
// The ids of the process's threads.
std::vector<pid_t> ThreadIds() {
    std::vector<pid_t> ids;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                ids.push_back(std::stoi(entry->d_name));
        closedir(dir);
    }
    return ids;
}
#endif

size_t ThreadCount() {
#ifdef _WIN32
    size_t threads = 0;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        threads += entry.th32OwnerProcessID == GetCurrentProcessId();
    CloseHandle(snapshot);
    return threads;
#else
    return ThreadIds().size();
#endif
}

#ifdef __linux__
// The transfer thread must start its next command as soon as one returns: the test thread it
// wakes waits for a free processor instead of taking that thread's, and the transfer thread,
// started before, keeps the ordinary class.
TEST(TransferPipeline, TheTestThreadDoesNotPreemptTheTransferThread) {
    EngineRun e("sim:1m");
    pid_t testThread = 0;
    std::map<pid_t, int> classes;
    e.Tester.OnEvent = [&](const std::string& event) {
        if (testThread != 0 || event.rfind("mark Go", 0) != 0)
            return;
        testThread = gettid();
        for (const pid_t thread : ThreadIds())
            classes[thread] = sched_getscheduler(thread);
    };
    e.Test(TestWriteReadCompare);
    ASSERT_NE(testThread, 0);
    EXPECT_EQ(classes[testThread], SCHED_BATCH);
    classes.erase(testThread);
    // The thread running this test and the transfer thread, at least.
    EXPECT_GE(classes.size(), 2u);
    for (const auto& [thread, policy] : classes)
        EXPECT_EQ(policy, SCHED_OTHER) << "thread " << thread;
}
#endif

// A read that does not come back is given up after the command time-out as a transport failure,
// and the attempts after it wait for it instead of piling up threads behind it.
TEST(TransferPipeline, TransferThatDoesNotReturnIsATransportFailure) {
    EngineRun e("sim:256k,stall=400");
    const size_t threadsBefore = ThreadCount();
    e.Test(TestRead);
    EXPECT_EQ(e.Tester.MessagesOf(MsgError),
              Lines{"Read fatal (3/3) error at LBN = 384 -- Could not DevIoCtl::Read "
                    "(BufSz/sizeof(Spt) = 0/65536) drive \"sim:256k,stall=400\" -- " +
                    platform::ErrorText(static_cast<int>(platform::kDeviceFailureCode))});
    const Lines& ev = e.Tester.Events;
    ASSERT_GE(ev.size(), 2u);
    EXPECT_EQ(Lines(ev.end() - 2, ev.end()),
              (Lines{"Total read errors: Fatal=1, Recoverable=0", "Result: failing."}));
    EXPECT_EQ(e.Run.LastEnd(), TestEnd::Completed);
    // The test thread has ended; only the transfer that has not returned keeps its thread.
    EXPECT_LE(ThreadCount(), threadsBefore + 1);
}

// Stop is answered while a write hangs: the block is left undone, without a mark or a report,
// and the pass ends there.
TEST(TransferPipeline, StopEndsTheTestWhileATransferHangs) {
    EngineRun e("sim:1m,stall=256");
    std::thread stopper;
    e.Tester.OnEvent = [&e, &stopper](const std::string& event) {
        // The next block is the one that hangs.
        if (event == "mark Go 128")
            stopper = std::thread([&e] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                e.Run.RequestStop();
            });
    };
    e.Test(TestWrite);
    stopper.join();
    const Lines& ev = e.Tester.Events;
    ASSERT_GE(ev.size(), 4u);
    EXPECT_EQ(ev[ev.size() - 4], "Aborted \"Writing test data\" for drive sim:1m,stall=256");
    EXPECT_EQ(Lines(ev.end() - 2, ev.end()),
              (Lines{"Total write errors: Fatal=0, Recoverable=0", "Result: stopped."}));
    EXPECT_TRUE(e.Tester.MessagesOf(MsgError).empty());
    EXPECT_EQ(e.Run.Counters.Count(ClusterState::Good), 2u);
    EXPECT_EQ(e.Run.LastEnd(), TestEnd::Aborted);
}

// Opening the drive for a pass identifies it, here two commands of 2 seconds each. Stop during
// that open ends the test at once: the open is left to finish by itself, and still holds the
// volume when the test has ended.
TEST(TransferPipeline, StopEndsThePassWhileItsDriveIsOpened) {
    EngineRun e("sim:1m,slow=2000");
    TestSettings& s = e.Tester.Settings;
    s.LbnCount = 2048;
    s.LbnSize = 512;
    s.PassMask = TestTypePassMask(TestWrite);
    s.DriveName = s.DriveText = e.Drive.c_str();
    e.Tester.OnEvent = [&e](const std::string& event) {
        if (event.rfind("Started", 0) == 0)
            e.Run.RequestStop();
    };
    e.Execute();
    EXPECT_EQ(e.Run.LastEnd(), TestEnd::Aborted);
    const Lines& ev = e.Tester.Events;
    ASSERT_GE(ev.size(), 4u);
    EXPECT_EQ(ev[ev.size() - 4], "Aborted \"Writing test data\" for drive sim:1m,slow=2000");
    const auto locked = [&e] {
        return lDirIo(e.Drive.c_str(), dioRead | dioNoFatal | dioLockVolume).ErrCode ==
               static_cast<uint32_t>(platform::kErrDeviceBusy);
    };
    EXPECT_TRUE(locked());
    // The open left behind closes the drive once it has identified it.
    while (locked())
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

} // namespace
