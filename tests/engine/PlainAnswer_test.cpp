// The plain answer's lines and the tally of bad places it counts.

#include "engine/BadPlaces.h"
#include "engine/PlainAnswer.h"
#include "tests/engine/RecordingTester.h"

#include <gtest/gtest.h>

namespace {

TEST(PlainAnswer, LinesAreTheHeadlineTheSentencesAndTheNextStepInOrder) {
    AnswerFacts facts;
    facts.Class = VerdictClass::Fake;
    facts.PassMask = 1u << PassQuick;
    facts.ClaimedBytes = 128000000000ull;
    facts.UsableBytes = 8ull << 30;
    const std::vector<std::string> lines = AnswerLines(AnswerOf(facts));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Fake: this drive says 128.0 GB but stores 8.5 GB (8 GiB).");
    EXPECT_EQ(lines[1], "Files written past the first 8.5 GB are lost.");
    EXPECT_EQ(lines[2], "Next: claim a refund; if you keep it, use only the first 8.5 GB (one "
                        "partition of that size).");
}

// A Full test marks a bad block in its write pass and again in its compare pass, and a run of
// differing LBNs block after block: each place counts once, with the LBNs it covers.
TEST(BadPlaces, MarksOfTheSamePlaceCountOnceAndTouchingBlocksMerge) {
    RecordingTester owner;
    owner.Settings.LbnCount = 1 << 20;
    owner.Settings.LbnSize = 512;
    TestSettings settings;
    owner.GetSettings(settings);
    BadPlaces places(owner);
    places.MarkCluster(0, 128, ClusterState::Good);
    places.MarkCluster(896, 128, ClusterState::WriteFatal);
    places.MarkCluster(1024, 128, ClusterState::WriteFatal);
    places.MarkCluster(896, 128, ClusterState::ReadFatal);
    places.MarkClusterTimes(4096, 128, ClusterState::CompareError, 3);
    places.MarkClusterTimes(4224, 128, ClusterState::CompareError, 128);
    places.MarkCluster(3968, 128, ClusterState::ReadRecoverable);
    EXPECT_EQ(places.Count(), 2u);
    EXPECT_EQ(places.Lbns(), 256u + 384u);
    EXPECT_FALSE(places.OnlyRecovered());
    EXPECT_FALSE(places.OnlyWrites());
    // Everything reached the owner, each differing LBN of the runs as a mark of its own.
    EXPECT_EQ(owner.Marks.size(), 5u + 3u + 128u);

    BadPlaces retried(owner);
    retried.MarkCluster(2000, 128, ClusterState::ReadRecoverable);
    retried.MarkCluster(2000, 128, ClusterState::WriteRecoverable);
    EXPECT_EQ(retried.Count(), 1u);
    EXPECT_EQ(retried.Lbns(), 128u);
    EXPECT_TRUE(retried.OnlyRecovered());
    EXPECT_FALSE(retried.OnlyWrites());

    BadPlaces unwritten(owner);
    unwritten.MarkCluster(2000, 128, ClusterState::WriteFatal);
    EXPECT_TRUE(unwritten.OnlyWrites());
}

} // namespace
