#pragma once

#include <cstddef>

// The log pane keeps the last `keep` characters of its text before each line it appends. When
// several lines arrive at once, this is how many characters go from the start of the pane and
// from the start of the new text, so that the pane ends exactly as if they came one at a time.
struct LogPaneCut {
    size_t FromPane = 0;
    size_t FromLines = 0;
};

LogPaneCut CutForAppend(size_t paneLength, size_t linesLength, size_t lastLineLength, size_t keep);
