// The window and the user's data a quick check keeps: the question before its write-back is
// given up, and the offer to put back what an undo file holds.
#include "DialogFixture.h"

#include "device/lDirIo.h"
#include "engine/TestType.h"
#include "engine/UndoFile.h"
#include "platform/sim/sim.h"
#include "startup/UndoFileCommands.h"
#include "ui/logic/DrevantaDlgIds.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr uint64_t KeptLbn = 2048;
constexpr uint32_t KeptLbns = 8;

class KeptDataTest : public DialogFixture {
protected:
    // Ends this case's window, its drive and its undo files; the next case starts afresh.
    void EndCase() {
        CloseDialog();
        Dialog->Destroy();
        Dialog = nullptr;
        RunEventsFor(std::chrono::milliseconds(20));
        platform::sim::Discard(Drive);
        Drive.clear();
        std::filesystem::remove_all(State.Path() / "drevanta");
        Asked.clear();
        Informed.clear();
        Answers.clear();
    }
};

// A second Stop during the write-back, or closing the window while the drive holds the test's
// data, asks before the write-back is given up: No lets it finish, Yes leaves the rest in the
// undo file. Closing with No keeps the window open.
TEST_F(KeptDataTest, GivingUpTheWriteBackIsAskedFirst) {
    const struct {
        const char* Name;
        bool ByClosing; // else by a second Stop
        bool Abandon;
    } cases[] = {
        {"second Stop, No", false, false},
        {"second Stop, Yes", false, true},
        {"closing, No", true, false},
        {"closing, Yes", true, true},
    };
    const std::string drive = "sim:64m,slow=2";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Open(drive);
        SelectTestType(TestQuick);
        Click(IDC_START_BUTTON);
        ASSERT_EQ(Asked.size(), 1u) << "the quick check's own question";
        ASSERT_TRUE(RunEventsUntil(
            [this] { return FieldText(IDC_CURRENT_OPERATION).Contains("Writing the units"); }));
        ASSERT_TRUE(Dialog->Run().HoldsKeptData());
        Answers.push_back(c.Abandon);
        if (c.ByClosing) {
            Dialog->Close();
        } else {
            Click(IDC_STOP_BUTTON);
            EXPECT_EQ(Asked.size(), 1u) << "the first Stop asks nothing";
            Click(IDC_STOP_BUTTON);
        }
        ASSERT_EQ(Asked.size(), 2u);
        EXPECT_TRUE(Asked[1].StartsWith("The drive's own data is being written back. Abandon "))
            << Asked[1];
        EXPECT_TRUE(Asked[1].Contains("\"drevanta-cli /Drive:" + drive + " /Restore\""))
            << Asked[1];
        EXPECT_TRUE(Dialog->Run().StopRequested());
        ASSERT_TRUE(RunEventsUntil([this] { return !Dialog->Run().HasThread(); }));
        RunEventsFor(std::chrono::milliseconds(50));
        EXPECT_EQ(Dialog->HasClosed(), c.ByClosing && c.Abandon);
        const wxString log = LogText();
        if (c.Abandon) {
            EXPECT_TRUE(log.Contains("Writing the kept data back was abandoned.")) << log;
            EXPECT_EQ(UndoFilesLeft().size(), 1u);
        } else {
            EXPECT_TRUE(log.Contains("Kept data written back to")) << log;
            EXPECT_FALSE(log.Contains("abandoned")) << log;
            EXPECT_EQ(UndoFilesLeft(), std::vector<std::string>{});
        }
        EndCase();
    }
}

std::vector<unsigned char> Unit(const std::string& drive) {
    lDirIo device(drive.c_str(), dioRead | dioNoFatal);
    std::vector<unsigned char> data(std::size_t{KeptLbns} * 512);
    EXPECT_EQ(device.Read(data.data(), KeptLbns, KeptLbn), KeptLbns) << device.ErrText.CStr();
    return data;
}

void FillUnit(const std::string& drive, unsigned char value) {
    lDirIo device(drive.c_str(), dioRead | dioWrite | dioNoFatal);
    const std::vector<unsigned char> data(std::size_t{KeptLbns} * 512, value);
    EXPECT_EQ(device.Write(data.data(), KeptLbns, KeptLbn), KeptLbns) << device.ErrText.CStr();
}

// The unit at KeptLbn kept in an undo file as a quick check that did not end leaves it, the drive
// written over since; the file's path.
std::string LeaveUndoFile(const std::string& drive, const std::vector<unsigned char>& kept) {
    lDirIo device(drive.c_str(), dioRead | dioNoFatal);
    const UndoDrive undo = IdentifiedUndoDrive(device, drive, drive + " 8MB");
    UndoFileWriter writer;
    lString error;
    std::string path = UndoFilePath(undo);
    EXPECT_TRUE(writer.Create(path, undo, error)) << error.CStr();
    EXPECT_TRUE(writer.Append({{KeptLbn, kept}}, error)) << error.CStr();
    writer.Close();
    return path;
}

// When the window starts it offers to put back what an undo file keeps for a listed drive; Yes
// puts it back, No leaves it, and a run with a test mode is not asked.
TEST_F(KeptDataTest, TheWindowOffersToPutBackWhatAnUndoFileKeeps) {
    const struct {
        const char* Name;
        int32_t TestMode;
        bool Answer;
    } cases[] = {
        {"Yes", 0, true},
        {"No", 0, false},
        {"test mode", TestRead + 1, true},
    };
    const std::string drive = "sim:8m";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Flags.AutoTestMode = c.TestMode;
        AnswerYes = c.Answer;
        std::string path;
        Open(drive, [&] {
            FillUnit(drive, 0x5a);
            path = LeaveUndoFile(drive, Unit(drive));
            FillUnit(drive, 0xee);
        });
        const std::vector<unsigned char> overwritten = Unit(drive);
        if (c.TestMode != 0) {
            EXPECT_EQ(Asked, std::vector<wxString>{});
            ASSERT_TRUE(WaitForTestEnd());
        } else {
            ASSERT_EQ(Asked.size(), 1u);
            std::string question = "A quick check did not put back the data of 1 unit of drive\n\t";
            question.append(drive).append(" 8MB\n(undo file ").append(path);
            question.append(").\nPut it back now?");
            EXPECT_EQ(Asked[0], question);
        }
        if (c.TestMode == 0 && c.Answer) {
            ASSERT_TRUE(RunEventsUntil([this] { return LogText().Contains("put back"); }));
            EXPECT_TRUE(LogText().Contains("1 of 1 unit put back and verified from " + path))
                << LogText();
            EXPECT_EQ(Unit(drive), std::vector<unsigned char>(overwritten.size(), 0x5a));
            EXPECT_FALSE(std::filesystem::exists(path));
        } else {
            RunEventsFor(std::chrono::milliseconds(100));
            EXPECT_EQ(Unit(drive), overwritten);
            EXPECT_TRUE(std::filesystem::exists(path));
        }
        EndCase();
    }
}

} // namespace
