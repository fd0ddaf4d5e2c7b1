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

/// How the streaming client reaches the streaming service's agent, and hears what it hands over.
class IWebStreamAdapter {
public:
    virtual ~IWebStreamAdapter() = default;

    Action<const BrowserInfoModel&> OnBrowserInfoReceived;
    Action<const LoginModel&> OnLoginInfoReceived;

    virtual void SendMessageToClient(const std::string& message) = 0;
    virtual void SendLogToClient(LogKind type, const std::string& message) = 0;
};

/// The agent's side on a cloud machine: one WebSocket for the whole process, which the app never closes. It hands the
/// command line's login over once the login and the bundle cache are ready.
class VagonStreamClient : public scene::Component, public IWebStreamAdapter {
public:
    /// Sends when there is a socket; the kind of a log line is not told.
    static void Send(const std::string& message);

    void SendMessageToClient(const std::string& message) override { Send(message); }
    void SendLogToClient(LogKind, const std::string& message) override { Send(message); }

private:
    void OnStart() override;
    Task<> _handOver();
    static std::shared_ptr<net::WebSocket>& _ws();
};

/// For an app that runs on a cloud machine and is streamed to a browser: logs in with what the agent hands over, and
/// tells the agent how far things have come.
class WebStreamClient : public scene::Component {
public:
    /// What outlasts the start-up scene.
    struct State {
        std::optional<BrowserInfoModel> BrowserInfo;
        bool isMobile = false;
        bool initialLoginDone = false;
        bool sessionLengthReported = false;
    };

    /// Talks to the agent on any machine, and falls back on `debugLogin`. Also the setting "streamingAgent".
    bool debug = false;
    std::optional<LoginModel> debugLogin;
    Event<const BrowserInfoModel&> OnBrowserInfoUpdated;

    static State& Current() { return Slot<State>(); }

private:
    static constexpr const char *Prefix = R"({"log":")", *Suffix = R"("})";

    void OnStart() override;
    void OnDestroy() override;
    Task<> _reportProgress();
    void _onLoginInfo(const LoginModel& login);
    void _followLogin();
    void _onBrowserInfo(const BrowserInfoModel& info);
    void _sendStatus(std::string_view name, bool value = true);
    void _forwardError(const std::string& text);
    void _forwardLog(const LogEntry& entry);

    Ref<VagonStreamClient> _webStreamAdapter;
    /// "-streamingClient" was given.
    bool _isStreamSession = false;
};

}  // namespace atrium::shell
