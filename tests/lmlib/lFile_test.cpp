/*
 * Tests lFile, a cached file with line reading, random access and several open modes. The LFile
 * fixture gives each test a temporary directory. Path turns a name in that directory into an
 * lString, Lines writes content and collects the lines ReadLn returns, and Expected builds the
 * text that recorded errors carry. The tests compare cached reads and writes with a byte-string
 * model and check when the cache reaches the disk. They also cover appending, settings writes that
 * stay hidden until close, numbered free names, making directories, and how each failure is
 * reported, running the fatal cases as death tests.
 */
#include "lmlib/lFile.h"

#include "lmlib/LmReport.h"
#include "platform/files.h"
#include "tests/lmlib/LibraryFixture.h"
#include "tests/support/TempDir.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <random>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t ReadMode = lFile::FmRead | lFile::FmOpen;
constexpr std::uint32_t ReplaceMode = lFile::FmCreate | lFile::FmWrite;
// Mode used for settings files: the tests show that the new content replaces the file only when it
// is closed.
constexpr std::uint32_t SettingsWriteMode = 0x20002;
// Mode used for logs: the file opens at the end of its old content and writing appends.
constexpr std::uint32_t LogMode = 0x100E;

class LFile : public LibraryTest {
protected:
    lString Path(const std::string& name) const { return (Dir / name).c_str(); }

    // Every line ReadLn gives for content, then checks that the next call reports the end.
    std::vector<std::string> Lines(const std::string& content) {
        Dir.Write("lines", content);
        lFile f(Path("lines"), ReadMode);
        std::vector<std::string> lines;
        lString line;
        // The cap of 100 lines ends the loop even if ReadLn never reports the end.
        while (f.ReadLn(line) == 1 && lines.size() < 100)
            lines.emplace_back(line.CStr(), line.Length());
        EXPECT_EQ(0, f.ReadLn(line));
        return lines;
    }

    // The text is "Could not", then the step, the quoted file name, " -- " and the system text for
    // code.
    static std::string Expected(const char* what, const lString& name, int code) {
        return std::string("Could not ") + what + " the file \"" + name.CStr() + "\" -- " +
               LmSysErrText(code).CStr();
    }

    testsupport::TempDir Dir;
};

TEST_F(LFile, ReadLnSplitsAtEveryKindOfLineEnd) {
    using LineList = std::vector<std::string>;
    // CR, LF, CRLF and a zero byte each end a line. A final line end adds no empty line, so "x\n"
    // is one line. "\r\n" gives one empty line, while a lone "\r" gives none.
    const struct {
        std::string Content;
        LineList Lines;
    } cases[] = {
        {"a\r\nb\rc\n\nd", {"a", "b", "c", "", "d"}},
        {"x\n", {"x"}},
        {"x", {"x"}},
        {"a\r", {"a"}},
        {"\r\n", {""}},
        {"\r", {}},
        {"", {}},
        {std::string("a\0b", 3), {"a", "b"}},
        {std::string("\0\0x", 3), {"", "", "x"}},
        {std::string("a\r\0b", 4), {"a", "", "b"}}, // the zero after a CR is looked at, not taken
        {"\n\n", {"", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Content));
        EXPECT_EQ(c.Lines, Lines(c.Content));
    }
}

TEST_F(LFile, ReadLnReturnsLongLinesWhole) {
    // The lengths lie around 1024 and far beyond it. Each line must come back in one piece,
    // followed by the next line.
    for (const std::size_t length : {1023u, 1024u, 1025u, 3000u, 70000u}) {
        const std::string longLine(length, 'q');
        EXPECT_EQ(std::vector<std::string>({longLine, "end"}), Lines(longLine + "\r\nend"));
    }
}

TEST_F(LFile, LinesRoundTripAcrossCacheWindows) {
    // The 5000 lines, 0 to 96 letters plus the index, cross many cache windows. LineCount counts
    // the written lines.
    std::vector<std::string> written;
    {
        lFile f(Path("many"), ReplaceMode);
        for (int i = 0; i < 5000; ++i) {
            written.push_back(std::string(i % 97, static_cast<char>('a' + i % 26)) +
                              std::to_string(i));
            f.WriteLn(written.back().c_str());
        }
        EXPECT_EQ(5000u, f.LineCount);
    }
    lFile f(Path("many"), ReadMode);
    std::vector<std::string> read;
    lString line;
    while (f.ReadLn(line) == 1)
        read.emplace_back(line.CStr());
    EXPECT_EQ(written, read);
    // After reading, LineCount is 5001, one more than the lines: the loop made 5001 ReadLn calls,
    // the last of which returned 0.
    EXPECT_EQ(5001u, f.LineCount);
}

