/*
 * Turns the verdicts of the occlusion system into hidden or drawn renderers, and tells listeners.
 * Enabling registers the object and disabling takes it out again; in between, the system calls
 * back with each verdict.
 */
#include "foundation/rendering/occlusion/Occludable.h"

#include "foundation/rendering/occlusion/OcclusionSystem.h"
#include "platform/graphics/Renderer.h"

namespace atrium::rendering {

void Occludable::SetVisibility(bool visible) {
    if (IsDisabled) return;
    // The state starts empty, so the first call always reaches the renderers; later ones do so
    // only on a change. The listeners below are told on repeated calls too.
    if (std::exchange(_isVisible, visible) != visible) {
        for (const Ref<scene::Node>& node : content) {
            if (!node) continue;
            for (const auto& renderer : node->GetAllInChildren<graphics::Renderer>(scene::Search::All))
                renderer->occluded = !visible;
        }
    }
    onVisibilityChange(visible);
    onVisibilityChangeCallback(visible);
}

void Occludable::OnEnable() {
    if (const auto& system = OcclusionSystem::Instance()) system->RegisterOccludable(this);
}

// The last verdict is kept, so an object disabled while hidden registers as hidden next time.
void Occludable::OnDisable() {
    if (const auto& system = OcclusionSystem::Instance()) system->UnregisterOccludable(this);
}

Occludable& MakeOccludable(scene::Node& prop, const Bounds& box) {
    return prop.Add<Occludable>([&](Occludable& occludable) {
        occludable.content = {prop};
        occludable.cullingPoints = {box.center};
        for (int corner = 0; corner < 8; ++corner) {
            // The bits of the number choose the corner: 5 is binary 101, which adds the box's size
            // in x and z but not in y.
            occludable.cullingPoints.push_back(box.Min() + box.size * Vec3(corner & 1, corner >> 1 & 1, corner >> 2));
        }
    });
}

}  // namespace atrium::rendering
