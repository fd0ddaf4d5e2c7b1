/*
 * Lowers the browser's threads in three passes: the child processes, then threads picked by name,
 * then the main process. `_lower` wraps `_lowerSteps` so that an error ends in the log, while
 * refusals by the system are logged and the later passes still run. The waits between the steps
 * give the browser time to start its processes and threads.
 */
#include "tools/media/webview/WebViewLowerThreadPriority.h"

#include "platform/base/App.h"
#include "platform/base/Text.h"
#include "platform/browser/Processes.h"
#include "platform/browser/WebSurface.h"

namespace atrium::media {
namespace {

bool IsDebugBuild() {
    return App::Current().Options().isDebugBuild;
}

/// Every thread of those processes; gives the first refusal.
std::string LowerProcesses(const std::vector<int>& processes) {
    std::string failure;
    for (const browser::BrowserThread& thread : browser::ThreadsOf(processes)) {
        std::string why;
        // SetPriority stands first in the condition so that it runs for every thread: with the
        // test of `failure` ahead of it, the first refusal would leave the rest untouched.
        if (!browser::SetPriority(thread.thread, WebViewLowerThreadPriority::kPriority, why) && failure.empty())
            failure = why;
    }
    return failure;
}

}  // namespace

// Cancellation has its own handler, ahead of the general one, so that it travels on and is not
// logged as a failure.
Task<> WebViewLowerThreadPriority::_lower() {
    try {
        co_await _lowerSteps();
    } catch (const Cancelled&) {
        throw;
    } catch (const std::exception& error) {
        Log::Error("Error in Start: {}", error.what());
    }
}

Task<> WebViewLowerThreadPriority::_lowerSteps() {
    Ref<browser::WebSurface> surface = Get<browser::WebSurface>();
    if (!surface) co_return;
    co_await surface->Initialized();
    co_await Seconds(0.2);
    // The first entry is taken as the main process and the rest as its children: of {410, 455,
    // 470}, 455 and 470 are lowered now and 410 at the end. The empty check must stay ahead of
    // `begin() + 1` and `front()`, which need at least one entry.
    const std::vector<int> processes = browser::Current().Processes();
    if (processes.empty()) co_return;

    // The renderers, and whatever else the browser started.
    const std::vector<int> children(processes.begin() + 1, processes.end());
    if (std::string why = LowerProcesses(children); !why.empty()) {
        Log::Error("Error setting WebView priorities: {}", why);
    } else if (IsDebugBuild()) {
        Log::Info("Set WebView renderer priorities to background");
    }
    co_await Seconds(0.5);

    try {
        // Of threads that may have come since.
        for (const browser::BrowserThread& thread : browser::ThreadsOf(browser::Current().Processes())) {
            for (const char* part : kThreadNames) {
                // A part may stand anywhere in the thread's name.
                if (!Contains(thread.name, part)) continue;
                // Read for the log alone. A priority that cannot be read is logged as 0, so a 0
                // there need not be the real value.
                std::optional<int> before = browser::PriorityOf(thread.thread);
                std::string why;
                if (!browser::SetPriority(thread.thread, kPriority, why)) {
                    Log::Error("Failed to set priority for thread {}: {}", thread.name, why);
                    continue;
                }
                std::optional<int> after = browser::PriorityOf(thread.thread);
                if (IsDebugBuild()) {
                    Log::Info("Thread {} priority changed from {} to {}", thread.name, before.value_or(0),
                              after.value_or(0));
                }
            }
        }
    } catch (const std::exception& error) {
        Log::Error("Error lowering Chrome render thread priority: {}", error.what());
    }

    // The browser's own main process: never the app's, whose frame loop would starve.
    if (std::string why = LowerProcesses({processes.front()}); !why.empty()) {
        Log::Error("Failed to set process priority: {}", why);
    } else if (IsDebugBuild()) {
        Log::Info("Set process priority to minimum");
    }
}

}  // namespace atrium::media
