// The undo file: what is written is read back, a record cut short at the end is dropped, damage
// is refused with a sentence naming the file, and each drive finds its own file.
#include "engine/UndoFile.h"

#include "../support/Environment.h"
#include "../support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

namespace {

// Unit sizes are counted in LBNs of this many bytes, so a unit of 8 LBNs holds 4096 bytes; the
// same size is the third value of each drive's fingerprint.
constexpr uint32_t LbnSize = 512;

// The identity is the first value of the fingerprint and the only part the tests vary besides the
// name. Two drives with the same name but different identities get different undo file paths.
UndoDrive Drive(const char* name = "sdb", uint64_t identity = 0x0810) {
    UndoDrive drive;
    drive.Name = name;
    drive.Text = "sdb 1910MB, \"Maker Stick 1.00\", 512b";
    drive.Fingerprint = {identity, 3909632, LbnSize};
    drive.Inquiry = "Maker, Stick, 1.00, 0123456789";
    return drive;
}

// Each byte depends on both the LBN and its position, so data read back under the wrong LBN or at
// the wrong offset shows up. For example, Unit(5) starts 35, 36, 37, and the cast wraps the values
// modulo 256.
UndoUnit Unit(uint64_t lbn, uint32_t lbns = 8) {
    UndoUnit unit{lbn, std::vector<unsigned char>(std::size_t{lbns} * LbnSize)};
    for (std::size_t i = 0; i < unit.Data.size(); ++i)
        unit.Data[i] = static_cast<unsigned char>(lbn * 7 + i);
    return unit;
}

// A state folder of its own for each test, so no test sees the user's undo files.
class UndoFileTest : public ::testing::Test {
protected:
    // The TempDir member is built before this body runs, so the state folder variable points at it
    // before any test writes or looks for a file.
    UndoFileTest() { SetEnvironment(StateFolderVariable, State.Path().string().c_str()); }

    // Writes the file of drive with the units in two appends; its path.
    std::string Written(const UndoDrive& drive, const std::vector<UndoUnit>& units) {
        std::string path = UndoFilePath(drive);
        UndoFileWriter writer;
        lString error;
        EXPECT_TRUE(writer.Create(path, drive, error)) << error.CStr();
        // With the three fixture units, half is begin + 1: the first append writes Units[0] and
        // the second writes Units[1] and Units[2], which checks that a second append continues the
        // file.
        const auto half = units.begin() + static_cast<std::ptrdiff_t>(units.size() / 2);
        EXPECT_TRUE(writer.Append({units.begin(), half}, error)) << error.CStr();
        EXPECT_TRUE(writer.Append({half, units.end()}, error)) << error.CStr();
        return path;
    }

    // Reads in binary mode so the tests compare and damage the exact bytes on disk.
    static std::string Content(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Truncates and rewrites the file; the tests use it to plant cut or damaged copies of a
    // written file.
    static void SetContent(const std::string& path, const std::string& content) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    }

    testsupport::TempDir State;
    // The LBNs are out of order, so a read that returns them as listed shows that file order is
    // kept. The last unit spans 16 LBNs (8192 bytes).
    const std::vector<UndoUnit> Units{Unit(100), Unit(5), Unit(3000, 16)};
};

// An ASSERT failure here leaves only this helper, not the test. The index streamed with each
// failure names the unit that differs.
void ExpectSameUnits(const std::vector<UndoUnit>& expected, const std::vector<UndoUnit>& read) {
    ASSERT_EQ(expected.size(), read.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].Lbn, read[i].Lbn) << i;
        EXPECT_EQ(expected[i].Data, read[i].Data) << i;
    }
}

