#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/core/time/TimeSyncService.h"
#include "foundation/model/config/SystemConfig.h"
#include "foundation/model/user/UserObject.h"
#include "foundation/model/workspace/SessionConfig.h"
#include "foundation/session/Workspace.h"
#include "platform/base/Event.h"

namespace atrium::session {

/// The session store: what is known about the logged-in user and the joined workspace. It lives as long as the app;
/// the start-up scene opens and closes it, and the lobby fills it.
class SessionManager : public Object {
public:
    static SessionManager& Current();

    /// The switch for diagnostic output: a debug build, a workspace that asks for it, or the development branch.
    static bool IsDebug();
    /// The room's session id as a whole number; "" outside a room.
    static std::string CurrentSessionTimeStamp();

    /// When the start-up scene has loaded: an empty account, user and workspace, and the history timer running.
    void Open();
    /// When that scene goes: forgets the workspace, the flags and the subscribers of the join's events.
    void Close();
    /// Forgets the user and the joined workspace, when a join is abandoned.
    void Dispose();

    // What a login and a join bring. Test each before use: all are empty until then, and after `Dispose`.
    std::optional<model::AccountObject> AccountObject;
    std::optional<model::UserObject> UserObject;
    std::shared_ptr<session::Workspace> Workspace;
    /// Replace it with `SetSessionConfig`, which also tells the modules below whether to write debug output.
    std::optional<model::SessionConfig> SessionConfig;
    std::optional<model::ToolConfig> ToolConfig;
    std::vector<model::ToolSelectorConfig> ToolDefinition;
    std::optional<model::QualityConfigObject> QualitySettings;
    std::vector<model::PlaylistItem> MusicStationPlaylist;
    std::optional<model::SlideshowsResult> Slideshows;
    /// Outlasts `Dispose`.
    std::optional<model::VersionControl> VersionControl;

    void SetSessionConfig(std::optional<model::SessionConfig> config);

    // The steps of a join. Whoever may come late tests the flag first, and subscribes otherwise.
    Event<> OnWorkspaceConfigLoaded;
    bool workspaceConfigLoaded = false;
    Event<model::ToolConfig&> OnToolConfigLoadSuccess;
    Event<const std::string&> OnToolConfigLoadFailed;
    /// Stays false for a room that was never saved.
    bool toolConfigLoaded = false;
    /// The join is complete, and the room can be entered.
    Event<const model::AccountObject&, const model::UserObject&> OnUserValidated;
    /// After every completed load. `Dispose` drops its subscribers.
    Event<const model::UserObject&> OnUserInfoUpdated;
    Event<const model::SlideshowsResult&> OnSlideshowsUpdated;

    /// The lobby's validation text; "" hides it.
    void SetMessage(std::string text);
    const std::string& Message() const { return _message; }
    Event<const std::string&> OnMessageChanged;

    /// Network time; never null.
    std::shared_ptr<core::TimeSyncService> TimeSyncService = std::make_shared<core::TimeSyncService>();
    /// UTC milliseconds, renewed every `HistorySaveRate` seconds: saves made in between share one history entry.
    std::string CurrentHistoryTimeStamp;
    float HistorySaveRate = 60;
    void UpdateHistoryBucket();

private:
    Task<> _keepHistoryBucket();

    Task<> _historyTimer;
    std::string _message;
};

}  // namespace atrium::session
