#include "app/shell/development/OwnershipColorChanger.h"

#include <algorithm>

#include "platform/base/Text.h"
#include "world/interaction/buttons/ButtonBase.h"

namespace atrium::shell {

using graphics::MeshRenderer;

void OwnershipColorChanger::ApplyColor(Color color) {
    _pendingColor = color;
    ApplyPendingColor();
}

void OwnershipColorChanger::ApplyPendingColor() {
    if (!_pendingColor) return;
    for (const Ref<MeshRenderer>& renderer : _findRenderers()) {
        for (int slot = 0; const auto& material : renderer->materials) {
            Color tint = material ? _pendingColor->WithAlpha(material->MainColor().a) : *_pendingColor;
            renderer->EditPropertyBlock(slot++).Set(graphics::kMainColor, tint);
        }
    }
}

std::vector<Ref<MeshRenderer>> OwnershipColorChanger::_findRenderers() const {
    scene::Node& root = GetNode().Root();
    auto renderers = root.GetAllInChildren<MeshRenderer>(scene::Search::All);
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
