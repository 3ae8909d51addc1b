#include "ui/logic/MainDlgLayout.h"

#include "ui/logic/DrevantaDlgIds.h"

namespace {

// Width of the label column left of the status fields, the map and the legend.
constexpr int32_t LabelColumn = 123;

// A row of the status area: a label of the label column and its field.
void StatusRow(std::vector<LayoutEntry>& m, int32_t label, int32_t field) {
    m.insert(m.end(), {BeginHGroup(FitSize), FixedControl(LabelColumn, label), RestControl(field),
                       EndGroup()});
}

// Two legend entries one above the other.
void LegendPair(std::vector<LayoutEntry>& m, LayoutEntry upper, LayoutEntry lower) {
    m.insert(m.end(), {BeginVGroup(FitSize), upper, lower, EndGroup()});
}

} // namespace

std::vector<LayoutEntry> MainDlgLayoutMap() {
    std::vector<LayoutEntry> m = {
        BeginVGroup(RestSize, 12, 8),
        // Drive, test type and the test buttons.
        BeginHGroup(FitSize),
        BeginVGroup(RestSize),
        FitControl(IDC_DRIVE_LABEL),
        BeginHGroup(FitSize),
        BeginVGroup(RestSize),
        FitControl(IDC_DRIVE_COMBO),
        EndGroup(),
        Spacer(-2),
        FitControl(IDC_REFRESH_BUTTON),
        EndGroup(),
        // What earlier tests of the selected drive answered.
        Spacer(-2),
        FitControl(IDC_DRIVE_HISTORY),
        EndGroup(),
        Spacer(-8),
        BeginVGroup(FitSize, 4, 4),
        FitControl(IDC_TEST_TYPE_LABEL),
        FitControl(IDC_TEST_TYPE_COMBO),
        Spacer(-2),
        BeginHGroup(FitSize),
        FitControl(IDC_INFINITE_CHECK),
        Spacer(-4),
        FitControl(IDC_DESTRUCTIVE_CHECK),
        EndGroup(),
        EndGroup(),
        Spacer(-4),
        BeginVGroup(FitSize),
        Spacer(-8),
        FitControl(IDC_START_BUTTON),
        Spacer(-4),
        FitControl(IDC_STOP_BUTTON),
        EndGroup(),
        EndGroup(),
        Spacer(-4),
        // What the chosen test does, and the quick check's box in words.
        BeginHGroup(FitSize),
        RestControl(IDC_TEST_TYPE_DESCRIPTION),
        Spacer(-4),
        FitControl(IDC_DESTRUCTIVE_NOTE),
        EndGroup(),
        Spacer(-6),
        // Log file.
        BeginHGroup(FitSize),
        FitControl(IDC_WRITE_LOG_CHECK),
        Spacer(-2),
        RestControl(IDC_LOG_FILE_EDIT),
        Spacer(-4),
        FitControl(IDC_BROWSE_BUTTON),
        EndGroup(),
        Spacer(-4),
        // The drives tested at once, when there are several; nothing for one drive.
        FitControl(IDC_STATION_ROWS),
        // Log pane and the speed graph beside it; the pane takes what the window gains.
        BeginHGroup(RestSize),
        BeginVGroup(RestSize),
        FitControl(IDC_LOG_LABEL),
        RestControl(IDC_LOG_EDIT),
        EndGroup(),
        Spacer(-4),
        FitControl(IDC_SPEED_GRAPH),
        EndGroup(),
        Spacer(-4),
        // The speed row, the claimed class under the graph and "Clear log".
        BeginHGroup(FitSize),
        BeginVGroup(RestSize),
        RestFiller(),
    };
    StatusRow(m, IDC_SPEED_LABEL, IDC_SPEED);
    // The label's text level with the list's.
    m.insert(m.end(), {EndGroup(), Spacer(-4), BeginVGroup(FitSize), Spacer(-4),
                       FitControl(IDC_CLASS_LABEL), EndGroup(), FitControl(IDC_CLASS_COMBO),
                       Spacer(-4), FitControl(IDC_CLEAR_LOG_BUTTON), EndGroup(), Spacer(-4)});
    StatusRow(m, IDC_CURRENT_OPERATION_LABEL, IDC_CURRENT_OPERATION);
    m.push_back(Spacer(-4));
    StatusRow(m, IDC_LAST_ERROR_LABEL, IDC_LAST_ERROR);
    m.push_back(Spacer(-4));
    StatusRow(m, IDC_ERROR_COUNT_LABEL, IDC_ERROR_COUNT);
    m.push_back(Spacer(-4));
    // The answer of the last test, across the whole width, right above the map it explains.
    m.insert(m.end(), {FitControl(IDC_RESULT_PANEL), Spacer(-4)});
    StatusRow(m, IDC_MAP_LABEL, IDC_MAP);
    m.push_back(Spacer(-4));
    // Legend.
    m.insert(m.end(), {BeginHGroup(FitSize), FixedControl(LabelColumn, IDC_LEGEND_LABEL)});
    LegendPair(m, FitControl(IDC_UNTESTED_LABEL), FitControl(IDC_GOOD_LABEL));
    LegendPair(m, FitControl(IDC_UNTESTED_SWATCH), FitControl(IDC_GOOD_SWATCH));
    m.push_back(Spacer(16));
    LegendPair(m, FitControl(IDC_READ_RECOVERABLE_LABEL), FitControl(IDC_READ_FATAL_LABEL));
    LegendPair(m, FitControl(IDC_READ_RECOVERABLE_SWATCH), FitControl(IDC_READ_FATAL_SWATCH));
    m.push_back(Spacer(16));
    LegendPair(m, FitControl(IDC_WRITE_RECOVERABLE_LABEL), FitControl(IDC_WRITE_FATAL_LABEL));
    LegendPair(m, FitControl(IDC_WRITE_RECOVERABLE_SWATCH), FitControl(IDC_WRITE_FATAL_SWATCH));
    m.push_back(Spacer(16));
    LegendPair(m, FitControl(IDC_COMPARE_ERROR_LABEL), FitControl(IDC_BLOCK_SIZE));
    LegendPair(m, FitControl(IDC_COMPARE_ERROR_SWATCH), RestFiller());
    m.insert(m.end(), {EndGroup(), Spacer(-4)});
    // The bottom line.
    m.insert(m.end(), {BeginHGroup(FitSize), FitControl(IDC_MAP_NOTE), RestFiller(),
                       FitControl(IDC_PROMO_LEAD), FitControl(IDC_PROMO_LINK),
                       FitControl(IDC_PROMO_TAIL), EndGroup()});
    m.insert(m.end(), {EndGroup(), EndLayoutMap()});
    return m;
}