TEST_F(UndoFileTest, ReadsBackTheDriveAndTheUnitsInTheirOrder) {
    const UndoDrive drive = Drive();
    const std::string path = Written(drive, Units);
    // Undo files live in the drevanta subfolder of the state folder.
    EXPECT_EQ(State / "drevanta", std::filesystem::path(path).parent_path().string());

    UndoDrive read;
    std::vector<UndoUnit> units;
    lString error;
    ASSERT_TRUE(ReadUndoFile(path, read, units, error)) << error.CStr();
    EXPECT_STREQ(drive.Name.CStr(), read.Name.CStr());
    EXPECT_STREQ(drive.Text.CStr(), read.Text.CStr());
    EXPECT_TRUE(SameUndoDrive(drive, read));
    ExpectSameUnits(Units, units);
#ifndef _WIN32
    // On POSIX, the file must be readable and writable by its owner alone (0600), and the folder
    // open to its owner alone (0700).
    struct stat st {};
    ASSERT_EQ(0, stat(path.c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777u);
    ASSERT_EQ(0, stat((State / "drevanta").c_str(), &st));
    EXPECT_EQ(0700u, st.st_mode & 0777u);
#endif
}

TEST_F(UndoFileTest, PathNamesTheDriveAndItsIdentity) {
    const std::string path = UndoFilePath(Drive("sim:2g,real=512m"));
    const std::string name = std::filesystem::path(path).filename().string();
    // Colon, comma and equals sign each become an underscore in the file name, and a dash follows
    // the drive name.
    EXPECT_EQ(0u, name.rfind("sim_2g_real_512m-", 0)) << name;
    // The rest of the name always has 16 + 5 characters, here for identity 0x0810.
    EXPECT_EQ(std::string("sim_2g_real_512m-").size() + 16 + 5, name.size()) << name;
    // A change in identity alone changes the path, and the same name and identity give the same
    // path again.
    EXPECT_NE(path, UndoFilePath(Drive("sim:2g,real=512m", 0x0820)));
    EXPECT_EQ(path, UndoFilePath(Drive("sim:2g,real=512m")));
}

// The program may die anywhere in an append: what is cut short at the end was never written to
// the drive, and the units before it are whole.
TEST_F(UndoFileTest, RecordCutShortAtTheEndIsDropped) {
    const std::string path = Written(Drive(), Units);
    const std::string whole = Content(path);
    // The last record is an 8-byte LBN, a 4-byte length, 16 × 512 data bytes and an 8-byte
    // checksum: 8212 bytes. A cut of 3 ends in the LBN, 10 in the length, 100 in the data and 8210
    // in the checksum.
    const std::size_t lastRecord = 8 + 4 + 16 * LbnSize + 8;
    const struct {
        const char* Where;
        std::size_t Cut;
    } cases[] = {
        {"in the last record's LBN", 3},
        {"in its length", 10},
        {"in its data", 100},
        {"in its checksum", lastRecord - 2},
    };
    for (const auto& c : cases) {
        // Keeps only c.Cut bytes of the last record; the reader must still succeed and return the
        // two whole units before it.
        SetContent(path, whole.substr(0, whole.size() - lastRecord + c.Cut));
        UndoDrive read;
        std::vector<UndoUnit> units;
        lString error;
        ASSERT_TRUE(ReadUndoFile(path, read, units, error)) << c.Where << ": " << error.CStr();
        ExpectSameUnits({Units[0], Units[1]}, units);
    }
}

TEST_F(UndoFileTest, DamageIsRefusedWithASentenceNamingTheFile) {
    const std::string path = Written(Drive(), Units);
    const std::string whole = Content(path);
    // The three records hold 3 × 20 fixed bytes plus 32 × 512 data bytes, so subtracting them from
    // the size leaves the header's length, which is the offset of the first record.
    const std::size_t firstRecord = whole.size() - 3 * (8 + 4 + 8) - (8 + 8 + 16) * LbnSize;
    const struct {
        const char* Where;
        std::size_t Offset;
        const char* Sentence;
    } cases[] = {
        {"magic", 0, "is not an undo file of this program."},
        {"version", 8, "has version "},
        {"drive's name", 8 + 4 + 4, "is damaged: its header does not match its checksum."},
        {"LBN of a record", firstRecord, "is damaged: the record of LBN "},
        {"data of a record", firstRecord + 20, "is damaged: the record of LBN 100 does not match"},
        {"checksum of the last record", whole.size() - 1, "the record of LBN 3000 does not"},
    };
    for (const auto& c : cases) {
        std::string damaged = whole;
        // Each case flips one bit of a fresh copy of the whole file, so the damage never adds up
        // across cases. Offset firstRecord + 20 lies 8 bytes into the data of LBN 100, and the
        // last byte belongs to the checksum of LBN 3000.
        damaged[c.Offset] = static_cast<char>(damaged[c.Offset] ^ 0x40);
        SetContent(path, damaged);
        UndoDrive read;
        std::vector<UndoUnit> units;
        lString error;
        EXPECT_FALSE(ReadUndoFile(path, read, units, error)) << c.Where;
        const std::string sentence = error.CStr();
        // Every refusal begins with "The undo file", the path and a space, whatever part was
        // damaged.
        EXPECT_NE(std::string::npos, sentence.find("The undo file " + path + " ")) << sentence;
        EXPECT_NE(std::string::npos, sentence.find(c.Sentence)) << c.Where << ": " << sentence;
    }
}

TEST_F(UndoFileTest, CreateRefusesAnExistingFile) {
    const std::string path = Written(Drive(), Units);
    const std::string before = Content(path);
    UndoFileWriter writer;
    lString error;
    // Creating over an existing file must fail and leave the writer closed, with the path in the
    // message and the old bytes untouched.
    EXPECT_FALSE(writer.Create(path, Drive(), error));
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_NE(std::string::npos, std::string(error.CStr()).find(path)) << error.CStr();
    EXPECT_EQ(before, Content(path));
}

TEST_F(UndoFileTest, ReplaceLeavesOnlyTheUnitsGiven) {
    const UndoDrive drive = Drive();
    const std::string path = Written(drive, Units);
    lString error;
    ASSERT_TRUE(ReplaceUndoFile(path, drive, {Units[1]}, error)) << error.CStr();
    UndoDrive read;
    std::vector<UndoUnit> units;
    ASSERT_TRUE(ReadUndoFile(path, read, units, error)) << error.CStr();
    EXPECT_TRUE(SameUndoDrive(drive, read));
    ExpectSameUnits({Units[1]}, units);
    // After the replacement the folder holds exactly one entry, so no second file is left beside
    // it.
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(State / "drevanta"),
                               std::filesystem::directory_iterator()));

    ASSERT_TRUE(RemoveUndoFile(path, error)) << error.CStr();
    EXPECT_FALSE(std::filesystem::exists(path));
}

