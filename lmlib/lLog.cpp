#include "lmlib/lLog.h"

#include <mutex>
#include <string>

#include "lmlib/FileNames.h"
#include "lmlib/LmHelpers.h"
#include "lmlib/LmReport.h"
#include "lmlib/LmState.h"
#include "lmlib/lFile.h"
#include "platform/files.h"

namespace {

// Each line is in the file when it is logged, after whatever another writer appended.
constexpr std::uint32_t LogMode = lFile::FmAppend | lFile::FmWrite | lFile::FmNormal |
                                  lFile::FmWriteThrough | lFile::FmOrdinaryOnly | lFile::SoftErrors;
constexpr const char* DefaultExtension = "Log";
constexpr const char* StartBannerHead = "++++++++++++ Start of logging ";
constexpr const char* StartBannerTail = " ++++++++++++";
constexpr const char* StopBannerHead = "------------  Stop of logging ";
constexpr const char* StopBannerTail = " ------------";
constexpr const char* PendingLineText = "~lLog while ClString is non-empty";
constexpr const char* NotOrdinaryText = "\" is not an ordinary file.";

// One lock for every log operation and for the registration the report hook reads: the log is
// written from the test thread while the user-interface thread flushes or destroys it, and a
// report may arrive on either. Recursive, because a report made inside a log operation comes
// back through the hook on the same thread.
std::recursive_mutex& LogLock() {
    static std::recursive_mutex lock;
    return lock;
}

// Date and time from one reading of the clock, so a line written at midnight is not stamped
// with the new date and the old time.
lString Stamp(char datePad, const char* between) {
    const lTime now = LmNow();
    return DateStr(now, datePad) + between + TimeStr(now, 0);
}

// Whether name, if it names an existing file with text, ends with a line break.
bool EndsWithLineBreak(const lString& name) {
    lFile file(name, lFile::FmRead | lFile::FmNormal | lFile::FmOrdinaryOnly | lFile::SoftErrors);
    if (!file.IsOpen() || file.Size() == 0)
        return true;
    file.Seek(file.Size() - 1);
    char last = 0;
    return file.Read(&last, 1) != 1 || last == '\n';
}

} // namespace

lLog::lLog(const lString& name) {
    std::lock_guard guard(LogLock());
    Name = DefaultExt(name, DefaultExtension);
    // A folder, a device or a pipe is refused by the name as given too: the extension rule must
    // not turn it into a new file beside it.
    for (const lString& candidate : {name, Name}) {
        if (!Refused && platform::KindOfPath(std::string(candidate.CStr(), candidate.Length())) ==
                            platform::PathKind::Other) {
            Refused = true;
            LastError = static_cast<std::uint32_t>(platform::kErrNotOrdinary);
            ErrorText = "\"" + candidate + NotOrdinaryText;
        }
    }
    LmState* state = LmLib::State();
    state->Log = this;
    state->OutputHook = &lLog::LogHook;
    WriteLog(StartBannerHead + Stamp('\0', " at ") + StartBannerTail);
}

lLog::~lLog() {
    std::lock_guard guard(LogLock());
    Check.Enter("lLog::~lLog", LM_CALLER());
    if (ClString.Length() != 0)
        LmInternal(PendingLineText);
    WriteLog(StopBannerHead + Stamp('\0', " at ") + StopBannerTail);
    WriteLog("");
    File.reset();
    LmState* state = LmLib::State();
    state->Log = nullptr;
    state->OutputHook = nullptr;
    state->LogLine = ""; // a report cut short by the release is not carried into the next log
    Check.Kill("lLog::~lLog", LM_CALLER());
}

void lLog::Log(char kind, const lString& text) {
    std::lock_guard guard(LogLock());
    Check.Enter("lLog::Log", LM_CALLER());
    ClString = Stamp(' ', "  ") + " " + lString(kind) + " ";
    ClString += text;
    std::uint32_t length = ClString.Length();
    while (length > 0 && (ClString[length - 1] == '\r' || ClString[length - 1] == '\n'))
        --length;
    if (length < ClString.Length())
        ClString.Delete(length, ClString.Length() - length);
    WriteLog(ClString);
    ClString = "";
}

void lLog::Flush() {
    std::lock_guard guard(LogLock());
    Check.Enter("lLog::Flush", LM_CALLER());
    if (File) {
        File->Flush();
        iTakeOverError();
    }
}

std::uint32_t lLog::GetLastError() const {
    std::lock_guard guard(LogLock());
    Check.Test("lLog::GetLastError", LM_CALLER());
    return LastError;
}

lString lLog::GetErrorText() const {
    std::lock_guard guard(LogLock());
    Check.Test("lLog::GetErrorText", LM_CALLER());
    return ErrorText;
}

void lLog::WriteLog(const lString& line) {
    Check.Enter("lLog::WriteLog", LM_CALLER());
    if (Refused)
        return;
    if (!File) {
        const bool ended = EndsWithLineBreak(Name);
        File = std::make_unique<lFile>(Name, LogMode);
        iTakeOverError();
        if (!File)
            return;
        if (!ended) {
            File->WriteLn("");
            iTakeOverError();
            if (!File)
                return;
        }
    }
    File->WriteLn(line);
    iTakeOverError();
}

// A failed file is released; the next line opens it again.
void lLog::iTakeOverError() {
    if (File->LastError == 0)
        return;
    LastError = File->LastError;
    ErrorText = File->ErrorText;
    File.reset();
}

void lLog::LogHook(char c) {
    std::lock_guard guard(LogLock());
    LmState* state = LmLib::State();
    lLog* log = state->Log;
    if (log == nullptr)
        return;
    // A report raised while the copy is written must not be copied again.
    const LmOutputHook hook = state->OutputHook.exchange(nullptr);
    lString& line = state->LogLine;
    if (c != '\0') {
        line += c;
    } else {
        std::uint32_t lead = 0;
        while (lead < line.Length() && static_cast<unsigned char>(line[lead]) <= ' ')
            ++lead;
        if (lead > 0)
            line.Delete(0, lead);
        log->Log(KindReport, line);
        log->Flush();
        line = "";
    }
    state->OutputHook = hook;
}
