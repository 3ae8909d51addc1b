#pragma once
// Control ids of the main dialog and its template: every control's kind, text and rectangle in
// dialog units, in template order (the order is also the tab order). The window builds its
// controls from this table and the layout map refers to the same ids.

#include <array>
#include <cstdint>

// Template size in dialog units and the font the dialog units come from.
inline constexpr int DrevantaDlgWidth = 478;
inline constexpr int DrevantaDlgHeight = 313;
inline constexpr int DrevantaDlgFontPoints = 8;

// Drive and test selection
inline constexpr int IDC_DRIVE_LABEL = 1042;
inline constexpr int IDC_DRIVE_COMBO = 1000;
inline constexpr int IDC_REFRESH_BUTTON = 1009;
inline constexpr int IDC_DRIVE_HISTORY = 1067; // the selected drive's earlier results in a line
inline constexpr int IDC_TEST_TYPE_LABEL = 1044;
inline constexpr int IDC_TEST_TYPE_COMBO = 1031;
inline constexpr int IDC_INFINITE_CHECK = 1024;
inline constexpr int IDC_DESTRUCTIVE_CHECK = 1063; // quick check only
inline constexpr int IDC_START_BUTTON = 1004;
inline constexpr int IDC_STOP_BUTTON = 1013;
// What the selected test type answers, how long it takes and whether it erases the drive
inline constexpr int IDC_TEST_TYPE_DESCRIPTION = 1064;
inline constexpr int IDC_DESTRUCTIVE_NOTE = 1065; // "Destructive" in words, for the quick check
// Log file and log pane
inline constexpr int IDC_WRITE_LOG_CHECK = 1025;
inline constexpr int IDC_LOG_FILE_EDIT = 1026;
inline constexpr int IDC_BROWSE_BUTTON = 1028;
inline constexpr int IDC_LOG_LABEL = 1034;
inline constexpr int IDC_LOG_EDIT = 1027;
inline constexpr int IDC_CLEAR_LOG_BUTTON = 1032;
// Status fields
inline constexpr int IDC_CURRENT_OPERATION_LABEL = 1037;
inline constexpr int IDC_CURRENT_OPERATION = 1014;
inline constexpr int IDC_COMMON_STATE_LABEL = 1038; // never shown
inline constexpr int IDC_COMMON_STATE = 1015;       // never shown or written
inline constexpr int IDC_LAST_ERROR_LABEL = 1039;
inline constexpr int IDC_LAST_ERROR = 1016;
inline constexpr int IDC_ERROR_COUNT = 1017;
inline constexpr int IDC_ERROR_COUNT_LABEL = 1040;
inline constexpr int IDC_SPEED = 1023;       // never shown, only cleared
inline constexpr int IDC_SPEED_LABEL = 1035; // never shown
// Device map, promotional line, legend
inline constexpr int IDC_MAP = 1033;
inline constexpr int IDC_MAP_LABEL = 1041;
inline constexpr int IDC_PROMO_LEAD = 1047;
inline constexpr int IDC_PROMO_LINK = 1048;
inline constexpr int IDC_PROMO_TAIL = 1049;
inline constexpr int IDC_LEGEND_LABEL = 1043;
inline constexpr int IDC_UNTESTED_LABEL = 1045;
inline constexpr int IDC_GOOD_LABEL = 1046;
inline constexpr int IDC_READ_RECOVERABLE_LABEL = 1050;
inline constexpr int IDC_READ_FATAL_LABEL = 1051;
inline constexpr int IDC_WRITE_RECOVERABLE_LABEL = 1052;
inline constexpr int IDC_WRITE_FATAL_LABEL = 1053;
inline constexpr int IDC_COMPARE_ERROR_LABEL = 1054;
inline constexpr int IDC_UNTESTED_SWATCH = 1055;
inline constexpr int IDC_GOOD_SWATCH = 1056;
inline constexpr int IDC_READ_RECOVERABLE_SWATCH = 1057;
inline constexpr int IDC_READ_FATAL_SWATCH = 1058;
inline constexpr int IDC_COMPARE_ERROR_SWATCH = 1059;
inline constexpr int IDC_WRITE_RECOVERABLE_SWATCH = 1060;
inline constexpr int IDC_WRITE_FATAL_SWATCH = 1061;
inline constexpr int IDC_BLOCK_SIZE = 1062;
inline constexpr int IDC_MAP_NOTE = 1066; // what a sampled (quick check) map leaves untested
// The answer of the last test, above the device map
inline constexpr int IDC_RESULT_PANEL = 1070;
// Write and read speed over the drive, beside the log pane, and the speed class the drive claims
inline constexpr int IDC_SPEED_GRAPH = 1071;
inline constexpr int IDC_CLASS_LABEL = 1072;
inline constexpr int IDC_CLASS_COMBO = 1073;
// One row per drive while several are tested at once, above the log; hidden for one drive.
inline constexpr int IDC_STATION_ROWS = 1074;

