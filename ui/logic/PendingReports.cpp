/*
 * Every member runs under the one mutex. AddLine moves the previous newest line into Head and cuts
 * Head only now and then; Take cuts it to exactly Keep, hands everything over and empties the
 * store.
 */
#include "ui/logic/PendingReports.h"

void PendingReports::AddLine(std::string_view line) {
    std::lock_guard guard(Lock);
    Head += Newest;
    // Cut back to Keep only once Head passes twice Keep, so the erase runs about once per Keep
    // characters added.
    if (Head.size() > 2 * Keep)
        Head.erase(0, Head.size() - Keep);
    Newest.assign(line);
}

void PendingReports::SetLastError(std::string_view text) {
    std::lock_guard guard(Lock);
    LastError.emplace(text);
}

void PendingReports::SetErrorCount(std::string_view text) {
    std::lock_guard guard(Lock);
    ErrorCount.emplace(text);
}

PendingReports::Batch PendingReports::Take() {
    Batch batch;
    std::lock_guard guard(Lock);
    // The final cut to Keep leaves what the pane itself would keep before its newest line.
    if (Head.size() > Keep)
        Head.erase(0, Head.size() - Keep);
    batch.Lines = std::move(Head);
    batch.Lines += Newest;
    batch.LastLineLength = Newest.size();
    batch.LastError = std::move(LastError);
    batch.ErrorCount = std::move(ErrorCount);
    Head.clear();
    Newest.clear();
    LastError.reset();
    ErrorCount.reset();
    return batch;
}
