/*
 * Delays the app's exit so that a callback can run first. Init stores the delay and callback and
 * subscribes to quit requests and focus changes; either event leads to _quitSoon.
 */
#include "app/shell/streaming/AppQuitHandler.h"

#include "platform/base/App.h"
#include "platform/base/Log.h"
#include "platform/base/Slot.h"

namespace atrium::shell {

void AppQuitHandler::Init(float delayInSeconds, Action<> onWantsToQuit) {
    auto& handler = Slot<AppQuitHandler>();
    handler._delay = delayInSeconds;
    handler._onWantsToQuit = std::move(onWantsToQuit);
    App& app = App::Current();
    // A repeated Init replaces the delay and callback without subscribing twice.
    if (app.OnQuitRequested.Contains({&handler, &AppQuitHandler::_onQuitRequested})) return;
    app.OnQuitRequested.Add(&handler, &AppQuitHandler::_onQuitRequested);
    app.OnFocusChanged.Add(&handler, &AppQuitHandler::_onFocusChanged);
}

void AppQuitHandler::_onFocusChanged(bool focused) {
    if (!focused) _quitSoon();
}

void AppQuitHandler::_onQuitRequested(bool& allowed) {
    allowed = false;
    _quitSoon();
}

Task<> AppQuitHandler::_quitSoon() {
    Log::Info("Wants to quit");
    App& app = App::Current();
    // Unsubscribed first, so that this handler neither refuses the Quit below nor starts a second
    // countdown.
    app.OnQuitRequested.RemoveAll(this);
    app.OnFocusChanged.RemoveAll(this);
    Guarded(_onWantsToQuit);
    co_await RealSeconds(_delay);
    app.Quit();
}

}  // namespace atrium::shell
