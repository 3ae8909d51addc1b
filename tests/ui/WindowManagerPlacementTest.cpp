// The stored placement applied by the real program, on the bare display and under a window
// manager (openbox), which decorates the window and tells its frame size only once the window
// is shown. The window's outer rectangle is measured by the X server, not by the program.
#include "platform/process.h"
#include "tests/support/ProgramCopy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using testsupport::ShellQuote;

struct Rect {
    int X = 0, Y = 0, Width = 0, Height = 0;
    bool operator==(const Rect&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << r.X << "," << r.Y << " " << r.Width << "x" << r.Height;
}

// What one start of the program showed.
struct Start {
    std::string Failure; // why nothing could be measured
    int ScreenWidth = 0;
    Rect Frame;  // the window with the window manager's frame, as the X server has it
    Rect Stored; // what the program wrote into its settings file
    int ToolkitCriticals = 0;
    bool Rewritten = false; // the program wrote its settings file
};

// Starts the window manager when asked, then the program; waits until the window has stopped
// moving, measures it and ends both by their process ids, also when a step fails.
constexpr const char* StartScript = R"sh(
set -u
wm=; app=
trap 'for p in $app $wm; do kill $p 2>/dev/null; wait $p 2>/dev/null; done' EXIT
if [ "$WITH_WM" = 1 ]; then
    command -v openbox >/dev/null || { echo "failure openbox is not installed"; exit 0; }
    openbox --sm-disable >/dev/null 2>&1 & wm=$!
    for i in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    kill -0 $wm 2>/dev/null || { echo "failure openbox did not start"; exit 0; }
fi
"$PROGRAM" 2>"$ERRORS" & app=$!
win=$(timeout 30 xdotool search --sync --onlyvisible --pid $app --name '^Drevanta v' | head -1)
[ -n "$win" ] || { echo "failure no window"; exit 0; }
measure() {
    set -- $(xwininfo -id "$win" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                                        /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}') \
           $(xprop -id "$win" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ',')
    echo "$(($1 - ${5:-0})) $(($2 - ${7:-0})) $(($3 + ${5:-0} + ${6:-0})) $(($4 + ${7:-0} + ${8:-0}))"
}
last=; same=0
for i in $(seq 50); do
    now=$(measure)
    if [ "$now" = "$last" ]; then same=$((same + 1)); else same=0; last=$now; fi
    [ $same -ge 4 ] && break
    sleep 0.1
done
echo "screen $(xwininfo -root | awk '/Width:/ {print $2}')"
echo "frame $last"
stored=$(for k in WinPosX WinPosY WinWidth WinHeight; do
    sed -n "s/^$k *= *\([-0-9]*\).*/\1/p" "$SETTINGS"
done)
echo "stored" $stored
echo "criticals $(grep -c Gtk-CRITICAL "$ERRORS")"
echo "rewritten $(grep -c 'Configuration was stored' "$SETTINGS")"
)sh";

class WindowManagerPlacement : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Copy = std::make_unique<testsupport::ProgramCopy>(
            fs::path(platform::ProgramPath()).parent_path() / "../../app/gui/drevanta",
            "drevanta-place");
    }
    static void TearDownTestSuite() { Copy.reset(); }

    static Start Run(bool withWindowManager, const std::string& settings) {
        const fs::path program = Copy->Program();
        const fs::path file = fs::path(program.string() + ".Ini");
        const fs::path errors = fs::path(program.string() + ".err");
        std::ofstream(file) << settings;
        const std::string script = std::string("WITH_WM=") + (withWindowManager ? "1" : "0") +
                                   " PROGRAM=" + ShellQuote(program.string()) +
                                   " SETTINGS=" + ShellQuote(file.string()) +
                                   " ERRORS=" + ShellQuote(errors.string()) + "\n" + StartScript;
        const platform::ChildResult run = platform::RunProgram({"/bin/bash", "-c", script});
        fs::remove(file);
        fs::remove(errors);
        Start start;
        std::istringstream lines(run.Output);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream in(line);
            std::string word;
            in >> word;
            if (word == "failure")
                start.Failure = line;
            else if (word == "screen")
                in >> start.ScreenWidth;
            else if (word == "frame")
                in >> start.Frame.X >> start.Frame.Y >> start.Frame.Width >> start.Frame.Height;
            else if (word == "stored")
                in >> start.Stored.X >> start.Stored.Y >> start.Stored.Width >> start.Stored.Height;
            else if (word == "criticals")
                in >> start.ToolkitCriticals;
            else if (word == "rewritten") {
                int stamps = 0;
                in >> stamps;
                start.Rewritten = stamps != 0;
            }
        }
        if (start.Failure.empty() && start.ScreenWidth == 0)
            start.Failure = "nothing measured: " + run.Output;
        return start;
    }

    static inline std::unique_ptr<testsupport::ProgramCopy> Copy;
};

TEST_F(WindowManagerPlacement, StoredPlacementIsRestoredWithAndWithoutWindowManager) {
    for (const bool withWindowManager : {false, true}) {
        const char* where = withWindowManager ? "under openbox" : "without window manager";
        // The screen is 1600 by 1200 (the test command's Xvfb).
        const struct {
            const char* What;
            const char* Settings;
            bool OffScreen;
            bool Moves; // it cannot open where the file says
            int X, Y;   // where a window that is not off every screen opens
        } cases[] = {
            {"on the screen", "WinPosX = 150\nWinPosY = 120\nWinWidth = 1000\nWinHeight = 700\n",
             false, false, 150, 120},
            {"at the origin", "WinPosX = 0\nWinPosY = 0\nWinWidth = 1000\nWinHeight = 700\n", false,
             false, 0, 0},
            {"partly off the screen",
             "WinPosX = 1200\nWinPosY = 900\nWinWidth = 1000\nWinHeight = 700\n", false, true, 600,
             500},
            {"off every screen",
             "WinPosX = 100000\nWinPosY = -100000\nWinWidth = 1000\nWinHeight = 700\n", true, true,
             0, 0},
        };
        for (const auto& c : cases) {
            const Start start = Run(withWindowManager, c.Settings);
            ASSERT_EQ(start.Failure, "") << where;
            EXPECT_EQ(start.Frame.Width, 1000) << c.What << ", " << where;
            EXPECT_EQ(start.Frame.Height, 700) << c.What << ", " << where;
            // A window that opens where the file says leaves the file as it is; one that had to
            // move may store where it went.
            if (!c.Moves) {
                EXPECT_FALSE(start.Rewritten) << c.What << ", " << where;
            }
            if (start.Rewritten) {
                EXPECT_EQ(start.Stored, start.Frame) << c.What << ", " << where;
            }
            if (c.OffScreen) {
                // At the nearest place on the screen, its top right corner; a window manager
                // may keep the frame's border on the screen.
                EXPECT_EQ(start.Frame.Y, 0) << where;
                EXPECT_LE(start.Frame.X + start.Frame.Width, start.ScreenWidth) << where;
                EXPECT_GE(start.Frame.X + start.Frame.Width, start.ScreenWidth - 8) << where;
            } else {
                EXPECT_EQ(start.Frame.X, c.X) << c.What << ", " << where;
                EXPECT_EQ(start.Frame.Y, c.Y) << c.What << ", " << where;
            }
            EXPECT_EQ(start.ToolkitCriticals, 0) << c.What << ", " << where;
        }
    }
}

} // namespace
