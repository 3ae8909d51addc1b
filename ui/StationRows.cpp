/*
 * Keeps a scrolled table with one row of controls per tested drive under a line of bold headers.
 * ShowRows rebuilds every row's controls only when the number of rows changes; otherwise UpdateRow
 * changes only the values that differ. PlaceControls gets each column's left edge and width from
 * LayOutStationRow, using the widths Wants gathers, and places each control in its row's band.
 * SelectedRow is set by the radio buttons, by clicks on a row's parts and by clicks on the
 * background between them, and OnPaint draws it as a pale band behind that row.
 */
#include "ui/StationRows.h"

#include "ui/ResultPanel.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/gauge.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/stattext.h>

namespace {

constexpr int Gap = 6;
// Added above and below each row's content, and below the headers.
constexpr int RowPadding = 2;
// Rows shown without scrolling, and at least when the window is made small.
constexpr size_t ShownRows = 6;
constexpr size_t MinimumRows = 2;
// Space below the rows, before the log.
constexpr int BottomSpace = 4;
// The speed column is as wide as this sample text, so it does not change width as the speeds
// change.
constexpr const char* WidestSpeed = "9999.9 MB/s";
constexpr const char* StopLabel = "Stop";
// Added to the Stop label's text width in Wants, for themes whose fitted button leaves its padding
// out of the best width.
constexpr int StopPadding = 24;
constexpr const char* StopTip = "Stop the test of this drive only";
// PlaceControls places header i in columns[i], so this order must match the column indices; the
// Stop column has no header.
constexpr const char* HeaderTexts[] = {"Drive", "Port", "Progress", "Speed", "Result"};

// Moves each channel of the system highlight four fifths of the way to white: 0 becomes 0 +
// 255*4/5 = 204, and 200 becomes 200 + 55*4/5 = 244.
wxColour Highlight() {
    const wxColour c = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const auto pale = [](unsigned char v) {
        return static_cast<unsigned char>(v + (255 - v) * 4 / 5);
    };
    return {pale(c.Red()), pale(c.Green()), pale(c.Blue())};
}

} // namespace

// The headers are made once and kept; only the rows are rebuilt. The window scrolls only
// vertically.
StationRows::StationRows(wxWindow* parent, int id)
    : wxScrolledWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxVSCROLL) {
    for (const char* text : HeaderTexts) {
        auto* header = new wxStaticText(this, wxID_ANY, text);
        header->SetFont(header->GetFont().Bold());
        Headers.push_back(header);
    }
    Bind(wxEVT_LEFT_DOWN, &StationRows::OnClick, this);
    Bind(wxEVT_SIZE, &StationRows::OnSize, this);
    Bind(wxEVT_PAINT, &StationRows::OnPaint, this);
}

void StationRows::ShowRows(const std::vector<StationRow>& rows) {
    if (rows.size() != Rows.size())
        BuildRows(rows.size());
    int portWidth = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        UpdateRow(i, rows[i]);
        portWidth = std::max(portWidth, GetTextExtent(rows[i].Port).x);
    }
    // PortWidth only changes the layout when the widest port text changes, so the controls are
    // placed again only then.
    if (portWidth != PortWidth) {
        PortWidth = portWidth;
        PlaceControls();
    }
}

// Destroys every existing row control and makes count new rows. The selection returns to row 0, or
// -1 when there are no rows, without calling OnSelect.
void StationRows::BuildRows(size_t count) {
    for (const RowControls& row : Rows)
        for (wxWindow* control : std::initializer_list<wxWindow*>{row.Selector, row.Port, row.Bar,
                                                                  row.Speed, row.Result, row.Stop})
            control->Destroy();
    Rows.clear();
    for (size_t i = 0; i < count; ++i) {
        RowControls row;
        // The first selector starts a radio group, so turning on one row's button turns off the
        // others.
        row.Selector = new wxRadioButton(this, wxID_ANY, wxString(), wxDefaultPosition,
                                         wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        row.Port = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                    wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_MIDDLE);
        row.Bar = new wxGauge(this, wxID_ANY, 100);
        row.Speed = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                     wxST_NO_AUTORESIZE | wxALIGN_RIGHT);
        row.Result = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                      wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
        row.Stop = new wxButton(this, wxID_ANY, StopLabel, wxDefaultPosition, wxDefaultSize,
                                wxBU_EXACTFIT);
        row.Stop->SetToolTip(StopTip);
        const int index = static_cast<int>(i);
        // The index is captured by value. It stays valid until the next BuildRows destroys these
        // controls.
        row.Selector->Bind(wxEVT_RADIOBUTTON, [this, index](wxCommandEvent&) { Select(index); });
        row.Stop->Bind(wxEVT_BUTTON, [this, index](wxCommandEvent&) {
            if (OnStopRow)
                OnStopRow(index);
        });
        // A click on the row's texts or bar selects it, as one between them does.
        for (wxWindow* part :
             std::initializer_list<wxWindow*>{row.Port, row.Bar, row.Speed, row.Result})
            part->Bind(wxEVT_LEFT_DOWN, [this, index](wxMouseEvent& event) {
                // Skipped, so the control still gets its own handling of the click.
                event.Skip();
                Select(index);
            });
        Rows.push_back(row);
    }
    SelectedRow = -1;
    if (!Rows.empty()) {
        SelectedRow = 0;
        Rows[0].Selector->SetValue(true);
    }
    // One scroll step is one row.
    SetScrollRate(0, RowHeight());
    PlaceControls();
}