// Reads and writes at random places through the cache must give what the same operations give
// on a plain byte array, with and without pre-loading write windows.
TEST_F(LFile, RandomReadsAndWritesMatchAModel) {
    for (const std::uint32_t preload : {0u, lFile::FmPreLoad}) {
        SCOPED_TRACE(preload);
        std::mt19937 random(1969 + preload);
        // The model starts as 100000 random bytes from a fixed seed, so a failure repeats.
        std::string model(100000, '\0');
        for (auto& c : model)
            c = static_cast<char>(random());
        Dir.Write("model", model);
        lFile f(Path("model"), lFile::FmOpen | lFile::FmRead | lFile::FmWrite | preload);
        for (int op = 0; op < 400; ++op) {
            // Positions reach 110000, past the end, and every tenth operation uses counts up to
            // 70000, so operations span several windows.
            const std::uint32_t pos = random() % 110000;
            const std::uint32_t count = random() % (op % 10 == 0 ? 70000 : 300);
            f.Seek(pos);
            if (random() % 2 == 0) {
                std::string data(count, static_cast<char>('A' + op % 26));
                f.Write(data.data(), count);
                // A write that starts past the end leaves zeros between the old end and pos.
                if (model.size() < pos)
                    model.resize(pos, '\0');
                // replace overwrites what lies before the end and appends the rest. For example,
                // pos 99990 with count 30 overwrites 10 bytes and adds 20.
                model.replace(pos, std::min<std::size_t>(count, model.size() - pos), data);
            } else {
                std::string data(count, '\0');
                const std::uint32_t got = f.Read(data.data(), count);
                const std::string expected =
                    pos < model.size() ? model.substr(pos, count) : std::string();
                ASSERT_EQ(expected.size(), got) << "op " << op;
                ASSERT_EQ(expected, data.substr(0, got)) << "op " << op;
            }
        }
        // The size must match while the file is still open, and the bytes on disk must match after
        // Close.
        EXPECT_EQ(model.size(), f.Size());
        f.Close();
        EXPECT_EQ(model, Dir.Read("model"));
    }
}

TEST_F(LFile, TheCacheReachesTheFileOnlyInWholeWindows) {
    // With FmNormal, a full window of CacheSize bytes stays in memory. The next byte sends the
    // whole window to the disk, and Flush writes the one remaining byte.
    lFile f(Path("window"), ReplaceMode | lFile::FmNormal);
    const std::string block(lFile::CacheSize, 'w');
    f.Write(block.data(), lFile::CacheSize);
    EXPECT_EQ(0u, fs::file_size(Dir / "window"));
    f.Write("!", 1);
    EXPECT_EQ(lFile::CacheSize, fs::file_size(Dir / "window"));
    f.Flush();
    EXPECT_EQ(lFile::CacheSize + 1, fs::file_size(Dir / "window"));
    EXPECT_EQ(lFile::CacheSize + 1, f.Size());
}

TEST_F(LFile, PositionsBeyondFourGiB) {
    // 5 GiB plus 17 bytes needs 64-bit positions. The bytes between head and tail are never
    // written and read back as zeros.
    const std::uint64_t far = (5ull << 30) + 17;
    {
        lFile f(Path("sparse"), ReplaceMode | lFile::FmRandomAccess);
        f.Write("head", 4);
        f.Seek(far);
        f.Write("tail", 4);
        EXPECT_EQ(far + 4, f.Size());
    }
    EXPECT_EQ(far + 4, fs::file_size(Dir / "sparse"));
    lFile f(Path("sparse"), ReadMode);
    EXPECT_EQ(far + 4, f.Size());
    f.Seek(far - 2);
    char buf[16] = {};
    // Asking for 16 bytes two before the end returns only 6: two zeros and "tail". The position
    // ends at the end of the file.
    EXPECT_EQ(6u, f.Read(buf, sizeof buf));
    EXPECT_EQ(std::string("\0\0tail", 6), std::string(buf, 6));
    EXPECT_EQ(far + 4, f.Position());
    f.Seek(0);
    EXPECT_EQ(4u, f.Read(buf, 4));
    EXPECT_EQ("head", std::string(buf, 4));
}

