// The quick check's judgement of what it read: each unit's content, the boundary of the kept
// data, the next refinement round and the verdict line.
#include "engine/QuickVerdict.h"
#include "engine/TestPattern.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every unit built or classified here uses this salt, so a unit filled with any other salt reads
// as another run's data.
constexpr uint32_t Salt = 0x5A17C0DE;
const QuickGeometry Drive{uint64_t{1} << 24, 512}; // 8 GiB

// Builds one unit of the salted pattern starting at lbn. Passing a different salt imitates words
// left by an earlier run.
std::vector<unsigned char> Salted(uint64_t lbn, uint32_t salt = Salt) {
    std::vector<unsigned char> unit(Drive.UnitBytes());
    FillSaltedPattern(unit.data(), lbn, Drive.UnitLbns(), Drive.LbnSize, salt);
    return unit;
}

// ClassifyUnit gets a fresh scratch buffer the size of the data on each call, with the same drive
// and salt the units were filled with.
UnitResult Classify(const std::vector<unsigned char>& data, uint64_t lbn) {
    std::vector<unsigned char> scratch(data.size());
    return ClassifyUnit(data.data(), lbn, Drive, Salt, scratch.data());
}

// Every case judges the unit at LBN 4000000. Source is nonzero only when the words belong to
// another LBN, and FirstBad stays the unit's own LBN unless the damage starts further in.
TEST(QuickVerdict, UnitsAreJudgedWithTheSaltTakenOff) {
    const uint64_t at = 4000000;
    const struct {
        const char* Name;
        std::vector<unsigned char> Data;
        UnitState State;
        uint64_t FirstBad;
        uint64_t Source;
    } cases[] = {
        {"own words", Salted(at), UnitState::Kept, at, 0},
        {"another LBN's", Salted(at - 2097152), UnitState::OtherLbn, at, at - 2097152},
        {"zeros", std::vector<unsigned char>(4096, 0), UnitState::Zeros, at, 0},
        {"FFh", std::vector<unsigned char>(4096, 0xFF), UnitState::Ones, at, 0},
        {"unsalted words",
         [] {
             // The plain pattern without the salt is not accepted as kept data. Like a foreign
             // salt, it is judged Corrupted.
             std::vector<unsigned char> d(4096);
             FillPattern(d.data(), at, 8, 512);
             return d;
         }(),
         UnitState::Corrupted, at, 0},
        {"an earlier run's salt", Salted(at, Salt ^ 0x00000123), UnitState::Corrupted, at, 0},
        {"one bit in the fourth LBN",
         [] {
             // Byte 3 * 512 + 17 lies in the unit's fourth LBN, so the change is reported at at +
             // 3.
             auto d = Salted(at);
             d[3 * 512 + 17] ^= 0x10;
             return d;
         }(),
         UnitState::Changed, at + 3, 0},
        {"last LBN zeroed",
         [] {
             // Zeroing from byte 7 * 512 clears only the eighth LBN. The unit is still judged
             // Zeros, with its first bad LBN at at + 7.
             auto d = Salted(at);
             std::fill(d.begin() + 7 * 512, d.end(), 0);
             return d;
         }(),
         UnitState::Zeros, at + 7, 0},
    };
    for (const auto& c : cases) {
        const UnitResult r = Classify(c.Data, at);
        EXPECT_EQ(r.State, c.State) << c.Name;
        EXPECT_EQ(r.Lbn, at) << c.Name;
        EXPECT_EQ(r.FirstBadLbn, c.FirstBad) << c.Name;
        EXPECT_EQ(r.Source, c.Source) << c.Name;
    }
}

// Builds one unit per character, the i-th at LBN (i + 1) * 1000. An 'x' gives a Zeros unit and
// anything else gives Kept, with the third field set to the same LBN.
std::vector<UnitResult> Units(const std::string& states) {
    std::vector<UnitResult> units;
    for (std::size_t i = 0; i < states.size(); ++i)
        units.push_back({(i + 1) * 1000, states[i] == 'x' ? UnitState::Zeros : UnitState::Kept,
                         (i + 1) * 1000});
    return units;
}