#ifndef _WIN32
// A limit on the size of files this process writes fails the replacement half-way, as a full
// medium would, also for root.
TEST_F(UndoFileTest, ReplaceThatCannotWriteKeepsTheOldFileWhole) {
    const UndoDrive drive = Drive();
    const std::string path = Written(drive, Units);
    const std::string before = Content(path);
    std::vector<UndoUnit> more = Units;
    more.push_back(Unit(7000, 64));

    rlimit old{};
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &old));
    // SIGXFSZ is ignored so that writing past the limit makes the write fail instead of ending the
    // process.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // The soft limit is the old size plus 100 bytes, far below the extra 64-LBN unit of 32768
    // bytes, so the rewrite must fail part-way.
    small.rlim_cur = before.size() + 100;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    lString error;
    const bool replaced = ReplaceUndoFile(path, drive, more, error);
    // The limit and the signal are restored right after the call and before any expectation, so
    // nothing else the process writes runs under the small limit.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);

    EXPECT_FALSE(replaced);
    EXPECT_NE(std::string::npos, std::string(error.CStr()).find(path)) << error.CStr();
    // The old file must survive byte for byte, with no other file left in the folder.
    EXPECT_EQ(before, Content(path));
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(State / "drevanta"),
                               std::filesystem::directory_iterator()));
}
#endif

TEST_F(UndoFileTest, EachDriveFindsItsOwnFile) {
    const UndoDrive drive = Drive("sdb", 0x0810);
    const UndoDrive other = Drive("sdb", 0x0820);
    // With no file, and not even a folder, nothing is found.
    EXPECT_FALSE(FindUndoFile(drive)) << "no folder yet";

    const std::string path = Written(drive, Units);
    EXPECT_EQ(path, FindUndoFile(drive));
    // A lookup finds the file by the same identity under another name, and by the same name under
    // another identity. It finds nothing when both differ.
    EXPECT_EQ(path, FindUndoFile(Drive("/dev/sdb", 0x0810))) << "the same drive by another name";
    EXPECT_EQ(path, FindUndoFile(other)) << "another drive under the same name";
    EXPECT_FALSE(FindUndoFile(Drive("sdc", 0x0820))) << "another drive";

    // The drive's own file comes first when another drive's file carries the same name.
    const std::string own = Written(other, Units);
    // Once the other drive has a file of its own, that file wins over the one found by name, and
    // the first drive still gets its own.
    EXPECT_EQ(own, FindUndoFile(other));
    EXPECT_EQ(path, FindUndoFile(drive));
}

TEST_F(UndoFileTest, DamagedHeaderOfTheDrivesOwnFileIsStillFound) {
    const UndoDrive drive = Drive();
    const std::string path = Written(drive, Units);
    std::string damaged = Content(path);
    damaged[0] = 'X';
    SetContent(path, damaged);
    // Finding a drive's own file does not depend on its header being readable: the magic is
    // overwritten and the path is still returned.
    EXPECT_EQ(path, FindUndoFile(drive));
}

} // namespace
