/*
 * Checks the map's arithmetic and its drawing. The geometry tests fix how a strip's width becomes
 * columns, how clusters spread over columns by integer division, where the marker falls, and the
 * block-size caption. The drawing tests render a mapcontrol over a CluStt into a 22 by 10 memory
 * bitmap and compare single pixels as "r,g,b" text.
 */
#include "EventWaits.h"

#include "engine/CluStt.h"
#include "ui/logic/MapGeometry.h"
#include "ui/mapcontrol.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

namespace {

// The expected counts fit (width - 1) / 7: 7 pixels give no column, 8 give one, and 701 give 100,
// so the 22-pixel strip below gets 3.
TEST(MapGeometry, ColumnsAndStretches) {
    EXPECT_EQ(MapGeometry::Columns(7), 0u);
    EXPECT_EQ(MapGeometry::Columns(8), 1u);
    EXPECT_EQ(MapGeometry::Columns(700), 99u);
    EXPECT_EQ(MapGeometry::Columns(701), 100u);
    // 1000 clusters in 300 columns: 3 per column, cluster 9 and 999 are never shown.
    EXPECT_EQ(MapGeometry::ClustersPerColumn(1000, 300), 3u);
    // A column's first cluster is column x clusters / columns, rounded down. For example, 2 x 1000
    // / 300 = 6.67 gives 6, so column 2 covers 6 to 8 and cluster 9 falls before column 3 starts
    // at 10. Likewise 299 x 1000 / 300 = 996.67 gives 996.
    EXPECT_EQ(MapGeometry::FirstCluster(1000, 2, 300), 6u);
    EXPECT_EQ(MapGeometry::FirstCluster(1000, 3, 300), 10u);
    EXPECT_EQ(MapGeometry::FirstCluster(1000, 299, 300), 996u);
    // No overflow in the product.
    EXPECT_EQ(MapGeometry::FirstCluster(0xFFFFFFFFu, 99, 100), 4252017622u);
}

TEST(MapGeometry, MarkerColumn) {
    // The marker column is current x columns / clusters, rounded down, so 999 x 300 / 1000 = 299.7
    // gives 299. A negative cluster, one at or past the count, or zero clusters gives -1.
    EXPECT_EQ(MapGeometry::MarkerColumn(-1, 1000, 300), -1);
    EXPECT_EQ(MapGeometry::MarkerColumn(0, 1000, 300), 0);
    EXPECT_EQ(MapGeometry::MarkerColumn(999, 1000, 300), 299);
    EXPECT_EQ(MapGeometry::MarkerColumn(1000, 1000, 300), -1);
    EXPECT_EQ(MapGeometry::MarkerColumn(5, 0, 300), -1);
}

TEST(MapGeometry, BlockSizeText) {
    const uint64_t gib64 = uint64_t{64} << 30;
    // 64 GiB divided by the third argument, 100, is about 655.4 MiB, shown truncated in 1024-based
    // units. Likewise 2047 x 512 bytes is 1023.5 KiB and shows as 1023KB, and a zero third
    // argument gives an empty caption.
    EXPECT_EQ(MapGeometry::BlockSizeText(gib64 / 512, 512, 100), "Block size: 655MB");
    EXPECT_EQ(MapGeometry::BlockSizeText(2, 512, 1), "Block size: 1KB");
    EXPECT_EQ(MapGeometry::BlockSizeText(1, 512, 1), "Block size: 512B");
    EXPECT_EQ(MapGeometry::BlockSizeText(2047, 512, 1), "Block size: 1023KB");
    EXPECT_EQ(MapGeometry::BlockSizeText(2048, 512, 1), "Block size: 1MB");
    EXPECT_EQ(MapGeometry::BlockSizeText(1000, 512, 0), "");
}

// Colours as "r,g,b" so a failure shows them.
std::string Rgb(const wxColour& c) {
    return std::to_string(c.Red()) + "," + std::to_string(c.Green()) + "," +
           std::to_string(c.Blue());
}

std::string PixelAt(const wxImage& image, int x, int y) {
    return Rgb(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)));
}

// The expected fill for a state comes from ClusterStateColour, so these tests follow that table.
std::string Colour(ClusterState state) {
    const ClusterColour c = ClusterStateColour(state);
    return Rgb(wxColour(c.Red, c.Green, c.Blue));
}

const std::string White = "255,255,255";

// Draws the map of a 22-pixel-wide strip (3 columns) into an image on a white background.
class MapDrawing : public ::testing::Test {
protected:
    // The control receives States when it is built, and each test sizes and marks States
    // afterwards. The frame is never shown, because drawing goes to a memory DC.
    MapDrawing() : Frame(new wxFrame(nullptr, wxID_ANY, "map")) {
        Map = new mapcontrol(Frame, wxID_ANY, wxPoint(0, 0), wxSize(40, 12), States);
    }
    ~MapDrawing() override { Frame->Destroy(); }

    wxImage Draw() {
        wxBitmap bitmap(Width, Height, 32);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        Map->DrawMap(dc, wxRect(0, 0, Width, Height));
        // The bitmap is deselected from the DC before it is converted, so the drawn pixels can be
        // read back.
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }

    static constexpr int Width = 22;
    static constexpr int Height = 10;
    CluStt States;
    wxFrame* Frame;
    mapcontrol* Map;
};

