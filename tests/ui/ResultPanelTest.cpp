// The result panel: what the window answers after a test on each kind of simulated drive, in
// which colour, and that the answer is whole on the screen at the default size and at 800×600.
#include "DialogFixture.h"

#include "device/lDirIo.h"
#include "engine/PlainAnswer.h"
#include "engine/TestType.h"
#include "tests/ui/WxTestHelpers.h"
#include "ui/ResultPanel.h"
#include "ui/logic/DrevantaDlgIds.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/stattext.h>

namespace {

using namespace std::chrono_literals;

// The colour families a user tells apart at a glance.
bool Green(const wxColour& c) {
    return c.Green() > c.Red() + 60 && c.Green() > c.Blue() + 40;
}
bool Red(const wxColour& c) {
    return c.Red() > 150 && c.Green() < 80 && std::abs(c.Green() - c.Blue()) < 20;
}
bool RedOrange(const wxColour& c) {
    return c.Red() > 150 && c.Green() < 100 && c.Green() > c.Blue() + 30;
}
bool Orange(const wxColour& c) {
    return c.Red() > 150 && c.Green() >= 100 && c.Blue() < 60;
}
bool Grey(const wxColour& c) {
    return std::abs(c.Red() - c.Green()) < 16 && std::abs(c.Green() - c.Blue()) < 16 &&
           c.Red() < 160;
}
bool BlueGrey(const wxColour& c) {
    return c.Blue() > c.Red() + 30 && c.Blue() > c.Green() + 10;
}

struct VerdictCase {
    const char* Name;
    const char* Drive;
    TestType Type;
    VerdictClass Class;
    const char* Headline; // how the headline starts
    bool (*Colour)(const wxColour&);
    bool StopOnceStarted = false;
    bool Locked = false; // another program holds the drive for the whole test
};

void PrintTo(const VerdictCase& c, std::ostream* os) {
    *os << c.Drive;
}

// A shown text as one line: wrapping puts line breaks into the label.
std::string Unwrapped(const wxStaticText& text) {
    wxString label = text.GetLabelText();
    label.Replace("\n", " ");
    return label.ToStdString(wxConvUTF8);
}

std::string Joined(const PlainAnswer& answer) {
    std::string body;
    for (const std::string& s : answer.Sentences)
        body += (body.empty() ? "" : " ") + s;
    return body + (body.empty() ? "" : " ") + answer.NextStep;
}

class ResultPanelTest : public DialogFixture {
protected:
    ResultPanel& Panel() const { return static_cast<ResultPanel&>(Control(IDC_RESULT_PANEL)); }

    // A control's rectangle in the client area of the window, from the places the window gave it
    // (the display moves it a little later).
    wxRect InClient(const wxWindow& w) const {
        wxRect r = w.GetRect();
        for (const wxWindow* p = w.GetParent(); p != Dialog->ClientPanel(); p = p->GetParent())
            r.Offset(p->GetPosition());
        return r;
    }

    // The panel, its texts, the map and the log pane are whole inside the client area, and each
    // text is as high as its wrapped lines.
    void ExpectWholeOnScreen(const std::string& where) const {
        const wxRect client(Dialog->ClientPanel()->GetClientSize());
        const wxRect panel = InClient(Panel());
        EXPECT_TRUE(client.Contains(panel)) << where << ": panel " << panel.x << "," << panel.y
                                            << " " << panel.width << "x" << panel.height;
        for (const wxStaticText* text : {&Panel().Headline(), &Panel().Body()}) {
            if (!text->IsShown())
                continue;
            EXPECT_TRUE(panel.Contains(InClient(*text))) << where << ": " << Unwrapped(*text);
            EXPECT_GE(text->GetSize().y, text->GetBestSize().y) << where << ": cut";
        }
        for (int id : {IDC_MAP, IDC_LEGEND_LABEL, IDC_BLOCK_SIZE}) {
            EXPECT_TRUE(client.Contains(InClient(Control(id)))) << where << ": " << id;
            EXPECT_FALSE(panel.Intersects(InClient(Control(id)))) << where << ": " << id;
        }
        const wxRect pane = InClient(Control(IDC_LOG_EDIT));
        EXPECT_GE(pane.height, 3 * Control(IDC_LOG_EDIT).GetCharHeight()) << where;
        EXPECT_LE(pane.GetBottom(), panel.GetTop()) << where;
    }

