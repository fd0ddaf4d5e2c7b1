/*
 * Turns the headset's trigger contacts into a zone's enter and exit steps, which set the active
 * flag and then fire the matching event. The store zone runs those base steps first, so listeners
 * are called before the processor levels change. On leaving, it also starts an asynchronous fetch
 * of the saved look.
 */
#include "people/editor/wardrobe/AvatarEditorZone.h"

#include "foundation/rendering/quality/VRQuality.h"
#include "people/avatar_api/api/AvatarApiFacade.h"
#include "people/editor/app/AppHandler.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scenes.h"

namespace atrium::editor {

namespace {

constexpr const char* kHeadsetTag = "HMD_Trigger";
constexpr int kStoreProcessorLevel = 3;

bool IsHeadset(const physics::Collider& other) {
    return other.GetNode().tag == kHeadsetTag;
}

// Looks the quality component up on each call and does nothing when none is found.
void SetProcessorLevels(int level) {
    if (const Ref<rendering::VRQuality> quality = scene::FindFirst<rendering::VRQuality>(scene::Search::All))
        quality->SetProcessorLevels(level, level);
}

}  // namespace

void AvatarEditorZone::OnTriggerEnter(physics::Collider& other) {
    if (IsHeadset(other)) _enterZone();
}

void AvatarEditorZone::OnTriggerExit(physics::Collider& other) {
    if (IsHeadset(other)) _exitZone();
}

void AvatarEditorZone::_enterZone() {
    isActive = true;
    onEnter();
}

void AvatarEditorZone::_exitZone() {
    isActive = false;
    onExit();
}

void StoreEditorZone::_enterZone() {
    AvatarEditorZone::_enterZone();
    SetProcessorLevels(kStoreProcessorLevel);
}

void StoreEditorZone::_exitZone() {
    AvatarEditorZone::_exitZone();
    // The reload is started, not awaited, so the levels can return to 0 before the look arrives.
    Run(_reloadSavedLook());
    SetProcessorLevels(0);
}

Task<> StoreEditorZone::_reloadSavedLook() {
    // The look goes to the editor that was there when the user left, or to none.
    const Ref<AppHandler> app = AppHandler::Instance();
    const auto saved = co_await avatar_api::AvatarApiFacade::GetCurrent();
    if (saved && app) app->LoadAvatarPrefab(*saved);
}

}  // namespace atrium::editor
