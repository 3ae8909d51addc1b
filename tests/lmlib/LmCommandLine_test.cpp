/*
 * Tests the command-line helpers. LmArgumentText skips the program name, plain or in quotes, and
 * returns the trimmed rest of the line. LmSplitArguments breaks that rest into arguments at spaces
 * and double quotes. Split chains the two and turns each result into a std::string for comparison.
 */
#include <string>
#include <vector>

#include "LibraryFixture.h"
#include "lmlib/LmCommandLine.h"

namespace {

class CommandLineTest : public LibraryTest {};

std::vector<std::string> Split(const char* commandLine) {
    std::vector<std::string> texts;
    for (const lString& argument : LmSplitArguments(LmArgumentText(commandLine))) {
        texts.push_back(Text(argument));
    }
    return texts;
}

TEST_F(CommandLineTest, ProgramNameIsSkipped) {
    struct Case {
        const char* Line;
        const char* Rest;
    };
    for (const Case c : {
             // An unclosed quote takes the whole line as the program name, leaving nothing.
             // Leading spaces are skipped first, so in " x y" the name is "x".
             Case{"", ""},
             Case{"prog", ""},
             Case{"prog /Mult", "/Mult"},
             Case{"prog   /a  /b \t", "/a  /b"},
             Case{"\"C:\\My Dir\\prog.exe\" /Mult", "/Mult"},
             Case{"\"C:\\My Dir\\prog.exe\"", ""},
             Case{"\"unclosed name /Mult", ""},
             Case{" x y", "y"},
         }) {
        EXPECT_STREQ(LmArgumentText(c.Line).CStr(), c.Rest) << c.Line;
    }
}

TEST_F(CommandLineTest, ArgumentsAreSplitAtSpacesAndQuotes) {
    using Args = std::vector<std::string>;
    struct Case {
        const char* Line;
        Args Want;
    };
    for (const Case& c : {
             // An empty quoted argument is dropped, and a quote inside a word stays part of it.
             // Tabs do not split, quoted text is trimmed, and a closing quote ends the argument
             // even with no space after it.
             Case{"prog", Args{}},
             Case{"prog /Mult /Debug", Args{"/Mult", "/Debug"}},
             Case{"prog  /a    /b", Args{"/a", "/b"}},
             Case{"prog \"/Drive:C:\\Test Dir\" /Mult", Args{"/Drive:C:\\Test Dir", "/Mult"}},
             Case{"prog /a \"\" /b", Args{"/a"}},
             Case{"prog /a \"unclosed /b", Args{"/a", "unclosed /b"}},
             Case{"prog a\"b c", Args{"a\"b", "c"}},
             Case{"prog /a\t/b", Args{"/a\t/b"}},
             Case{"prog \" padded \"", Args{"padded"}},
             Case{"prog \"x\"y", Args{"x", "y"}},
         }) {
        EXPECT_EQ(Split(c.Line), c.Want) << c.Line;
    }
}

} // namespace
