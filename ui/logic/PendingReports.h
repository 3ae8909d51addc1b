#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

// What the test thread reports to the window between two timer ticks: log lines, and the latest
// texts of the "Last error" and error-count fields. The thread adds without ever waiting for the
// window; the window takes everything at once and shows it in one go. Characters the log pane
// would cut anyway are dropped as they arrive, so a flood of lines costs bounded memory.
class PendingReports {
public:
    struct Batch {
        // The lines in order, the last one whole; what comes before it is cut to the pane's
        // limit, possibly inside a line, as the pane itself cuts.
        std::string Lines;
        size_t LastLineLength = 0;
        std::optional<std::string> LastError;
        std::optional<std::string> ErrorCount;
    };

    // keep: how many characters before its newest line the log pane keeps.
    explicit PendingReports(size_t keep) : Keep(keep) {}

    // One line with its line break.
    void AddLine(std::string_view line);
    void SetLastError(std::string_view text);
    void SetErrorCount(std::string_view text);
    // Everything reported since the last call; the store is empty afterwards.
    Batch Take();

private:
    std::mutex Lock;
    const size_t Keep;
    // The lines before the newest, allowed to grow to twice Keep before they are cut, so a
    // flood does not move the kept characters at every line.
    std::string Head;
    std::string Newest;
    std::optional<std::string> LastError;
    std::optional<std::string> ErrorCount;
};
