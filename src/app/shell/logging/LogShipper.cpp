/*
 * Sends the app's log lines to a remote logger. On start it subscribes to the log and then sets
 * off two independent coroutines, one that chooses the server and one that waits for the room and
 * then settles how much is shipped. Each entry passes the filter in _onLog and goes on to
 * WriteLog, which adds the state of the session. Both coroutines change what these two read, and
 * lines that come while no server is set are dropped, not queued.
 */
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

// Gathered anew for each line, so the values are those of the moment of writing. Before a user,
// account or room exists, its field is empty or 0, as is a time stamp that does not parse.
LogContext DescribeSession() {
    const SessionManager& session = SessionManager::Current();
    relay::Client& client = relay::Client::Current();
    Ref<relay::Room> room = client.CurrentRoom();
    return {.useruid = session.UserObject ? session.UserObject->user : "",
            .wsuid = session.AccountObject ? session.AccountObject->room : "",
            .country = session.TimeSyncService->Data().Country,
            .sessionTimeStamp = ParseDouble(SessionManager::CurrentSessionTimeStamp()).value_or(0),
            .netId = client.Me().ActorNumber(),
            .fps = core::DebugInfo::FpsInt(),
            .memory = double(core::DebugInfo::FreeMemory()),
            .isMaster = client.IsMaster(),
            .userCount = room ? room->PlayerCount() : 0};
}

}  // namespace

void LogShipper::OnStart() {
    // Subscribed first, so that the lines the two coroutines log pass through here as well.
    Log::OnEntry().Add(this, &LogShipper::_onLog);
    _selectServer();
    _awaitRoom();
}

Task<bool> LogShipper::SetLogServer(std::string address, int port) {
    // The old server is let go before the new one is tried, so a failure leaves none and the
    // result is false. It also means that the exception logged below is not sent anywhere.
    _logServer.reset();
    try {
        _logServer = co_await LoggerServer::CreateLogger(address, port, EnumName(DeviceInfo::DevicePlatform()),
                                                         EnvironmentName(), AppVersion(), DeviceName());
    } catch (...) {
        Log::CurrentException();
    }
    co_return _logServer != nullptr;
}

Task<> LogShipper::_selectServer() {
    // The fallback is awaited before the back end is asked, so that trouble with that request can
    // already be shipped.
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
    // Without a configuration the fallback, if there is one, stays in use, and the device summary
    // below is not written.
    if (!config) co_return;
    // The primary server is tried first, and the first one that connects ends the loop.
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
    // The session's configuration is read only after the room is joined. Until then the level
    // stays at Log.
    co_await Until(room::Connection::IsConnectedJoined);
    const SessionManager& session = SessionManager::Current();
    _isDebug = CommandLineManager::Has("-masterClient") || CommandLineManager::Has("-server") ||
               App::Current().Options().isDebugBuild || (session.SessionConfig && session.SessionConfig->Debug);
    // minimumLogType is copied once, here; changing it later has no effect on what is shipped.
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
    bool isException = entry.kind == LogKind::Exception;
    // Exceptions pass whatever the level is, and warnings are dropped whatever it is; only the
    // other kinds are compared with it.
    if (entry.kind == LogKind::Warning || (!isException && entry.kind > _currentLogLevel)) return;
    // Outside debugging, a plain line is sent with an empty trace; errors and exceptions keep
    // theirs.
    bool keepsTrace = _isDebug || isException || entry.kind == LogKind::Error;
    WriteLog(entry.text, keepsTrace ? entry.trace : "", LoggerServer::GetLevel(entry.kind));
}

void LogShipper::WriteLog(const std::string& message, const std::string& stacktrace, LogLevels type) {
    const SessionManager& session = SessionManager::Current();
    const LogContext context = DescribeSession();
    // Stored ahead of the return below, so the crash report's country is kept up to date even
    // while no server is set.
    CrashReport::Current().metadata[CrashReport::kCountry] = context.country;
    if (type == LogLevels::Warning || !_logServer) return;
    // The time of each line; the network's clock, where there is one.
    _logServer->Write(session.TimeSyncService->UtcTotalMilliseconds() / 1000, type, message, stacktrace, context);
}

}  // namespace atrium::shell
