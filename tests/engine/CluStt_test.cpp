/*
 * Checks CluStt, the map of test states per cluster of the drive. A cluster is 64 KiB, doubling
 * past 1 TiB, and the map holds one entry more than the drive's whole clusters. Tests mark it
 * directly with Mark or through RecordingTester's MarkCluster, which also counts each mark in
 * Counters and records messages. Results are read back through CluStt::Reader: At gives one entry
 * and Worst the highest state over a half-open range. An entry keeps its state when a lower one is
 * marked, ResetGood returns Good entries to Untested, and Size reuses or replaces the array.
 */
#include "engine/CluStt.h"

#include "RecordingTester.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(CluStt, MapHasOneEntryMoreThanWholeClusters) {
    struct Geometry {
        uint64_t LbnCount;
        uint32_t LbnSize;
        uint64_t Entries;
    };
    for (const Geometry g :
         {Geometry{128, 512, 2}, Geometry{128 * 7, 512, 8}, Geometry{16 * 3, 4096, 4},
          Geometry{1, 512, 1}, Geometry{129, 512, 2}, Geometry{(1ull << 21), 512, 16385}}) {
        // Entries are whole clusters plus one. 128 LBNs × 512 is one cluster, giving 2; 129 LBNs
        // also give 2; 1 LBN gives 1; 2^21 × 512 bytes is 16384 clusters, giving 16385. Size must
        // give the same count as EntriesFor.
        EXPECT_EQ(CluStt::EntriesFor(g.LbnCount, g.LbnSize), g.Entries) << g.LbnCount;
        CluStt map;
        map.Size(g.LbnCount, g.LbnSize);
        EXPECT_EQ(map.CluSttSize(), g.Entries);
    }
}

// Past 1 TiB a cluster doubles until the map fits in 2^24 entries, so sizing stays quick and
// small for any size a counterfeit claims, and the last LBN still has its own entry.
TEST(CluStt, DrivesPast1TiBGetLargerClustersWithinTheCap) {
    struct Geometry {
        const char* Name;
        uint64_t LbnCount;
        uint32_t LbnSize;
        uint32_t Shift;
        uint64_t Entries;
    };
    for (const Geometry g : {
             // 2^40 − 2^16 bytes are 2^24 − 1 clusters of 64 KiB, so 2^24 entries fit exactly at
             // shift 16. A full 1 TiB would need 2^24 + 1 entries, so it takes shift 17: 2^40 /
             // 2^17 + 1 = 2^23 + 1. 5 TiB at shift 18 would need 5 × 2^22 entries, over the cap,
             // so it uses shift 19.
             Geometry{"1 TiB less 64 KiB", (1ull << 31) - 128, 512, 16, 1ull << 24},
             Geometry{"1 TiB", 1ull << 31, 512, 17, (1ull << 23) + 1},
             Geometry{"5 TiB", 5ull << 31, 512, 19, (5ull << 21) + 1},
             Geometry{"256 TiB", 1ull << 39, 512, 25, (1ull << 23) + 1},
             Geometry{"256 TiB of 4096", 1ull << 36, 4096, 25, (1ull << 23) + 1},
             Geometry{"8 EiB", 1ull << 54, 512, 40, (1ull << 23) + 1},
         }) {
        EXPECT_EQ(CluStt::ClusterShiftFor(g.LbnCount, g.LbnSize), g.Shift) << g.Name;
        EXPECT_EQ(CluStt::EntriesFor(g.LbnCount, g.LbnSize), g.Entries) << g.Name;
        RecordingTester tester;
        tester.Map.Size(g.LbnCount, g.LbnSize);
        EXPECT_EQ(tester.Map.CluSttSize(), g.Entries) << g.Name;
        // The last LBN ends a whole cluster: it lands in the entry before the spare one.
        tester.MarkCluster(g.LbnCount - 1, 1, ClusterState::ReadFatal);
        tester.MarkCluster(0, 1, ClusterState::Good);
        EXPECT_TRUE(tester.MessagesOf(MsgError).empty()) << g.Name;
        EXPECT_EQ(tester.Counters.Count(ClusterState::ReadFatal), 1u) << g.Name;
        CluStt::Reader map(tester.Map);
        EXPECT_EQ(map.At(g.Entries - 2), ClusterState::ReadFatal) << g.Name;
        // Worst's end is exclusive, so this covers entries 1 to Entries − 3. None of them was
        // marked.
        EXPECT_EQ(map.Worst(1, g.Entries - 2), ClusterState::Untested) << g.Name;
        EXPECT_EQ(map.At(0), ClusterState::Good) << g.Name;
    }
    // A claim past 2^64 bytes (refused before any pass) still sizes a map within the cap.
    EXPECT_EQ(CluStt::EntriesFor(~0ull, 65536), CluStt::MaxEntries);
}

