/*
 * Runs a real Chromium and checks that lowering priorities reaches the threads of the first
 * process listed while the app's main thread keeps its own. The steps depend on their order: the
 * page loads, the thread count settles, and only then is the component added. Its log lines tell
 * when it is done, and the priorities are then read back from the system. On a machine without
 * Chromium the test is skipped.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "platform/browser/Processes.h"
#include "platform/browser/WebSurface.h"
#include "tests/stage/Stage.h"
#include "tools/media/webview/WebViewLowerThreadPriority.h"

namespace atrium::media {
namespace {

using namespace test;

TEST(ThreadPriority, TheBrowserGivesWayAndTheAppKeepsItsOwn) {
    if (system("command -v chromium >/dev/null") != 0) GTEST_SKIP() << "no chromium here";
    Stage stage({.isDebugBuild = true});
    Provide<browser::IBrowser>(browser::MakeSystemBrowser());
    // Read before the browser starts, so the last check compares with whatever priority the test
    // was run at, not with a fixed 0.
    const std::optional<int> ownBefore = browser::PriorityOf(getpid());
    browser::WebSurface& surface = browser::AddWebSurface(scene::Node::Create("Screen"), "Page", {0.5f, 0.3f});
    stage.Step();
    surface.Page()->LoadHtml("<body>a page</body>");
    // A browser starts its threads over its first moments, on a busy machine later still: the priorities are
    // lowered on one whose start is over, or a thread that comes after them would keep its own.
    const auto browserThreads = [] {
        const std::vector<int> processes = browser::Current().Processes();
        // With fewer than two processes the list stays empty, so the wait for Chrome_IOThread goes
        // on.
        return processes.size() > 1 ? browser::ThreadsOf({processes.front()}) : std::vector<browser::BrowserThread>();
    };
    ASSERT_TRUE(stage.RunUntil(
        [&] {
            // The browser runs in processes of its own and needs real time between the steps.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const std::vector<browser::BrowserThread> threads = browserThreads();
            return std::ranges::any_of(threads, [](const auto& thread) { return thread.name == "Chrome_IOThread"; });
        },
        120s));
    // Ends once two counts a second apart agree: 20, then 23, then 23 leaves the loop. An empty
    // list would end it at once, which is why the wait above comes first.
    for (size_t count = 0; count != browserThreads().size();) {
        count = browserThreads().size();
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    surface.GetNode().Add<WebViewLowerThreadPriority>();
    ASSERT_TRUE(stage.RunUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return stage.log.Has("Set process priority to minimum");
        },
        120s));
    EXPECT_TRUE(stage.log.Has("Set WebView renderer priorities to background"));
    EXPECT_TRUE(stage.log.Has("Thread Chrome_IOThread priority changed from"))
        << "the browser's own, there from its start: a renderer may start later";
    EXPECT_TRUE(stage.log.Errors().empty());

    const std::vector<int> processes = browser::Current().Processes();
    ASSERT_GT(processes.size(), 1u) << "the browser and its renderers";
    const std::vector<browser::BrowserThread> threads = browser::ThreadsOf({processes.front()});
    ASSERT_FALSE(threads.empty());
    for (const browser::BrowserThread& thread : threads) {
        // 19 is the weakest nice value on Linux.
        EXPECT_EQ(browser::PriorityOf(thread.thread), 19) << thread.name;
    }
    EXPECT_EQ(browser::PriorityOf(getpid()), ownBefore) << "the app's main thread keeps its priority";
}

}  // namespace
}  // namespace atrium::media
