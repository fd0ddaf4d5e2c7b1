/*
 * Connects a streamed session of the app with the agent that shows it in a browser.
 * VagonStreamClient owns the WebSocket link and, once login is ready, hands over the login data
 * from the command line. WebStreamClient logs in with that data and sends back status messages
 * and, in debug sessions, errors. State that must outlast a scene, such as initialLoginDone and
 * the socket, is kept outside the components.
 */
#include "app/shell/streaming/WebStreamClient.h"

#include "app/lobby/login/LoginManager.h"
#include "app/shell/streaming/AppQuitHandler.h"
#include "foundation/core/CommandLineManager.h"
#include "foundation/core/device/DeviceInfo.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/session/LocationLoading.h"
#include "foundation/session/LoginState.h"
#include "foundation/session/SessionManager.h"
#include "foundation/view/analytics/Analytics.h"
#include "platform/base/App.h"
#include "platform/base/Json.h"
#include "platform/base/Settings.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/relay/Client.h"
#include "world/assets/bundles/AssetBundleDependencyHandler.h"
#include "world/room/Connection.h"

namespace atrium::shell {

using core::CommandLineManager;

namespace {

constexpr const char* kAgentUrl = "ws://127.0.0.1:7788";
constexpr double kLoginReadySeconds = 2.5, kHandOverSeconds = 1, kReadyPollSeconds = 0.2;
constexpr float kQuitDelay = 0.5f;
constexpr size_t kLogLimit = 160;

void ReportSessionLength() {
    // The exchange marks the length as reported and yields the old mark, so a second call returns
    // here. Without the option, the mark is left alone.
    if (!CommandLineManager::Has("-streamingClient") ||
        std::exchange(WebStreamClient::Current().sessionLengthReported, true))
        return;
    int seconds = int(Time::Real());
    if (auto& analytics = view::Analytics::Instance()) analytics->ReportWebstreamSessionLength(seconds);
    Log::Info("Webstream session length: {}s", seconds);
}

bool TellsOfLogins() {
    return App::Current().Options().isDebugBuild ||
           model::AppConfig::DevelopmentBranch() == model::DevelopmentBranchEnum::Development;
}

bool IsLoginReady() {
    return session::LoginState::Current().IsReady;
}

}  // namespace

LoginModel LoginModel::FromCommandLine() {
    auto option = [](const char* name) { return CommandLineManager::GetCommandLineParameter(name).value_or(""); };
    LoginModel raw;
    raw.deviceCookie = option("-dc");
    raw.userPin = option("-login");
    raw.workspaceUuid = option("-workspace");
    raw.token = option("-token");
    raw.tokenData = option("-tokenData");

    LoginModel decoded = raw;
    for (std::string* text : {&decoded.workspaceUuid, &decoded.token, &decoded.tokenData}) {
        std::optional<Bytes> bytes = FromBase64(*text);
        if (!bytes) return raw;
        *text = AsText(*bytes);
    }
    return decoded;
}

// One socket for all instances. It does not belong to a component, so Send still works after the
// component has gone.
std::shared_ptr<net::WebSocket>& VagonStreamClient::_ws() {
    return Slot<std::shared_ptr<net::WebSocket>>();
}

void VagonStreamClient::Send(const std::string& message) {
    if (const auto& socket = _ws()) socket->Send({message});
}

void VagonStreamClient::OnStart() {
    // A later instance finds the socket open and reuses it, which also keeps the message handler
    // from being added twice.
    if (!_ws()) {
        _ws() = Port<net::IWebSockets>().Open(kAgentUrl);
        _ws()->OnMessage.Add(
            [](const net::WebSocket::Message& message) { Log::Info("Received message: {}", message.data); });
    }
    _handOver();
}

Task<> VagonStreamClient::_handOver() {
    // Not before "loginReady", which the agent expects first.
    co_await Seconds(kLoginReadySeconds - kHandOverSeconds);
    // If login becomes ready 4 s after the start and the assets are loaded, "loginReady" goes out
    // at about 4 s, the poll notices at about 4.1 s, and the hand-over follows at about 5.1 s.
    while (!IsLoginReady() || !assets::AssetBundleDependencyHandler::StartUpLoadDone())
        co_await Seconds(kReadyPollSeconds);
    co_await Seconds(kHandOverSeconds);
    if (OnLoginInfoReceived) OnLoginInfoReceived(LoginModel::FromCommandLine());
    if (CommandLineManager::Has("-mobileDevice") && OnBrowserInfoReceived)
        OnBrowserInfoReceived(BrowserInfoModel{.isMobile = true});
}

void WebStreamClient::OnStart() {
    // The setting can switch debug on but not off; a value that does not parse counts as false.
    debug |= ParseBool(Setting("streamingAgent")).value_or(false);
    _isStreamSession = CommandLineManager::Has("-streamingClient");
    if (debug || core::DeviceInfo::DeviceModel() == core::DeviceModelEnum::Vagon) {
        // The callbacks are set right after the adapter is obtained, well before its hand-over,
        // which takes at least 2.5 s.
        _webStreamAdapter = GetNode().GetOrAdd<VagonStreamClient>();
        _webStreamAdapter->OnBrowserInfoReceived = {this, &WebStreamClient::_onBrowserInfo};
        _webStreamAdapter->OnLoginInfoReceived = {this, &WebStreamClient::_onLoginInfo};
    }
    session::LocationLoading::Current().onLocationLoadFinished.Add(this, [this] { _sendStatus("locationLoaded"); });
    room::Connection::Current().OnRoomLoadedCallback.Add(this, [this] { _sendStatus("sessionJoined"); });
    if (CommandLineManager::Has("-showMobileUi")) _onBrowserInfo({.isMobile = true});
    if (model::AppConfig::DevelopmentBranch() == model::DevelopmentBranchEnum::Development)
        Log::OnEntry().Add(this, &WebStreamClient::_forwardLog);
    if (_webStreamAdapter) _reportProgress();
}

void WebStreamClient::OnDestroy() {
    _sendStatus("sessionLeft");
}

void WebStreamClient::_sendStatus(std::string_view name, bool value) {
    // Doubled braces are literal ones in the format: "loginSuccess" with false gives
    // {"loginSuccess" :false}.
    const std::string status = fmt::format(R"({{"{}" :{}}})", name, value);
    if (_webStreamAdapter) return _webStreamAdapter->SendMessageToClient(status);
    // The adapter may have gone first when the scene that holds both is unloaded.
    if (debug || core::DeviceInfo::DeviceModel() == core::DeviceModelEnum::Vagon) VagonStreamClient::Send(status);
}

void WebStreamClient::_forwardError(const std::string& text) {
    if (!_webStreamAdapter || !session::SessionManager::IsDebug()) return;
    // Written as JSON to escape the text, then stripped of the outer quotes: a"b becomes a\"b. The
    // cut comes before the escaping, so it cannot split an escape, though the result may be longer
    // than kLogLimit.
    const std::string quoted = WriteJson(Value(Substring(text, 0, kLogLimit)));
    _webStreamAdapter->SendLogToClient(LogKind::Error, Prefix + quoted.substr(1, quoted.size() - 2) + Suffix);
}

void WebStreamClient::_forwardLog(const LogEntry& entry) {
    if (entry.kind != LogKind::Log && entry.kind != LogKind::Warning) _forwardError(entry.text);
}

Task<> WebStreamClient::_reportProgress() {
    // Read before the waits, because a login that succeeds meanwhile sets the flag, and
    // "sessionConnected" would then be left out.
    bool isFirstVisit = !Current().initialLoginDone;
    co_await Seconds(kLoginReadySeconds);
    co_await Until(IsLoginReady);
    _sendStatus("loginReady");
    if (!isFirstVisit) co_return;
    co_await Until([] { return room::Connection::IsConnectedJoined() && relay::Client::Current().IsDispatching(); });
    _sendStatus("sessionConnected");
}

void WebStreamClient::_onLoginInfo(const LoginModel& handedOver) {
    // Subscribed before the login calls below, so that their outcome is reported.
    if (!Current().initialLoginDone) _followLogin();
    std::optional<LoginModel> login = handedOver;
    if (session::SessionManager::IsDebug()) Log::Info("{}", login->ToString());
    // In debug, debugLogin stands in for an invalid login; if it is not set, the method ends here.
    if (!login->IsValid() && debug) login = debugLogin;
    if (!login) return;
    const model::WorkspaceJoinInfo& pending = session::LoginState::Current().WorkspaceJoinInfo;
    // Until the first login has succeeded, a valid pending join wins over the command line:
    // pending "A" and option "B" give "A".
    std::string workspace = Current().initialLoginDone ? ""
                            : pending.IsValid()        ? pending.Workspace
                                                       : login->workspaceUuid;
    // Either of the two token values is enough to choose the token login; PIN and cookie serve
    // when both are empty.
    if (login->token.empty() && login->tokenData.empty()) {
        lobby::LoginManager::Instance()->LoginDirect(login->userPin, login->deviceCookie, workspace, true, false);
    } else {
        lobby::LoginManager::Instance()->LoginWithToken(login->token, login->tokenData, workspace, false);
    }
}

void WebStreamClient::_followLogin() {
    session::LoginState& login = session::LoginState::Current();
    login.OnAuthSuccess.Add(this, [this] {
        // Ends the first visit: later hand-overs do not subscribe again.
        Current().initialLoginDone = true;
        if (TellsOfLogins()) Log::Info("Send login success");
        _sendStatus("loginSuccess");
    });
    login.OnAuthFail.Add(this, [this](const std::string& message) {
        if (TellsOfLogins()) Log::Info("Send login failed");
        _sendStatus("loginSuccess", false);
        _forwardError(message);
    });
    login.onWorkspaceListUpdateFailed.Add(this, &WebStreamClient::_forwardError);
    login.OnJoinWorkspaceFailed.Add(this, &WebStreamClient::_forwardError);
    login.OnLoadWorkspaceFailed.Add(this, &WebStreamClient::_forwardError);
    // Quitting on loss of focus therefore starts with the first hand-over, not with the app.
    AppQuitHandler::Init(kQuitDelay, ReportSessionLength);
}

void WebStreamClient::_onBrowserInfo(const BrowserInfoModel& info) {
    State& state = Current();
    state.isMobile = info.isMobile;
    // Passes on the stored copy that emplace returns, so the shared state is already up to date
    // when OnBrowserInfoUpdated is called.
    OnBrowserInfoUpdated(state.BrowserInfo.emplace(info));
}

}  // namespace atrium::shell
