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

// One above the smallest signed 32-bit number, in the table's two's complement form.
constexpr uint32_t SignedMinimum = static_cast<uint32_t>(-2147483647);
constexpr uint32_t SignedMaximum = 2147483647;
constexpr uint32_t LogFnMaxLength = 260;

} // namespace

lString SettingsFileName() {
    return ProgramFilesBase() + SettingsExtension;
}

ProgramSettings::ProgramSettings(const lString& fileName, bool multiInstance)
    : m_fileName(fileName), m_multiInstance(multiInstance),
      m_table{{
          {KeyWinPosX, &m_winPosX, cfgSigned, SignedMinimum, SignedMaximum, "100",
           "Window left upper X coordinate", 0},
          {KeyWinPosY, &m_winPosY, cfgSigned, SignedMinimum, SignedMaximum, "100",
           "Window left upper Y coordinate", 0},
          {KeyWinWidth, &m_winWidth, 0, 0, 4294967295u, "800", "Window width", 0},
          {KeyWinHeight, &m_winHeight, 0, 0, 4294967295u, "600", "Window height", 0},
          {KeyLogFn, &m_logFn, cfgString, 0, LogFnMaxLength, "", "Log file name", 0},
          {KeyLogEnable, &m_logEnable, 0, 0, 1, "0", "Enable file logging", 0},
          {nullptr, nullptr, 0, 0, 0, nullptr, nullptr, 0},
      }} {}

std::optional<LoadedSettings> ProgramSettings::Load(std::span<const ScreenArea> screens) {
    if (m_multiInstance)
        return std::nullopt;
    m_config = std::make_unique<lConfig>(m_table.data(), lString());
    if (!FileExists(m_fileName))
        return std::nullopt;
    const lString error = m_config->ParseFile(m_fileName);
    if (error.Length() != 0) {
        LmWarning(error);
        // A fresh object sets the defaults again, also over the lines before the bad one.
        m_config.reset();
        m_config = std::make_unique<lConfig>(m_table.data(), lString());
        return std::nullopt;
    }
    LoadedSettings loaded;
    loaded.placement = RestoredPlacement({m_winPosX, m_winPosY, m_winWidth, m_winHeight}, screens);
    loaded.logEnable = m_logEnable != 0;
    loaded.logFn = m_logFn;
    return loaded;
}

void ProgramSettings::Store(const char* key1, const char* key2) {
    m_config->BisAttr(key1);
    m_config->BisAttr(key2);
    m_config->StoreFile(m_fileName);
}

void ProgramSettings::SaveWindowPos(const WindowState& window) {
    if (!m_config || !window.normal)
        return;
    m_winPosX = window.rect.x;
    m_winPosY = window.rect.y;
    Store(KeyWinPosX, KeyWinPosY);
}

void ProgramSettings::SaveWindowSize(const WindowState& window) {
    if (!m_config || !window.normal)
        return;
    m_winWidth = static_cast<uint32_t>(window.rect.width);
    m_winHeight = static_cast<uint32_t>(window.rect.height);
    Store(KeyWinWidth, KeyWinHeight);
}

void ProgramSettings::StoreAtClose(bool logBoxTicked) {
    if (!m_config)
        return;
    m_logEnable = logBoxTicked ? 1 : 0;
    Store(KeyLogFn, KeyLogEnable);
}
