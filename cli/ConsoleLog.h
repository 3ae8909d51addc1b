#pragma once

#include "cli/ConsoleOutput.h"
#include "device/DriveDiscovery.h"
#include "lmlib/lString.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

class lLog;

// The console's log pane: every line gets the elapsed-time stamp of the window's log pane and
// goes to standard output and, when one is open, to the log file. Used from the test thread
// and the main thread. The drive probe's trace lines (/Debug) go to the log file only, or to
// standard error when there is none.
//
// Beside other drives' logs, every line on standard output starts with the drive's prefix
// ("[sdb] "), which its own log file leaves out, and the status goes to the live line the
// station keeps for the drive.
class ConsoleLog final : public DriveTrace {
public:
    using StatusSink = std::function<void(std::string_view status)>;

    explicit ConsoleLog(ConsoleOutput& output);
    ConsoleLog(ConsoleOutput& output, std::string prefix, StatusSink status);
    ~ConsoleLog() override;

    // Opens the log file (appending, with its start banner). On failure returns false with the
    // file's error text in error.
    bool OpenFile(const lString& name, lString& error);
    // Writes the file's stop banner and closes it.
    void CloseFile();
    // Whether a line could not be written to the file (its error was shown then).
    bool FileFailed();
    // Whether a line could not be written to standard output.
    bool OutputFailed() { return Output.WriteError() != 0; }

    void Append(const lString& text);
    void Status(const lString& text);
    void DebugLog(const lString& line) override;

private:
    // Writes one line of kind to the file; a file that fails is closed with its error shown.
    void LogToFileLocked(char kind, const lString& line);

    ConsoleOutput& Output;
    const std::string Prefix;
    const StatusSink OnStatus;
    std::mutex FileLock;
    std::unique_ptr<lLog> File;
    bool Failed = false;
};