// Menu bar and system-menu commands (the toolkit takes menu ids below 0x7FFF only).
inline constexpr int ID_ABOUT_COMMAND = 30771;
inline constexpr int ID_EXIT_COMMAND = 30772;
inline constexpr int ID_SAVE_REPORT_COMMAND = 30773;
inline constexpr int ID_REPORT_BESIDE_LOG_COMMAND = 30774;
inline constexpr int ID_SEVERAL_DRIVES_COMMAND = 30775;
// Windows keeps the low four bits of a system-menu command for itself.
inline constexpr int IDM_ABOUTBOX = 16;

enum class DlgControlKind : uint8_t {
    Label,    // static text
    Field,    // static text with a sunken edge (status fields, map, swatches)
    DropList, // drop-down list
    Button,   // push button
    CheckBox,
    Edit,        // single-line edit field
    LogPane,     // multi-line read-only edit with a vertical scroll bar
    ResultPanel, // the answer of the last test: headline, sentences and next step
    SpeedGraph,  // write and read speed over the drive's position
    StationRows, // one row per drive tested at once
};

struct DlgControl {
    int Id;
    DlgControlKind Kind;
    const char* Text;
    int X, Y, Width, Height; // dialog units
    bool Hidden;
};

inline constexpr std::array<DlgControl, 55> DrevantaDlgTemplate{{
    {IDC_DRIVE_LABEL, DlgControlKind::Label, "Select flash &drive/card:", 7, 7, 78, 10, false},
    {IDC_DRIVE_COMBO, DlgControlKind::DropList, "", 7, 16, 224, 337, false},
    {IDC_REFRESH_BUTTON, DlgControlKind::Button, "Re&fresh", 235, 15, 50, 14, false},
    {IDC_DRIVE_HISTORY, DlgControlKind::Label, "", 7, 32, 278, 8, false},
    {IDC_TEST_TYPE_LABEL, DlgControlKind::Label, "Select t&est type:", 299, 6, 78, 10, false},
    {IDC_TEST_TYPE_COMBO, DlgControlKind::DropList, "", 299, 16, 114, 63, false},
    {IDC_INFINITE_CHECK, DlgControlKind::CheckBox, "&Infinite test", 299, 30, 49, 10, false},
    {IDC_DESTRUCTIVE_CHECK, DlgControlKind::CheckBox, "Dest&ructive", 352, 30, 56, 10, false},
    {IDC_START_BUTTON, DlgControlKind::Button, "&Start test", 421, 7, 50, 14, false},
    {IDC_STOP_BUTTON, DlgControlKind::Button, "S&top test", 421, 25, 50, 14, false},
    {IDC_TEST_TYPE_DESCRIPTION, DlgControlKind::Label, "", 7, 42, 256, 8, false},
    {IDC_DESTRUCTIVE_NOTE, DlgControlKind::Label, "", 267, 42, 204, 8, false},
    {IDC_WRITE_LOG_CHECK, DlgControlKind::CheckBox, "Write &log file", 7, 49, 56, 10, false},
    {IDC_LOG_FILE_EDIT, DlgControlKind::Edit, "", 68, 47, 349, 14, false},
    {IDC_BROWSE_BUTTON, DlgControlKind::Button, "&Browse...", 421, 47, 50, 14, false},
    {IDC_STATION_ROWS, DlgControlKind::StationRows, "", 7, 64, 0, 0, true},
    {IDC_LOG_LABEL, DlgControlKind::Label, "L&og:", 11, 64, 15, 10, false},
    {IDC_LOG_EDIT, DlgControlKind::LogPane, "", 7, 74, 284, 69, false},
    {IDC_SPEED_GRAPH, DlgControlKind::SpeedGraph, "", 295, 64, 176, 79, false},
    {IDC_CLASS_LABEL, DlgControlKind::Label, "Claimed s&peed class:", 295, 148, 72, 8, false},
    {IDC_CLASS_COMBO, DlgControlKind::DropList, "", 369, 146, 44, 120, false},
    {IDC_CLEAR_LOG_BUTTON, DlgControlKind::Button, "&Clear log", 421, 146, 50, 14, false},
    {IDC_CURRENT_OPERATION_LABEL, DlgControlKind::Label, "Current operation:", 11, 164, 61, 8,
     false},
    {IDC_CURRENT_OPERATION, DlgControlKind::Field, "", 75, 163, 396, 10, false},
    {IDC_COMMON_STATE_LABEL, DlgControlKind::Label, "Common state:", 11, 177, 50, 8, true},
    {IDC_COMMON_STATE, DlgControlKind::Field, "", 75, 176, 396, 10, true},
    {IDC_LAST_ERROR_LABEL, DlgControlKind::Label, "Last error:", 11, 190, 35, 8, false},
    {IDC_LAST_ERROR, DlgControlKind::Field, "", 75, 189, 396, 10, false},
    {IDC_ERROR_COUNT, DlgControlKind::Field, "", 75, 202, 396, 10, false},
    {IDC_ERROR_COUNT_LABEL, DlgControlKind::Label, "Error count:", 11, 203, 53, 8, false},
    {IDC_SPEED, DlgControlKind::Field, "", 75, 150, 158, 10, true},
    {IDC_SPEED_LABEL, DlgControlKind::Label, "Current speed:", 11, 151, 50, 8, true},
    {IDC_RESULT_PANEL, DlgControlKind::ResultPanel, "", 7, 215, 464, 42, false},
    {IDC_MAP, DlgControlKind::Field, "Static", 75, 261, 396, 10, false},
    {IDC_MAP_LABEL, DlgControlKind::Label, "Device map:", 11, 262, 53, 8, false},
    {IDC_PROMO_LEAD, DlgControlKind::Label, "Usage and keys:", 240, 298, 68, 8, false},
    {IDC_PROMO_LINK, DlgControlKind::Label, "README file", 308, 298, 65, 8, false},
    {IDC_PROMO_TAIL, DlgControlKind::Label, "opens in a text viewer", 373, 298, 98, 8, false},
    {IDC_LEGEND_LABEL, DlgControlKind::Label, "Map legend:", 11, 275, 58, 8, false},
    {IDC_UNTESTED_LABEL, DlgControlKind::Label, "Untested:", 75, 275, 34, 8, false},
    {IDC_GOOD_LABEL, DlgControlKind::Label, "Good:", 75, 287, 31, 8, false},
    {IDC_READ_RECOVERABLE_LABEL, DlgControlKind::Label, "Recoverable read error:", 130, 275, 81, 8,
     false},
    {IDC_READ_FATAL_LABEL, DlgControlKind::Label, "Fatal read error:", 130, 287, 70, 8, false},
    {IDC_WRITE_RECOVERABLE_LABEL, DlgControlKind::Label, "Recoverable write error:", 237, 275, 83,
     8, false},
    {IDC_WRITE_FATAL_LABEL, DlgControlKind::Label, "Fatal write error:", 237, 287, 58, 8, false},
    {IDC_COMPARE_ERROR_LABEL, DlgControlKind::Label, "Comparsion error:", 340, 275, 62, 8, false},
    {IDC_UNTESTED_SWATCH, DlgControlKind::Field, "Un", 109, 275, 8, 8, false},
    {IDC_GOOD_SWATCH, DlgControlKind::Field, "Go", 109, 287, 8, 8, false},
    {IDC_READ_RECOVERABLE_SWATCH, DlgControlKind::Field, "Rr", 212, 275, 8, 8, false},
    {IDC_READ_FATAL_SWATCH, DlgControlKind::Field, "Ru", 212, 287, 8, 8, false},
    {IDC_COMPARE_ERROR_SWATCH, DlgControlKind::Field, "Co", 405, 275, 8, 8, false},
    {IDC_WRITE_RECOVERABLE_SWATCH, DlgControlKind::Field, "Wr", 320, 275, 8, 8, false},
    {IDC_WRITE_FATAL_SWATCH, DlgControlKind::Field, "Wu", 320, 287, 8, 8, false},
    {IDC_BLOCK_SIZE, DlgControlKind::Label, "Block size: XXMB", 340, 287, 62, 8, false},
    {IDC_MAP_NOTE, DlgControlKind::Label, "", 11, 298, 225, 8, false},
}};
