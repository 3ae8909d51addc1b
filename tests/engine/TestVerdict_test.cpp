#include "EngineRun.h"
#include "engine/TestVerdict.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

namespace {

struct ClassCase {
    const char* Name;
    const char* Drive;
    TestType Type;
    VerdictClass Class;
    const char* StopAt = nullptr; // Stop once this event comes
    bool Infinite = false;
    bool Locked = false; // another program holds the drive locked for the whole test
};

void PrintTo(const ClassCase& c, std::ostream* os) {
    *os << c.Drive;
}

class TestClass : public ::testing::TestWithParam<ClassCase> {};

// Every test ends with its class: kept by the run for the front-ends, and the log's last line.
TEST_P(TestClass, EndsTheTestAsItsLastLine) {
    const ClassCase& c = GetParam();
    EngineRun e(c.Drive);
    e.Tester.OnEvent = [&e, &c](const std::string& event) {
        if (c.StopAt && event == c.StopAt)
            e.Run.RequestStop();
    };
    e.Prepare(TestTypePassMask(c.Type), c.Infinite);
    std::optional<lDirIo> holder;
    if (c.Locked)
        holder.emplace(e.Drive.c_str(), dioRead | dioNoFatal | dioLockVolume);
    e.Execute();
    EXPECT_EQ(e.Run.LastClass(), c.Class);
    ASSERT_FALSE(e.Tester.Events.empty());
    EXPECT_EQ(e.Tester.Events.back(), std::string("Result: ") + VerdictWord(c.Class) + ".");
}

constexpr const char* FirstRepetition = "Whole test pass #1 complete. Restarting entire operation.";

INSTANTIATE_TEST_SUITE_P(
    Drives, TestClass,
    ::testing::Values(
        ClassCase{"Good", "sim:64m", TestWriteReadCompare, VerdictClass::Good},
        ClassCase{"FakeThatWraps", "sim:256m,real=64m", TestWriteReadCompare, VerdictClass::Fake},
        ClassCase{"FakeThatLosesWhatItCannotStore", "sim:256m,real=64m,lost=zeros",
                  TestWriteReadCompare, VerdictClass::Fake},
        ClassCase{"QuickCheckOfAFake", "sim:256m,real=64m", TestQuick, VerdictClass::Fake},
        ClassCase{"BadLbns", "sim:64m,bad=1000-1100", TestWriteReadCompare, VerdictClass::Failing},
        // A test the user stopped is stopped, whatever it found until then.
        ClassCase{"FakeStoppedInItsComparePass", "sim:64m,real=8m", TestWriteReadCompare,
                  VerdictClass::Stopped, "mark Co 8192"},
        ClassCase{"Vanished", "sim:64m,vanish=8m", TestWriteReadCompare,
                  VerdictClass::StoppedAnswering},
        // Busy from the first open on: the drive was never tested.
        ClassCase{"HeldByAnotherProgram", "sim:64m", TestRead, VerdictClass::Inconclusive, nullptr,
                  false, true},
        ClassCase{"StoppedByTheUser", "sim:64m", TestWriteReadCompare, VerdictClass::Stopped,
                  "mark Go 1024"},
        // An /Infinite test ends only at Stop: what it found until then is its class, with the
        // size a whole repetition proved. A compare pass stopped before it proved one knows only
        // that LBNs lost their data.
        ClassCase{"InfiniteWithNothingFound", "sim:64m", TestRead, VerdictClass::Good,
                  FirstRepetition, true},
        ClassCase{"InfiniteOnAFake", "sim:64m,real=8m", TestWriteReadCompare, VerdictClass::Fake,
                  FirstRepetition, true},
        ClassCase{"InfiniteStoppedBeforeTheSizeIsKnown", "sim:64m,real=8m", TestWriteReadCompare,
                  VerdictClass::Failing, "mark Co 8192", true}),
    [](const auto& info) { return std::string(info.param.Name); });

// Several drives give one exit code: the class of the worst, whichever order they ended in.
TEST(WorseClass, RanksEveryPairTheSameWayRound) {
    const VerdictClass bestToWorst[] = {VerdictClass::Good,         VerdictClass::Stopped,
                                        VerdictClass::Inconclusive, VerdictClass::StoppedAnswering,
                                        VerdictClass::Fake,         VerdictClass::Failing};
    for (std::size_t a = 0; a < std::size(bestToWorst); ++a)
        for (std::size_t b = 0; b < std::size(bestToWorst); ++b) {
            const VerdictClass worse = bestToWorst[std::max(a, b)];
            EXPECT_EQ(WorseClass(bestToWorst[a], bestToWorst[b]), worse) << a << " " << b;
        }
}

} // namespace
