/*
 * Draws a 24 by 18 grid of cluster cells into a new bitmap as a sample picture. Each cell's state
 * comes from a fixed formula on its position, so the picture is the same every time. Each cell is
 * filled with the colour ClusterStateColour gives that state and outlined in white. The bitmap is
 * a whole number of cells in each direction, so it can be a little smaller than the size asked
 * for.
 */
#include "ui/AboutPicture.h"

#include <wx/dcmemory.h>

#include <algorithm>

#include "engine/ClusterState.h"

namespace {

constexpr int Columns = 24;
constexpr int Rows = 18;

// Mostly good clusters, a few failures of each kind, and the part not tested yet.
ClusterState CellState(int column, int row) {
    const int cell = row * Columns + column;
    // The last 40 of the 432 cells are shown as not tested yet, so the end of the grid stays
    // untested.
    if (cell >= Rows * Columns - 40)
        return ClusterState::Untested;
    // Only five of the 97 remainders give a failure, so most cells are Good. For example, the cell
    // at column 0, row 0 gives 0 and is Good.
    switch ((cell * 37 + row * 11) % 97) {
    case 3:
        return ClusterState::ReadRecoverable;
    case 17:
        return ClusterState::WriteRecoverable;
    case 41:
        return ClusterState::CompareError;
    case 59:
        return ClusterState::ReadFatal;
    case 83:
        return ClusterState::WriteFatal;
    default:
        return ClusterState::Good;
    }
}

} // namespace

wxBitmap AboutPicture(const wxSize& size) {
    // Each cell is at least 2 pixels in each direction, so even a tiny size gives a 48 by 36
    // bitmap.
    const int cellWidth = std::max(size.x / Columns, 2), cellHeight = std::max(size.y / Rows, 2);
    wxBitmap bitmap(cellWidth * Columns, cellHeight * Rows);
    wxMemoryDC dc(bitmap);
    dc.SetPen(*wxWHITE_PEN);
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            const ClusterColour c = ClusterStateColour(CellState(column, row));
            dc.SetBrush(wxBrush(wxColour(c.Red, c.Green, c.Blue)));
            dc.DrawRectangle(column * cellWidth, row * cellHeight, cellWidth, cellHeight);
        }
    }
    // The bitmap is released from the memory DC before it is returned, so it is no longer selected
    // into a DC when the caller uses it.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}
