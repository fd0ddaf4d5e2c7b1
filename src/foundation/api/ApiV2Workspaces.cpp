/*
 * Builds the routes for workspaces and wormholes and leaves the sending to the gateway's helpers.
 * Plain reads go through _getConfig, the saved room's uploads through _uploadSaveState, and
 * wormhole creation and update through _changeWormhole. Both access checks end in _checkAccess,
 * which folds errors and refusals into one AccessResult. The saved room is read and written under
 * the same route constants, so a route changed for one side changes for the other.
 */
#include "foundation/api/TypedRead.h"
#include "foundation/core/json/JsonConverters.h"
#include "platform/base/Log.h"

// Workspaces, who may enter them, their saved rooms and the wormholes between them.
namespace atrium::api {

using namespace model;

ApiV2::Read<WorkspaceResponseObject> ApiV2::GetWorkspace(Id workspaceId, bool isWhiteList) {
    return _getConfig<WorkspaceResponseObject>({Route::OfWorkspace(workspaceId) + ApiRoutes::WorkspaceData});
}

ApiV2::Read<WorkspaceConfigObject> ApiV2::GetWorkspaceConfig(Id workspaceId, bool isWhiteList) {
    return _getConfig<WorkspaceConfigObject>({Route::OfWorkspace(workspaceId) + ApiRoutes::WorkspaceDataConfig});
}

ApiV2::Read<WorkspaceUpdateResponseObject> ApiV2::GetWorkspaceRefresh(Id workspaceId, bool isWhiteList) {
    const Route route = Route::OfWorkspace(workspaceId) + ApiRoutes::WorkspaceDataConfigRefresh;
    return _getConfig<WorkspaceUpdateResponseObject>({route});
}

// The flag travels as a last path segment: true appends "/true", false appends nothing.
ApiV2::Read<WorkspaceResponseObject> ApiV2::GetWorkspaceConfigPortal(Id workspaceId, bool isWhiteList) {
    const Route route = Route::OfWorkspace(workspaceId) + ApiRoutes::WorkspaceDataPortal;
    return _getConfig<WorkspaceResponseObject>({isWhiteList ? route + "/true" : route});
}

ApiV2::Read<WorkspaceResponseObject> ApiV2::GetWorkspaceSessionState(Id workspaceId) {
    return _getConfig<WorkspaceResponseObject>({Route::OfWorkspace(workspaceId) + ApiRoutes::WorkspaceSessionState});
}

// Gives none both without a response and for a refused answer; only the latter has a status and an
// error for _handleErrorCodes.
Task<std::optional<ApiWorkspaceDataResponseData>> ApiV2::GetWorkspaceListing(bool includeWhitelistData) {
    const ApiWorkspaceDataRequestContent content{includeWhitelistData};
    const Answer response = co_await _tryGuarded({ApiRoutes::WorkspaceListing, Serialize(content)});
    if (!response) co_return std::nullopt;
    auto answer = ReadResponse<ApiWorkspaceListResponse>(*response);
    if (answer.isSuccessStatusCode) co_return std::move(answer.data);
    _handleErrorCodes(response->status, answer.error);
    co_return std::nullopt;
}

// Fetches the listing and searches its slots in order; the first one whose workspace has this uuid
// decides the team. None can mean a failed start, no listing or no match, and callers cannot tell
// which.
Task<std::optional<std::string>> ApiV2::GetWorkspaceTeam(std::string uid) {
    try {
        // Awaited ahead of the listing so that a RequestFailure, or its subclass
        // ServerUnreachable, ends here as none instead of failing the caller's task. Other
        // exceptions still pass through.
        if (!co_await _beginGuarded()) co_return std::nullopt;
    } catch (const RequestFailure&) {
        co_return std::nullopt;  // logged where it was met
    }
    const auto listing = co_await GetWorkspaceListing(false);
    if (!listing) co_return std::nullopt;
    for (const Team& team : listing->teamSlotsWithWorkspaceList) {
        for (const Team::Slot& slot : team.slots) {
            if (slot.workspace && slot.workspace->uuid == uid) co_return team.uuid;
        }
    }
    co_return std::nullopt;
}

// Access.

Task<AccessResult> ApiV2::ValidateWorkspaceAccess(Id workspaceId, Id userId, bool isWhiteList) {
    return _checkAccess(Route::OfWorkspace(workspaceId) + ApiRoutes::WorkspaceAccessValidation, userId, isWhiteList,
                        {});
}

// Access is asked of the workspace the wormhole leads to. The portal's id follows as its own
// segment, and _checkAccess puts the user's id after it.
Task<AccessResult> ApiV2::ValidateWormholeAccess(Id portalId, Id destinationWorkspaceId, Id userId, bool isWhiteList,
                                                 OnDetailedError onError) {
    const Route check = Route::OfWorkspace(destinationWorkspaceId) + ApiRoutes::WormholeAccessValidation;
    return _checkAccess(check / portalId, userId, isWhiteList, std::move(onError));
}

Task<AccessResult> ApiV2::_checkAccess(Route route, std::string userId, bool isWhiteList, OnDetailedError onError) {
    // The whitelist flag is sent only behind a user id. For user "u1", true adds "/u1/true" and
    // false adds "/u1"; with an empty id the route stays as it came, whatever the flag says.
    if (!userId.empty()) route = route / userId + (isWhiteList ? "/true" : "");
    const auto [answer, error] = co_await _getConfig<WorkspaceAccessResponseObject>({route}, onError);
    // _getConfig was given onError too, so this branch does not call it again.
    if (!error.empty()) co_return AccessResult{.error = error};
    // An answer that leaves out success counts as granted; only an explicit false refuses.
    if (answer && answer->success.value_or(true)) co_return AccessResult{true, answer->info};

    const std::string refusal = answer && !answer->message.empty() ? answer->message : "Unauthorized";
    onError({}, refusal, 0);
    co_return AccessResult{.error = refusal};
}

// The saved room.

ApiV2::Read<ToolConfig> ApiV2::GetSaveStateStaticTools(Id workspaceId) {
    return _getConfig<ToolConfig>({Route::OfWorkspace(workspaceId) + ApiRoutes::WorkspaceSaveStateToolConfig});
}

ApiV2::ReadList<SpawnInfo> ApiV2::GetSaveStateSpawnedTools(Id workspaceId) {
    return _getConfig<std::vector<SpawnInfo>>({Route::OfWorkspace(workspaceId) + ApiRoutes::WorkspaceSaveStateTools});
}

ApiV2::ReadList<CameraBookmark> ApiV2::GetSaveStateBookmarks(Id workspaceId) {
    return _getConfig<std::vector<CameraBookmark>>(
        {Route::OfWorkspace(workspaceId) + ApiRoutes::WorkspaceSaveStateBookmarks});
}

// Works on the raw data instead of using _getConfig because two shapes are accepted. The result
// carries a list even beside an error, so callers have to test the error and not the value's
// presence.
ApiV2::Read<LineInformationList> ApiV2::GetSaveStateLines(std::string workspaceId) {
    auto [data, error] = co_await _getResponse({Route::OfWorkspace(workspaceId) + ApiRoutes::WorkspaceSaveStateLines});
    LineInformationList lines;
    try {
        // The lines come either bare or in the record that was uploaded.
        if (data) data->Is(Value::Kind::Array) ? ReadValue(*data, lines.dataList) : ReadValue(*data, lines);
    } catch (const ValueError& unfit) {
        // Set only when data came but did not fit; an error that came without data is passed on
        // unchanged.
        error = "Exception while parsing lines json";
        Log::Error("{}\n{}", error, unfit.what());
    }
    co_return Result<LineInformationList>{std::move(lines), error};
}

// The session's time comes before the current time, and both are Ids, so swapping them would still
// compile. The other three uploads and _uploadSaveState keep the same order.
Task<> ApiV2::UploadSaveStateStaticTools(Id workspaceId, std::string json, Id sessionTimeStamp, Id currentTimeStamp,
                                         bool isEditMode) {
    const Route route = Route::OfWorkspace(workspaceId) + ApiRoutes::WorkspaceSaveStateToolConfig;
    return _uploadSaveState(route, std::move(json), sessionTimeStamp, currentTimeStamp, isEditMode);
}

Task<> ApiV2::UploadSaveStateSpawnedTools(Id workspaceId, std::string json, Id sessionTimeStamp, Id currentTimeStamp,
                                          bool isEditMode) {
    const Route route = Route::OfWorkspace(workspaceId) + ApiRoutes::WorkspaceSaveStateTools;
    return _uploadSaveState(route, std::move(json), sessionTimeStamp, currentTimeStamp, isEditMode);
}

Task<> ApiV2::UploadSaveStateLines(Id workspaceId, std::string json, Id sessionTimeStamp, Id currentTimeStamp,
                                   bool isEditMode) {
    const Route route = Route::OfWorkspace(workspaceId) + ApiRoutes::WorkspaceSaveStateLines;
    return _uploadSaveState(route, std::move(json), sessionTimeStamp, currentTimeStamp, isEditMode);
}

Task<> ApiV2::UploadSaveStateBookmarks(Id workspaceId, std::string json, Id sessionTimeStamp, Id currentTimeStamp,
                                       bool isEditMode) {
    const Route route = Route::OfWorkspace(workspaceId) + ApiRoutes::WorkspaceSaveStateBookmarks;
    return _uploadSaveState(route, std::move(json), sessionTimeStamp, currentTimeStamp, isEditMode);
}

// Wormholes.

ApiV2::Read<WormholeConfig> ApiV2::WormholeGet(Id portalId) {
    return _getConfig<WormholeConfig>({Route(ApiRoutes::WormholesGet) / portalId});
}

ApiV2::Read<WormholeConfig> ApiV2::WormholeCreate() {
    return _changeWormhole({ApiRoutes::WormholesCreate, ""});
}

// Sends a single changed field beside the portal's id; the caller picks the field by name.
ApiV2::Read<WormholeConfig> ApiV2::WormholeUpdate(Id portalId, Id parameterName, const Value& parameterValue) {
    const Value::Map change{{"id", portalId}, {parameterName, core::JsonHelper::JsonSerializer.Apply(parameterValue)}};
    return _changeWormhole({ApiRoutes::WormholesUpdate, WriteJson(change, JsonLayout::Indented)});
}

// The text from ReportRefusal becomes the error, and is empty for an accepted change. The value
// stays absent even on success, so callers cannot take the wormhole's config from this result.
ApiV2::Read<WormholeConfig> ApiV2::_changeWormhole(Call call) {
    co_return Result<WormholeConfig>{.error = ReportRefusal(co_await _sendRequest(call))};
}

Task<> ApiV2::WormholePortImageUpload(Id portalId, Id workspaceId, ByteView imageData) {
    return _uploadImage(Route(ApiRoutes::WormholesPortImageUpload) / portalId / workspaceId, imageData);
}

}  // namespace atrium::api