TEST(CluStt, ClusterOfLbnIsItsByteOffsetOver64KiB) {
    // ClusterOf is LBN × LBN size / 65536. For example, 127 × 512 = 65024 gives 0, 16 × 4096 =
    // 65536 gives 1, and 2^33 × 512 = 2^42 gives 2^26.
    EXPECT_EQ(CluStt::ClusterOf(127, 512), 0u);
    EXPECT_EQ(CluStt::ClusterOf(128, 512), 1u);
    EXPECT_EQ(CluStt::ClusterOf(16, 4096), 1u);
    EXPECT_EQ(CluStt::ClusterOf(1ull << 33, 512), 1u << 26);
}

TEST(CluStt, EntriesOnlyRiseButEveryMarkCounts) {
    RecordingTester tester;
    tester.Map.Size(128 * 4, 512);
    tester.MarkCluster(128, 1, ClusterState::ReadRecoverable);
    // MapChanges counts changes to entries. The two later marks land in the same cluster 1 (LBNs
    // 128 and 130) with states that do not replace ReadRecoverable, so it stays the same.
    const uint32_t changes = tester.Map.MapChanges();
    tester.MarkCluster(128, 1, ClusterState::Good);
    tester.MarkCluster(130, 1, ClusterState::CompareError);
    EXPECT_EQ(tester.Map.MapChanges(), changes);
    EXPECT_EQ(CluStt::Reader(tester.Map).At(1), ClusterState::ReadRecoverable);
    // Counters count every mark, including ones that left the map unchanged.
    EXPECT_EQ(tester.Counters.Count(ClusterState::Good), 1u);
    EXPECT_EQ(tester.Counters.Count(ClusterState::CompareError), 1u);
    // CurCluster is the entry of the last accepted mark.
    EXPECT_EQ(tester.Map.CurCluster(), 1);
    // Error states rewrite the error-count text; Good does not.
    EXPECT_EQ(tester.MessagesOf(MsgErrorCount),
              (std::vector<std::string>{
                  "Read Fatal/Recoverable: 0/1, Write Fatal/Recoverable: 0/0, Comparison: 0",
                  "Read Fatal/Recoverable: 0/1, Write Fatal/Recoverable: 0/0, Comparison: 1"}));
}

// 128 LBNs of 520 bytes are 65 KiB: a block may touch three clusters. One that reaches past the
// map marks up to its last entry, without a complaint.
TEST(CluStt, BlockMarksEveryClusterItTouches) {
    RecordingTester tester;
    // 2016 × 520 = 1,048,320 bytes, which is 15 whole 64 KiB clusters with 65,280 bytes over,
    // giving 16 entries.
    tester.Map.Size(2016, 520); // 16 entries
    const uint32_t changes = tester.Map.MapChanges();
    tester.MarkCluster(126, 128, ClusterState::ReadFatal); // bytes 65520..132079
    // The bytes span clusters 0, 1 and 2 (cluster 2 starts at 131072), so three entries change,
    // while ReadFatal is counted once for the block.
    EXPECT_EQ(tester.Map.MapChanges(), changes + 3);
    EXPECT_EQ(tester.Map.CurCluster(), 2);
    EXPECT_EQ(tester.Counters.Count(ClusterState::ReadFatal), 1u);
    // LBNs 2000–2127 run past the 2016-LBN drive. Byte 1,040,000 is in cluster 15, the last entry,
    // and marking stops there with no error message.
    tester.MarkCluster(2000, 128, ClusterState::Good);
    EXPECT_TRUE(tester.MessagesOf(MsgError).empty());
    EXPECT_EQ(tester.Map.CurCluster(), 15);
    CluStt::Reader map(tester.Map);
    for (uint64_t c : {0, 1, 2})
        EXPECT_EQ(map.At(c), ClusterState::ReadFatal) << c;
    EXPECT_EQ(map.At(3), ClusterState::Untested);
    EXPECT_EQ(map.At(14), ClusterState::Untested);
    EXPECT_EQ(map.At(15), ClusterState::Good);
}

