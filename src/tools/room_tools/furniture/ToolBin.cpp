/*
 * Removes discardable things from the room for everyone, and does so only on the master client. A
 * collider passes a chain of checks that spare things still lying where they were made, menus and
 * whatever is tagged indestructible; then the master asks for ownership and has the ToolManager
 * remove the networked object.
 */
#include "tools/room_tools/furniture/ToolBin.h"

#include <algorithm>

#include "foundation/core/colliders/TagComponent.h"
#include "platform/physics/Collider.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "world/objects/sync/PhysicSync.h"
#include "world/tooling/ToolManager.h"
#include "world/widgets/menu/MenuView.h"

namespace atrium::room_tools {

void ToolBin::_discard(physics::Collider& other) {
    if (!relay::Client::Current().IsMaster()) return;
    const auto discardable = other.GetNode().GetInParents<IDiscardable>();
    if (!discardable || discardable->LiesWhereItWasMade()) return;
    if (other.Get<widgets::MenuView>() || core::TagComponent::HasTag("Indestructible", other)) return;
    const Ref<relay::View> view = relay::View::Of(other);
    const Ref<tooling::ToolManager> manager = tooling::ToolManager::Instance();
    if (!view || !manager) return;
    // One thing can arrive several times, for instance with several colliders, so its node is
    // remembered and removed once. References that have gone empty are dropped first.
    std::erase_if(_removing, [](const Ref<scene::Node>& node) { return !node; });
    const Ref<scene::Node> node = view->GetNode();
    if (std::ranges::find(_removing, node) != _removing.end()) return;
    _removing.push_back(node);
    // The master must own the physics of what goes, or its owner would go on streaming it.
    if (node->Get<objects::PhysicSync>())
        for (const Ref<objects::PhysicSync>& sync : node->GetAllInChildren<objects::PhysicSync>(scene::Search::All))
            sync->Send_OwnershipRequest(true);
    manager->KillPhotonObject(view);
}

}  // namespace atrium::room_tools
