#pragma once

#include "foundation/api/ApiTypes.h"
#include "platform/scene/Component.h"

namespace atrium::media {

class MediaList;

/// Fetches the workspace's file lists for the media list on its node, one request at a time.
class MediaListLoader : public scene::Component {
public:
    void LoadAllScreenshots() { _load("screenshots", api::MediaSourceFilterEnum::All); }
    void LoadUserScreenshots() { _load("screenshots", api::MediaSourceFilterEnum::User); }
    void LoadAllVideos() { _load("videos", api::MediaSourceFilterEnum::All); }
    /// The user's own videos.
    void LoadUserVideos() { _load("videos", api::MediaSourceFilterEnum::User); }
    /// For the generic storage types. The storage has no folders to list, so `path` is not used: the image list gives
    /// the workspace's pictures, the video list its videos, and the list of both their pictures and then their videos.
    void Load(const std::string& path, const std::string& extensions);
    bool IsLoading() const { return _isLoading; }
    void Dispose();

private:
    void OnCreate() override;
    void OnDestroy() override { Dispose(); }

    bool _readRoomId();
    void _load(std::string list, api::MediaSourceFilterEnum filter);
    Task<> _request(std::vector<std::string> lists, api::MediaSourceFilterEnum filter);

    Ref<MediaList> _mediaList;
    std::string _roomId;
    bool _hasRoomAndUserInformation = false;
    bool _isLoading = false;
};

}  // namespace atrium::media
