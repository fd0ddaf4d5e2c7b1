/*
 * Tints the meshes under the object's root through property blocks on each renderer. A colour is
 * stored first and applied at once, unless a spawned item under the root is not there yet; that
 * item's event then applies it after a new search. The renderers found are kept for later colours
 * until the component is disabled.
 */
#include "app/shell/development/OwnershipColorChanger.h"

#include <algorithm>

#include "platform/base/Text.h"
#include "world/interaction/buttons/ButtonBase.h"

namespace atrium::shell {

using graphics::MeshRenderer;

namespace {

constexpr std::string_view kColorNames[] = {"baseColorFactor", "_BaseColor", "_Color"};

}  // namespace

void OwnershipColorChanger::OnEnable() {
    _spawnedItem = GetNode().Root().GetInChildren<objects::IThreeDItem>(scene::Search::All);
    if (_spawnedItem) {
        _spawnedItem->Instantiated().Add(this, &OwnershipColorChanger::ApplyPendingColor);
        // An item that was there before this component was enabled has already raised its event,
        // so a waiting colour is applied here.
        if (_spawnedItem->IsInstantiated() && _pendingColor) ApplyPendingColor();
    }
}

void OwnershipColorChanger::OnDisable() {
    if (_spawnedItem) _spawnedItem->Instantiated().RemoveAll(this);
    _spawnedItem = nullptr;
    // Dropping the list makes the next tint after enabling search again. The colour itself is
    // kept.
    _meshRenderers.reset();
}

void OwnershipColorChanger::ApplyColor(Color color) {
    _pendingColor = color;
    if (_spawnedItem && !_spawnedItem->IsInstantiated()) return;
    if (!_meshRenderers) _meshRenderers = _findRenderers();
    _tint();
}

void OwnershipColorChanger::ApplyPendingColor() {
    _meshRenderers = _findRenderers();
    _tint();
}

void OwnershipColorChanger::_tint() {
    if (!_pendingColor || !_meshRenderers) return;
    for (const Ref<MeshRenderer>& renderer : *_meshRenderers) {
        // The list is kept between tints, so a renderer in it may have been destroyed since.
        if (!renderer) continue;
        for (int slot = 0; const auto& material : renderer->materials) {
            // "_BaseColor" and "_Color" are one colour here: its alpha is the smaller of the two.
            Color tint = material ? _pendingColor->WithAlpha(material->MainColor().a) : *_pendingColor;
            // The slot counts on for an empty material too, which keeps the blocks in step with
            // the material list. The tint takes each material's own alpha: green on a material
            // with alpha 0.3 stays at 0.3.
            graphics::PropertyBlock& block = renderer->EditPropertyBlock(slot++);
            for (std::string_view name : kColorNames) block.Set(name, tint);
        }
    }
}

std::vector<Ref<MeshRenderer>> OwnershipColorChanger::_findRenderers() const {
    scene::Node& root = GetNode().Root();
    auto renderers = root.GetAllInChildren<MeshRenderer>(scene::Search::All);
    // Buttons and shadow planes keep their own look, whatever the case of the plane's name.
    std::erase_if(renderers, [](const Ref<MeshRenderer>& renderer) {
        const scene::Node& node = renderer->GetNode();
        return node.GetInParents<interaction::ButtonBase>(scene::Search::All) ||
               ContainsIgnoringCase(node.name, "shadowplane");
    });
    for (const auto& list : root.GetAllInChildren<IIgnoreColorize>(scene::Search::All)) {
        for (const auto& excluded : list->ExcludedRenderers()) std::erase(renderers, excluded.As<MeshRenderer>());
    }
    return renderers;
}

}  // namespace atrium::shell
