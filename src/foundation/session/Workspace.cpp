#include "foundation/session/Workspace.h"

#include "foundation/api/ApiV2.h"
#include "foundation/session/SessionManager.h"
#include "platform/base/App.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/relay/Client.h"

namespace atrium::session {

using namespace model;
using api::Deliver;
using api::Gateway;
using api::OnError;
using api::OnResult;

namespace {

template <class T>
Task<api::Result<T>> NotFoundAsNone(Task<api::Result<T>> read) {
    api::Result<T> result = co_await read;
    if (ContainsIgnoringCase(result.error, "not found")) result.error.clear();
    co_return result;
}

void MergeUserLimit(WorkspaceConfigObject& held, const WorkspaceConfigObject& fresh, relay::Room& room) {
    const QualityConfigObject quality = SessionManager::Current().QualitySettings.value_or(QualityConfigObject());
    if (held.restrictToMaxUsers != fresh.restrictToMaxUsers) {
        const int wanted = fresh.restrictToMaxUsers ? fresh.numMaxUsers : quality.clientLimit;
        if (App::Current().Options().isDebugBuild) {
            Log::Info("Changing Workspace override max players from {} to {}", FormatBool(held.restrictToMaxUsers),
                      FormatBool(fresh.restrictToMaxUsers));
            Log::Info("Changing Room max players from {} to {}", room.MaxPlayers(), quality.RoomLimit(wanted));
        }
        held.restrictToMaxUsers = fresh.restrictToMaxUsers;
        held.numMaxUsers = wanted;
        room.SetMaxPlayers(quality.RoomLimit(wanted));
    } else if (held.restrictToMaxUsers && held.numMaxUsers != fresh.numMaxUsers) {
        held.numMaxUsers = fresh.numMaxUsers;
        room.SetMaxPlayers(quality.RoomLimit(held.numMaxUsers));
        Log::Info("{}", room.ToString());
    }
}

void Merge(WorkspaceConfigObject& held, const WorkspaceConfigObject& fresh) {
    held.title = fresh.title;
    held.debug = fresh.debug;
    held.debugUi = fresh.debugUi;

    const relay::Client& client = relay::Client::Current();
    if (!client.IsMaster()) return;
    held.toolEditMode = fresh.toolEditMode;
    MergeUserLimit(held, fresh, *client.CurrentRoom());
    held.saveState = fresh.saveState;
    held.keepHistory = fresh.keepHistory;
}

}  // namespace

Workspace::Data& Workspace::Loaded() {
    return Slot<Data>();
}

void Workspace::Dispose() {
    Loaded() = {.Images = std::move(Loaded().Images), .Portals = std::move(Loaded().Portals)};
}

Task<bool> Workspace::GetWorkspace(bool isWhiteList, Action<> onResult, OnError onError) {
    auto [answer, error] = co_await Gateway().GetWorkspace(_workspaceId);
    if (!error.empty()) {
        onError(error);
        co_return false;
    }
    if (!answer || !answer->config) {
        Loaded().Config.reset();
        throw ValueError("The workspace has no configuration");
    }
    if (!answer->id.empty()) _workspaceId = answer->id;
    answer->config->id = _workspaceId;
    Loaded() = {
        .Config = std::move(answer->config),
        .LocationInfo = std::move(answer->location),
        .Environment = std::move(answer->locationVariant),
        .QualitySettings = answer->quality,
        .ToolDefinition = std::move(answer->toolDefinition),
        .Legals = std::move(answer->legals),
        .Images = std::move(answer->images),
        .DemoContent = answer->demoContent,
        .Portals = std::move(answer->portals),
    };
    onResult();
    co_return true;
}

Task<bool> Workspace::GetWorkspaceConfigUpdate(OnResult<WorkspaceUpdateResponseObject> onResult, OnError onError) {
    const auto read = Gateway().GetWorkspaceRefresh(_workspaceId);
    if (!co_await Deliver(read, onResult, onError)) co_return false;
    const auto answer = read.Result().value;
    if (answer && !answer->config) throw ValueError("The refresh has no configuration");
    if (answer && Loaded().Config) Merge(*Loaded().Config, *answer->config);
    co_return true;
}

Task<bool> Workspace::GetToolConfig(OnResult<ToolConfig> onResult, OnError onError) {
    co_return co_await Deliver(Gateway().GetSaveStateStaticTools(_workspaceId), onResult, onError);
}

Task<bool> Workspace::GetSaveStateSpawnedTools(OnResult<std::vector<SpawnInfo>> onResult, OnError onError) {
    co_return co_await Deliver(Gateway().GetSaveStateSpawnedTools(_workspaceId), onResult, onError);
}

Task<bool> Workspace::GetSaveStateLines(OnResult<LineInformationList> onResult, OnError onError) {
    co_return co_await Deliver(Gateway().GetSaveStateLines(_workspaceId), onResult, onError);
}

Task<bool> Workspace::GetSaveStateBookmarks(OnResult<std::vector<CameraBookmark>> onResult, OnError onError) {
    co_return co_await Deliver(Gateway().GetSaveStateBookmarks(_workspaceId), onResult, onError);
}

void Workspace::GetBloxAllData(Action<const BloxTemplatesResponse&> onResult) {
    Gateway().GetAllBloxSets(_workspaceId, std::move(onResult));
}

Task<std::optional<CubeShelf>> Workspace::GetBloxSet(std::string bloxId, OnResult<CubeShelf> onResult) {
    if (bloxId.empty()) co_return std::nullopt;
    co_return co_await Gateway().GetBloxSet(_workspaceId, bloxId, onResult);
}

Task<bool> Workspace::GetMusicStation(OnResult<std::vector<PlaylistItem>> onResult, OnError onError) {
    co_return co_await Deliver(Gateway().GetMusicStation(_workspaceId), onResult, onError);
}

Task<bool> Workspace::GetSlideShow(std::string slideshowId, OnResult<Slideshow> onResult, OnError onError) {
    co_return co_await Deliver(NotFoundAsNone(Gateway().GetSlideShow(_workspaceId, slideshowId)), onResult, onError);
}

Task<bool> Workspace::GetSlideShows(OnResult<SlideshowsResult> onResult, OnError onError) {
    co_return co_await Deliver(NotFoundAsNone(Gateway().GetSlideShows(_workspaceId)), onResult, onError);
}

Task<std::shared_ptr<MediaNode>> Workspace::SearchMediaNode(std::string mediaNodeId,
                                                            Action<std::shared_ptr<MediaNode>> onResult) {
    const auto [node, error] = co_await Gateway().SearchMediaNode(_workspaceId, mediaNodeId);
    onResult(node);
    co_return node;
}

}  // namespace atrium::session