// Boundary and LastGood are indices into the list, and the list's length stands for none. In
// "....xxxxx.x" no failing unit has nine tenths failing from it upward until index 10 (from index
// 4, only 6 of 7 fail), so the boundary is 10. Fewer than three units lie there, so the drive is
// not fake and all six failing units are scattered.
TEST(QuickVerdict, TheBoundaryIsTheLowestFailureWithNineTenthsFailingAboveAndThreeAtLeast) {
    const struct {
        const char* States; // '.' kept, 'x' failing, in ascending order
        std::size_t Boundary, LastGood;
        uint64_t Scattered;
        bool Fake;
    } cases[] = {
        {"..........", 10, 9, 0, false},
        {"..x.......", 10, 9, 1, false},
        {".....xxxxx", 5, 4, 0, true},
        {"..x..xxxxx", 5, 4, 1, true},
        {"xxxxxxxxxx", 0, 10, 0, true},
        {"....xxxxxxxxx.xxxxxxx", 4, 3, 0, true}, // one kept unit in 17 above: still fake there
        {"....xxxxx.x", 10, 9, 6, false},         // a kept unit in seven: not nine tenths
        {".......xxx", 7, 6, 0, true},
        // One or two failing units at the top are bad spots.
        {"........xx", 8, 7, 2, false},
        {"..x......x", 9, 8, 2, false},
    };
    for (const auto& c : cases) {
        const std::vector<UnitResult> units = Units(c.States);
        const QuickFindings f = JudgeUnits(units);
        EXPECT_EQ(f.Fake(units), c.Fake) << c.States;
        EXPECT_EQ(f.Boundary, c.Boundary) << c.States;
        // LastGood is the index just below the boundary in these cases. When every unit fails, it
        // equals the unit count.
        EXPECT_EQ(f.LastGood, c.LastGood) << c.States;
        EXPECT_EQ(f.Scattered, c.Scattered) << c.States;
    }
}

// There is room for more than 32 units between 8000 and 800000, so the round holds exactly 32.
// Each is a multiple of the eight-LBN unit, the list ascends, and no unit equals either end.
TEST(QuickVerdict, RefinementSpreadsItsUnitsStrictlyBetweenTheTwo) {
    const std::vector<uint64_t> round = RefineUnits(8000, 800000, Drive, 32);
    ASSERT_EQ(round.size(), 32u);
    EXPECT_GT(round.front(), 8000u);
    EXPECT_LT(round.back(), 800000u);
    for (std::size_t i = 0; i < round.size(); ++i) {
        EXPECT_EQ(round[i] % 8, 0u);
        if (i) {
            EXPECT_GT(round[i], round[i - 1]);
        }
    }
    // Only four units fit strictly between 8000 and 8040, so the round is shorter than asked.
    // Adjacent units leave nothing and give an empty round.
    EXPECT_EQ(RefineUnits(8000, 8040, Drive, 32), (std::vector<uint64_t>{8008, 8016, 8024, 8032}));
    EXPECT_TRUE(RefineUnits(8000, 8008, Drive, 32).empty());
}