    // The window at 800×600, or as narrow as its controls allow when that is wider.
    bool ResizeTo800x600() {
        Dialog->SetSize(800, 600);
        return RunEventsUntil(
            [this] {
                return Dialog->GetSize().y == 600 &&
                       Dialog->GetSize().x == std::max(800, Dialog->GetMinSize().x) &&
                       Dialog->ClientPanel()->GetSize() == Dialog->GetClientSize();
            },
            5s);
    }
};

class VerdictPanel : public ResultPanelTest, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(VerdictPanel, ShowsTheAnswerInItsClassColourWholeOnScreen) {
    const VerdictCase& c = GetParam();
    Flags.NoWriteWarning = 1;
    std::optional<lDirIo> holder;
    Open(c.Drive, [&] {
        if (c.Locked)
            holder.emplace(c.Drive, dioRead | dioNoFatal | dioLockVolume);
    });
    SelectTestType(c.Type);
    Click(IDC_START_BUTTON);
    if (c.StopOnceStarted) {
        ASSERT_TRUE(RunEventsUntil([this] { return LogText().Find("Started") != wxNOT_FOUND; }));
        Click(IDC_STOP_BUTTON);
    }
    ASSERT_TRUE(WaitForTestEnd());

    ASSERT_EQ(Panel().ShownClass(), c.Class);
    const PlainAnswer answer = Dialog->Run().LastAnswer();
    EXPECT_EQ(answer.Class, c.Class);
    EXPECT_EQ(Unwrapped(Panel().Headline()).rfind(c.Headline, 0), 0u)
        << Unwrapped(Panel().Headline());
    EXPECT_EQ(Unwrapped(Panel().Headline()), answer.Headline);
    EXPECT_EQ(Unwrapped(Panel().Body()), Joined(answer));
    EXPECT_FALSE(answer.NextStep.empty());
    const wxColour colour = Panel().Headline().GetForegroundColour();
    EXPECT_TRUE(c.Colour(colour)) << colour.GetAsString(wxC2S_HTML_SYNTAX);
    // The log ends with the same answer, once.
    const std::vector<std::string> lines = AnswerLines(answer);
    wxArrayString log = wxSplit(LogText(), '\n');
    while (!log.empty() && log.Last().empty())
        log.RemoveAt(log.size() - 1);
    ASSERT_GE(log.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const wxString shown = log[log.size() - lines.size() + i].Trim();
        EXPECT_EQ(shown.AfterFirst('-').Mid(1), wxString::FromUTF8(lines[i]));
    }
    EXPECT_EQ(LogText().Find(wxString::FromUTF8(answer.Headline)),
              LogText().rfind(wxString::FromUTF8(answer.Headline)));
    // The verdict is the panel's, the last error field keeps the last error.
    EXPECT_FALSE(FieldText(IDC_LAST_ERROR).Contains("Verdict")) << FieldText(IDC_LAST_ERROR);

