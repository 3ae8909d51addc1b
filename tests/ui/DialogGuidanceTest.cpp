// What the window tells a buyer who asks "is my stick fake?": the description under the test
// types, sizes as packaging prints them, and a quick check that can be watched.
#include "DialogFixture.h"

#include "engine/ClusterState.h"
#include "engine/TestType.h"
#include "tests/ui/EventWaits.h"
#include "ui/ResultPanel.h"
#include "ui/logic/DrevantaDlgIds.h"
#include "ui/mapcontrol.h"

#include <chrono>
#include <set>
#include <string>

#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/stattext.h>
#include <wx/tooltip.h>

namespace {

using namespace std::chrono_literals;
using DialogGuidanceTest = DialogFixture;

// Whether the label's whole text fits its width at the window's size.
bool Fits(const wxWindow& label) {
    const wxString text = static_cast<const wxControl&>(label).GetLabelText();
    return label.GetTextExtent(text).x <= label.GetClientSize().x;
}

// The description follows the choice: the quick check is suggested before one is made, each type
// says whether it erases the drive and how long it takes on this one, and the "Destructive" box
// is put in words beside the quick check only. Every text is seen whole.
TEST_F(DialogGuidanceTest, TheDescriptionLineFollowsTheTestType) {
    Open("sim:64g");
    const wxWindow& line = Control(IDC_TEST_TYPE_DESCRIPTION);
    const wxWindow& note = Control(IDC_DESTRUCTIVE_NOTE);
    EXPECT_TRUE(FieldText(IDC_TEST_TYPE_DESCRIPTION).StartsWith("Not sure? The quick check"))
        << FieldText(IDC_TEST_TYPE_DESCRIPTION);
    EXPECT_EQ(static_cast<wxChoice&>(Control(IDC_TEST_TYPE_COMBO)).GetSelection(), wxNOT_FOUND)
        << "suggested, not chosen";
    const struct {
        int Type;
        const char* Says;
        bool Note;
    } cases[] = {
        {TestRead, "for this 68.7 GB drive; keeps the data.", false},
        {TestWrite, "for this 68.7 GB drive; erases the drive.", false},
        {TestWriteReadCompare, "Checks every byte: about 1 h 35 min for this 68.7 GB drive", false},
        {TestQuick, "Answers \"is it fake?\" in about a minute without erasing the drive.", true},
    };
    for (const auto& c : cases) {
        SelectTestType(c.Type);
        EXPECT_NE(FieldText(IDC_TEST_TYPE_DESCRIPTION).Find(c.Says), wxNOT_FOUND)
            << FieldText(IDC_TEST_TYPE_DESCRIPTION);
        EXPECT_TRUE(Fits(line)) << FieldText(IDC_TEST_TYPE_DESCRIPTION);
        EXPECT_EQ(FieldText(IDC_DESTRUCTIVE_NOTE).StartsWith("Destructive: "), c.Note) << c.Type;
        EXPECT_TRUE(Fits(note)) << FieldText(IDC_DESTRUCTIVE_NOTE);
    }
}

// The list shows the size as packaging prints it and the whole entry as a tool tip; the log
// keeps naming the drive by its entry.
TEST_F(DialogGuidanceTest, TheDriveListShowsGigabytesAndTheLogTheEntry) {
    Open("sim:64g");
    const auto& list = static_cast<wxChoice&>(Control(IDC_DRIVE_COMBO));
    EXPECT_TRUE(list.GetStringSelection().StartsWith("sim:64g 68.7 GB, \""))
        << list.GetStringSelection();
    ASSERT_NE(list.GetToolTip(), nullptr);
    // The entry, then who the drive is.
    const wxString tip = list.GetToolTip()->GetTip();
    EXPECT_TRUE(tip.StartsWith("sim:64g 65536MB, \"")) << tip;
    EXPECT_TRUE(tip.EndsWith("\", 512b\nDrive: \"Drevanta\" \"Simulated disk\" \"1.0\"")) << tip;
    SelectTestType(TestRead);
    Click(IDC_START_BUTTON);
    Click(IDC_STOP_BUTTON);
    ASSERT_TRUE(WaitForTestEnd());
    EXPECT_NE(LogText().Find("drive sim:64g 65536MB, \""), wxNOT_FOUND) << LogText();
}

// The block size keeps its value on a drive whose column stands for more than a GiB.
TEST_F(DialogGuidanceTest, TheBlockSizeIsSeenWholeOnA128GbDrive) {
    Open("sim:128g");
    SelectTestType(TestRead);
    const wxString text = FieldText(IDC_BLOCK_SIZE);
    EXPECT_TRUE(text.StartsWith("Block size: ") && text.length() > 12) << text;
    EXPECT_TRUE(Fits(Control(IDC_BLOCK_SIZE))) << text;
}

// Pixels of the strip's bars in the state's colour.
int PixelsOf(const wxImage& image, ClusterState state) {
    const ClusterColour c = ClusterStateColour(state);
    int n = 0;
    for (int x = 0; x < image.GetWidth(); ++x)
        for (int y = 1; y + 1 < image.GetHeight(); ++y)
            n += image.GetRed(x, y) == c.Red && image.GetGreen(x, y) == c.Green &&
                 image.GetBlue(x, y) == c.Blue;
    return n;
}

wxImage MapImage(const mapcontrol& map) {
    const wxSize size = map.GetClientSize();
    wxBitmap bitmap(size.x, size.y, 32);
    wxMemoryDC dc(bitmap);
    map.DrawMap(dc, wxRect(size));
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// On a slow drive the quick check can be watched: the status shows the share done and the time
// left, and its clock moves in every phase; the map fills as units are judged, and at the end
// only the places that hold a sampled unit are good, the rest stays untested. Its counts say
// they are units.
TEST_F(DialogGuidanceTest, AQuickCheckOfASlowDriveCanBeWatched) {
    Open("sim:1g,speed=100");
    SelectTestType(TestQuick);
    Click(IDC_START_BUTTON);
    std::set<std::string> clocks;
    bool figures = false, goodDuringRun = false;
    const auto& map = static_cast<const mapcontrol&>(Control(IDC_MAP));
    ASSERT_TRUE(RunEventsUntil(
        [&] {
            const std::string status = FieldText(IDC_CURRENT_OPERATION).ToStdString();
            figures = figures || (status.find("%, ") != std::string::npos &&
                                  status.find(" remaining") != std::string::npos);
            if (status.find(" Flushing the cache, ") == 0)
                clocks.insert(status.substr(status.rfind(", ", status.find(" elapsed"))));
            goodDuringRun = goodDuringRun || (Dialog->GetState() == Testing &&
                                              PixelsOf(MapImage(map), ClusterState::Good) > 0);
            return Dialog->GetState() != Testing;
        },
        180s));
    ASSERT_TRUE(WaitForTestEnd());
    EXPECT_TRUE(figures) << "the share done and the time left";
    EXPECT_GE(clocks.size(), 3u) << "the clock runs through the flush";
    EXPECT_TRUE(goodDuringRun) << "units are marked as they are judged";
    const wxImage image = MapImage(map);
    const int good = PixelsOf(image, ClusterState::Good);
    const int untested = PixelsOf(image, ClusterState::Untested);
    EXPECT_GT(good, 0);
    EXPECT_GT(untested, good) << "a quick check samples only a few hundred places";
    EXPECT_NE(FieldText(IDC_MAP_NOTE).Find("untested = not checked"), wxNOT_FOUND);
    EXPECT_TRUE(Fits(Control(IDC_MAP_NOTE))) << FieldText(IDC_MAP_NOTE);
    EXPECT_TRUE(FieldText(IDC_ERROR_COUNT).EndsWith(" (in sampled units)"))
        << FieldText(IDC_ERROR_COUNT);
    // The answer is the result panel's; the last error field keeps only errors.
    EXPECT_EQ(static_cast<ResultPanel&>(Control(IDC_RESULT_PANEL)).ShownClass(),
              VerdictClass::Good);
    EXPECT_EQ(FieldText(IDC_LAST_ERROR), "");
}

} // namespace
