// Report lines handed from the test thread to the log pane in batches: what the pane ends up
// with, the bound on what waits, the order across threads, and the field texts.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ui/logic/LogPaneTrim.h"
#include "ui/logic/PendingReports.h"

namespace {

// The pane as it behaves for one line at a time: its last `keep` characters, then the line.
std::string AppendOneByOne(std::string pane, const std::vector<std::string>& lines, size_t keep) {
    for (const std::string& line : lines) {
        if (pane.size() > keep)
            pane.erase(0, pane.size() - keep);
        pane += line;
    }
    return pane;
}

// The pane given a whole batch at once, cut as CutForAppend says.
std::string AppendBatch(std::string pane, const PendingReports::Batch& batch, size_t keep) {
    if (batch.Lines.empty())
        return pane;
    const LogPaneCut cut =
        CutForAppend(pane.size(), batch.Lines.size(), batch.LastLineLength, keep);
    pane.erase(0, cut.FromPane);
    return pane + batch.Lines.substr(cut.FromLines);
}

std::vector<std::string> Lines(size_t count, size_t length, char first) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < count; ++i) {
        std::string line(length - 2, static_cast<char>(first + i % 26));
        lines.push_back(line + "\r\n");
    }
    return lines;
}

TEST(PendingReports, ABatchLeavesThePaneAsLinesOneAtATimeWould) {
    struct Case {
        size_t Keep;
        size_t PaneLength;
        size_t Count;
        size_t LineLength;
    };
    const Case cases[] = {
        {100, 0, 1, 10},    // the first line into an empty pane
        {100, 0, 30, 10},   // an empty pane flooded past its limit
        {100, 50, 4, 10},   // everything fits
        {100, 95, 1, 10},   // one line over: nothing is cut before the newest line
        {100, 95, 2, 10},   // the cut falls inside the pane
        {100, 160, 3, 10},  // a pane already over its limit
        {100, 40, 500, 7},  // the pane and most of the batch go, inside a line
        {100, 300, 1, 250}, // one line longer than the limit
        {100, 100, 1000, 3},
    };
    for (const Case& c : cases) {
        const std::string pane(c.PaneLength, '#');
        const std::vector<std::string> lines = Lines(c.Count, c.LineLength, 'a');
        PendingReports pending(c.Keep);
        for (const std::string& line : lines)
            pending.AddLine(line);
        const PendingReports::Batch batch = pending.Take();
        EXPECT_EQ(AppendBatch(pane, batch, c.Keep), AppendOneByOne(pane, lines, c.Keep))
            << "keep " << c.Keep << ", pane " << c.PaneLength << ", " << c.Count << " lines of "
            << c.LineLength;
        EXPECT_LE(batch.Lines.size(), c.Keep + c.LineLength) << "what waits is bounded";
        EXPECT_EQ(batch.LastLineLength, c.LineLength);
    }
}

TEST(PendingReports, TakeEmptiesAndTheFieldsKeepTheirLatestText) {
    PendingReports pending(1000);
    pending.AddLine("one\r\n");
    pending.SetLastError("first");
    pending.SetLastError("second");
    pending.SetErrorCount("Comparison: 1");
    PendingReports::Batch batch = pending.Take();
    EXPECT_EQ(batch.Lines, "one\r\n");
    EXPECT_EQ(batch.LastError, "second");
    EXPECT_EQ(batch.ErrorCount, "Comparison: 1");

    batch = pending.Take();
    EXPECT_EQ(batch.Lines, "");
    EXPECT_EQ(batch.LastLineLength, 0U);
    EXPECT_FALSE(batch.LastError.has_value());
    EXPECT_FALSE(batch.ErrorCount.has_value());
}

TEST(PendingReports, LinesFromAnotherThreadArriveWholeAndInOrder) {
    constexpr int Count = 200000;
    PendingReports pending(Count * 16);
    std::atomic<bool> finished{false};
    std::thread writer([&] {
        for (int i = 0; i < Count; ++i)
            pending.AddLine(std::to_string(i) + "\r\n");
        finished = true;
    });
    std::string seen;
    while (!finished)
        seen += pending.Take().Lines;
    writer.join();
    seen += pending.Take().Lines;
    std::string expected;
    for (int i = 0; i < Count; ++i)
        expected += std::to_string(i) + "\r\n";
    EXPECT_EQ(seen, expected);
}

} // namespace
