/*
 * Turns the facts of an ended test into the words a buyer reads. AnswerOf picks one builder per
 * verdict class. Each builder fills a headline, follow-up sentences and a next step, choosing its
 * wording by the test type's passes in PassMask and by the size and error facts. Sizes are printed
 * in decimal, with the binary size beside them in some answers. AnswerLines flattens an answer
 * into the order the log keeps.
 */
#include "engine/PlainAnswer.h"

#include "engine/SizeText.h"
#include "engine/TestPass.h"

#include <cstdio>

namespace {

// Text is cut at 255 characters: snprintf truncates into the 256-byte buffer and terminates it, so
// every message here must stay under that length.
template <typename... Args> std::string Format(const char* format, Args... args) {
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// Only a count of exactly 1 is singular: 1 gives "1 place", while 0 or 3 give "0 places" or "3
// places".
std::string Places(uint64_t count) {
    return Format("%llu %s", static_cast<unsigned long long>(count),
                  count == 1 ? "place" : "places");
}

// PassMask keeps one bit per pass number, so pass 3 tests bit value 8; pass must stay below 32 for
// the shift to be defined.
bool Has(const AnswerFacts& facts, uint32_t pass) {
    return (facts.PassMask & (1u << pass)) != 0;
}

// What the test's last pass does to the data, for "could not be ..." and "after ...".
const char* LostVerb(const AnswerFacts& facts) {
    // The order decides the verb. OnlyWrites wins over any pass, and a compare pass wins over a
    // write pass. So a write-and-compare test whose errors were not all writes says "read back".
    if (facts.OnlyWrites)
        return "written";
    if (Has(facts, PassCompare))
        return "read back";
    return Has(facts, PassWrite) ? "written" : "read";
}

// Every pass other than write and compare, the quick check included, is described as "reading".
const char* DoneVerb(uint32_t pass) {
    switch (pass) {
    case PassWrite:
        return "writing";
    case PassCompare:
        return "reading back";
    default:
        return "reading";
    }
}

std::string Stored(const AnswerFacts& facts) {
    return DecimalSizeText(facts.UsableBytes);
}

// The same byte and place figures serve both cases. OnlyRecovered only turns "could not be" into
// "could be ... only after retries", since the data was still there.
std::string BadSentence(const AnswerFacts& facts) {
    if (facts.OnlyRecovered)
        return Format("%s at %s could be %s only after retries.",
                      DecimalSizeText(facts.BadBytes).c_str(), Places(facts.BadPlaces).c_str(),
                      LostVerb(facts));
    return Format("%s at %s could not be %s.", DecimalSizeText(facts.BadBytes).c_str(),
                  Places(facts.BadPlaces).c_str(), LostVerb(facts));
}

// A test type may have several passes, so the first matching check decides the wording: quick
// check, then compare, then write, else read. Only the quick check reports a place count and the
// written volume (binary) instead of claiming every byte.
PlainAnswer Good(const AnswerFacts& facts) {
    const std::string claimed = DecimalSizeText(facts.ClaimedBytes);
    if (Has(facts, PassQuick)) {
        PlainAnswer answer{VerdictClass::Good,
                           Format("Good: all %s stored and read back correctly at %llu places, "
                                  "with %s written.",
                                  claimed.c_str(),
                                  static_cast<unsigned long long>(facts.UnitsChecked),
                                  BinarySizeText(facts.WrittenBytes).c_str()),
                           {"The quick check samples the drive; the full test checks every byte."},
                           "Next: use the drive; to be sure, run \"Write, read and compare\" (it "
                           "erases the drive)."};
        // Set from the quick check's cache finding when its flush filled the budget. It appends a
        // second sentence after the sampling note.
        if (facts.CacheMayHide)
            answer.Sentences.emplace_back(
                "A write cache may have hidden part of the drive from this check.");
        return answer;
    }
    if (Has(facts, PassCompare))
        return {VerdictClass::Good,
                Format("Good: all %s stored and read back correctly.", claimed.c_str()),
                {"Every byte was written with the test pattern and read back unchanged."},
                "Next: the drive can be used; the test erased it, so format it first."};
    if (Has(facts, PassWrite))
        return {VerdictClass::Good,
                Format("Good: all %s written without an error.", claimed.c_str()),
                {"A write test does not read the data back, so it cannot tell a fake drive."},
                "Next: run the quick check, or \"Write, read and compare\" to check every byte."};
    return {VerdictClass::Good,
            Format("Good: all %s read without an error.", claimed.c_str()),
            {"A read test cannot tell a fake drive; the quick check can, without erasing it."},
            "Next: run the quick check to learn whether the drive stores what it claims."};
}

// UsableBytes appears twice, decimal then binary. Wraps chooses between the sentence about
// overwriting the drive's start and the one about lost files.
PlainAnswer Fake(const AnswerFacts& facts) {
    const std::string stored = Stored(facts);
    return {VerdictClass::Fake,
            Format("Fake: this drive says %s but stores %s (%s).",
                   DecimalSizeText(facts.ClaimedBytes).c_str(), stored.c_str(),
                   BinarySizeText(facts.UsableBytes).c_str()),
            {facts.Wraps ? Format("Past the first %s it writes over its own start, so files "
                                  "written there destroy others.",
                                  stored.c_str())
                         : Format("Files written past the first %s are lost.", stored.c_str())},
            Format("Next: claim a refund; if you keep it, use only the first %s (one partition of "
                   "that size).",
                   stored.c_str())};
}

// The quick check counts units, UnitsFailed of UnitsChecked. Other tests report bytes and places
// through BadSentence. Both share the same next step.
PlainAnswer Failing(const AnswerFacts& facts) {
    const char* next = "Next: copy off what you need and stop using the drive; claim a refund if "
                       "it is new.";
    if (Has(facts, PassQuick))
        return {VerdictClass::Failing,
                Format("Failing: %llu of %llu places checked did not keep their data.",
                       static_cast<unsigned long long>(facts.UnitsFailed),
                       static_cast<unsigned long long>(facts.UnitsChecked)),
                {"Files stored at such places are damaged or lost."},
                next};
    return {VerdictClass::Failing,
            "Failing: " + BadSentence(facts),
            {facts.OnlyRecovered ? "The drive still holds that data, but it is wearing out."
                                 : "Files stored there are damaged or lost."},
            next};
}

// The headline starts empty and is always set by one of the three branches below. The quick check
// has no byte progress to report.
PlainAnswer StoppedAnswering(const AnswerFacts& facts) {
    PlainAnswer answer{VerdictClass::StoppedAnswering,
                       "",
                       {"It was unplugged, lost power, or fails under load; a fake drive may stop "
                        "where its real memory ends."},
                       "Next: plug it in again and run the quick check; if it stops again, do not "
                       "trust the drive."};
    // DoneBytes of 0 means the pass ended before moving anything, so it reads "when writing began"
    // rather than "after writing 0 B".
    if (Has(facts, PassQuick))
        answer.Headline = "Stopped answering: the drive stopped responding during the quick check.";
    else if (facts.DoneBytes == 0)
        answer.Headline = Format("Stopped answering: the drive stopped responding when %s began.",
                                 DoneVerb(facts.EndPass));
    else
        answer.Headline =
            Format("Stopped answering: the drive stopped responding after %s %s of %s.",
                   DoneVerb(facts.EndPass), DecimalSizeText(facts.DoneBytes).c_str(),
                   DecimalSizeText(facts.ClaimedBytes).c_str());
    return answer;
}

// Needs no facts: the reason lives in the log, which the sentence points to.
PlainAnswer Inconclusive() {
    return {VerdictClass::Inconclusive,
            "Inconclusive: the drive could not be tested.",
            {"The log says why: it could not be opened, took none of the test's writes "
             "(a write-protected card), or its size cannot be tested."},
            "Next: check that the drive is plugged in, not write-protected and not used by "
            "another program, then try again."};
}

// The quick check has no partial result worth reporting. Other tests get exactly one sentence
// about the part done, chosen in order below.
PlainAnswer Stopped(const AnswerFacts& facts) {
    const char* next = "Next: run the test again to its end for a verdict.";
    if (Has(facts, PassQuick))
        return {VerdictClass::Stopped,
                "Stopped by you before the quick check reached its verdict.",
                {"The drive was not judged."},
                "Next: run the quick check again to its end; it takes about a minute."};
    PlainAnswer answer{VerdictClass::Stopped,
                       Format("Stopped by you after %s %s of %s.", DoneVerb(facts.EndPass),
                              DecimalSizeText(facts.DoneBytes).c_str(),
                              DecimalSizeText(facts.ClaimedBytes).c_str()),
                       {},
                       next};
    // The order matters. A fake size found outranks bad places, and a stop during writing in a
    // test that also compares must not claim the data was found good.
    if (facts.UsableBytes != 0)
        answer.Sentences.push_back(Format("In that part the drive kept only the first %s: it "
                                          "looks fake.",
                                          Stored(facts).c_str()));
    else if (facts.BadPlaces != 0)
        answer.Sentences.push_back("In that part, " + BadSentence(facts));
    else if (facts.EndPass == PassWrite && Has(facts, PassCompare))
        answer.Sentences.emplace_back("No write failed, but nothing was read back yet, so the "
                                      "data was not checked.");
    else
        answer.Sentences.emplace_back("No error was found in that part.");
    return answer;
}

} // namespace

// Inconclusive breaks to the shared return below, so it and any class value outside the listed
// cases both get the Inconclusive answer.
PlainAnswer AnswerOf(const AnswerFacts& facts) {
    switch (facts.Class) {
    case VerdictClass::Good:
        return Good(facts);
    case VerdictClass::Fake:
        return Fake(facts);
    case VerdictClass::Failing:
        return Failing(facts);
    case VerdictClass::StoppedAnswering:
        return StoppedAnswering(facts);
    case VerdictClass::Stopped:
        return Stopped(facts);
    case VerdictClass::Inconclusive:
        break;
    }
    return Inconclusive();
}

// The order is always headline, sentences, next step. An empty headline or no sentences still
// yields the headline line and the next-step line.
std::vector<std::string> AnswerLines(const PlainAnswer& answer) {
    std::vector<std::string> lines{answer.Headline};
    lines.insert(lines.end(), answer.Sentences.begin(), answer.Sentences.end());
    lines.push_back(answer.NextStep);
    return lines;
}
