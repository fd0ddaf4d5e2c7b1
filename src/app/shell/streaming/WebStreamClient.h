#pragma once

#include "foundation/session/LoginData.h"
#include "platform/base/Log.h"
#include "platform/net/WebSocket.h"
#include "platform/scene/Component.h"

namespace atrium::shell {

struct LoginModel : session::LoginData {
    std::string workspaceUuid;

    /// From the options "-dc", "-login", "-workspace", "-token" and "-tokenData".
    static LoginModel FromCommandLine();
};

/// What the agent knows of the user's browser. The app itself only ever fills `isMobile`.
struct BrowserInfoModel {
    bool isMobile = false;
    std::string navigatorRaw, screenRaw;
    bool isPhone = false;
};

/// For an app that runs on a cloud machine and is streamed to a browser: logs in with what the command line hands
/// over, and tells the streaming service's agent how far things have come.
class WebStreamClient : public scene::Component {
public:
    /// What outlasts the start-up scene.
    struct State {
        /// Null on any other machine.
        std::shared_ptr<net::WebSocket> agent;
        std::optional<BrowserInfoModel> BrowserInfo;
        bool initialLoginDone = false;
        bool sessionLengthReported = false;
    };

    /// Talks to the agent on any machine, and falls back on `debugLogin`. Also the setting "streamingAgent".
    bool debug = false;
    std::optional<LoginModel> debugLogin;
    Event<const BrowserInfoModel&> OnBrowserInfoUpdated;

    static State& Current() { return Slot<State>(); }

private:
    void OnStart() override;
    void OnDestroy() override;
    void _connect();
    Task<> _reportProgress();
    Task<> _handOverLogin();
    void _followLogin();
    void _setMobile();
};

}  // namespace atrium::shell
