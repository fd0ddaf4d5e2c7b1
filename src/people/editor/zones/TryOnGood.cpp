#include "people/editor/zones/TryOnGood.h"

#include "platform/scene/Scenes.h"

namespace atrium::editor {

Ref<ITryOnGood> TryOnGoodOf(const scene::Node& node) {
    const Ref<ITryOnGood> good = node.GetInParents<ITryOnGood>(scene::Search::All);
    return good && good->ProductVariant() ? good : Ref<ITryOnGood>();
}

Ref<ITryOnManager> FindTryOnManager(bool store) {
    for (const Ref<ITryOnManager>& manager : scene::FindAll<ITryOnManager>(scene::Search::All)) {
        if (manager->IsStore() == store) return manager;
    }
    return {};
}

Ref<ITryOnManager> ActiveTryOnManager() {
    // Any of each kind may be the one in use: racks of a room stand beside the editor's own.
    const std::vector<Ref<ITryOnManager>> managers = scene::FindAll<ITryOnManager>(scene::Search::All);
    for (bool store : {false, true}) {
        for (const Ref<ITryOnManager>& manager : managers) {
            if (manager->IsStore() == store && manager->IsActive()) return manager;
        }
    }
    return {};
}

}  // namespace atrium::editor
