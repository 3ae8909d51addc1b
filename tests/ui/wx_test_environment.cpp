// Starts the toolkit once for every window test of this program (the tests run under Xvfb).

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include <memory>

namespace {

class WxEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static char name[] = "ui_tests";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        wxApp::SetInstance(new wxApp);
        ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display: run the window tests under xvfb-run";
        ASSERT_TRUE(wxTheApp->CallOnInit());
        // Tests dispatch events themselves; an active loop lets them and modal windows do so.
        MLoop = std::make_unique<wxGUIEventLoop>();
        wxEventLoopBase::SetActive(MLoop.get());
    }
    void TearDown() override {
        wxEventLoopBase::SetActive(nullptr);
        MLoop.reset();
        wxEntryCleanup();
    }

private:
    std::unique_ptr<wxGUIEventLoop> MLoop;
};

const ::testing::Environment* const wxEnvironment =
    ::testing::AddGlobalTestEnvironment(new WxEnvironment);

} // namespace
