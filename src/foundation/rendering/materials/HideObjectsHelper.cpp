/*
 * Records which parts of a tree are on, switches them off, and switches the recorded ones on again
 * later. One shared instance holds a record per hidden tree, from `HideObject` until `ShowObject`
 * takes it out.
 */
#include "foundation/rendering/materials/HideObjectsHelper.h"

#include "platform/canvas/Canvas.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/physics/Collider.h"

namespace atrium::rendering {
namespace {

template <class T>
void Switch(const std::vector<Ref<T>>& components, bool on) {
    for (const Ref<T>& component : components) {
        // A component may have gone since it was recorded.
        if (component) component->SetEnabled(on);
    }
}

/// Those that are enabled, on the tree's active nodes.
template <class T>
std::vector<Ref<T>> EnabledIn(const scene::Node& root) {
    std::vector<Ref<T>> found = root.GetAllInChildren<T>();
    std::erase_if(found, [](const Ref<T>& component) { return !component->IsEnabled(); });
    return found;
}

}  // namespace

HideObjectsHelper& HideObjectsHelper::Instance() {
    const auto& instance = Slot<Ref<HideObjectsHelper>>();
    // Adding the component runs `OnCreate`, which fills the slot, so the next call finds this
    // instance.
    return instance ? *instance : scene::Node::Create("HideObjectsHelper").Add<HideObjectsHelper>();
}

void HideObjectsHelper::HideObject(Ref<scene::Node> object) {
    if (!object) return;
    std::erase_if(_hideObjectsDictionary, [](const auto& entry) { return !entry.first; });
    // On a second call the parts are already off, so a fresh record would come out empty and
    // `ShowObject` would restore nothing.
    auto [entry, isNew] = _hideObjectsDictionary.try_emplace(object);
    HideObjectItem& item = entry->second;
    if (isNew) {
        item = {.root = object,
                .Renderers = EnabledIn<graphics::Renderer>(*object),
                .Colliders = EnabledIn<physics::Collider>(*object),
                .LineRenderers = object->GetAllInChildren<graphics::LineRenderer>(),
                .Canvases = EnabledIn<canvas::Canvas>(*object)};
    }
    // Runs for an old record too, so recorded parts that were switched on in the meantime go off
    // again.
    Switch(item.Renderers, false);
    Switch(item.Colliders, false);
    Switch(item.Canvases, false);
}

void HideObjectsHelper::ShowObject(Ref<scene::Node> object) {
    // Taking the record out makes a second call do nothing, and lets the next `HideObject` record
    // afresh.
    auto entry = _hideObjectsDictionary.extract(object);
    if (!entry || !entry.key()) return;
    const HideObjectItem& item = entry.mapped();
    Switch(item.Renderers, true);
    Switch(item.Colliders, true);
    Switch(item.Canvases, true);
    // Whatever they cast before.
    for (const auto& line : item.LineRenderers) {
        if (line) line->castsShadows = false;
    }
}

}  // namespace atrium::rendering