TEST(CluStt, MarkBeyondTheMapIsReportedAndChangesNothing) {
    RecordingTester tester;
    // 256 LBNs are 2 whole clusters, giving entries 0–2. LBN 384 maps to cluster 3, so it is
    // reported, not counted, and CurCluster stays at 0.
    tester.Map.Size(128 * 2, 512); // 3 entries
    tester.MarkCluster(0, 1, ClusterState::Good);
    tester.MarkCluster(128 * 3, 1, ClusterState::ReadFatal);
    EXPECT_EQ(tester.MessagesOf(MsgError),
              (std::vector<std::string>{"Internal: CDrevantaDlg::MarkCluster cluster = 3 for LBN "
                                        "= 384 is greater than array size 3"}));
    EXPECT_EQ(tester.Counters.Count(ClusterState::ReadFatal), 0u);
    EXPECT_EQ(tester.Map.CurCluster(), 0);
    CluStt::Reader map(tester.Map);
    EXPECT_EQ(map.Worst(0, map.Size()), ClusterState::Good);
}

TEST(CluStt, ResetTurnsGoodBackToUntestedAndKeepsErrors) {
    CluStt map;
    map.Size(128 * 3, 512);
    map.Mark(0, 1, ClusterState::Good);
    map.Mark(128, 1, ClusterState::WriteFatal);
    map.Mark(256, 1, ClusterState::Good);
    map.ResetGood();
    CluStt::Reader read(map);
    EXPECT_EQ(read.At(0), ClusterState::Untested);
    EXPECT_EQ(read.At(1), ClusterState::WriteFatal);
    EXPECT_EQ(read.At(2), ClusterState::Untested);
    EXPECT_EQ(read.Worst(0, 4), ClusterState::WriteFatal);
    // The map has 4 entries (3 whole clusters plus one); Worst(2, 4) covers entries 2 and 3.
    EXPECT_EQ(read.Worst(2, 4), ClusterState::Untested);
}

TEST(CluStt, SmallerDeviceReusesTheArrayAllUntested) {
    CluStt map;
    map.Size(128 * 10, 512);
    map.Mark(128 * 2, 1, ClusterState::ReadFatal);
    // Shrinking keeps the array, but every entry becomes Untested, so the earlier ReadFatal in
    // entry 2 is gone.
    map.Size(128 * 2, 512); // 3 entries
    EXPECT_EQ(map.CluSttSize(), 3u);
    CluStt::Reader read(map);
    EXPECT_EQ(read.Worst(0, read.Size()), ClusterState::Untested);
}

// Run under ThreadSanitizer: a painter reading through Reader while the marking thread resizes
// the map (larger devices replace the array) and marks it never touches a released array.
TEST(CluStt, PaintingWhileTheMapIsReplacedAndMarked) {
    CluStt map;
    std::atomic<bool> done{false};
    std::thread marker([&] {
        for (uint64_t blocks = 1; blocks <= 300; ++blocks) {
            // Each round grows the map to blocks + 1 entries, which makes Size replace the array
            // while the main thread reads it.
            map.Size(blocks * 128, 512);
            for (uint64_t b = 0; b < blocks; ++b)
                map.Mark(b * 128, 128, b % 7 == 3 ? ClusterState::ReadFatal : ClusterState::Good);
        }
        done = true;
    });
    while (!done) {
        // A fresh Reader on each pass. ReadFatal is the highest state the marker writes, so Worst
        // may never exceed it.
        CluStt::Reader read(map);
        ASSERT_LE(read.Worst(0, read.Size()), ClusterState::ReadFatal);
    }
    marker.join();
    CluStt::Reader read(map);
    // The last round had 300 blocks, giving 301 entries. Block 3 satisfies 3 % 7 == 3 and is
    // ReadFatal; entry 300 is the spare one and is never marked.
    EXPECT_EQ(read.Size(), 301u);
    EXPECT_EQ(read.At(3), ClusterState::ReadFatal);
    EXPECT_EQ(read.At(300), ClusterState::Untested);
}

TEST(ClusterState, LegendCodesLabelsAndColours) {
    // Each state has a short code, a legend label and an RGB colour.
    EXPECT_STREQ(ClusterStateCode(ClusterState::ReadFatal), "Ru");
    EXPECT_STREQ(ClusterStateLabel(ClusterState::CompareError), "Comparsion error:");
    const ClusterColour c = ClusterStateColour(ClusterState::ReadRecoverable);
    EXPECT_EQ((std::vector<int>{c.Red, c.Green, c.Blue}), (std::vector<int>{255, 255, 72}));
}

} // namespace
