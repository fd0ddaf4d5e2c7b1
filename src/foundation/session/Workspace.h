#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/api/Result.h"
#include "foundation/model/content/CubeShelf.h"
#include "foundation/model/content/PlaylistItem.h"
#include "foundation/model/content/Slideshow.h"
#include "foundation/model/saved/CameraBookmark.h"
#include "foundation/model/saved/LineInformation.h"
#include "foundation/model/saved/SpawnInfo.h"
#include "foundation/model/saved/ToolConfig.h"
#include "foundation/model/workspace/WorkspaceResponseObject.h"

namespace atrium::session {

/// The app's handle on the workspace that the user has joined: `SessionManager::Current().Workspace`.
/// Its calls go through the gateway in use. Reads give their outcome as their task's result; they are cancelled when
/// the handle is dropped, and, as any task, when the frame that awaits them ends.
class Workspace : public Object {
public:
    /// What the last `GetWorkspace` brought. It outlives the handle.
    struct Data {
        std::optional<model::WorkspaceConfigObject> Config;
        std::optional<model::LocactionObject> LocationInfo;
        std::optional<model::LocationVariantObject> Environment;
        std::optional<model::QualityConfigObject> QualitySettings;
        std::vector<model::ToolSelectorConfig> ToolDefinition;
        std::vector<model::LegalObject> Legals;
        model::WorkspaceImages Images;
        /// Kept for the records of older builds; nothing fills it.
        std::optional<model::QualityConfigObject> OldQualitySettings;
        std::optional<model::DemoContentObject> DemoContent;
        std::vector<model::WormholeConfig> Portals;
    };
    static Data& Loaded();
    /// Clears what was loaded, except `Images`, `OldQualitySettings` and `Portals`.
    static void Dispose();

    /// The user is not kept: the gateway's login speaks for them.
    explicit Workspace(std::string workspaceId = {}, std::string userId = {}) : _workspaceId(std::move(workspaceId)) {}

    /// After `GetWorkspace`, the id that the back end gave.
    const std::string& WorkspaceId() const { return _workspaceId; }

    /// Fills `Loaded()`, and gives the back end's error: empty for a success. An answer without a configuration fails
    /// the task.
    Task<std::string> GetWorkspace(bool isWhiteList);
    /// Takes the title and the debug flags into `Loaded().Config`; on the room's master also tool editing, saving and
    /// the user limit, which it passes on to the room.
    Task<api::Result<model::WorkspaceUpdateResponseObject>> GetWorkspaceConfigUpdate();

    // The saved room.
    Task<api::Result<model::ToolConfig>> GetToolConfig();
    Task<api::Result<std::vector<model::SpawnInfo>>> GetSaveStateSpawnedTools();
    Task<api::Result<model::LineInformationList>> GetSaveStateLines();
    Task<api::Result<std::vector<model::CameraBookmark>>> GetSaveStateBookmarks();

    // The tools' content.
    /// None when the back end gives none.
    Task<std::optional<model::BloxTemplatesResponse>> GetBloxAllData();
    /// An empty id gives none.
    Task<std::optional<model::CubeShelf>> GetBloxSet(std::string bloxId);
    Task<api::Result<std::vector<model::PlaylistItem>>> GetMusicStation();
    /// For these two, "not found" is a success without a value.
    Task<api::Result<model::Slideshow>> GetSlideShow(std::string slideshowId);
    Task<api::Result<model::SlideshowsResult>> GetSlideShows();
    /// Null when the back end reports an error.
    Task<std::shared_ptr<model::MediaNode>> SearchMediaNode(std::string mediaNodeId);

    /// Both do nothing: the configuration comes whole with `GetWorkspace`, and no schedule is read.
    Task<> GetConfigComplete() { co_return; }
    void GetScheduleSettings() {}

private:
    std::string _workspaceId;
    /// Whether it was loaded as one that the user may enter by the whitelist.
    bool _isWhiteListWorkspace = false;
};

}  // namespace atrium::session
