// The log pane's own behaviour: the first line, the trim, the kept selection and view, Ctrl+A.
#include "EventWaits.h"

#include "ui/logedit.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/wupdlock.h>

namespace {

using namespace std::chrono_literals;

class LogEditTest : public ::testing::Test {
protected:
    LogEditTest() {
        FailTestsOnToolkitAsserts();
        Frame = new wxFrame(nullptr, wxID_ANY, "log", wxDefaultPosition, wxSize(400, 300));
        Pane = new logedit(Frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
        Frame->Show();
    }
    ~LogEditTest() override { Frame->Destroy(); }

    // The first visible character once the toolkit has finished scrolling (it lays long texts
    // out lazily, so a scroll may take a few rounds of events on a busy machine).
    long SettledTop() {
        long top = -1;
        RunEventsUntil(
            [&] {
                const long before = Pane->FirstVisibleIndex();
                RunEventsFor(50ms);
                const bool settled = Pane->FirstVisibleIndex() == before;
                top = Pane->FirstVisibleIndex();
                return settled;
            },
            3s);
        return top;
    }

    // Scrolls to the text at index as a user does and returns the settled top once that text is
    // in view: a long text's layout may keep the view still for a while before the scroll
    // happens.
    long ShownTop(long index) {
        // As a user scrolls: the pane hears the wheel, then the view moves.
        wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
        wheel.SetEventObject(Pane);
        Pane->GetEventHandler()->ProcessEvent(wheel);
        Pane->ShowPosition(index);
        long top = -1;
        RunEventsUntil(
            [&] {
                top = SettledTop();
                return top <= index && index <= Pane->LastVisibleIndex();
            },
            10s);
        return top;
    }

    // Resizes the pane as the dialog's layout does: in one batch with its neighbours, the
    // window frozen meanwhile.
    void Resize(const wxSize& size) {
        const wxWindowUpdateLocker batch(Frame);
        Pane->SetSize(size);
    }

    // A line of exactly n characters, its line break included.
    static wxString Line(int n, char fill) { return wxString(fill, n - 2) + "\r\n"; }

    wxFrame* Frame = nullptr;
    logedit* Pane = nullptr;
};

TEST_F(LogEditTest, FirstLineIsTheWholeTextAndLinesKeepTheirBreaks) {
    Pane->AppendLine("00:00:01.00 - one\r\n");
    EXPECT_EQ(Pane->GetValue(), "00:00:01.00 - one\r\n");
    Pane->AppendLine("00:00:02.00 - two\r\n");
    EXPECT_EQ(Pane->GetValue(), "00:00:01.00 - one\r\n00:00:02.00 - two\r\n");
}

TEST_F(LogEditTest, KeepsTheLastCharactersEvenCuttingALine) {
    // 60 characters over the limit, then one more line: the first 60 go, mid-line.
    for (int i = 0; i < 1024; ++i)
        Pane->AppendLine(Line(60, static_cast<char>('a' + i % 26)));
    Pane->AppendLine(Line(60, '#'));
    const long before = Pane->GetLastPosition();
    ASSERT_EQ(before, logedit::TrimLimit + 60);
    Pane->AppendLine("tail\r\n");
    EXPECT_EQ(Pane->GetLastPosition(), logedit::TrimLimit + 6);
    EXPECT_TRUE(Pane->GetValue().StartsWith(wxString('b', 58) + "\r\n")) << "the 'a' line went";
    EXPECT_TRUE(Pane->GetValue().EndsWith("tail\r\n"));

    Pane->AppendLine("0123456789\r\n"); // 6 over: the cut falls inside a line
    EXPECT_EQ(Pane->GetLastPosition(), logedit::TrimLimit + 12);
    EXPECT_TRUE(Pane->GetValue().StartsWith(wxString('b', 52) + "\r\n"));
}

TEST_F(LogEditTest, SelectionKeepsItsPositionsAcrossAppendsAndTrims) {
    for (int i = 0; i < 1025; ++i)
        Pane->AppendLine(Line(60, 'x'));
    Pane->SetSelection(100, 120);
    Pane->AppendLine(Line(60, 'y')); // trims 60 + 60 characters
    long from = 0;
    long to = 0;
    Pane->GetSelection(&from, &to);
    EXPECT_EQ(from, 100);
    EXPECT_EQ(to, 120);
}

TEST_F(LogEditTest, ViewAtTheBottomFollowsAndAScrolledViewStays) {
    for (int i = 0; i < 200; ++i)
        Pane->AppendLine(wxString::Format("line %03d\r\n", i));
    // The toolkit scrolls a following view once it has laid the new text out.
    EXPECT_TRUE(RunEventsUntil([this] { return Pane->IsAtBottom(); }, 10s));
    Pane->AppendLine("line 200\r\n");
    EXPECT_TRUE(RunEventsUntil([this] { return Pane->IsAtBottom(); }, 10s))
        << "a view at the bottom follows new lines";

    const long top = ShownTop(0);
    ASSERT_FALSE(Pane->IsAtBottom());

    for (int i = 0; i < 20; ++i)
        Pane->AppendLine("more\r\n");
    EXPECT_EQ(SettledTop(), top) << "a scrolled-up view keeps its text";
}

TEST_F(LogEditTest, ScrolledViewKeepsItsTextWhenTheStartIsCutOff) {
    for (int i = 0; i < 6200; ++i)
        Pane->AppendLine(wxString::Format("%08d\r\n", i)); // 10 characters a line
    const long top = ShownTop(Pane->XYToPosition(0, 3000));
    ASSERT_FALSE(Pane->IsAtBottom());
    const wxString topText = Pane->GetRange(top, top + 8);
    Pane->AppendLine("00999999\r\n"); // the pane is over the limit: the start is cut
    const auto topTextShown = [&] {
        const long first = Pane->FirstVisibleIndex();
        return Pane->GetRange(first, first + 8) == topText;
    };
    EXPECT_TRUE(RunEventsUntil(topTextShown, 10s));
    const long after = SettledTop();
    EXPECT_EQ(Pane->GetRange(after, after + 8), topText) << "and it stays";
}

TEST_F(LogEditTest, FollowsAgainOnceTheTextScrolledToIsCutAway) {
    // Error lines as a slow, flaky drive reports them, long enough to wrap.
    int next = 0;
    const auto appendErrorLine = [&] {
        Pane->AppendLine(wxString::Format(
            "00:00:%02d.%02d - ! Read recoverable (1/3) error at LBN = %d -- Could not "
            "DevIoCtl::Read (Status = 2/0) drive \"sim:128m\" -- Input/output error(5.)\r\n",
            next / 100 % 60, next % 100, 128 * next));
        ++next;
    };
    for (int i = 0; i < 600; ++i)
        appendErrorLine();
    ShownTop(Pane->XYToPosition(0, 100));
    ASSERT_FALSE(Pane->IsAtBottom());
    // Lines arrive one at a time with events handled in between, as during a test, until the
    // text that was at the top has long been cut away.
    for (int i = 0; i < 800; ++i) {
        appendErrorLine();
        RunEventsFor(1ms);
    }
    EXPECT_TRUE(RunEventsUntil([this] { return Pane->IsAtBottom(); }, 10s));
    for (int i = 0; i < 10; ++i) {
        appendErrorLine();
        RunEventsFor(20ms);
    }
    EXPECT_TRUE(RunEventsUntil([this] { return Pane->IsAtBottom(); }, 10s))
        << "the pane follows the new lines";
}

TEST_F(LogEditTest, ResizingKeepsAFollowingViewAtTheBottomAndAScrolledViewOnItsText) {
    for (int i = 0; i < 3000; ++i)
        Pane->AppendLine(wxString::Format("%08d\r\n", i));
    ASSERT_TRUE(RunEventsUntil([this] { return Pane->IsAtBottom(); }, 10s));
    for (const wxSize size : {wxSize(300, 150), wxSize(500, 400), wxSize(400, 300)}) {
        Resize(size);
        RunEventsFor(100ms);
        Pane->AppendLine("after resize\r\n");
        EXPECT_TRUE(RunEventsUntil([this] { return Pane->IsAtBottom(); }, 10s))
            << "a following view stays at the bottom at " << size.x << "x" << size.y;
    }

    const long top = ShownTop(Pane->XYToPosition(0, 1000));
    ASSERT_FALSE(Pane->IsAtBottom());
    const wxString topText = Pane->GetRange(top, top + 8);
    const auto topTextShown = [&] {
        const long first = Pane->FirstVisibleIndex();
        return Pane->GetRange(first, first + 8) == topText;
    };
    for (const wxSize size : {wxSize(300, 150), wxSize(500, 400)}) {
        Resize(size);
        EXPECT_TRUE(RunEventsUntil(topTextShown, 10s))
            << "a scrolled view keeps its text at " << size.x << "x" << size.y;
        Pane->AppendLine("more\r\n");
        RunEventsFor(100ms);
        EXPECT_TRUE(topTextShown()) << "and keeps it while lines arrive";
    }
}

TEST_F(LogEditTest, CtrlASelectsEverything) {
    Pane->AppendLine("first\r\n");
    Pane->AppendLine("second\r\n");
    Pane->SetSelection(0, 0);
    // The key goes straight to the pane: keys simulated on the display reach whichever window
    // has the focus, and tests running side by side share the display.
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = WXK_CONTROL_A;
    key.m_uniChar = WXK_CONTROL_A;
    key.m_controlDown = true;
    key.SetEventObject(Pane);
    Pane->GetEventHandler()->ProcessEvent(key);
    long from = -1;
    long to = -1;
    Pane->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, Pane->GetLastPosition());
}

} // namespace
