/*
 * Holds what is known of the user and the joined workspace, and renews the history stamp in a
 * coroutine. `Open` puts empty objects in place and starts that timer; `Close` goes through
 * `Dispose`, then also stops the timer and resets the join's flags and events. An abandoned join
 * can call `Dispose` alone, which leaves the timer running.
 */
#include "foundation/session/SessionManager.h"

#include "foundation/core/DebugFlag.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/model/wire/Vocabulary.h"
#include "platform/base/Text.h"
#include "platform/relay/Client.h"

namespace atrium::session {

SessionManager& SessionManager::Current() {
    return Slot<SessionManager>();
}

bool SessionManager::IsDebug() {
    model::AppConfig::Instance();  // loading it notes the branch
    return core::IsDebug();
}

std::string SessionManager::CurrentSessionTimeStamp() {
    const Ref<relay::Room> room = relay::Client::Current().CurrentRoom();
    const Value id = room ? room->Property(model::room_key::kSessionId) : Value();
    // A missing or non-numeric id gives "", the same as being outside a room.
    return id.IsNumber() ? FormatNumber(id.ToDouble(), "F0") : "";
}

void SessionManager::Open() {
    Workspace = std::make_shared<session::Workspace>();
    AccountObject = model::AccountObject();
    UserObject = model::UserObject();
    SetMessage("");
    // The earlier timer is stopped first, so that a second `Open` does not leave two of them
    // writing the stamp.
    _historyTimer.Cancel();
    _historyTimer = _keepHistoryBucket();
}

void SessionManager::Close() {
    // The loaded data is static and outlives the handle, so dropping the handle in `Dispose` would
    // not clear it.
    session::Workspace::Dispose();
    Dispose();
    _historyTimer.Cancel();
    TimeSyncService = std::make_shared<core::TimeSyncService>();
    workspaceConfigLoaded = toolConfigLoaded = false;
    OnWorkspaceConfigLoaded.Clear();
    OnToolConfigLoadSuccess.Clear();
    OnToolConfigLoadFailed.Clear();
    OnUserValidated.Clear();
}

void SessionManager::Dispose() {
    Workspace.reset();
    AccountObject.reset();
    UserObject.reset();
    // Goes through the setter, so that the workspace's debug flag is turned off along with the
    // configuration.
    SetSessionConfig(std::nullopt);
    ToolConfig.reset();
    ToolDefinition.clear();
    QualitySettings.reset();
    MusicStationPlaylist.clear();
    Slideshows.reset();
    OnUserInfoUpdated.Clear();
}

void SessionManager::SetSessionConfig(std::optional<model::SessionConfig> config) {
    SessionConfig = std::move(config);
    core::DebugFlag::Current().workspace = SessionConfig && SessionConfig->Debug;
}

void SessionManager::SetMessage(std::string text) {
    _message = std::move(text);
    OnMessageChanged(_message);
}

void SessionManager::UpdateHistoryBucket() {
    CurrentHistoryTimeStamp = FormatNumber(TimeSyncService->UtcTotalMilliseconds(), "F0");
}

Task<> SessionManager::_keepHistoryBucket() {
    while (true) {
        // Stamps before the first wait, so that a save right after `Open` finds a value. The rate
        // is read anew on each round: a change takes effect after the wait under way.
        UpdateHistoryBucket();
        co_await Seconds(HistorySaveRate);
    }
}

}  // namespace atrium::session
