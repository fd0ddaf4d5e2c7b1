#include "app/shell/logging/LogShipper.h"

#include "foundation/api/Core.h"
#include "foundation/core/CommandLineManager.h"
#include "foundation/core/device/DeviceInfo.h"
#include "foundation/core/diagnostics/CrashReport.h"
#include "foundation/core/diagnostics/DebugInfo.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/model/config/BuildVersion.h"
#include "foundation/session/SessionManager.h"
#include "platform/base/App.h"
#include "platform/base/Settings.h"
#include "platform/base/Text.h"
#include "platform/relay/Client.h"
#include "platform/xr/IHeadset.h"
#include "world/room/Connection.h"

namespace atrium::shell {

using core::CommandLineManager;
using core::CrashReport;
using core::DeviceInfo;
using session::SessionManager;

namespace {

constexpr int kFallbackPort = 12201;
constexpr double kSummarySeconds = 5;

std::string AppVersion() {
    const auto& build = model::BuildVersion::Instance();
    return "v" + build.AppVersion + "-" + build.BuildNumber;
}

std::string EnvironmentName() {
    return ToLower(EnumName(model::AppConfig::DevelopmentBranch()));
}

std::string DeviceName() {
    return CommandLineManager::Has("-streamingClient") ? EnumName(DeviceInfo::DeviceModel()) : DeviceInfo::DeviceName();
}

Value::Map DescribeSession() {
    const SessionManager& session = SessionManager::Current();
    relay::Client& client = relay::Client::Current();
    Ref<relay::Room> room = client.CurrentRoom();
    return {{"appVersion", AppVersion()},
            {"timestamp", session.TimeSyncService->UtcTotalMilliseconds() / 1000},
            {"_country", session.TimeSyncService->Data().Country},
            {"_platform", EnumName(DeviceInfo::DevicePlatform())},
            {"_device", DeviceName()},
            {"_environment", EnvironmentName()},
            {"_netid", client.Me().ActorNumber()},
            {"_user", session.UserObject ? Value(session.UserObject->user) : Value()},
            {"_workspace", session.AccountObject ? Value(session.AccountObject->room) : Value()},
            {"_sessionTimeStampUnix", ParseDouble(SessionManager::CurrentSessionTimeStamp()).value_or(0)},
            {"_fps", core::DebugInfo::FpsInt()},
            {"_memory", double(core::DebugInfo::FreeMemory())},
            {"_netIsMaster", client.IsMaster() ? Value("true") : Value()},
            {"_netUserCount", room ? room->PlayerCount() : 0}};
}

}  // namespace

void LogShipper::OnStart() {
    Log::OnEntry().Add(this, &LogShipper::_onLog);
    _selectServer();
    _awaitRoom();
}

Task<bool> LogShipper::SetLogServer(std::string address, int port) {
    _logServer.reset();
    try {
        _logServer = co_await LoggerServer::CreateLogger(address, port);
    } catch (...) {
        Log::CurrentException();
    }
    co_return _logServer != nullptr;
}

Task<> LogShipper::_selectServer() {
    if (std::string fallback = Setting("fallbackLogServer"); !fallback.empty())
        co_await SetLogServer(fallback, kFallbackPort);
    std::optional<model::ApiLogServerConfig> config;
    try {
        auto [answer, error] = co_await api::Core::GetLogServerConfig();
        if (!error.empty()) Log::Error("{}", error);
        config = std::move(answer);
    } catch (const api::RequestFailure& failure) {
        Log::Error("No log server configuration: {}", failure.what());
    }
    if (!config) co_return;
    for (const auto& server : {config->primary, config->secondary}) {
        if (server && co_await SetLogServer(server->host, server->port)) break;
    }
    co_await Seconds(kSummarySeconds);
    Log::Info("{}", DeviceInfo::ToString());
    if (!SessionManager::IsDebug()) co_return;
    Log::Info("productName: {}", DeviceInfo::DeviceName());
    if (const xr::IHeadset* headset = FindPort<xr::IHeadset>()) {
        Log::Info("inputDevice.name: {}", headset->Facts().headsetName);
        Log::Info("inputDevice.manufacturer: {}", headset->Facts().manufacturer);
    }
}

Task<> LogShipper::_awaitRoom() {
    co_await Until(room::Connection::IsConnectedJoined);
    const SessionManager& session = SessionManager::Current();
    _isDebug = CommandLineManager::Has("-masterClient") || CommandLineManager::Has("-server") ||
               App::Current().Options().isDebugBuild || (session.SessionConfig && session.SessionConfig->Debug);
    if (!_isDebug) _currentLogLevel = minimumLogType;

    auto& metadata = CrashReport::Current().metadata;
    std::string sessionId = SessionManager::CurrentSessionTimeStamp();
    metadata[CrashReport::kSessionTimestamp] = sessionId.empty() ? "default" : sessionId;
    metadata[CrashReport::kAppVersion] = AppVersion();
    metadata[CrashReport::kEnvironment] = EnvironmentName();
    metadata[CrashReport::kDevice] =
        CommandLineManager::Has("-streamingClient") ? std::string("Furioos") : DeviceInfo::DeviceName();
}

void LogShipper::_onLog(const LogEntry& entry) {
    CrashReport::Current().metadata[CrashReport::kCountry] = SessionManager::Current().TimeSyncService->Data().Country;
    bool isException = entry.kind == LogKind::Exception;
    if (!_logServer || entry.kind == LogKind::Warning || (!isException && entry.kind > _currentLogLevel)) return;
    bool keepsTrace = _isDebug || isException || entry.kind == LogKind::Error;
    _logServer->Write({entry.kind, entry.text, keepsTrace ? entry.trace : ""}, DescribeSession());
}

}  // namespace atrium::shell
