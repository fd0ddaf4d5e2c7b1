#pragma once

#include "platform/scene/Node.h"

namespace atrium::media {

/// What every room needs of the media items: their counter.
void AddMediaServices(scene::Node& root);

/// The template "MediaNodeSpawnItem", as a tool that is saved with the room, and its parts.
void RegisterMediaItems();

}  // namespace atrium::media
