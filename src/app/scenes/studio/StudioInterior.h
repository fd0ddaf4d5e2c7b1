#pragma once

#include "platform/scene/Node.h"

namespace atrium::scenes {

/// The hall's floor is centred on the origin. Its slat wall is at +z, and its long windows at -x and -z.
inline constexpr Vec3 kStudioSize{16, 3.9f, 12};
inline constexpr Vec3 kQuietRoomSize{3.6f, 2.7f, 3.8f};
inline constexpr Vec3 kQuietRoomCenter{(kStudioSize.x - kQuietRoomSize.x) / 2, kQuietRoomSize.y / 2,
                                       (kStudioSize.z - kQuietRoomSize.z) / 2};
/// The middle of the long bench on the wall at +x.
inline constexpr Vec3 kWorkbenchTop{7.5f, 0.9f, -1.8f};

/// All of the studio that never moves: light, walls, furniture and garden, with their colliders.
void BuildStudioInterior(scene::Node& root);
/// A terrace on a lawn, with trees and far hills towards -x and -z.
void AddGarden(scene::Node& garden);

}  // namespace atrium::scenes
