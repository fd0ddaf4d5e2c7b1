/*
 * Turns a request for a kind of file into back end reads and hands the merged answer to the media
 * list on the same node. The public calls meet in `_request`, which takes the lists' names one by
 * one, waits for each answer and gathers the items in one container. The workspace's id comes from
 * the login and is kept until `Dispose`. A call made before the login, or while a request runs, is
 * dropped and not queued.
 */
#include "tools/media/list/MediaListLoader.h"

#include <fmt/ranges.h>

#include "foundation/api/ApiV2.h"
#include "foundation/session/SessionManager.h"
#include "platform/base/Cancellation.h"
#include "tools/media/list/MediaList.h"
#include "tools/media/list/MediaListEvents.h"

namespace atrium::media {

using api::MediaSourceFilterEnum;
using model::MediaContainer;

namespace {

/// The back end's lists that a generic storage type stands for.
std::vector<std::string> ListsOf(const std::string& extensions) {
    if (extensions == MediaListLoaderFileTypes::Images) return {"images"};
    if (extensions == MediaListLoaderFileTypes::Videos) return {"videos"};
    if (extensions == MediaListLoaderFileTypes::ImagesAndVideos) return {"images", "videos"};
    // A type that is none of the three passes through as a list's name. `_request` sorts out the
    // unknown ones, so "screenshots" works here and a misspelt type ends in a warning.
    return {extensions};
}

api::ApiV2::Read<MediaContainer> Fetch(const std::string& list, const std::string& workspaceId,
                                       MediaSourceFilterEnum filter) {
    api::ApiV2& gateway = api::Gateway();
    if (list == "images") return gateway.GetWorkspaceImages(workspaceId, filter);
    if (list == "videos") return gateway.GetWorkspaceVideos(workspaceId, filter);
    // What is left here is "screenshots", because `_request` asks `IsKnown` first. A list added
    // there needs its own branch here, or it would fetch the photos.
    return gateway.GetWorkspacePhotos(workspaceId, filter);
}

bool IsKnown(const std::string& list) {
    return list == "images" || list == "videos" || list == "screenshots";
}

}  // namespace

void MediaListLoader::OnCreate() {
    _mediaList = Get<MediaList>();
}

void MediaListLoader::Load(const std::string& path, const std::string& extensions) {
    if (!_readRoomId() || _isLoading) return;
    _request(ListsOf(extensions), MediaSourceFilterEnum::All);
}

void MediaListLoader::_load(std::string list, MediaSourceFilterEnum filter) {
    if (!_readRoomId() || _isLoading) return;
    _request({std::move(list)}, filter);
}

bool MediaListLoader::_readRoomId() {
    // The id is read from the account once; a later change of account goes unnoticed until
    // `Dispose` clears the flag.
    if (_hasRoomAndUserInformation) return true;
    const auto& account = session::SessionManager::Current().AccountObject;
    // The login puts the joined workspace's id where the account's password would be.
    if (!account || account->credentials.password.empty()) return false;
    _roomId = account->credentials.password;
    _hasRoomAndUserInformation = true;
    return true;
}

// The names are taken by value because the coroutine still needs them after its caller has
// returned.
Task<> MediaListLoader::_request(std::vector<std::string> lists, MediaSourceFilterEnum filter) {
    _isLoading = true;
    // Stays empty until some list answers with a value, which keeps "nothing came" (null for
    // `SetMedia`) apart from "came without items".
    std::optional<MediaContainer> found;
    for (const std::string& list : lists) {
        if (!IsKnown(list)) {
            Log::Warning("The media list has no list of \"{}\"", list);
            continue;
        }
        try {
            api::Result<MediaContainer> answer = co_await Fetch(list, _roomId, filter);
            if (!answer.error.empty()) Log::Error("The media list of {} could not be fetched: {}", list, answer.error);
            // Error and value are looked at separately: an answer that carries both is logged and
            // its items are still added.
            if (!answer.value) continue;
            if (!found) found.emplace();
            found->AddMedia(answer.value->MediaNodes);
        } catch (const Cancelled&) {
            // Must stand before the catch-all below, which would swallow the cancellation and go
            // on to the next list.
            throw;
        } catch (const api::RequestFailure& failure) {
            // A back end out of reach is a failed request like any other: the list shows what came.
            Log::Error("The media list of {} could not be fetched: {}", list, failure.what());
        } catch (...) {
            Log::CurrentException("The media list's request");
        }
    }
    _isLoading = false;
    const std::string kinds = fmt::format("{}", fmt::join(lists, ", "));
    Log::Info("Media list: {} items of {}", found ? found->MediaNodes.size() : 0, kinds);
    // A list that was hidden meanwhile drops the answer.
    if (_mediaList && _mediaList->CurrentSpawner) _mediaList->SetMedia(found ? &*found : nullptr);
}

void MediaListLoader::Dispose() {
    // Without this reference, an answer that comes later is not handed on.
    _mediaList = {};
    _roomId.clear();
    _hasRoomAndUserInformation = false;
}

}  // namespace atrium::media
