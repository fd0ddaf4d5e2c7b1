#include "foundation/session/LoginState.h"
#include "foundation/view/analytics/Analytics.h"
#include "people/avatar/Avatar.h"
#include "people/editor/api/AvatarApiHandler.h"
#include "people/editor/app/AppHandler.h"
#include "people/editor/capture/ScreenshotHandler.h"
#include "people/editor/look/JsonHandler.h"
#include "people/editor/styles/StyleObjectHandler.h"
#include "people/editor/wardrobe/IMirrorSaveGate.h"
#include "people/editor/wardrobe/VirtualGoodBase.h"
#include "people/editor/wardrobe/VirtualGoodManager.h"
#include "people/editor/wardrobe/WardrobeScene.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scenes.h"
#include "platform/xr/Tracking.h"

namespace atrium::editor {

Ref<WardrobeManager>& WardrobeManager::Instance() {
    return Slot<Ref<WardrobeManager>>();
}

void WardrobeManager::OnCreate() {
    VirtualGoodManager::OnCreate();
    Instance() = this;
    SetMirrorAvatarPosition({});
    xr::Tracking::Current().OnFocusChanged.Add(this, &WardrobeManager::_onFocusChanged);
}

void WardrobeManager::OnDestroy() {
    VirtualGoodManager::OnDestroy();
    if (Instance() == this) Instance() = {};
    xr::Tracking::Current().OnFocusChanged.Remove(this, &WardrobeManager::_onFocusChanged);
}

void WardrobeManager::_onFocusChanged(bool focused) {
    if (focused) return;
    // What is tried on in the store is not the user's look: the store puts the saved one back on leaving.
    if (const Ref<StoreManager> store = StoreManager::Instance(); store && store->isInside()) return;
    SaveCurrentConfig();
}

void WardrobeManager::_onInventoryUpdated() {
    // The wardrobe shows the inventory: a change of it is seen at once while the user is inside.
    if (!isInside()) return;
    for (const Ref<IVirtualGoodSpawner>& spawner : std::vector(Spawners)) RefreshSpawner(spawner);
}

void WardrobeManager::ApplyProduct(VirtualGoodBase& good) {
    VirtualGoodManager::ApplyProduct(good);
    _sendTryOn(good, "wardrobe");
}

void WardrobeManager::_onEnter() {
    VirtualGoodManager::_onEnter();
}

void WardrobeManager::_onExit() {
    VirtualGoodManager::_onExit();
    SaveCurrentConfig();
    Dispose();
}

void WardrobeManager::SaveCurrentConfig() {
    // Until a look has reached the mirror avatar, it shows nobody's look: saving it would replace the user's own.
    const Ref<AppHandler> app = AppHandler::Instance();
    if (!app || !app->lookApplied) return;
    _save = _saveCurrentConfig();
}

Task<> WardrobeManager::_saveCurrentConfig() {
    try {
        for (const Ref<IMirrorSaveGate>& gate : scene::FindAll<IMirrorSaveGate>(scene::Search::All)) {
            if (gate->AutoSaveEnabled()) continue;
            gate->OnSaveWithheld();
            co_return;
        }
        const Ref<JsonHandler> json = JsonHandler::Instance();
        if (!json) co_return;
        model::AvatarPreset look = json->GenerateAvatarObj(false, std::nullopt);
        avatar::Avatar::PublishConfig(&look);
        const session::LoginState& login = session::LoginState::Current();
        if (login.actions && !session::LoginState::IsLoggedIn()) co_return;
        // A refused save keeps the preview: the back end still holds the look before.
        if (!co_await AvatarApiHandler::StoreCurrent(look)) co_return;
        if (const Ref<ScreenshotHandler> screenshots = ScreenshotHandler::Instance())
            co_await screenshots->CaptureScreenshot(ScreenshotType::Current, "", "", false);
        if (const Ref<view::Analytics> analytics = view::Analytics::Instance())
            analytics->SendEvent("wardrobe", "wardrobe-save-current", "current");
    } catch (const std::exception& error) {
        Log::Error("The look could not be saved: {}", error.what());
    }
}

}  // namespace atrium::editor
