#pragma once

#include "platform/base/Action.h"
#include "platform/base/Object.h"
#include "platform/base/Task.h"

namespace atrium::shell {

/// Turns a request to quit, or the loss of the focus, into a last word and a quit a moment later.
class AppQuitHandler : public Object {
public:
    static void Init(float delayInSeconds, Action<> onWantsToQuit);

private:
    void _onFocusChanged(bool focused);
    void _onQuitRequested(bool& allowed);
    Task<> _quitSoon();

    float _delay = 0.5f;
    Action<> _onWantsToQuit;
};

}  // namespace atrium::shell
