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
#include <sys/resource.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t ReadMode = lFile::fmRead | lFile::fmOpen;
constexpr std::uint32_t ReplaceMode = lFile::fmCreate | lFile::fmWrite;
constexpr std::uint32_t SettingsWriteMode = 0x20002;
constexpr std::uint32_t LogMode = 0x100E;

class LFile : public LibraryTest {
protected:
    lString Path(const std::string& name) const { return (dir / name).c_str(); }

    // Every line ReadLn gives for content, then checks that the next call reports the end.
    std::vector<std::string> Lines(const std::string& content) {
        dir.Write("lines", content);
        lFile f(Path("lines"), ReadMode);
        std::vector<std::string> lines;
        lString line;
        while (f.ReadLn(line) == 1 && lines.size() < 100)
            lines.emplace_back(line.CStr(), line.Length());
        EXPECT_EQ(0, f.ReadLn(line));
        return lines;
    }

    static std::string Expected(const char* what, const lString& name, int code) {
        return std::string("Could not ") + what + " file \"" + name.CStr() + "\" -- " +
               LmSysErrText(code).CStr();
    }

    testsupport::TempDir dir;
};

TEST_F(LFile, ReadLnSplitsAtEveryKindOfLineEnd) {
    using LineList = std::vector<std::string>;
    const struct {
        std::string content;
        LineList lines;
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
        SCOPED_TRACE(testing::PrintToString(c.content));
        EXPECT_EQ(c.lines, Lines(c.content));
    }
}

TEST_F(LFile, ReadLnReturnsLongLinesWhole) {
    for (const std::size_t length : {1023u, 1024u, 1025u, 3000u, 70000u}) {
        const std::string longLine(length, 'q');
        EXPECT_EQ(std::vector<std::string>({longLine, "end"}), Lines(longLine + "\r\nend"));
    }
}

TEST_F(LFile, LinesRoundTripAcrossCacheWindows) {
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
    EXPECT_EQ(5001u, f.LineCount);
}

