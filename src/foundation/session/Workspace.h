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
/// Its calls go through the gateway in use, and their tasks are cancelled when the handle is dropped. Those that give a
/// bool call one of their two callbacks, and give true for a success.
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
        std::optional<model::DemoContentObject> DemoContent;
        std::vector<model::WormholeConfig> Portals;
    };
    static Data& Loaded();
    /// Clears what was loaded, except `Images` and `Portals`.
    static void Dispose();

    explicit Workspace(std::string workspaceId = {}) : _workspaceId(std::move(workspaceId)) {}

    /// After `GetWorkspace`, the id that the back end gave.
    const std::string& WorkspaceId() const { return _workspaceId; }

    /// Fills `Loaded()`. An answer without a configuration fails the task.
    Task<bool> GetWorkspace(bool isWhiteList, Action<> onResult = {}, api::OnError onError = {});
    /// Takes the title and the debug flags into `Loaded().Config`; on the room's master also tool editing, saving and
    /// the user limit, which it passes on to the room. `onResult` is called before that.
    Task<bool> GetWorkspaceConfigUpdate(api::OnResult<model::WorkspaceUpdateResponseObject> onResult = {},
                                        api::OnError onError = {});

    // The saved room.
    Task<bool> GetToolConfig(api::OnResult<model::ToolConfig> onResult, api::OnError onError = {});
    Task<bool> GetSaveStateSpawnedTools(api::OnResult<std::vector<model::SpawnInfo>> onResult,
                                        api::OnError onError = {});
    Task<bool> GetSaveStateLines(api::OnResult<model::LineInformationList> onResult, api::OnError onError = {});
    Task<bool> GetSaveStateBookmarks(api::OnResult<std::vector<model::CameraBookmark>> onResult,
                                     api::OnError onError = {});

    // The tools' content.
    void GetBloxAllData(Action<const model::BloxTemplatesResponse&> onResult);
    /// An empty id gives none, without a call back.
    Task<std::optional<model::CubeShelf>> GetBloxSet(std::string bloxId, api::OnResult<model::CubeShelf> onResult = {});
    Task<bool> GetMusicStation(api::OnResult<std::vector<model::PlaylistItem>> onResult, api::OnError onError = {});
    /// For these two, "not found" is a success without a value.
    Task<bool> GetSlideShow(std::string slideshowId, api::OnResult<model::Slideshow> onResult,
                            api::OnError onError = {});
    Task<bool> GetSlideShows(api::OnResult<model::SlideshowsResult> onResult, api::OnError onError = {});
    /// Always calls back; with null when the back end reports an error.
    Task<std::shared_ptr<model::MediaNode>> SearchMediaNode(std::string mediaNodeId,
                                                            Action<std::shared_ptr<model::MediaNode>> onResult = {});

private:
    std::string _workspaceId;
};

}  // namespace atrium::session
