#pragma once

#include "engine/TestVerdict.h"
#include "ui/CSizeableDlg.h"
#include "ui/logic/StationRowLayout.h"

#include <functional>
#include <optional>
#include <vector>

#include <wx/scrolwin.h>

class wxButton;
class wxGauge;
class wxRadioButton;
class wxStaticText;

// What one row shows of a drive tested beside others.
struct StationRow {
    wxString Drive;
    wxString Port;   // "-" when not known
    int Percent = 0; // of the whole test
    wxString Speed;  // empty when not measured
    // The phase while the test runs, the verdict headline once it has ended, whole in the tip.
    wxString Result;
    std::optional<VerdictClass> Class; // the verdict's colour, once there is one
    bool Running = false;              // its Stop is offered
};

// The rows of the drives the window tests at once, one per drive: a selector named after the
// drive (the selected row is the drive the map, the graph, the fields and the log show), where it
// is plugged in, a progress bar, its speed, its phase or verdict, and a Stop for that drive
// alone. Clicking anywhere on a row selects it. Past a few rows it scrolls, so the log keeps
// its room.
class StationRows : public wxScrolledWindow, public WinMgrControl {
public:
    StationRows(wxWindow* parent, int id);

    // Rebuilds the rows when their number changed, otherwise updates their texts; the selection
    // stays where it was (the first row for new rows).
    void ShowRows(const std::vector<StationRow>& rows);
    size_t RowCount() const { return Rows.size(); }
    int Selected() const { return SelectedRow; }
    // Selects a row as a click on it does (the selection callback runs when it changes).
    void Select(int row);
    // Selects a row for the window, without the callback.
    void SetSelected(int row);
    // The height that shows the rows without scrolling, up to a few.
    int WantedHeight() const;
    const wxGauge& Gauge(size_t row) const { return *Rows.at(row).Bar; }
    const wxStaticText& ResultText(size_t row) const { return *Rows.at(row).Result; }
    const wxButton& StopButton(size_t row) const { return *Rows.at(row).Stop; }
    // The row's rectangle in this window's client area.
    wxRect RowRect(size_t row) const;

    // Called with the row the user selected, and with the row whose Stop was pressed.
    std::function<void(int row)> OnSelect;
    std::function<void(int row)> OnStopRow;

    bool OnWinMgr(WinMgrNotify& request) override;

private:
    struct RowControls {
        wxRadioButton* Selector = nullptr;
        wxStaticText* Port = nullptr;
        wxGauge* Bar = nullptr;
        wxStaticText* Speed = nullptr;
        wxStaticText* Result = nullptr;
        wxButton* Stop = nullptr;
    };

    void BuildRows(size_t count);
    void UpdateRow(size_t row, const StationRow& shown);
    StationColumnWants Wants() const;
    void PlaceControls();
    int RowHeight() const;
    int HeaderHeight() const;
    // The height that shows that many rows (at most all of them).
    int HeightFor(size_t rows) const;
    // The row under a point of the client area; -1 for none.
    int RowAt(wxPoint point) const;
    void OnClick(wxMouseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);

    std::vector<wxStaticText*> Headers;
    std::vector<RowControls> Rows;
    int SelectedRow = -1;
    // The widest port text of the rows, which the port column wants.
    int PortWidth = 0;
};
