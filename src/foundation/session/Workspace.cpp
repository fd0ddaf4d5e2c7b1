/*
 * Reads the workspace and its content through the gateway in use. `GetWorkspace` replaces the
 * static `Loaded()` data and may replace the id that the later reads send, so it comes first.
 * `GetWorkspaceConfigUpdate` then merges a refresh into the held configuration, and on the room's
 * master carries a changed user limit over to the room. The remaining reads hand their outcome to
 * the caller and store nothing.
 */
#include "foundation/session/Workspace.h"

#include "foundation/api/ApiV2.h"
#include "foundation/session/SessionManager.h"
#include "platform/base/App.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/relay/Client.h"

namespace atrium::session {

using namespace model;
using api::Gateway;
using api::OnError;
using api::OnResult;

namespace {

// Clears an error that contains "not found" in any case, so "Slideshow Not Found" becomes a
// success. Other errors pass through unchanged.
template <class T>
Task<api::Result<T>> NotFoundAsNone(Task<api::Result<T>> read) {
    api::Result<T> result = co_await read;
    if (ContainsIgnoringCase(result.error, "not found")) result.error.clear();
    co_return result;
}

// Acts in two cases: the restriction was switched on or off, or it stays on with another number.
// While it stays off, a new number is ignored. `held` keeps the plain limit, and the room gets
// what `RoomLimit` makes of it.
void MergeUserLimit(WorkspaceConfigObject& held, const WorkspaceConfigObject& fresh, relay::Room& room) {
    const QualityConfigObject quality = SessionManager::Current().QualitySettings.value_or(QualityConfigObject());
    if (held.restrictToMaxUsers != fresh.restrictToMaxUsers) {
        // Switching the restriction off falls back to the client limit. With a limit of 8 held and
        // a `clientLimit` of 20, `held` gets 20 and the room `RoomLimit(20)`.
        const int wanted = fresh.restrictToMaxUsers ? fresh.numMaxUsers : quality.clientLimit;
        if (App::Current().Options().isDebugBuild) {
            // Logged before the assignments below, while `held` and the room still have the old
            // values.
            Log::Info("Changing Workspace override max players from {} to {}", FormatBool(held.restrictToMaxUsers),
                      FormatBool(fresh.restrictToMaxUsers));
            Log::Info("Changing Room max players from {} to {}", room.MaxPlayers(), wanted);
        }
        held.restrictToMaxUsers = fresh.restrictToMaxUsers;
        held.numMaxUsers = wanted;
        room.SetMaxPlayers(quality.RoomLimit(wanted));
    } else if (held.restrictToMaxUsers && held.numMaxUsers != fresh.numMaxUsers) {
        // The restriction stays on, and only the number moves, say from 8 to 12.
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
    // Other clients stop here and keep the values they loaded, so one client alone changes the
    // room's limit.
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
    // The three kept members are moved out while the new value is being built, before the
    // assignment overwrites the old one. Members that are not named start empty.
    Loaded() = {.Images = std::move(Loaded().Images),
                .OldQualitySettings = std::move(Loaded().OldQualitySettings),
                .Portals = std::move(Loaded().Portals)};
}

Task<std::string> Workspace::GetWorkspace(bool isWhiteList) {
    auto [answer, error] = co_await Gateway().GetWorkspace(_workspaceId);
    // A reported error leaves `Loaded()` and the id as they were.
    if (!error.empty()) co_return error;
    if (!answer || !answer->config) {
        // Dropped before the throw, so that nobody goes on with the configuration of an earlier
        // load. The other loaded data stays.
        Loaded().Config.reset();
        throw ValueError("The workspace has no configuration");
    }
    // An empty id in the answer keeps the one that was asked for.
    if (!answer->id.empty()) _workspaceId = answer->id;
    _isWhiteListWorkspace = isWhiteList;
    // The configuration carries the same id as the handle, whatever id it came with.
    answer->config->id = _workspaceId;
    // Replaces the data as a whole, so that nothing of an earlier workspace lingers;
    // `OldQualitySettings` alone is carried over. A new member of `Data` has to be named here, or
    // each load resets it.
    Loaded() = {
        .Config = std::move(answer->config),
        .LocationInfo = std::move(answer->location),
        .Environment = std::move(answer->locationVariant),
        .QualitySettings = answer->quality,
        .ToolDefinition = std::move(answer->toolDefinition),
        .Legals = std::move(answer->legals),
        .Images = std::move(answer->images),
        .OldQualitySettings = std::move(Loaded().OldQualitySettings),
        .DemoContent = answer->demoContent,
        .Portals = std::move(answer->portals),
    };
    co_return "";
}

Task<api::Result<WorkspaceUpdateResponseObject>> Workspace::GetWorkspaceConfigUpdate() {
    auto read = co_await Gateway().GetWorkspaceRefresh(_workspaceId);
    if (!read.error.empty()) co_return read;
    const auto& answer = read.value;
    if (answer && !answer->config) throw ValueError("The refresh has no configuration");
    // `Loaded()` is looked up after the wait. If the configuration has been cleared by then,
    // nothing is merged, but the caller still gets the answer.
    if (answer && Loaded().Config) Merge(*Loaded().Config, *answer->config);
    co_return read;
}

Task<api::Result<ToolConfig>> Workspace::GetToolConfig() {
    co_return co_await Gateway().GetSaveStateStaticTools(_workspaceId);
}

Task<api::Result<std::vector<SpawnInfo>>> Workspace::GetSaveStateSpawnedTools() {
    co_return co_await Gateway().GetSaveStateSpawnedTools(_workspaceId);
}

Task<api::Result<LineInformationList>> Workspace::GetSaveStateLines() {
    co_return co_await Gateway().GetSaveStateLines(_workspaceId);
}

Task<api::Result<std::vector<CameraBookmark>>> Workspace::GetSaveStateBookmarks() {
    co_return co_await Gateway().GetSaveStateBookmarks(_workspaceId);
}

Task<std::optional<BloxTemplatesResponse>> Workspace::GetBloxAllData() {
    // The gateway calls back; the callback refers into this frame, so it lapses with it.
    const auto frame = co_await ThisFrame();
    // Stays empty unless the gateway calls back.
    std::optional<BloxTemplatesResponse> answer;
    co_await Gateway().GetAllBloxSets(_workspaceId,
                                      {frame, [&answer](const BloxTemplatesResponse& all) { answer = all; }});
    co_return answer;
}

Task<std::optional<CubeShelf>> Workspace::GetBloxSet(std::string bloxId) {
    // Answers without asking the gateway.
    if (bloxId.empty()) co_return std::nullopt;
    co_return co_await Gateway().GetBloxSet(_workspaceId, bloxId);
}

Task<api::Result<std::vector<PlaylistItem>>> Workspace::GetMusicStation() {
    co_return co_await Gateway().GetMusicStation(_workspaceId);
}

Task<api::Result<Slideshow>> Workspace::GetSlideShow(std::string slideshowId) {
    co_return co_await NotFoundAsNone(Gateway().GetSlideShow(_workspaceId, slideshowId));
}

Task<api::Result<SlideshowsResult>> Workspace::GetSlideShows() {
    co_return co_await NotFoundAsNone(Gateway().GetSlideShows(_workspaceId));
}

Task<std::shared_ptr<MediaNode>> Workspace::SearchMediaNode(std::string mediaNodeId) {
    // Passes on the value alone; the error text is dropped.
    co_return (co_await Gateway().SearchMediaNode(_workspaceId, mediaNodeId)).value;
}

}  // namespace atrium::session
