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
constexpr double kLoginReadySeconds = 2.5, kHandOverSeconds = 1;
constexpr float kQuitDelay = 0.5f;
constexpr size_t kLogLimit = 160;

void Send(std::string text) {
    if (const auto& agent = WebStreamClient::Current().agent) agent->Send({std::move(text)});
}

void SendStatus(std::string_view name, bool value = true) {
    Send(fmt::format(R"({{"{}" :{}}})", name, value));
}

void ForwardError(const std::string& text) {
    if (session::SessionManager::IsDebug()) Send(WriteJson(Value::Map{{"log", Substring(text, 0, kLogLimit)}}));
}

void ForwardLog(const LogEntry& entry) {
    if (entry.kind != LogKind::Log && entry.kind != LogKind::Warning) ForwardError(entry.text);
}

void ReportSessionLength() {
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

Wait UntilLoginIsReady() {
    return Until([] { return session::LoginState::Current().IsReady; });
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

void WebStreamClient::OnStart() {
    debug |= ParseBool(Setting("streamingAgent")).value_or(false);
    if (CommandLineManager::Has("-showMobileUi")) _setMobile();
    if (!debug && core::DeviceInfo::DeviceModel() != core::DeviceModelEnum::Vagon) return;

    _connect();
    session::LocationLoading::Current().onLocationLoadFinished.Add(this, [] { SendStatus("locationLoaded"); });
    room::Connection::Current().OnRoomLoadedCallback.Add(this, [] { SendStatus("sessionJoined"); });
    if (model::AppConfig::DevelopmentBranch() == model::DevelopmentBranchEnum::Development)
        Log::OnEntry().Add(this, ForwardLog);
    _reportProgress();
    _handOverLogin();
}

void WebStreamClient::OnDestroy() {
    SendStatus("sessionLeft");
}

void WebStreamClient::_connect() {
    auto& agent = Current().agent;
    if (agent) return;
    agent = Port<net::IWebSockets>().Open(kAgentUrl);
    agent->OnMessage.Add(
        [](const net::WebSocket::Message& message) { Log::Info("Received message: {}", message.data); });
}

Task<> WebStreamClient::_reportProgress() {
    bool isFirstVisit = !Current().initialLoginDone;
    co_await Seconds(kLoginReadySeconds);
    co_await UntilLoginIsReady();
    SendStatus("loginReady");
    if (!isFirstVisit) co_return;
    co_await Until([] { return room::Connection::IsConnectedJoined() && relay::Client::Current().IsDispatching(); });
    SendStatus("sessionConnected");
}

Task<> WebStreamClient::_handOverLogin() {
    // Not before "loginReady", which the agent expects first.
    co_await Seconds(kLoginReadySeconds - kHandOverSeconds);
    co_await Until([] {
        return session::LoginState::Current().IsReady && assets::AssetBundleDependencyHandler::StartUpLoadDone();
    });
    co_await Seconds(kHandOverSeconds);
    if (CommandLineManager::Has("-mobileDevice")) _setMobile();
    if (!Current().initialLoginDone) _followLogin();

    std::optional<LoginModel> login = LoginModel::FromCommandLine();
    if (session::SessionManager::IsDebug()) Log::Info("{}", login->ToString());
    if (!login->IsValid() && debug) login = debugLogin;
    if (!login) co_return;
    const model::WorkspaceJoinInfo& pending = session::LoginState::Current().WorkspaceJoinInfo;
    std::string workspace = Current().initialLoginDone ? ""
                            : pending.IsValid()        ? pending.Workspace
                                                       : login->workspaceUuid;
    if (login->token.empty() && login->tokenData.empty()) {
        lobby::LoginManager::Instance()->LoginDirect(login->userPin, login->deviceCookie, workspace, true, false);
    } else {
        lobby::LoginManager::Instance()->LoginWithToken(login->token, login->tokenData, workspace, false);
    }
}

void WebStreamClient::_followLogin() {
    session::LoginState& login = session::LoginState::Current();
    login.OnAuthSuccess.Add(this, [] {
        Current().initialLoginDone = true;
        if (TellsOfLogins()) Log::Info("Send login success");
        SendStatus("loginSuccess");
    });
    login.OnAuthFail.Add(this, [] {
        if (TellsOfLogins()) Log::Info("Send login failed");
        SendStatus("loginSuccess", false);
    });
    login.OnAuthFail.Add(this, ForwardError);
    login.onWorkspaceListUpdateFailed.Add(this, ForwardError);
    login.OnJoinWorkspaceFailed.Add(this, ForwardError);
    login.OnLoadWorkspaceFailed.Add(this, ForwardError);
    AppQuitHandler::Init(kQuitDelay, ReportSessionLength);
}

void WebStreamClient::_setMobile() {
    OnBrowserInfoUpdated(Current().BrowserInfo.emplace(BrowserInfoModel{.isMobile = true}));
}

}  // namespace atrium::shell