TEST_F(MapDrawing, ColumnsShowTheWorstStateOfTheirStretch) {
    // With 7 entries over 3 columns there are 2 per column. The first clusters are 0, 7/3 = 2 and
    // 14/3 = 4, so column 0 shows entries 0 and 1, column 1 shows 2 and 3, and column 2 shows 4
    // and 5.
    States.Size(6 * 128, 512); // 6 whole clusters + 1: 7 entries, 2 per column, entry 6 unshown
    States.Mark(0, 1, ClusterState::Good);
    States.Mark(128, 1, ClusterState::ReadRecoverable);
    States.Mark(2 * 128, 1, ClusterState::Good);
    States.Mark(5 * 128, 1, ClusterState::CompareError);
    States.Mark(6 * 128, 1, ClusterState::ReadFatal); // not shown: beyond the last column's stretch
    // Mark moves the current cluster, as the marker in the next test shows. Clearing it keeps the
    // marker out of this picture.
    States.ClearCurCluster();
    const wxImage image = Draw();
    // Fills cover x 1 to 6, 8 to 13 and 15 to 20, on rows 1 to Height - 2; x 0, 7, 14 and 21 are
    // gaps.
    EXPECT_EQ(PixelAt(image, 1, 1), Colour(ClusterState::ReadRecoverable));
    EXPECT_EQ(PixelAt(image, 6, Height - 2), Colour(ClusterState::ReadRecoverable));
    EXPECT_EQ(PixelAt(image, 8, 5), Colour(ClusterState::Good));
    EXPECT_EQ(PixelAt(image, 15, 5), Colour(ClusterState::CompareError));
    // Gaps and the top and bottom rows keep the background; no marker.
    EXPECT_EQ(PixelAt(image, 0, 5), White);
    EXPECT_EQ(PixelAt(image, 7, 5), White);
    EXPECT_EQ(PixelAt(image, 3, 0), White);
    EXPECT_EQ(PixelAt(image, 3, Height - 1), White);
    EXPECT_EQ(PixelAt(image, 21, 5), White);
}

TEST_F(MapDrawing, MarkerFramesOnlyTheColumnOfTheCurrentCluster) {
    States.Size(6 * 128, 512);
    States.Mark(3 * 128, 1, ClusterState::Good); // marker column (3 * 3) / 7 = 1
    const wxImage image = Draw();
    const std::string red = "255,0,0";
    // The frame uses the gaps on both sides of column 1 (x 7 and 14) over the full height,
    // including the top and bottom rows that fills leave white.
    for (const wxPoint p : {wxPoint(7, 0), wxPoint(14, 0), wxPoint(7, Height - 1),
                            wxPoint(14, Height - 1), wxPoint(7, 5), wxPoint(14, 5)})
        EXPECT_EQ(PixelAt(image, p.x, p.y), red) << p.x << "," << p.y;
    EXPECT_EQ(PixelAt(image, 10, 5), Colour(ClusterState::Good));
    EXPECT_EQ(PixelAt(image, 0, 0), White);
    EXPECT_EQ(PixelAt(image, 21, 0), White);
}

// A 256 TiB claim: its last LBN is drawn in the last column, with the marker there.
TEST_F(MapDrawing, LastClusterOfAHugeDriveShowsInTheLastColumn) {
    // 2^39 LBNs of 512 bytes make 2^48 bytes. The last LBN must land in column 2, framed from gap
    // x 14, while gap x 7 stays white.
    const uint64_t lbnCount = uint64_t{1} << 39;
    States.Size(lbnCount, 512);
    States.Mark(0, 1, ClusterState::Good);
    States.Mark(lbnCount - 1, 1, ClusterState::ReadFatal);
    const wxImage image = Draw();
    EXPECT_EQ(PixelAt(image, 3, 5), Colour(ClusterState::Good));
    EXPECT_EQ(PixelAt(image, 10, 5), Colour(ClusterState::Untested));
    EXPECT_EQ(PixelAt(image, 17, 5), Colour(ClusterState::ReadFatal));
    EXPECT_EQ(PixelAt(image, 14, 5), "255,0,0");
    EXPECT_EQ(PixelAt(image, 7, 5), White);
}

TEST_F(MapDrawing, FewerClustersThanColumnsShowUntested) {
    // With 128 LBNs there are 2 entries for 3 columns, and every column shows Untested even though
    // entry 0 is ReadFatal.
    States.Size(128, 512); // 2 entries for 3 columns
    States.Mark(0, 1, ClusterState::ReadFatal);
    States.ClearCurCluster();
    const wxImage image = Draw();
    for (int x : {1, 8, 15})
        EXPECT_EQ(PixelAt(image, x, 5), Colour(ClusterState::Untested));
}

TEST_F(MapDrawing, NoMapAndNarrowStripDrawNothing) {
    // An unsized CluStt draws nothing. A 7-pixel strip, for which Columns(7) gives no column,
    // stays blank as well.
    wxImage image = Draw(); // never sized
    EXPECT_EQ(PixelAt(image, 3, 5), White);
    States.Size(6 * 128, 512);
    wxBitmap bitmap(7, Height, 32);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    Map->DrawMap(dc, wxRect(0, 0, 7, Height));
    dc.SelectObject(wxNullBitmap);
    image = bitmap.ConvertToImage();
    EXPECT_EQ(PixelAt(image, 3, 5), White);
}

} // namespace