TEST_F(LFile, AppendModeAddsAfterTheOldContent) {
    Dir.Write("run.Log", "old\r\n");
    {
        lFile f(Path("run.Log"), LogMode);
        // The file opens after the 5 old bytes, and WriteLn adds CRLF after "new".
        EXPECT_EQ(5u, f.Position());
        f.WriteLn("new");
    }
    EXPECT_EQ("old\r\nnew\r\n", Dir.Read("run.Log"));
}

TEST_F(LFile, SettingsModeIsHiddenUntilClosed) {
    Dir.Write("app.Ini", "previous");
    {
        // Even after Flush the file keeps its old content. Only at close does the new content
        // replace it, leaving no other entry in the directory.
        lFile f(Path("app.Ini"), SettingsWriteMode);
        f.WriteLn("next");
        f.Flush();
        EXPECT_EQ("previous", Dir.Read("app.Ini"));
    }
    EXPECT_EQ("next\r\n", Dir.Read("app.Ini"));
    EXPECT_EQ(1, std::distance(fs::directory_iterator(Dir.Path()), fs::directory_iterator()));
}

// Runs in a child that dies in the middle of writing a settings file.
[[noreturn]] void DieWhileWriting(const lString& name) {
    // The exit comes while f is still open: _Exit ends the process without running destructors, so
    // f is never closed.
    lFile f(name, SettingsWriteMode);
    const std::string block(100000, 's');
    f.Write(block.data(), static_cast<std::uint32_t>(block.size()));
    std::_Exit(0);
}

TEST_F(LFile, DyingMidWriteKeepsThePreviousFile) {
    // The child must write into this test's directory: fork it as it stands.
    GTEST_FLAG_SET(death_test_style, "fast");
    Dir.Write("app.Ini", "previous");
    EXPECT_EXIT(DieWhileWriting(Path("app.Ini")), testing::ExitedWithCode(0), "");
    EXPECT_EQ("previous", Dir.Read("app.Ini"));
    // What the dead writer left is one hidden file.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(Dir.Path()))
        names.push_back(e.path().filename().string());
    ASSERT_EQ(2u, names.size());
    // directory_iterator gives no fixed order, so take whichever name is not app.Ini.
    const std::string left = names[0] == "app.Ini" ? names[1] : names[0];
    EXPECT_EQ(0u, left.rfind(".app.Ini.", 0)) << left;
}