// Each control is set only when its value differs, so unchanged rows are not relabelled or
// repainted.
void StationRows::UpdateRow(size_t row, const StationRow& shown) {
    RowControls& c = Rows[row];
    if (c.Selector->GetLabel() != shown.Drive)
        c.Selector->SetLabel(shown.Drive);
    if (c.Port->GetLabel() != shown.Port) {
        c.Port->SetLabel(shown.Port);
        c.Port->SetToolTip(shown.Port);
    }
    // The gauge's range is 0 to 100, so -1 (not known) shows as 0.
    const int percent = std::clamp(shown.Percent, 0, 100);
    if (c.Bar->GetValue() != percent)
        c.Bar->SetValue(percent);
    if (c.Speed->GetLabel() != shown.Speed)
        c.Speed->SetLabel(shown.Speed);
    // A row with a verdict gets the verdict's colour in bold. Otherwise it gets the normal button
    // text colour and font. The font is set only when the colour changes.
    const wxColour colour = shown.Class ? VerdictColour(*shown.Class)
                                        : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
    if (c.Result->GetForegroundColour() != colour) {
        c.Result->SetForegroundColour(colour);
        c.Result->SetFont(shown.Class ? GetFont().Bold() : GetFont());
    }
    if (c.Result->GetLabel() != shown.Result) {
        c.Result->SetLabel(shown.Result);
        c.Result->SetToolTip(shown.Result);
    }
    if (c.Stop->IsEnabled() != shown.Running)
        c.Stop->Enable(shown.Running);
}

// Ignores -1 (RowAt found no row), out-of-range rows and the row already selected, so OnSelect
// runs only on a change.
void StationRows::Select(int row) {
    if (row < 0 || static_cast<size_t>(row) >= Rows.size() || row == SelectedRow)
        return;
    SetSelected(row);
    if (OnSelect)
        OnSelect(row);
}

// Sets the row even when it is already selected. Refresh repaints the highlight band.
void StationRows::SetSelected(int row) {
    if (row < 0 || static_cast<size_t>(row) >= Rows.size())
        return;
    SelectedRow = row;
    Rows[static_cast<size_t>(row)].Selector->SetValue(true);
    Refresh();
}

// At least the character height plus 6, or the first row's taller selector or Stop button, plus
// padding on both sides. For example, a 15-pixel font gives 21, and a 25-pixel button makes it 25
// + 4 = 29.
int StationRows::RowHeight() const {
    int height = GetCharHeight() + 6;
    if (!Rows.empty())
        height =
            std::max({height, Rows[0].Selector->GetBestSize().y, Rows[0].Stop->GetBestSize().y});
    return height + 2 * RowPadding;
}

int StationRows::HeaderHeight() const {
    return Headers[0]->GetBestSize().y + RowPadding;
}

StationColumnWants StationRows::Wants() const {
    StationColumnWants wants;
    for (const RowControls& row : Rows) {
        wants.Drive = std::max(wants.Drive, row.Selector->GetBestSize().x);
        // A fitted button's best width leaves the toolkit's padding out on some themes.
        wants.Stop = std::max({wants.Stop, row.Stop->GetBestSize().x,
                               row.Stop->GetTextExtent(StopLabel).x + StopPadding});
    }
    wants.Drive = std::max(wants.Drive, Headers[DriveColumn]->GetBestSize().x);
    // Four pixels past the widest port text, or the header's width if that is larger.
    wants.Port = std::max(PortWidth + 4, Headers[PortColumn]->GetBestSize().x);
    wants.Speed = std::max(GetTextExtent(WidestSpeed).x, Headers[SpeedColumn]->GetBestSize().x);
    wants.Gap = Gap;
    return wants;
}

