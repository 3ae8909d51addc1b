/*
 * These tests cover ParseSimSpec and IsSimName, which read a simulated drive's name: "sim:", a
 * size, then comma-separated NAME=VALUE options, with names and suffixes in any case. The parser's
 * result is tested as a bool and read through "->", so a refusal leaves nothing to read. An
 * optional string pointer receives the reason for a refusal, naming the part that broke the
 * grammar. Repeated options add to vectors in the order written, and mount points and serials keep
 * the case they were written in.
 */
#include <gtest/gtest.h>

#include "platform/sim/sim_name.h"

namespace platform::sim {
namespace {

TEST(SimSpec, ReadsSizeAndEveryOptionInAnyCase) {
    // Options are given in mixed case to show that names and size suffixes are read alike in every
    // case: "4G" gives 4 << 30 = 4294967296 bytes, and "1g" and "64M" likewise.
    auto spec = ParseSimSpec(
        "SIM:4G,Real=1g,Lost=FF,Cache=64M,Unburned=25,Speed=20,bad=10-20,badread=30,badwrite=40-41,"
        "flaky=50-59x2,flakyread=60-61,"
        "flakywrite=70x3,flip=99,stall=80-81,vanish=32M,slow=5,lbn=4096,type=5,fail=inquiry,"
        "fail=close,"
        "fail=capacity:transport,fail=read:system");
    ASSERT_TRUE(spec);
    EXPECT_EQ(spec->SizeBytes, 4ull << 30);
    EXPECT_EQ(spec->RealBytes, 1ull << 30);
    // The value FF, in capitals, maps to LostWrites::Ones.
    EXPECT_EQ(spec->Lost, LostWrites::Ones);
    EXPECT_EQ(spec->CacheBytes, 64ull << 20);
    EXPECT_EQ(spec->UnburnedPermille, 25u);
    EXPECT_EQ(spec->SpeedMiBps, 20u);
    ASSERT_EQ(spec->Bad.size(), 1u);
    EXPECT_EQ(spec->Bad[0].First, 10u);
    EXPECT_EQ(spec->Bad[0].Last, 20u);
    // A single LBN with no '-' becomes a range whose First and Last are both 30.
    EXPECT_EQ(spec->BadRead[0].First, 30u);
    EXPECT_EQ(spec->BadRead[0].Last, 30u);
    EXPECT_EQ(spec->BadWrite[0].Last, 41u);
    EXPECT_EQ(spec->Flaky[0].Range.Last, 59u);
    EXPECT_EQ(spec->Flaky[0].Failures, 2u);
    EXPECT_EQ(spec->FlakyRead[0].Failures, 1u); // "xN" left out: one failing attempt
    EXPECT_EQ(spec->FlakyWrite[0].Failures, 3u);
    EXPECT_EQ(spec->Flips, std::vector<std::uint64_t>{99});
    ASSERT_EQ(spec->Stall.size(), 1u);
    EXPECT_EQ(spec->Stall[0].Last, 81u);
    EXPECT_EQ(spec->VanishAfterBytes, 32ull << 20);
    EXPECT_EQ(spec->SlowMs, 5u);
    EXPECT_EQ(spec->LbnSize, 4096u);
    EXPECT_EQ(spec->DeviceType, 5u);
    ASSERT_EQ(spec->Faults.size(), 4u);
    // A fail= with no ":kind" is given FaultKind::Status, while Faults keeps the order in which
    // the fail= options were written.
    EXPECT_EQ(spec->Faults[0].Failing, Command::Inquiry);
    EXPECT_EQ(spec->Faults[0].Kind, FaultKind::Status);
    EXPECT_EQ(spec->Faults[2].Kind, FaultKind::Transport);
    EXPECT_EQ(spec->Faults[3].Failing, Command::Read);
    EXPECT_EQ(spec->Faults[3].Kind, FaultKind::System);
}

// Repeating an option appends to its vector instead of replacing the earlier value.
TEST(SimSpec, RepeatedRangesAccumulate) {
    auto spec = ParseSimSpec("sim:64m,bad=1-2,bad=7-9");
    ASSERT_TRUE(spec);
    ASSERT_EQ(spec->Bad.size(), 2u);
    EXPECT_EQ(spec->Bad[1].First, 7u);
}

TEST(SimSpec, SpeedZonesRepeatAndABurstHasASizeAndASpeed) {
    // A zone is a range, ':' and a speed in MiB/s, and a single LBN such as 5 spans 5 to 5. A
    // burst pairs a size, with suffix, and a speed.
    auto spec = ParseSimSpec("sim:1g,Zone=1048576-1310719:8,zone=5:1,BURST=256m:400");
    ASSERT_TRUE(spec);
    ASSERT_EQ(spec->Zones.size(), 2u);
    EXPECT_EQ(spec->Zones[0].Range.First, 1048576u);
    EXPECT_EQ(spec->Zones[0].Range.Last, 1310719u);
    EXPECT_EQ(spec->Zones[0].MiBps, 8u);
    EXPECT_EQ(spec->Zones[1].Range.First, 5u);
    EXPECT_EQ(spec->Zones[1].Range.Last, 5u);
    EXPECT_EQ(spec->BurstBytes, 256u << 20);
    EXPECT_EQ(spec->BurstMiBps, 400u);
}

// With no suffix, the number is taken as a byte count.
TEST(SimSpec, SizesWithoutSuffixAreBytes) {
    auto spec = ParseSimSpec("sim:1000000");
    ASSERT_TRUE(spec);
    EXPECT_EQ(spec->SizeBytes, 1000000u);
}

TEST(SimSpec, RefusesWhatIsOutsideTheGrammar) {
    // Among these, "sim:100" is below one 512-byte LBN, and 20 nines exceed a 64-bit byte count.
    // "20000000t" overflows once scaled by 2^40. "flaky=0-2000000" spans 2000001 LBNs, more than
    // 1048576, and "real=128m" is larger than the 64m size.
    for (const char* name : {"sim:",
                             "sim:64x",
                             "sim:m",
                             "sim:64m,",
                             "sim:64m,bad",
                             "sim:64m,bad=9-1",
                             "sim:64m,bad=a",
                             "sim:64m,real=128m",
                             "sim:64m,real=0",
                             "sim:64m,flaky=1-2x0",
                             "sim:64m,flaky=1-2x",
                             "sim:64m,type=256",
                             "sim:64m,lbn=2m",
                             "sim:64m,nosuch=1",
                             "sim:64m,fail=format",
                             "sim:64m,fail=read:bogus",
                             "sim:100",
                             "sim:99999999999999999999",
                             "sim:20000000t",
                             "sim:64m,flaky=0-2000000",
                             "disk:64m"})
        EXPECT_FALSE(ParseSimSpec(name)) << name;
}

// Each reason quotes the offending option as written, lowercased, then says what the grammar
// wants. Rules that tie options together, such as lost= and cache= needing real=, are reported
// without an echo.
TEST(SimSpec, RefusalNamesTheWrongPart) {
    const struct {
        const char* Name;
        const char* Reason;
    } cases[] = {
        {"sim:64x", "64x: a size is a number of bytes with an optional k, m, g or t"},
        {"sim:20000000t", "20000000t: the size is too large"},
        {"sim:64m,", "an option is missing after a comma"},
        {"sim:64m,bad", "bad: an option is written NAME=VALUE"},
        {"sim:64M,Bad=100-10", "bad=100-10: range end 10 is below its start 100"},
        {"sim:64m,bad=1-a", "bad=1-a: a range is an LBN or two joined by '-'"},
        {"sim:64m,flaky=1-2x0",
         "flaky=1-2x0: the count after 'x' is a number of attempts from 1 to 4294967295"},
        {"sim:64m,flaky=0-2000000", "flaky=0-2000000: a flaky range has at most 1048576 LBNs"},
        {"sim:64m,real=0", "real=0: the real size is above 0"},
        {"sim:64m,real=128m", "the real size is from one LBN up to the size"},
        {"sim:64m,real=1m,lost=wrap", "lost=wrap: lost is zeros or ff"},
        {"sim:64m,lost=zeros", "lost= needs real="},
        {"sim:64m,cache=1m", "cache= needs real="},
        {"sim:8g,real=1g,cache=5g", "cache=5g: the cache holds at most 4g"},
        {"sim:64m,speed=0", "speed=0: the value is a number from 1 to 100000"},
        {"sim:64m,zone=1-2", "zone=1-2: a zone is a range, ':' and its speed"},
        {"sim:64m,zone=9-2:5", "zone=9-2:5: range end 2 is below its start 9"},
        {"sim:64m,zone=1-2:0", "zone=1-2:0: a speed is a number of MiB/s from 1 to 100000"},
        {"sim:64m,burst=1m", "burst=1m: a burst is a size, ':' and its speed"},
        {"sim:64m,burst=1x:5",
         "burst=1x:5: a size is a number of bytes with an optional k, m, g or t"},
        {"sim:64m,burst=1m:100001",
         "burst=1m:100001: a speed is a number of MiB/s from 1 to 100000"},
        {"sim:64m,unburned=1001", "unburned=1001: the value is a number from 0 to 1000"},
        {"sim:100", "the size is smaller than one LBN of 512 bytes"},
        {"sim:64m,flip=x", "flip=x: flip takes one LBN"},
        {"sim:64m,fail=format",
         "fail=format: the command is inquiry, capacity, read, write or close"},
        {"sim:64m,fail=read:bogus",
         "fail=read:bogus: the kind of failure is status, transport or system"},
        {"sim:64m,type=256", "type=256: the value is a number from 0 to 255"},
        {"sim:64m,nosuch=1", "nosuch=1: no such option"},
        {"disk:64m", "a simulated drive's name starts with \"sim:\""},
    };
    // The reason must match in full, so any change to the wording of a message breaks this test.
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_FALSE(ParseSimSpec(c.Name, &reason)) << c.Name;
        EXPECT_EQ(reason, c.Reason) << c.Name;
    }
}

// Mount points keep the case they were written in, while the rest of the name is read in any case.
TEST(SimSpec, MountPointsKeepTheirCaseAndMustBeAbsolute) {
    // Only the first '=' splits an option, so "/mnt/a=b" survives whole. The BAD=1 between the
    // mount points shows that a mounted= value ends at the next comma.
    auto spec = ParseSimSpec("SIM:64M,Mounted=/media/User/STICK,BAD=1,mounted=/mnt/a=b");
    ASSERT_TRUE(spec);
    EXPECT_EQ(spec->Mounted, (std::vector<std::string>{"/media/User/STICK", "/mnt/a=b"}));
    EXPECT_EQ(spec->Bad.size(), 1u);
    // A relative path and an empty value both count as not absolute.
    for (const char* name : {"sim:64m,mounted=media/stick", "sim:64m,mounted="}) {
        std::string reason;
        EXPECT_FALSE(ParseSimSpec(name, &reason)) << name;
        EXPECT_NE(reason.find("a mount point is an absolute path"), std::string::npos) << reason;
    }
}

TEST(SimSpec, SerialKeepsItsCaseAndIsPrintableWithoutBlanks) {
    auto spec = ParseSimSpec("SIM:64M,Serial=AbC-0042_x");
    ASSERT_TRUE(spec);
    EXPECT_EQ(spec->Serial, "AbC-0042_x");
    // Without serial=, the serial is the empty string, but serial= with an empty value is refused
    // below.
    EXPECT_EQ(ParseSimSpec("sim:64m")->Serial, "");
    // A serial of exactly kMaxSerialChars characters is accepted, and one more character is
    // refused. The reason text gives that limit as 64.
    const std::string longest(kMaxSerialChars, 'S');
    EXPECT_TRUE(ParseSimSpec("sim:64m,serial=" + longest));
    for (const std::string& name :
         std::vector<std::string>{"sim:64m,serial=", "sim:64m,serial=A B", "sim:64m,serial=A\tB",
                                  "sim:64m,serial=\xC3\xA9", "sim:64m,serial=" + longest + "S"}) {
        std::string reason;
        EXPECT_FALSE(ParseSimSpec(name, &reason)) << name;
        EXPECT_NE(reason.find("a serial number is 1 to 64 printable characters"), std::string::npos)
            << reason;
    }
}

TEST(SimSpec, NamesAreRecognisedByPrefixInAnyCase) {
    // IsSimName checks only the prefix, in any case. "si" is too short to hold "sim:", and an
    // ordinary device name lacks it.
    EXPECT_TRUE(IsSimName("Sim:1m"));
    EXPECT_FALSE(IsSimName("si"));
    EXPECT_FALSE(IsSimName("sdb"));
}

} // namespace
} // namespace platform::sim
