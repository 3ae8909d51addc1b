#include "ui/logic/LogPaneTrim.h"

#include <algorithm>

LogPaneCut CutForAppend(size_t paneLength, size_t linesLength, size_t lastLineLength, size_t keep) {
    // Cutting to the last characters again and again keeps what one cut of the whole would, so
    // only the text before the newest line counts.
    const size_t before = paneLength + linesLength - lastLineLength;
    if (before <= keep)
        return {};
    const size_t excess = before - keep;
    const size_t fromPane = std::min(excess, paneLength);
    return {fromPane, excess - fromPane};
}
