#pragma once

#include "world/room/parenting/VRParentSyncPhoton.h"

namespace atrium::room {

/// A parent, as the other clients can find it again.
struct ParentChoice {
    Ref<scene::Node> node;
    int id = 0;
    model::VRParentObjectType type = model::VRParentObjectType::Default;
};

/// Where a child goes that is put on `touched`. Without a node when the other clients could not find that place.
ParentChoice ChooseParent(scene::Node& touched);
/// The parent that an order names, by its id and then by its path; empty when there is none.
Ref<scene::Node> FindParent(const ParentOrder& order);

}  // namespace atrium::room
