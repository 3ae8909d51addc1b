#pragma once
// Reports: the library's one way to tell the user about a failure. A report is a caption kind,
// an exit code and a text. Code 1 is a warning: shown, then the caller goes on. Every other code
// is final: shown, then the library is closed and the process ends with that code.
// With a console the report is written to standard output; otherwise it goes to the message box
// service (platform/messagebox.h). Reports from two threads at once are shown one after the
// other. The library must be open (LmLib::LmInit): a report before that ends the process at
// once with exit code 3.
#include <cstdint>

#include "lmlib/lCheck.h"
#include "lmlib/lString.h"

// Exit codes of reports and of the library's close.
inline constexpr std::uint32_t LmCodeWarning = 1;
inline constexpr std::uint32_t LmCodeFatal = 2;
inline constexpr std::uint32_t LmCodeInternal = 3;
inline constexpr std::uint32_t LmCodeRunTime = 4;
inline constexpr std::uint32_t LmCodeTimeout = 6;
inline constexpr std::uint32_t LmCodeCloseTimeout = 7;

// Caption kinds.
inline constexpr const char* LmKindWarning = "*Warning*";
inline constexpr const char* LmKindFatal = "*Fatal*";
inline constexpr const char* LmKindInternal = "*Fatal* - (Internal)";

// Shows the report; returns only for a warning (code 1), or when a close is already running.
void LmReport(const char* kind, std::uint32_t code, const lString& text);

inline void LmWarning(const lString& message) {
    LmReport(LmKindWarning, LmCodeWarning, message);
}
[[noreturn]] void LmFatal(const lString& message);
[[noreturn]] void LmInternal(const lString& message);
// The message is formatted by SFormat's rules.
[[noreturn]] void LmInternalF(const char* format, ...);
// message + " -- " + LmSysErrText(the calling thread's last system error).
[[noreturn]] void LmFatalSys(const lString& message);
[[noreturn]] void LmInternalSys(const lString& message);
// Caption kind "RunTime error at " + HexStr8(where) + "h", exit code 4.
[[noreturn]] void LmRunTimeError(const lString& text, LmWhere where);

// The system's one-line text for code followed by "(" code ".)"; "Unresolved error code " code
// "." and the same suffix when the system has none. -1: the calling thread's last error.
lString LmSysErrText(std::int32_t code = -1);
