#include "lmlib/LmReport.h"

#include <cstdarg>
#include <cstring>
#include <mutex>

#include "lmlib/LmHelpers.h"
#include "lmlib/LmState.h"
#include "lmlib/SFormat.h"
#include "platform/console.h"
#include "platform/errors.h"
#include "platform/messagebox.h"
#include "platform/process.h"

namespace {

constexpr const char* CaptionSeparator = " -- ";
constexpr const char* TextSeparator = " - ";
constexpr const char* LineBreak = "\r\n";
constexpr const char* RunTimeKind = "RunTime error at ";
constexpr const char* RunTimeKindEnd = "h";
constexpr const char* BadObjectText = "Uninitialized object reference by \"";
// A message box holds caption, NUL and text within this many characters, its terminator
// included.
constexpr std::uint32_t BoxLimit = 10240;
// Only the low 15 bits of a report's code count.
constexpr std::uint32_t CodeMask = 0x7FFF;

// One report at a time: a second thread waits until the first has been shown (and, for a
// final report, until the process has ended).
std::recursive_mutex ReportLock;

platform::MessageIcon IconOf(std::uint32_t code) {
    if (code == LmCodeWarning) {
        return platform::MessageIcon::Warning;
    }
    return code == 0 ? platform::MessageIcon::Information : platform::MessageIcon::Error;
}

// What a report prints: to the console text (NULs dropped) or the box buffer (within its
// limit), and every character to the output hook.
class ReportPrinter {
public:
    ReportPrinter(bool console, LmOutputHook hook) : Console(console), Hook(hook) {}

    void Print(const char* text, std::uint32_t length) {
        for (std::uint32_t i = 0; i < length; ++i) {
            Put(text[i]);
            HookOnly(text[i]);
        }
    }
    void Print(const char* text) { Print(text, static_cast<std::uint32_t>(std::strlen(text))); }
    void Print(const lString& text) { Print(text.CStr(), text.Length()); }

    // Into the console text or box buffer only.
    void Put(char c) {
        if (Console) {
            if (c != 0) {
                Text += c;
            }
        } else if (Text.Length() < BoxLimit - 1) {
            Text += c;
        }
    }
    void HookOnly(char c) {
        if (Hook != nullptr) {
            Hook(c);
        }
    }
    void HookOnly(const char* text) {
        for (; *text != 0; ++text) {
            HookOnly(*text);
        }
    }

    const lString& Collected() const { return Text; }

private:
    bool Console;
    LmOutputHook Hook;
    lString Text;
};

void ShowBox(const LmState& state, const lString& buffer, std::uint32_t code) {
    const char* caption = buffer.CStr();
    const std::uint32_t captionLength = static_cast<std::uint32_t>(std::strlen(caption));
    // The caption may have filled the whole buffer, leaving no separator and no text.
    const char* text = captionLength < buffer.Length() ? caption + captionLength + 1 : "";
    platform::ShowMessageBox(state.OwnerWindow.load(), caption, text, IconOf(code));
}

} // namespace

LmWhere LmCodeWhere(const void* address) {
    return platform::CodeLocation(address);
}

void LmReport(const char* kind, std::uint32_t code, const lString& text) {
    LmState* state = LmLib::State();
    if (state == nullptr) {
        platform::BreakIntoDebugger();
        platform::ExitProcess(LmCodeInternal);
    }
    std::unique_lock<std::recursive_mutex> guard(ReportLock);
    const bool console = state->HasConsole();
    ReportPrinter printer(console, state->OutputHook.load());
    if (console) {
        printer.Print(LineBreak);
    }
    printer.Print(state->ProgramName);
    printer.Print(CaptionSeparator);
    printer.Print(kind);
    if (console) {
        printer.Print(TextSeparator);
    } else {
        printer.Put(char{0});
        printer.HookOnly(TextSeparator);
    }
    printer.Print(text);
    if (console) {
        printer.Print(LineBreak);
        platform::WriteStdOut(printer.Collected().Bytes(), printer.Collected().Length());
    }
    printer.HookOnly(char{0});
    if (!console) {
        ShowBox(*state, printer.Collected(), code);
    }
    code &= CodeMask;
    if (code == LmCodeWarning) {
        return;
    }
    LmLib::LmClose(code);
}

namespace {

// A final report that came back (a close was already running) must still not return.
[[noreturn]] void FinalReport(const char* kind, std::uint32_t code, const lString& text) {
    LmReport(kind, code, text);
    platform::ExitProcess(code);
}

} // namespace

void LmFatal(const lString& message) {
    FinalReport(LmKindFatal, LmCodeFatal, message);
}

void LmInternal(const lString& message) {
    FinalReport(LmKindInternal, LmCodeInternal, message);
}

void LmInternalF(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const lString message = SFormatV(format, args);
    va_end(args);
    LmInternal(message);
}

void LmFatalSys(const lString& message) {
    const int error = platform::LastError();
    LmFatal(message + CaptionSeparator + LmSysErrText(error));
}

void LmInternalSys(const lString& message) {
    const int error = platform::LastError();
    LmInternal(message + CaptionSeparator + LmSysErrText(error));
}

void LmRunTimeError(const lString& text, LmWhere where) {
    const LmState* state = LmLib::State();
    if (state == nullptr || state->InitState.load() != LmState::Open) {
        platform::BreakIntoDebugger();
    }
    FinalReport((lString(RunTimeKind) + HexStr8(where) + RunTimeKindEnd).CStr(), LmCodeRunTime,
                text);
}

void LmBadObject(const char* name, LmWhere where) {
    LmRunTimeError(lString(BadObjectText) + name + "\"", where);
}

lString LmSysErrText(std::int32_t code) {
    if (code == -1) {
        code = platform::LastError();
    }
    return lString(platform::ErrorText(code).c_str());
}
