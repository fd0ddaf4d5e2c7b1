/*
 * Gives static entry points to one culling manager and one list of name tags, both in a shared
 * slot, so that avatars can register without holding the component. The component builds the
 * culling manager when it is created, finds its camera, and drives its two steps in each frame.
 * The name tag calls walk the shared list and need no culling manager.
 */
#include "foundation/rendering/lod/AvatarManager.h"

#include <algorithm>

#include "foundation/core/device/DeviceInfo.h"
#include "foundation/core/input/HotKeyObject.h"
#include "foundation/rendering/lod/CullingManager.h"

namespace atrium::rendering {
namespace {

constexpr int kSlots = 100;

struct Shared {
    Ref<CullingManager> cullingManager;
    std::vector<Ref<INametag>> remoteAvatarHighlighters;
    int skipAvatarLevel = 0;
    bool areNametagsVisible = true;
};

/// The distances at which the level of detail drops, in metres.
std::vector<float> BandsOfThisDevice() {
    using core::DeviceModelEnum;
    // Tested first, so a low-end device gets these short bands whatever its model. At 5 m, three
    // limits are passed here, one on a Quest 3 and two on other devices.
    if (core::DeviceInfo::IsLowEndDevice()) return {0.6f, 2, 4, 7, 10, 40, 60};
    DeviceModelEnum model = core::DeviceInfo::DeviceModel();
    if (model == DeviceModelEnum::Meta_Quest_3 || model == DeviceModelEnum::Meta_Quest_Pro)
        return {1.5f, 6, 12, 18, 32, 90, 160};
    return {1, 3, 9, 12, 19, 60, 160};
}

void ForEachNametag(const std::function<void(INametag&)>& visit) {
    // Walks a copy, because a visited tag may add another and so change the shared list during the
    // loop.
    for (const Ref<INametag>& nametag : std::vector(Slot<Shared>().remoteAvatarHighlighters)) {
        if (nametag) visit(*nametag);
    }
}

}  // namespace

int& AvatarManager::SkipAvatarLevel() {
    return Slot<Shared>().skipAvatarLevel;
}
bool& AvatarManager::AreNametagsVisible() {
    return Slot<Shared>().areNametagsVisible;
}

int AvatarManager::RegisterAvatar(LodController& lodController, scene::Node& source, float radius) {
    auto& shared = Slot<Shared>();
    Ref<scene::Node> highlighter = source.Root().Find("Highlighter");
    Ref<INametag> nametag = highlighter ? highlighter->Get<INametag>() : nullptr;
    if (!shared.cullingManager || !nametag) return -1;
    // The tag is listed before a slot is sought, so the toggles reach it even when the result is
    // -1 for want of a free slot.
    std::erase_if(shared.remoteAvatarHighlighters,
                  [&](const Ref<INametag>& known) { return !known || known == nametag; });
    shared.remoteAvatarHighlighters.push_back(nametag);
    return shared.cullingManager->Register(lodController, source, radius);
}

void AvatarManager::AddNametag(Ref<INametag> nametag) {
    auto& known = Slot<Shared>().remoteAvatarHighlighters;
    std::erase_if(known, [&](const Ref<INametag>& other) { return !other || other == nametag; });
    if (nametag) known.push_back(nametag);
}

void AvatarManager::UnregisterAvatar(const LodController& lodController) {
    if (const auto& manager = Slot<Shared>().cullingManager) manager->Unregister(lodController);
}

void AvatarManager::OverrideSize(bool state) {
    if (const auto& manager = Slot<Shared>().cullingManager) manager->OverrideSize(state);
}

void AvatarManager::OverrideCamera(Ref<graphics::Camera> camera) {
    if (const auto& manager = Slot<Shared>().cullingManager)
        manager->SetCamera(camera ? camera : graphics::Camera::Main());
}

void AvatarManager::HideNametags() {
    ForEachNametag(&INametag::HideNametag);
}
void AvatarManager::ShowNametags() {
    ForEachNametag(&INametag::ShowNametag);
}

void AvatarManager::SetNametagsLookAtCamera(Ref<graphics::Camera> camera) {
    ForEachNametag([&](INametag& nametag) { nametag.SetNametagLookAtCamera(camera); });
}

void AvatarManager::ToggleNametags() {
    // Flips the shared flag, then sends the new value out: true becomes false, and each listed tag
    // gets false. `HideNametags` and `ShowNametags` leave the flag alone.
    bool visible = AreNametagsVisible() = !AreNametagsVisible();
    ForEachNametag([&](INametag& nametag) { nametag.SetNametagToggle(visible); });
}

void AvatarManager::OnCreate() {
    _hotKey = std::make_shared<core::HotKeyObject>(std::vector{xr::Key::LeftControl, xr::Key::T}, ToggleNametags);
    // Starts without a camera, which `OnUpdate` supplies. The mask is copied here, so changing
    // `cullingLayer` later has no effect on the culling.
    _cullingManager = std::make_shared<CullingManager>(kSlots, nullptr, BandsOfThisDevice(), cullingLayer, true);
    Slot<Shared>().cullingManager = _cullingManager.get();
}

void AvatarManager::OnUpdate() {
    // Searches only while no main camera is held, so one set through `OverrideCamera` stays until
    // the main camera is lost and found anew.
    if (!_mainCamera && (_mainCamera = graphics::Camera::Main())) _cullingManager->SetCamera(_mainCamera);
    _cullingManager->Update();
    _hotKey->Update();
}

void AvatarManager::OnLateUpdate() {
    _cullingManager->LateUpdate();
}
void AvatarManager::OnDestroy() {
    _cullingManager.reset();
}

}  // namespace atrium::rendering