int MainDlgMinSizes::KindOf(int32_t controlId) {
    switch (controlId) {
    case IDC_START_BUTTON:
    case IDC_STOP_BUTTON:
    case IDC_REFRESH_BUTTON:
    case IDC_BROWSE_BUTTON:
    case IDC_CLEAR_LOG_BUTTON:
        return ButtonSizes;
    case IDC_CLASS_LABEL:
        return LabelSizes;
    case IDC_INFINITE_CHECK:
    case IDC_DESTRUCTIVE_CHECK:
    case IDC_WRITE_LOG_CHECK:
        return CheckBoxSizes;
    case IDC_DRIVE_LABEL:
    case IDC_LOG_LABEL:
    case IDC_TEST_TYPE_LABEL:
        return LabelSizes;
    case IDC_SPEED:
    case IDC_CURRENT_OPERATION:
    case IDC_LAST_ERROR:
    case IDC_ERROR_COUNT:
    case IDC_MAP:
    case IDC_UNTESTED_LABEL:
    case IDC_GOOD_LABEL:
    case IDC_PROMO_LEAD:
    case IDC_TEST_TYPE_DESCRIPTION:
    case IDC_DESTRUCTIVE_NOTE:
    case IDC_DRIVE_HISTORY:
    case IDC_MAP_NOTE:
        return FieldSizes;
    case IDC_DRIVE_COMBO:
        return DriveListSizes;
    case IDC_TEST_TYPE_COMBO:
        return TestTypeListSizes;
    case IDC_LOG_EDIT:
        return LogPaneSizes;
    default:
        // The legend's labels and swatches answer like the fields.
        return controlId >= IDC_READ_RECOVERABLE_LABEL && controlId <= IDC_WRITE_FATAL_SWATCH
                   ? FieldSizes
                   : -1;
    }
}

void MainDlgMinSizes::Take(const RectOf& rectOf) {
    const LayoutRect start = rectOf(IDC_START_BUTTON);
    const LayoutRect drive = rectOf(IDC_DRIVE_COMBO);
    const LayoutRect testType = rectOf(IDC_TEST_TYPE_COMBO);
    const LayoutRect pane = rectOf(IDC_LOG_EDIT);
    MSizes[ButtonSizes] = {start.Width(), start.Height()};
    MSizes[CheckBoxSizes] = {0, rectOf(IDC_INFINITE_CHECK).Height()};
    MSizes[LabelSizes] = {0, rectOf(IDC_DRIVE_LABEL).Height()};
    MSizes[FieldSizes] = {0, rectOf(IDC_SPEED).Height()};
    MSizes[DriveListSizes] = {drive.Width() * 3 / 4, drive.Height()};
    MSizes[TestTypeListSizes] = {testType.Width(), testType.Height()};
    MSizes[LogPaneSizes] = {pane.Width() / 2, pane.Height() / 2};
}

void MainDlgMinSizes::Take(const CWinMgr& winMgr) {
    Take([&winMgr](int32_t controlId) {
        const LayoutEntry* e = winMgr.FindControl(controlId);
        return e != nullptr ? e->Rect : LayoutRect{};
    });
}

bool MainDlgMinSizes::Answer(WinMgrNotify& request) const {
    const int kind = KindOf(request.ControlId);
    if (kind < 0)
        return false;
    request.Sizes.Minimum = MSizes[kind];
    return true;
}
