#include "foundation/rendering/materials/HideObjectsHelper.h"

#include "platform/canvas/Canvas.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/physics/Collider.h"

namespace atrium::rendering {
namespace {

bool IsShown(const Ref<scene::Component>& component) {
    return component->IsEnabled() &&
           (component.As<graphics::Renderer>() || component.As<physics::Collider>() || component.As<canvas::Canvas>());
}

void Switch(const std::vector<Ref<scene::Component>>& components, bool on) {
    for (const Ref<scene::Component>& component : components) {
        if (component) component->SetEnabled(on);
        if (auto line = component.As<graphics::LineRenderer>()) line->castsShadows = false;
    }
}

}  // namespace

HideObjectsHelper& HideObjectsHelper::Instance() {
    const auto& instance = Slot<Ref<HideObjectsHelper>>();
    return instance ? *instance : scene::Node::Create("HideObjectsHelper").Add<HideObjectsHelper>();
}

void HideObjectsHelper::HideObject(Ref<scene::Node> object) {
    if (!object) return;
    std::erase_if(_hideObjectsDictionary, [](const auto& entry) { return !entry.first; });
    auto [entry, isNew] = _hideObjectsDictionary.try_emplace(object);
    if (isNew)
        std::ranges::copy_if(object->GetAllInChildren<scene::Component>(), std::back_inserter(entry->second), IsShown);
    Switch(entry->second, false);
}

void HideObjectsHelper::ShowObject(Ref<scene::Node> object) {
    auto entry = _hideObjectsDictionary.extract(object);
    if (entry && entry.key()) Switch(entry.mapped(), true);
}

}  // namespace atrium::rendering
