#pragma once

#include <memory>

#include "platform/base/Event.h"

namespace atrium::model {
struct MediaNode;
}

// What the tiles, the highlighter's menus and the media list tell each other.
namespace atrium::media {

enum class MediaListEventType { ShowOnDisplay = 0, RemoveFromDisplay = 1 };

/// Raised by the highlighter, with the node of the tile it sits on.
using MediaListEvent = Event<MediaListEventType, std::shared_ptr<model::MediaNode>>;
/// Raised by a button of the highlighter's menus.
using MediaListButtonEvent = Event<MediaListEventType>;

/// The extension lists that go with the generic storage types of the spawners.
struct MediaListLoaderFileTypes {
    static constexpr const char* Images = "png,jpg,jpeg";
    static constexpr const char* Videos = "videoNode";
    static constexpr const char* ImagesAndVideos = "png,jpg,jpeg,mp4";
};

}  // namespace atrium::media