// Reads and writes at random places through the cache must give what the same operations give
// on a plain byte array, with and without pre-loading write windows.
TEST_F(LFile, RandomReadsAndWritesMatchAModel) {
    for (const std::uint32_t preload : {0u, lFile::fmPreLoad}) {
        SCOPED_TRACE(preload);
        std::mt19937 random(1969 + preload);
        std::string model(100000, '\0');
        for (auto& c : model)
            c = static_cast<char>(random());
        dir.Write("model", model);
        lFile f(Path("model"), lFile::fmOpen | lFile::fmRead | lFile::fmWrite | preload);
        for (int op = 0; op < 400; ++op) {
            const std::uint32_t pos = random() % 110000;
            const std::uint32_t count = random() % (op % 10 == 0 ? 70000 : 300);
            f.Seek(pos);
            if (random() % 2 == 0) {
                std::string data(count, static_cast<char>('A' + op % 26));
                f.Write(data.data(), count);
                if (model.size() < pos)
                    model.resize(pos, '\0');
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
        EXPECT_EQ(model.size(), f.Size());
        f.Close();
        EXPECT_EQ(model, dir.Read("model"));
    }
}

TEST_F(LFile, TheCacheReachesTheFileOnlyInWholeWindows) {
    lFile f(Path("window"), ReplaceMode | lFile::fmNormal);
    const std::string block(lFile::CacheSize, 'w');
    f.Write(block.data(), lFile::CacheSize);
    EXPECT_EQ(0u, fs::file_size(dir / "window"));
    f.Write("!", 1);
    EXPECT_EQ(lFile::CacheSize, fs::file_size(dir / "window"));
    f.Flush();
    EXPECT_EQ(lFile::CacheSize + 1, fs::file_size(dir / "window"));
    EXPECT_EQ(lFile::CacheSize + 1, f.Size());
}

TEST_F(LFile, PositionsBeyondFourGiB) {
    const std::uint64_t far = (5ull << 30) + 17;
    {
        lFile f(Path("sparse"), ReplaceMode | lFile::fmRandomAccess);
        f.Write("head", 4);
        f.Seek(far);
        f.Write("tail", 4);
        EXPECT_EQ(far + 4, f.Size());
    }
    EXPECT_EQ(far + 4, fs::file_size(dir / "sparse"));
    lFile f(Path("sparse"), ReadMode);
    EXPECT_EQ(far + 4, f.Size());
    f.Seek(far - 2);
    char buf[16] = {};
    EXPECT_EQ(6u, f.Read(buf, sizeof buf));
    EXPECT_EQ(std::string("\0\0tail", 6), std::string(buf, 6));
    EXPECT_EQ(far + 4, f.Position());
    f.Seek(0);
    EXPECT_EQ(4u, f.Read(buf, 4));
    EXPECT_EQ("head", std::string(buf, 4));
}

TEST_F(LFile, AppendModeAddsAfterTheOldContent) {
    dir.Write("run.Log", "old\r\n");
    {
        lFile f(Path("run.Log"), LogMode);
        EXPECT_EQ(5u, f.Position());
        f.WriteLn("new");
    }
    EXPECT_EQ("old\r\nnew\r\n", dir.Read("run.Log"));
}

TEST_F(LFile, SettingsModeIsHiddenUntilClosed) {
    dir.Write("app.Ini", "previous");
    {
        lFile f(Path("app.Ini"), SettingsWriteMode);
        f.WriteLn("next");
        f.Flush();
        EXPECT_EQ("previous", dir.Read("app.Ini"));
    }
    EXPECT_EQ("next\r\n", dir.Read("app.Ini"));
    EXPECT_EQ(1, std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()));
}

// Runs in a child that dies in the middle of writing a settings file.
[[noreturn]] void DieWhileWriting(const lString& name) {
    lFile f(name, SettingsWriteMode);
    const std::string block(100000, 's');
    f.Write(block.data(), static_cast<std::uint32_t>(block.size()));
    std::_Exit(0);
}

TEST_F(LFile, DyingMidWriteKeepsThePreviousFile) {
    // The child must write into this test's directory: fork it as it stands.
    GTEST_FLAG_SET(death_test_style, "fast");
    dir.Write("app.Ini", "previous");
    EXPECT_EXIT(DieWhileWriting(Path("app.Ini")), testing::ExitedWithCode(0), "");
    EXPECT_EQ("previous", dir.Read("app.Ini"));
    // What the dead writer left is one hidden file.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.Path()))
        names.push_back(e.path().filename().string());
    ASSERT_EQ(2u, names.size());
    const std::string left = names[0] == "app.Ini" ? names[1] : names[0];
    EXPECT_EQ(0u, left.rfind(".app.Ini.", 0)) << left;
}

TEST_F(LFile, OpenFailuresNameTheirDisposition) {
    dir.Write("exists", "");
    const struct {
        std::uint32_t mode;
        const char* name;
        const char* what;
        int code;
    } cases[] = {
        {lFile::fmRead, "missing", "open", platform::kErrPathNotFound},
        {lFile::fmOpen, "missing", "open", platform::kErrPathNotFound},
        {lFile::fmOpenTruncate | lFile::fmWrite, "missing", "open-and-truncate",
         platform::kErrPathNotFound},
        {lFile::fmCreateFree | lFile::fmWrite, "exists", "create-free", platform::kErrFileExists},
        {LogMode, "no/dir.Log", "append", platform::kErrPathNotFound},
        {lFile::fmCreate | lFile::fmWrite, "no/dir.Ini", "create", platform::kErrPathNotFound},
        {lFile::fmOpenOrCreate | lFile::fmWrite, "no/x", "open-or-create",
         platform::kErrPathNotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        lFile f(Path(c.name), c.mode | lFile::SoftErrors);
        EXPECT_FALSE(f.IsOpen());
        EXPECT_EQ(static_cast<std::uint32_t>(c.code), f.LastError);
        EXPECT_EQ(Expected(c.what, Path(c.name), c.code), f.ErrorText.CStr());
    }
}

TEST_F(LFile, LaterFailuresNameTheirStep) {
    // A folder opens like a file here, but cannot be read.
    fs::create_directory(dir / "folder");
    {
        lFile f(Path("folder"), ReadMode | lFile::SoftErrors);
        char c;
        EXPECT_EQ(0u, f.Read(&c, 1));
        EXPECT_EQ(Expected("LoadCache", Path("folder"), EISDIR), f.ErrorText.CStr());
    }
    // A folder in the way of the finished file: the data cannot replace it.
    fs::create_directories(dir / "app.Ini/inside");
    {
        lFile f(Path("app.Ini"), SettingsWriteMode | lFile::SoftErrors);
        f.WriteLn("x");
        f.Close();
        EXPECT_EQ(Expected("SetFAttrClose", Path("app.Ini"), EISDIR), f.ErrorText.CStr());
    }
    EXPECT_TRUE(fs::is_directory(dir / "app.Ini"));
    EXPECT_EQ(2, std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()));
}

TEST_F(LFile, OpenFailureWithoutSoftErrorsIsFatal) {
    EXPECT_EXIT(lFile(Path("missing"), ReadMode), testing::ExitedWithCode(2),
                "Could not open file \"");
}

TEST_F(LFile, CreatePathMakesTheMissingDirectories) {
    {
        lFile f(Path("a/b/c/x.log"), ReplaceMode | lFile::fmNormal | lFile::fmCreatePath);
        EXPECT_TRUE(f.IsOpen());
        f.WriteLn("x");
    }
    EXPECT_EQ("x\r\n", dir.Read("a/b/c/x.log"));

    // A dangling link in the path: its name exists, the directory below it cannot be made.
    fs::create_symlink(dir / "nowhere", dir / "link");
    lFile f(Path("link/sub/x.log"), ReplaceMode | lFile::fmCreatePath | lFile::SoftErrors);
    EXPECT_FALSE(f.IsOpen());
    const std::string what = "create path \"" + (dir / "link/sub") + "\" while file open";
    EXPECT_EQ(Expected(what.c_str(), Path("link/sub/x.log"), platform::kErrPathNotFound),
              f.ErrorText.CStr());
}

TEST_F(LFile, CreateUniqueFindsTheNextFreeName) {
    dir.Write("run", "");
    dir.Write("run.001", "");
    {
        lFile f(Path("run"),
                lFile::fmCreateFree | lFile::fmWrite | lFile::fmNormal | lFile::fmUniqueExt);
        EXPECT_STREQ((dir / "run.002").c_str(), f.GetFName().CStr());
    }
    EXPECT_TRUE(fs::exists(dir / "run.002"));

    dir.Write("test.log", "");
    lFile byName(Path("test.log"), lFile::fmCreateFree | lFile::fmWrite | lFile::fmUniqueName);
    EXPECT_STREQ((dir / "test_0.log").c_str(), byName.GetFName().CStr());

    dir.Write("end.ZZZ", "");
    lFile exhausted(Path("end.ZZZ"),
                    lFile::fmCreateFree | lFile::fmWrite | lFile::fmUniqueExt | lFile::SoftErrors);
    EXPECT_FALSE(exhausted.IsOpen());
    EXPECT_EQ(Expected("create unique", Path("end.000"), platform::kErrFileExists),
              exhausted.ErrorText.CStr());
}

TEST_F(LFile, BadModesAreInternalErrors) {
    EXPECT_EXIT(lFile(Path("x"), lFile::fmCreate | lFile::fmUniqueExt), testing::ExitedWithCode(3),
                "Bad open/create file \".*/x\" modes combination \"00020080h");
    EXPECT_EXIT(lFile("x", lFile::fmWrite), testing::ExitedWithCode(3),
                "Undefined file \"x\" open mode is 00000002h");
}

TEST_F(LFile, WriteWithoutWriteAccessIsInvalidAccess) {
    dir.Write("r", "abc");
    lFile f(Path("r"), ReadMode | lFile::SoftErrors);
    f.Write("x", 1);
    EXPECT_EQ(static_cast<std::uint32_t>(platform::kErrInvalidAccess), f.LastError);
    EXPECT_EQ(Expected("write", Path("r"), platform::kErrInvalidAccess), f.ErrorText.CStr());
    EXPECT_EQ("abc", dir.Read("r"));
}

TEST_F(LFile, PeekAtTheEndLeavesThePosition) {
    dir.Write("p", "ab");
    lFile f(Path("p"), ReadMode);
    EXPECT_EQ('a', f.PeekChr());
    EXPECT_EQ(0u, f.Position());
    f.Seek(2);
    EXPECT_EQ(0, f.PeekChr());
    EXPECT_EQ(2u, f.Position());
    lString line;
    EXPECT_EQ(0, f.ReadLn(line));
}

TEST_F(LFile, UnresolvableNameWithSoftErrorsLeavesAFailedObject) {
    lFile f("", lFile::fmCreate | lFile::fmWrite | lFile::SoftErrors);
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(0,
              std::string(f.ErrorText.CStr()).rfind("Attempt to resolve empty file name at ", 0));
}

TEST_F(LFile, DeleteOnCloseLeavesNothing) {
    {
        lFile f(Path("scratch"), ReplaceMode | lFile::fmDeleteOnClose);
        f.WriteLn("x");
    }
    EXPECT_FALSE(fs::exists(dir / "scratch"));
}

// Runs in a child: a size limit makes the system take only part of a cache window, as a full
// medium does.
[[noreturn]] void FlushUnderSizeLimit(const lString& name, const std::string& expected) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = 1000;
    setrlimit(RLIMIT_FSIZE, &limit);
    lFile f(name, ReplaceMode | lFile::fmNormal | lFile::SoftErrors);
    const std::string block(4096, 'x');
    f.Write(block.data(), 4096);
    f.Flush();
    std::_Exit(f.ErrorText == expected.c_str() ? 0 : 1);
}

TEST_F(LFile, PartialWriteIsReportedAsDiskFull) {
    const lString name = Path("limited");
    EXPECT_EXIT(
        FlushUnderSizeLimit(name, Expected("WriteFlushCache", name, platform::kErrDiskFull)),
        testing::ExitedWithCode(0), "");
}

TEST_F(LFile, UseAfterDestructionIsARunTimeError) {
    alignas(lFile) static unsigned char storage[sizeof(lFile)];
    dir.Write("d", "x");
    auto* f = new (storage) lFile(Path("d"), ReadMode);
    f->~lFile();
    char c;
    EXPECT_EXIT(f->Read(&c, 1), testing::ExitedWithCode(4), "lFile::Read");
}

} // namespace
