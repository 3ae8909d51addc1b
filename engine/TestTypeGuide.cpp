/*
 * Builds the one-sentence guide for each test type. It estimates a test's duration from the
 * drive's geometry and typical transfer rates, rounds that into words, and adds the drive's size.
 * TypicalSeconds costs the quick check by its planned work and the other types by one write and/or
 * one read of every byte, and GuideDurationText turns the seconds into rough text. When lbnCount
 * is 0 the sentence carries no duration and no size, and the quick check then says "about a
 * minute".
 */
#include "engine/TestTypeGuide.h"

#include "engine/QuickCheckPlan.h"
#include "engine/QuickProgress.h"
#include "engine/SizeText.h"
#include "engine/TestType.h"

namespace {

constexpr uint64_t Minute = 60;
constexpr uint64_t Hour = 3600;

// The quick check moves writes and reads about evenly.
constexpr uint64_t TypicalQuickBytesPerSecond =
    (TypicalWriteBytesPerSecond + TypicalReadBytesPerSecond) / 2;

constexpr const char* QuickAnswers = "Answers \"is it fake?\" in ";
constexpr const char* WithoutErasing = " without erasing the drive.";

// Empty when the size is not known, so the sentence reads on without it.
std::string ForThisDrive(uint64_t lbnCount, uint32_t lbnSize) {
    return lbnCount == 0 ? std::string()
                         : " for this " + DecimalSizeText(lbnCount * lbnSize) + " drive";
}

} // namespace

std::string GuideDurationText(uint64_t seconds) {
    // Below 30 s; below 90 s it is "about a minute".
    if (seconds < Minute / 2)
        return "under a minute";
    if (seconds < Minute * 3 / 2)
        return "about a minute";
    // Rounded to the nearest minute up to 3570 s: 90 s gives (90+30)/60 = 2, "about 2 min".
    if (seconds < Hour - Minute / 2)
        return "about " + std::to_string((seconds + Minute / 2) / Minute) + " min";
    // Rounded to the nearest five minutes and split into hours: 5000 s gives (5000+150)/300 = 17
    // fives, so 1 h 25 min; 3570 s gives 12 fives, "about 1 h" with no minutes.
    const uint64_t fives = (seconds + 5 * Minute / 2) / (5 * Minute);
    const uint64_t hours = fives / 12, minutes = fives % 12 * 5;
    return "about " + std::to_string(hours) + " h" +
           (minutes != 0 ? " " + std::to_string(minutes) + " min" : std::string());
}

uint64_t TypicalSeconds(uint32_t type, uint64_t lbnCount, uint32_t lbnSize) {
    const uint64_t bytes = lbnCount * lbnSize;
    const uint32_t passes = TestTypePassMask(type);
    if ((passes & (1u << PassQuick)) != 0) {
        const QuickGeometry geometry{lbnCount, lbnSize};
        const uint64_t work =
            QuickPlannedWork(geometry, QuickPositions(geometry).size(),
                             WrapCandidates(geometry).size(), QuickFlushBytes, true);
        // Integer division, so a fraction of a second is dropped.
        return work / TypicalQuickBytesPerSecond;
    }
    uint64_t seconds = 0;
    // The full test sets both the write and the compare bits, so its time is one write plus one
    // read of every byte.
    if ((passes & (1u << PassWrite)) != 0)
        seconds += bytes / TypicalWriteBytesPerSecond;
    // The read and compare bits add a single read between them.
    if ((passes & ((1u << PassRead) | (1u << PassCompare))) != 0)
        seconds += bytes / TypicalReadBytesPerSecond;
    return seconds;
}

std::string TestTypeGuide(int type, uint64_t lbnCount, uint32_t lbnSize) {
    const bool known = lbnCount != 0;
    const auto duration = [&](uint32_t t) {
        // Callers only call this when the size is known, so the empty result is not reached
        // through them.
        return known ? GuideDurationText(TypicalSeconds(t, lbnCount, lbnSize)) : "";
    };
    switch (type) {
    case TestRead:
        return "Reads every byte" + (known ? ": " + duration(TestRead) : "") +
               ForThisDrive(lbnCount, lbnSize) + "; keeps the data.";
    case TestWrite:
        return "Writes every byte" + (known ? ": " + duration(TestWrite) : "") +
               ForThisDrive(lbnCount, lbnSize) + "; erases the drive.";
    case TestWriteReadCompare:
        return "Checks every byte" + (known ? ": " + duration(TestWriteReadCompare) : "") +
               ForThisDrive(lbnCount, lbnSize) + "; erases the drive.";
    case TestQuick:
        return QuickAnswers + (known ? duration(TestQuick) : "about a minute") + WithoutErasing;
    // Covers any value that is not a type, including negative ones.
    default:
        return "Not sure? The quick check answers \"is it fake?\" in " +
               (known ? duration(TestQuick) : "about a minute") + WithoutErasing;
    }
}