// The row's position in the scrolled content, converted to client coordinates, over the full
// client width.
wxRect StationRows::RowRect(size_t row) const {
    const int height = RowHeight();
    const wxPoint at =
        CalcScrolledPosition(wxPoint(0, HeaderHeight() + static_cast<int>(row) * height));
    return {at.x, at.y, GetClientSize().x, height};
}

// Points on the headers or below the last row give -1.
int StationRows::RowAt(wxPoint point) const {
    for (size_t i = 0; i < Rows.size(); ++i)
        if (RowRect(i).Contains(point))
            return static_cast<int>(i);
    return -1;
}

void StationRows::PlaceControls() {
    // HeaderHeight reads Headers[0], so nothing can be placed before the headers exist.
    if (Headers.empty())
        return;
    const int width = GetClientSize().x;
    const StationColumns columns = LayOutStationRow(width, Wants());
    const int rowHeight = RowHeight();
    const int header = HeaderHeight();
    // The content's height sets how far the window scrolls; -1 leaves the width as it is.
    SetVirtualSize(-1, header + static_cast<int>(Rows.size()) * rowHeight);
    for (size_t i = 0; i < Headers.size(); ++i) {
        const wxPoint at = CalcScrolledPosition(wxPoint(columns[i].Left, 0));
        Headers[i]->SetSize(at.x, at.y, columns[i].Width, header - RowPadding);
        Headers[i]->Show(columns[i].Width > 0);
    }
    // Each control upright in the middle of its row, at its own height.
    const auto place = [&](wxWindow* control, size_t row, StationColumnIndex column) {
        const int height = std::min(control->GetBestSize().y, rowHeight);
        // Centred in its band. A 25-pixel control in a 29-pixel row starts 2 pixels below the
        // band's top.
        const int top = header + static_cast<int>(row) * rowHeight + (rowHeight - height) / 2;
        const wxPoint at = CalcScrolledPosition(wxPoint(columns[column].Left, top));
        control->SetSize(at.x, at.y, columns[column].Width, height);
        control->Show(columns[column].Width > 0);
    };
    for (size_t i = 0; i < Rows.size(); ++i) {
        const RowControls& row = Rows[i];
        place(row.Selector, i, DriveColumn);
        place(row.Port, i, PortColumn);
        place(row.Bar, i, ProgressColumn);
        place(row.Speed, i, SpeedColumn);
        place(row.Result, i, ResultColumn);
        place(row.Stop, i, StopColumn);
    }
    Refresh();
}

bool StationRows::OnWinMgr(WinMgrNotify& request) {
    // Hidden or empty, it asks for no room at all.
    if (!IsShown() || Rows.empty()) {
        request.Sizes.Minimum = request.Sizes.Desired = {};
        return true;
    }
    // At least as wide as the columns need and tall enough for two rows. The desired height shows
    // up to six rows.
    request.Sizes.Minimum = {StationRowMinWidth(Wants()), HeightFor(MinimumRows)};
    request.Sizes.Desired.Height = WantedHeight();
    return true;
}

int StationRows::HeightFor(size_t rows) const {
    // Capped at the actual rows. With 3 drives, HeightFor(6) is the header plus 3 rows plus
    // BottomSpace.
    return HeaderHeight() + static_cast<int>(std::min(rows, Rows.size())) * RowHeight() +
           BottomSpace;
}

int StationRows::WantedHeight() const {
    return HeightFor(ShownRows);
}

// Catches clicks on the background between controls. The row's own parts forward their clicks in
// BuildRows.
void StationRows::OnClick(wxMouseEvent& event) {
    event.Skip();
    Select(RowAt(event.GetPosition()));
}

void StationRows::OnSize(wxSizeEvent& event) {
    event.Skip();
    PlaceControls();
}

void StationRows::OnPaint(wxPaintEvent&) {
    // The paint DC is created even when nothing is drawn, so the paint event is handled.
    wxPaintDC dc(this);
    if (SelectedRow < 0)
        return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(Highlight()));
    dc.DrawRectangle(RowRect(static_cast<size_t>(SelectedRow)));
}