    ExpectWholeOnScreen("default size");
    ASSERT_TRUE(ResizeTo800x600());
    ExpectWholeOnScreen("800x600");
}

INSTANTIATE_TEST_SUITE_P(
    Drives, VerdictPanel,
    ::testing::Values(
        VerdictCase{"Good", "sim:64m", TestWriteReadCompare, VerdictClass::Good, "Good", Green},
        VerdictCase{"Fake", "sim:256m,real=64m", TestWriteReadCompare, VerdictClass::Fake, "Fake",
                    Red},
        VerdictCase{"FakeByTheQuickCheck", "sim:128000000000,real=8g", TestQuick,
                    VerdictClass::Fake, "Fake: this drive says 128.0 GB but stores 8.5 GB", Red},
        VerdictCase{"Failing", "sim:64m,bad=1000-1100", TestWriteReadCompare, VerdictClass::Failing,
                    "Failing", RedOrange},
        VerdictCase{"StoppedAnswering", "sim:64m,vanish=8m", TestWriteReadCompare,
                    VerdictClass::StoppedAnswering, "Stopped answering", Orange},
        VerdictCase{"Inconclusive", "sim:64m", TestRead, VerdictClass::Inconclusive, "Inconclusive",
                    Grey, false, true},
        VerdictCase{"Stopped", "sim:64m,slow=1", TestRead, VerdictClass::Stopped, "Stopped",
                    BlueGrey, true}),
    [](const auto& info) { return std::string(info.param.Name); });

// Before a test the panel holds one line of grey hint, during it "Testing…" with what the
// "Current operation" field shows, and choosing another drive puts the hint back.
TEST_F(ResultPanelTest, HintBeforeTheTestProgressDuringItHintForAnotherDrive) {
    Open("sim:64m,slow=1");
    EXPECT_FALSE(Panel().ShownClass());
    EXPECT_FALSE(Panel().Headline().IsShown());
    const wxString hint = Panel().Body().GetLabelText();
    EXPECT_FALSE(hint.empty());
    EXPECT_FALSE(hint.Contains("\n")) << hint;
    ExpectWholeOnScreen("before a test");

    SelectTestType(TestRead);
    Click(IDC_START_BUTTON);
    ASSERT_TRUE(RunEventsUntil([this] { return FieldText(IDC_CURRENT_OPERATION).Contains("%"); }));
    EXPECT_EQ(Unwrapped(Panel().Headline()), "Testing\u2026");
    RunEventsUntil(
        [this] { return Panel().Body().GetLabelText() == FieldText(IDC_CURRENT_OPERATION); });
    EXPECT_EQ(Panel().Body().GetLabelText(), FieldText(IDC_CURRENT_OPERATION));
    EXPECT_FALSE(Panel().ShownClass());
    Click(IDC_STOP_BUTTON);
    ASSERT_TRUE(WaitForTestEnd());
    EXPECT_EQ(Panel().ShownClass(), VerdictClass::Stopped);

    auto& drives = static_cast<wxChoice&>(Control(IDC_DRIVE_COMBO));
    wxCommandEvent event(wxEVT_CHOICE, IDC_DRIVE_COMBO);
    event.SetEventObject(&drives);
    drives.ProcessWindowEvent(event);
    EXPECT_FALSE(Panel().ShownClass());
    EXPECT_EQ(Panel().Body().GetLabelText(), hint);
}

// An answer longer than the panel's reserve is wrapped and the panel grows to hold it: the log
// pane gives way, at the default size and at 800×600.
TEST_F(ResultPanelTest, ALongAnswerGrowsThePanelInsteadOfBeingCut) {
    Open("sim:64m");
    const std::string sentence =
        "This sentence is long enough to need more than one line at the width of the window.";
    PlainAnswer answer;
    answer.Class = VerdictClass::Fake;
    answer.Headline = "Fake: this drive says 128.0 GB but stores 8.6 GB (8 GiB), and a headline "
                      "this long wraps.";
    answer.Sentences = {sentence, sentence};
    answer.NextStep = "Next: " + sentence;
    const int before = Panel().GetSize().y;
    Panel().ShowAnswer(answer);
    RunEventsFor(100ms);
    EXPECT_GT(Panel().GetSize().y, before);
    EXPECT_EQ(Unwrapped(Panel().Body()), Joined(answer));
    ExpectWholeOnScreen("default size");
    ASSERT_TRUE(ResizeTo800x600());
    RunEventsFor(100ms);
    ExpectWholeOnScreen("800x600");
}

} // namespace
