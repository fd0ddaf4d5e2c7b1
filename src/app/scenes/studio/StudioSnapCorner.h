#pragma once

#include "platform/scene/Node.h"

namespace atrium::scenes {

/// The tool ids of the corner's board and canvas, which saved snaps name; the other things of the corner follow on.
/// Far above the ids that nodes give tools.
inline constexpr int kSnapBoardToolId = 900001;
inline constexpr int kSnapCanvasToolId = 900002;
/// The first of the grid corner's tools.
inline constexpr int kFirstGridToolId = 900101;

/// A worktable with notes, boxes and models to snap, a board on a stand at its left and a canvas of two pages beyond
/// the board, all used by someone who looks along the corner's z. Each thing to snap stands as a root of its own.
void AddSnapCorner(scene::Node& root, int firstViewId, Vec3 position, float yaw);

}  // namespace atrium::scenes
