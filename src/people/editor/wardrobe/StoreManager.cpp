/*
 * Gives the store's racks their own manager: it offers itself as the single instance, reports
 * try-ons to analytics and empties the racks once the user leaves.
 */
#include "people/editor/wardrobe/VirtualGoodBase.h"
#include "people/editor/wardrobe/VirtualGoodManager.h"

namespace atrium::editor {

Ref<StoreManager>& StoreManager::Instance() {
    return Slot<Ref<StoreManager>>();
}

void StoreManager::OnCreate() {
    VirtualGoodManager::OnCreate();
    Instance() = this;
}

void StoreManager::OnDestroy() {
    VirtualGoodManager::OnDestroy();
    // A manager created later may already hold the slot and must keep it.
    if (Instance() == this) Instance() = {};
}

void StoreManager::ApplyProduct(VirtualGoodBase& good) {
    VirtualGoodManager::ApplyProduct(good);
    _sendTryOn(good, "store");
}

void StoreManager::_onExit() {
    VirtualGoodManager::_onExit();
    Dispose();
}

}  // namespace atrium::editor
