#include "tools/room_tools/furniture/ToolBin.h"

#include "foundation/core/colliders/TagComponent.h"
#include "platform/physics/Collider.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "world/tooling/ToolManager.h"
#include "world/widgets/menu/MenuView.h"

namespace atrium::room_tools {

void ToolBin::OnTriggerEnter(physics::Collider& other) {
    if (!relay::Client::Current().IsMaster() || !other.GetNode().GetInParents<IDiscardable>()) return;
    if (other.Get<widgets::MenuView>() || core::TagComponent::HasTag("Indestructible", other)) return;
    const Ref<tooling::ToolManager> manager = tooling::ToolManager::Instance();
    if (manager) manager->KillPhotonObject(relay::View::Of(other));
}

}  // namespace atrium::room_tools
