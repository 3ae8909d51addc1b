#include "engine/StatusHandOver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

TEST(StatusHandOver, ReaderSeesEachNewTextOnce) {
    StatusHandOver handOver;
    uint32_t shown = 0;
    lString text;
    EXPECT_FALSE(handOver.Take(shown, text));
    EXPECT_TRUE(handOver.Offer("first"));
    EXPECT_TRUE(handOver.Offer("second"));
    ASSERT_TRUE(handOver.Take(shown, text));
    EXPECT_STREQ(text.CStr(), "second");
    EXPECT_FALSE(handOver.Take(shown, text));
}

// Run under ThreadSanitizer: the two sides never touch the text at the same time, and the reader
// only ever sees whole texts the writer offered.
TEST(StatusHandOver, ConcurrentSidesNeverSeeATornText) {
    StatusHandOver handOver;
    std::atomic<bool> done{false};
    uint32_t accepted = 0;
    std::thread writer([&] {
        for (uint32_t i = 0; i < 20000; ++i)
            accepted += handOver.Offer(i % 2 ? "odd odd odd odd odd odd odd odd" : "even");
        done = true;
    });
    uint32_t shown = 0;
    uint32_t taken = 0;
    lString text;
    while (!done) {
        if (handOver.Take(shown, text)) {
            ++taken;
            const std::string s = text.CStr();
            ASSERT_TRUE(s == "even" || s == "odd odd odd odd odd odd odd odd") << s;
        }
    }
    writer.join();
    handOver.Take(shown, text);
    // The version counts the texts that were not dropped.
    EXPECT_EQ(shown, accepted);
    EXPECT_LE(taken, accepted);
}

} // namespace
