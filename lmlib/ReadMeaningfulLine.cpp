/*
 * Skips lines that MeaningfulLine leaves empty; returns false once ReadLn stops returning 1.
 */
#include "lmlib/LmHelpers.h"
#include "lmlib/lFile.h"

bool ReadMeaningfulLine(lFile& file, lString& line) {
    while (file.ReadLn(line) == 1)
        if (MeaningfulLine(line))
            return true;
    return false;
}
