#include <gtest/gtest.h>

#include "platform/errors.h"

#include <atomic>
#include <thread>

namespace {

TEST(ErrorText, SystemTextThenCode) {
    struct Case {
        int Code;
        const char* Want;
    };
    for (const Case c : {
             Case{2, "No such file or directory(2.)"},
             Case{13, "Permission denied(13.)"},
             Case{16, "Device or resource busy(16.)"},
             Case{1234, "Unresolved error code 1234.(1234.)"},
         }) {
        EXPECT_EQ(platform::ErrorText(c.Code), c.Want);
    }
    EXPECT_EQ(platform::SystemMessage(1234), "");
}

TEST(LastError, EachThreadReadsBackItsOwnCode) {
    // Both threads set their code before either reads it back, so a shared value would show in
    // one of them. The wait spins without system calls, which could change the code themselves.
    std::atomic<int> set{0};
    int seen[2] = {};
    const auto body = [&](int index, int code) {
        platform::SetLastError(code);
        set.fetch_add(1);
        while (set.load() < 2)
            std::this_thread::yield();
        seen[index] = platform::LastError();
    };
    std::thread first(body, 0, 13);
    std::thread second(body, 1, 16);
    first.join();
    second.join();
    EXPECT_EQ(seen[0], 13);
    EXPECT_EQ(seen[1], 16);
}

} // namespace
