/*
 * Binds the member variables to keywords through an lCfgDef table closed by an all-null entry, and
 * reads and writes them through an lConfig built over that table. Load must come first: until it
 * creates MConfig, the save and store methods write nothing. Only SetReportBesideLog still changes
 * its member without MConfig. Each save skips a value the file already holds; otherwise it marks
 * its keys and writes the whole file.
 */
#include "ui/logic/ProgramSettings.h"

#include "lmlib/FileChecks.h"
#include "lmlib/LmReport.h"
#include "ui/logic/ProgramFilesBase.h"

namespace {

constexpr const char* SettingsExtension = ".Ini";

constexpr const char* KeyWinPosX = "WinPosX";
constexpr const char* KeyWinPosY = "WinPosY";
constexpr const char* KeyWinWidth = "WinWidth";
constexpr const char* KeyWinHeight = "WinHeight";
constexpr const char* KeyLogFn = "LogFn";
constexpr const char* KeyLogEnable = "LogEnable";
constexpr const char* KeyReportBesideLog = "ReportBesideLog";

// One above the smallest signed 32-bit number, in the table's two's complement form.
constexpr uint32_t SignedMinimum = static_cast<uint32_t>(-2147483647);
constexpr uint32_t SignedMaximum = 2147483647;
constexpr uint32_t LogFnMaxLength = 260;

} // namespace

lString SettingsFileName() {
    return ProgramFilesBase() + SettingsExtension;
}

// Each entry gives the keyword, the bound variable, type flags, minimum, maximum, default text and
// description. Width and height take the full unsigned range, and the two switches take 0 or 1.
ProgramSettings::ProgramSettings(const lString& fileName, bool multiInstance)
    : MFileName(fileName), MMultiInstance(multiInstance),
      MTable{{
          {KeyWinPosX, &MWinPosX, cfgSigned, SignedMinimum, SignedMaximum, "100",
           "Window left upper X coordinate", 0},
          {KeyWinPosY, &MWinPosY, cfgSigned, SignedMinimum, SignedMaximum, "100",
           "Window left upper Y coordinate", 0},
          {KeyWinWidth, &MWinWidth, 0, 0, 4294967295u, "800", "Window width", 0},
          {KeyWinHeight, &MWinHeight, 0, 0, 4294967295u, "600", "Window height", 0},
          {KeyLogFn, &MLogFn, cfgString, 0, LogFnMaxLength, "", "Log file name", 0},
          {KeyLogEnable, &MLogEnable, 0, 0, 1, "0", "Enable file logging", 0},
          {KeyReportBesideLog, &MReportBesideLog, 0, 0, 1, "0",
           "Save a report beside each log file", 0},
          {nullptr, nullptr, 0, 0, 0, nullptr, nullptr, 0},
      }} {}

std::optional<LoadedSettings> ProgramSettings::Load(std::span<const ScreenArea> screens,
                                                    WindowMinimum minimum) {
    if (MMultiInstance)
        return std::nullopt;
    // Created before the existence check, so later saves write a file even when none was read.
    MConfig = std::make_unique<lConfig>(MTable.data(), lString());
    if (!FileExists(MFileName))
        return std::nullopt;
    const lString error = MConfig->ParseFile(MFileName);
    if (error.Length() != 0) {
        LmWarning(error);
        // A fresh object sets the defaults again, also over the lines before the bad one.
        MConfig.reset();
        MConfig = std::make_unique<lConfig>(MTable.data(), lString());
        return std::nullopt;
    }
    // Both flags are set after a good parse, so the placement just read is not written back when
    // the window opens.
    MPosInFile = MSizeInFile = true;
    LoadedSettings loaded;
    // The stored rectangle goes through RestoredPlacement with the given screens and minimum
    // before the window gets it.
    loaded.Placement =
        RestoredPlacement({MWinPosX, MWinPosY, MWinWidth, MWinHeight}, screens, minimum);
    loaded.LogEnable = MLogEnable != 0;
    loaded.LogFn = MLogFn;
    loaded.ReportBesideLog = MReportBesideLog != 0;
    return loaded;
}

void ProgramSettings::Store(const char* key1, const char* key2) {
    // Each key is marked with BisAttr before StoreFile writes the file. A caller with one key
    // passes it twice.
    MConfig->BisAttr(key1);
    MConfig->BisAttr(key2);
    MConfig->StoreFile(MFileName);
}

void ProgramSettings::SaveWindowPos(const WindowState& window) {
    // Nothing is written without a loaded config, for a minimised or maximised window, or for a
    // position the file already holds.
    if (!MConfig || !window.Normal ||
        (MPosInFile && MWinPosX == window.Rect.X && MWinPosY == window.Rect.Y))
        return;
    MWinPosX = window.Rect.X;
    MWinPosY = window.Rect.Y;
    Store(KeyWinPosX, KeyWinPosY);
    MPosInFile = true;
}

void ProgramSettings::SaveWindowSize(const WindowState& window) {
    // Cast to the unsigned type of the bound variables so the comparison below matches them.
    const auto width = static_cast<uint32_t>(window.Rect.Width);
    const auto height = static_cast<uint32_t>(window.Rect.Height);
    if (!MConfig || !window.Normal || (MSizeInFile && MWinWidth == width && MWinHeight == height))
        return;
    MWinWidth = width;
    MWinHeight = height;
    Store(KeyWinWidth, KeyWinHeight);
    MSizeInFile = true;
}

void ProgramSettings::StoreAtClose(bool logBoxTicked) {
    if (!MConfig)
        return;
    // MLogFn was set earlier through SetLogFn; here only the box state changes, and both keys are
    // written.
    MLogEnable = logBoxTicked ? 1 : 0;
    Store(KeyLogFn, KeyLogEnable);
}

void ProgramSettings::SetReportBesideLog(bool beside) {
    // The member changes even without a config, so ReportBesideLog() gives the new choice for this
    // run.
    MReportBesideLog = beside ? 1 : 0;
    if (MConfig)
        Store(KeyReportBesideLog, KeyReportBesideLog);
}
