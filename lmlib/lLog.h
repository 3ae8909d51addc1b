#pragma once
// lLog: a text log file of stamped event lines framed by start and stop banners, appended to
// across runs; each line reaches the file (not the medium) when it is logged, after whatever
// another program appended meanwhile. File errors never end the process: they are recorded in
// LastError and ErrorText for the owner to show, and the next line opens the file again. While a
// log exists it receives a copy of every report as a line of kind '!', flushed at once, so a
// fatal error is in the file before the process ends.
// Thread use: event lines may come from one thread while another flushes or destroys the log and
// reports come from any thread; every operation holds one process-wide lock, so nothing overlaps
// and the lines of each thread keep their order.
#include <cstdint>
#include <memory>

#include "lmlib/lCheck.h"
#include "lmlib/lString.h"

class lFile;

class lLog {
public:
    // Kinds of event lines.
    static constexpr char KindInfo = 'i';
    static constexpr char KindDebug = 'd';
    static constexpr char KindReport = '!';

    // Appends to name (".Log" added when it has no extension) and writes the start banner; a
    // name that leads to anything but an ordinary file is refused (see GetLastError()).
    explicit lLog(const lString& name);
    // Writes the stop banner and an empty line, closes the file and unregisters the log.
    ~lLog();
    lLog(const lLog&) = delete;
    lLog& operator=(const lLog&) = delete;

    // One line: date, time, kind and text, without CR and LF at its end.
    void Log(char kind, const lString& text);
    void Flush();

    const lString& GetName() const { return Name; }
    // The first file error and its message, for the owner to read after each call (once set,
    // never cleared).
    std::uint32_t GetLastError() const;
    lString GetErrorText() const;

private:
    void WriteLog(const lString& line);
    void iTakeOverError();
    static void LogHook(char c);

    std::unique_ptr<lFile> File;
    lString Name;
    lString ClString;
    bool Refused = false;
    std::uint32_t LastError = 0;
    lString ErrorText;
    lCheck Check{"lLog constructor"};
};