// The boundary is index 10, so the first bad LBN is 11000. The last good LBN is 10007, the last of
// the eight LBNs of the unit at 10000, and the failing unit at index 2 is the one scattered unit.
TEST(QuickVerdict, TheLineSaysSizeLbnsCacheAndScatteredUnitsAndWhatTheFlushRuledOut) {
    const std::vector<UnitResult> units = Units("..x.......xxxxxxxxx");
    const QuickFindings f = JudgeUnits(units);
    CacheFinding cache{CacheFinding::Between, 32u << 20, 64u << 20, false};
    EXPECT_EQ(QuickVerdictLine(FactsOf(units, f, Drive, cache)),
              "Verdict: fake, 5.380MB usable, last good LBN = 10007, first bad LBN = 11000, a "
              "cache of 32 to 64 MiB, 1 scattered bad unit.");
    // When the flush filled its budget, the line adds the advice to run the full test. The range
    // is printed from LowBytes and HighBytes.
    cache.BudgetFilled = true;
    cache.LowBytes = 256u << 20;
    cache.HighBytes = 512u << 20;
    EXPECT_EQ(QuickVerdictLine(FactsOf(units, f, Drive, cache)),
              "Verdict: fake, 5.380MB usable, last good LBN = 10007, first bad LBN = 11000, a "
              "cache of 256 to 512 MiB, 1 scattered bad unit; run the full test to be sure.");
    // With no failing unit, the last good LBN is the drive's last, 16777215. A cache not seen is
    // ruled out up to HighBytes.
    const std::vector<UnitResult> good = Units("....");
    const CacheFinding none{CacheFinding::NotSeen, 0, 512u << 20, false};
    EXPECT_EQ(QuickVerdictLine(FactsOf(good, JudgeUnits(good), Drive, none)),
              "Verdict: good, 8192.000MB usable, last good LBN = 16777215, first bad LBN = none, "
              "no fake cache up to 512 MiB, 0 scattered bad units; run the full test to be sure.");
    // When every unit fails there is no last good LBN. A None finding prints as no cache, without
    // the advice.
    const std::vector<UnitResult> all = Units("xxx");
    EXPECT_EQ(QuickVerdictLine(FactsOf(all, JudgeUnits(all), Drive, {CacheFinding::None})),
              "Verdict: fake, 0.500MB usable, last good LBN = none, first bad LBN = 1000, no "
              "cache, 0 scattered bad units.");
}

// Past one scattered bad unit a drive that is not fake is failing; a fake stays fake.
TEST(QuickVerdict, MoreScatteredBadUnitsThanTheAllowanceMakeAFailingDrive) {
    // Two scattered units turn a good drive into failing, and the line gives the failing share to
    // one decimal: 2 of 102 prints as 2.0 %.
    const CacheFinding none{CacheFinding::NotSeen, 0, 512u << 20, false};
    const struct {
        const char* States;
        const char* Line;
        TestEnd End;
    } cases[] = {
        {"......x...",
         "Verdict: good, 8192.000MB usable, last good LBN = 16777215, first bad LBN "
         "= none, no fake cache up to 512 MiB, 1 scattered bad unit; run the full "
         "test to be sure.",
         TestEnd::Completed},
        {"..x...x...",
         "Verdict: failing, 2 of 10 units (20.0 %) did not keep their data, first "
         "bad LBN = 3000, no fake cache up to 512 MiB; run the full test to be sure.",
         TestEnd::Failing},
        {"........xx",
         "Verdict: failing, 2 of 10 units (20.0 %) did not keep their data, first "
         "bad LBN = 9000, no fake cache up to 512 MiB; run the full test to be sure.",
         TestEnd::Failing},
        {"x.x....................................................................................."
         "..............",
         "Verdict: failing, 2 of 102 units (2.0 %) did not keep their data, first bad LBN = 1000, "
         "no fake cache up to 512 MiB; run the full test to be sure.",
         TestEnd::Failing},
        {".x.x.x.xxxxx",
         "Verdict: fake, 3.928MB usable, last good LBN = 7007, first bad LBN = "
         "8000, no fake cache up to 512 MiB, 3 scattered bad units; run the full "
         "test to be sure.",
         TestEnd::Counterfeit},
    };
    // In "........xx" the two top units are fewer than three, so they count as scattered. In
    // ".x.x.x.xxxxx" the top five make the boundary, so the drive stays Counterfeit with three
    // scattered units below.
    for (const auto& c : cases) {
        const std::vector<UnitResult> units = Units(c.States);
        const QuickVerdictFacts facts = FactsOf(units, JudgeUnits(units), Drive, none);
        EXPECT_EQ(QuickVerdictLine(facts), c.Line) << QuickVerdictLine(facts).CStr();
        EXPECT_EQ(QuickVerdictEnd(facts), c.End) << c.States;
    }
}

} // namespace