TEST_F(LFile, OpenFailuresNameTheirDisposition) {
    Dir.Write("exists", "");
    const struct {
        std::uint32_t Mode;
        const char* Name;
        const char* What;
        int Code;
    } cases[] = {
        {lFile::FmRead, "missing", "open", platform::kErrPathNotFound},
        {lFile::FmOpen, "missing", "open", platform::kErrPathNotFound},
        {lFile::FmOpenTruncate | lFile::FmWrite, "missing", "empty", platform::kErrPathNotFound},
        {lFile::FmCreateFree | lFile::FmWrite, "exists", "create", platform::kErrFileExists},
        {LogMode, "no/dir.Log", "append to", platform::kErrPathNotFound},
        {lFile::FmCreate | lFile::FmWrite, "no/dir.Ini", "create", platform::kErrPathNotFound},
        {lFile::FmOpenOrCreate | lFile::FmWrite, "no/x", "open or create",
         platform::kErrPathNotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // SoftErrors keeps a failed object with LastError and ErrorText set instead of stopping.
        // Each disposition names its own step: open, empty, create, append to, or open or create.
        lFile f(Path(c.Name), c.Mode | lFile::SoftErrors);
        EXPECT_FALSE(f.IsOpen());
        EXPECT_EQ(static_cast<std::uint32_t>(c.Code), f.LastError);
        EXPECT_EQ(Expected(c.What, Path(c.Name), c.Code), f.ErrorText.CStr());
    }
}

TEST_F(LFile, LaterFailuresNameTheirStep) {
    // A folder opens like a file here, but cannot be read.
    fs::create_directory(Dir / "folder");
    {
        lFile f(Path("folder"), ReadMode | lFile::SoftErrors);
        char c;
        // Read returns 0 bytes and records EISDIR, with "read" as the step.
        EXPECT_EQ(0u, f.Read(&c, 1));
        EXPECT_EQ(Expected("read", Path("folder"), EISDIR), f.ErrorText.CStr());
    }
    // A folder in the way of the finished file: the data cannot replace it.
    fs::create_directories(Dir / "app.Ini/inside");
    {
        lFile f(Path("app.Ini"), SettingsWriteMode | lFile::SoftErrors);
        f.WriteLn("x");
        f.Close();
        // The folder at the final name makes Close fail, with "save" as the step.
        EXPECT_EQ(Expected("save", Path("app.Ini"), EISDIR), f.ErrorText.CStr());
    }
    EXPECT_TRUE(fs::is_directory(Dir / "app.Ini"));
    // Only the two folders remain, so the failed save leaves no file behind.
    EXPECT_EQ(2, std::distance(fs::directory_iterator(Dir.Path()), fs::directory_iterator()));
}

TEST_F(LFile, OpenFailureWithoutSoftErrorsIsFatal) {
    // Without SoftErrors, a failed open ends the program with code 2.
    EXPECT_EXIT(lFile(Path("missing"), ReadMode), testing::ExitedWithCode(2),
                "Could not open the file \"");
}

TEST_F(LFile, CreatePathMakesTheMissingDirectories) {
    {
        // FmCreatePath makes a, a/b and a/b/c before creating the file.
        lFile f(Path("a/b/c/x.log"), ReplaceMode | lFile::FmNormal | lFile::FmCreatePath);
        EXPECT_TRUE(f.IsOpen());
        f.WriteLn("x");
    }
    EXPECT_EQ("x\r\n", Dir.Read("a/b/c/x.log"));

    // A dangling link in the path: its name exists, the directory below it cannot be made.
    fs::create_symlink(Dir / "nowhere", Dir / "link");
    lFile f(Path("link/sub/x.log"), ReplaceMode | lFile::FmCreatePath | lFile::SoftErrors);
    EXPECT_FALSE(f.IsOpen());
    // The step names the folder it could not make, then the file.
    const std::string what = "create the folder \"" + (Dir / "link/sub") + "\" for";
    EXPECT_EQ(Expected(what.c_str(), Path("link/sub/x.log"), platform::kErrPathNotFound),
              f.ErrorText.CStr());
}

TEST_F(LFile, CreateUniqueFindsTheNextFreeName) {
    Dir.Write("run", "");
    Dir.Write("run.001", "");
    {
        // run and run.001 exist, so FmUniqueExt moves on to run.002 and opens that name.
        lFile f(Path("run"),
                lFile::FmCreateFree | lFile::FmWrite | lFile::FmNormal | lFile::FmUniqueExt);
        EXPECT_STREQ((Dir / "run.002").c_str(), f.GetFName().CStr());
    }
    EXPECT_TRUE(fs::exists(Dir / "run.002"));

    Dir.Write("test.log", "");
    // FmUniqueName puts _0 before the extension of the taken name.
    lFile byName(Path("test.log"), lFile::FmCreateFree | lFile::FmWrite | lFile::FmUniqueName);
    EXPECT_STREQ((Dir / "test_0.log").c_str(), byName.GetFName().CStr());

    Dir.Write("end.ZZZ", "");
    // For end.ZZZ no free numbered name is found, and the error names end.000 with kErrFileExists.
    lFile exhausted(Path("end.ZZZ"),
                    lFile::FmCreateFree | lFile::FmWrite | lFile::FmUniqueExt | lFile::SoftErrors);
    EXPECT_FALSE(exhausted.IsOpen());
    EXPECT_EQ(Expected("find a free numbered name for", Path("end.000"), platform::kErrFileExists),
              exhausted.ErrorText.CStr());
}

TEST_F(LFile, BadModesAreInternalErrors) {
    // A bad combination of bits exits with code 3 and shows the mode in hex. FmWrite alone gives
    // no open disposition and is reported as undefined.
    EXPECT_EXIT(lFile(Path("x"), lFile::FmCreate | lFile::FmUniqueExt), testing::ExitedWithCode(3),
                "Bad open/create file \".*/x\" modes combination \"00020080h");
    EXPECT_EXIT(lFile("x", lFile::FmWrite), testing::ExitedWithCode(3),
                "Undefined file \"x\" open mode is 00000002h");
}

TEST_F(LFile, WriteWithoutWriteAccessIsInvalidAccess) {
    Dir.Write("r", "abc");
    lFile f(Path("r"), ReadMode | lFile::SoftErrors);
    // Writing to a file opened for reading records kErrInvalidAccess with "write" as the step, and
    // the file stays unchanged.
    f.Write("x", 1);
    EXPECT_EQ(static_cast<std::uint32_t>(platform::kErrInvalidAccess), f.LastError);
    EXPECT_EQ(Expected("write", Path("r"), platform::kErrInvalidAccess), f.ErrorText.CStr());
    EXPECT_EQ("abc", Dir.Read("r"));
}

TEST_F(LFile, PeekAtTheEndLeavesThePosition) {
    Dir.Write("p", "ab");
    lFile f(Path("p"), ReadMode);
    // PeekChr gives the next byte without moving. At the end it gives 0, keeps the position, and
    // ReadLn then reports the end.
    EXPECT_EQ('a', f.PeekChr());
    EXPECT_EQ(0u, f.Position());
    f.Seek(2);
    EXPECT_EQ(0, f.PeekChr());
    EXPECT_EQ(2u, f.Position());
    lString line;
    EXPECT_EQ(0, f.ReadLn(line));
}

TEST_F(LFile, UnresolvableNameWithSoftErrorsLeavesAFailedObject) {
    // An empty name cannot be resolved. With SoftErrors the object is left unopened with the
    // resolve message.
    lFile f("", lFile::FmCreate | lFile::FmWrite | lFile::SoftErrors);
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(0,
              std::string(f.ErrorText.CStr()).rfind("Attempt to resolve empty file name at ", 0));
}

TEST_F(LFile, DeleteOnCloseLeavesNothing) {
    {
        // FmDeleteOnClose removes the file when the object closes it, here at the end of the
        // scope.
        lFile f(Path("scratch"), ReplaceMode | lFile::FmDeleteOnClose);
        f.WriteLn("x");
    }
    EXPECT_FALSE(fs::exists(Dir / "scratch"));
}

// Windows has no file size limit to stand in for a full medium.
#ifndef _WIN32
// Runs in a child: a size limit makes the system take only part of a cache window, as a full
// medium does.
[[noreturn]] void FlushUnderSizeLimit(const lString& name, const std::string& expected) {
    // Ignoring SIGXFSZ makes the write past the 1000-byte limit return short instead of killing
    // the child. The 4096-byte flush is then only partly written and must be reported as
    // kErrDiskFull.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = 1000;
    setrlimit(RLIMIT_FSIZE, &limit);
    lFile f(name, ReplaceMode | lFile::FmNormal | lFile::SoftErrors);
    const std::string block(4096, 'x');
    f.Write(block.data(), 4096);
    f.Flush();
    // The exit code carries the result of the comparison back to the parent.
    std::_Exit(f.ErrorText == expected.c_str() ? 0 : 1);
}

TEST_F(LFile, PartialWriteIsReportedAsDiskFull) {
    const lString name = Path("limited");
    EXPECT_EXIT(FlushUnderSizeLimit(name, Expected("write to", name, platform::kErrDiskFull)),
                testing::ExitedWithCode(0), "");
}
#endif

TEST_F(LFile, UseAfterDestructionIsARunTimeError) {
    // Static storage keeps the memory valid after the destructor, so Read reaches lFile's own
    // check. That check must exit with code 4 naming lFile::Read.
    alignas(lFile) static unsigned char storage[sizeof(lFile)];
    Dir.Write("d", "x");
    auto* f = new (storage) lFile(Path("d"), ReadMode);
    f->~lFile();
    char c;
    EXPECT_EXIT(f->Read(&c, 1), testing::ExitedWithCode(4), "lFile::Read");
}

} // namespace
