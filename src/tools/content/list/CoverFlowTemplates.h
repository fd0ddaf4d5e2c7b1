#pragma once

#include "platform/base/Math.h"

namespace atrium::scene {
class Node;
}

namespace atrium::content {

/// The "CoverFlowList" template, saved with the room.
void RegisterCoverFlowList();
/// The room's limits for what users take out of lists.
void AddCoverFlowManagers(scene::Node& parent);
/// A book of the store's haircuts beside its racks, with the display that dresses the avatar in what is sent to it.
void AddStoreGoodsBook(scene::Node& zone);
/// A board on which the master lays out a booklet for each symbol group, one above the other.
scene::Node& AddSymbolWall(scene::Node& parent, Vec3 position, float yaw);
/// A stand whose menu opens lists beside it: the catalogue's symbols and models as books, the workspace's pictures,
/// videos and photos as media lists. The lists find their place by `viewId`.
scene::Node& AddModelMenu(scene::Node& parent, int viewId, Vec3 position, float yaw);
/// Lets the task desk's shape and icon buttons open books above it.
void AddTaskDeskLists(scene::Node& desk);
/// A shelf with a toggle for each typed list: symbols, models and scenes.
scene::Node& AddCoverFlowShelf(scene::Node& parent, Vec3 position, float yaw);

}  // namespace atrium::content
