#pragma once

#include "platform/base/Slot.h"
#include "platform/base/Task.h"

namespace atrium::session {

/// What the rest of the app may know of the embedded browser, whether or not there is one.
struct WebViewManager {
    /// Whether the browser has finished its own start-up. Without a browser nothing waits: it reads true until a
    /// browser that starts clears it.
    static bool& IsInitialized() { return Slot<Flag>().value; }
    /// Gives the browser's audio a moment to let go of the microphone.
    static Task<> ResetWebView() { co_await Seconds(0.15); }

private:
    struct Flag {
        bool value = true;
    };
};

}  // namespace atrium::session
