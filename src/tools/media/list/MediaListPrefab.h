#pragma once

#include "platform/scene/Node.h"

namespace atrium::media {

class CoverflowSpawner;

// The media list's templates. The list faces -z, and is a metre wide at unit scale.
inline constexpr const char* kMediaListTemplate = "Media/MediaList";
inline constexpr const char* kMediaListTileTemplate = "Media/MediaNodeElement";
inline constexpr const char* kMediaListHighlighterTemplate = "Media/MediaNodeElementHighlighter";
inline constexpr const char* kMediaListCloseTemplate = "Media/MediaListClose";
inline constexpr const char* kMediaListHandleTemplate = "Media/MediaListHandle";

/// A spawner on that node, with the list's templates.
CoverflowSpawner& AddCoverflowSpawner(scene::Node& node);

void RegisterMediaList();

}  // namespace atrium::media
