#pragma once
// The program's settings between runs: the main window's placement and the log file settings,
// kept in a keyword file. Nothing here touches a window; ui/DialogSettings.h connects it to one.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "lmlib/lConfig.h"
#include "lmlib/lString.h"
#include "ui/logic/WindowPlacement.h"

// The name of the settings file: ProgramFilesBase() + ".Ini".
lString SettingsFileName();

// What a successfully read settings file asks the window to show.
struct LoadedSettings {
    ScreenArea Placement; // outer rectangle, already brought onto a screen
    bool LogEnable = false;
    lString LogFn;
    bool ReportBesideLog = false;
};

// A window's outer rectangle and whether it is in its normal state (neither minimised nor
// maximised); only a normal placement is stored.
struct WindowState {
    ScreenArea Rect;
    bool Normal = true;
};

class ProgramSettings {
public:
    // In multi-instance mode the file is neither read nor written.
    ProgramSettings(const lString& fileName, bool multiInstance);
    ProgramSettings(const ProgramSettings&) = delete;
    ProgramSettings& operator=(const ProgramSettings&) = delete;

    // Reads the file. Nothing is to be applied (empty result) in multi-instance mode, without a
    // file, or when the file cannot be parsed: then the parser's message is shown as a warning and
    // the defaults hold.
    std::optional<LoadedSettings> Load(std::span<const ScreenArea> screens,
                                       WindowMinimum minimum = {});

    // After the window has moved, and after it has been resized and laid out. A placement the
    // file already holds is not written again, so opening the window leaves the file alone.
    void SaveWindowPos(const WindowState& window);
    void SaveWindowSize(const WindowState& window);
    // At close: whether the log box is ticked, with the log file name last opened.
    void StoreAtClose(bool logBoxTicked);

    // Whether every test's report also goes beside its log file (<log file>.json); stored at
    // once.
    bool ReportBesideLog() const { return MReportBesideLog != 0; }
    void SetReportBesideLog(bool beside);

    // The log file last opened successfully; stored at close.
    void SetLogFn(const lString& name) { MLogFn = name; }
    const lString& LogFn() const { return MLogFn; }

private:
    void Store(const char* key1, const char* key2);

    lString MFileName;
    bool MMultiInstance;
    // The variables the keyword table binds.
    int32_t MWinPosX = 0;
    int32_t MWinPosY = 0;
    uint32_t MWinWidth = 0;
    uint32_t MWinHeight = 0;
    lString MLogFn;
    uint32_t MLogEnable = 0;
    uint32_t MReportBesideLog = 0;
    // Whether the file holds the position and the size above.
    bool MPosInFile = false;
    bool MSizeInFile = false;
    std::array<lCfgDef, 8> MTable;
    std::unique_ptr<lConfig> MConfig; // null until loaded, and in multi-instance mode
};
