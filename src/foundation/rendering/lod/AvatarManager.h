#pragma once

#include "foundation/rendering/lod/LodController.h"
#include "platform/graphics/Camera.h"

namespace atrium::core {
class HotKeyObject;
}

namespace atrium::rendering {

/// What stands on the child "Highlighter" of an avatar's root.
class INametag {
public:
    virtual ~INametag() = default;
    virtual void HideNametag() = 0;
    virtual void ShowNametag() = 0;
    virtual void SetNametagLookAtCamera(Ref<graphics::Camera> camera) = 0;
    virtual void SetNametagToggle(bool visible) = 0;
};

/// Culls the room's avatars by view, distance and occlusion, and reaches all their name tags at once.
class AvatarManager : public scene::Component {
public:
    /// What can hide an avatar. It should leave out the avatars' own layers.
    scene::LayerMask cullingLayer = scene::kAllLayers;

    /// The finest level of detail that avatars use.
    static int& SkipAvatarLevel();
    static bool& AreNametagsVisible();

    /// The culling slot. -1, and no culling, without a manager, a free slot or a name tag.
    static int RegisterAvatar(LodController& lodController, scene::Node& source, float radius);
    static void UnregisterAvatar(const LodController& lodController);
    /// So that the toggles reach it too: the user's own name tag, which is never culled.
    static void AddNametag(Ref<INametag> nametag);

    static void OverrideSize(bool state);
    /// An empty one goes back to the main camera.
    static void OverrideCamera(Ref<graphics::Camera> camera);

    static void HideNametags();
    static void ShowNametags();
    static void SetNametagsLookAtCamera(Ref<graphics::Camera> camera);
    /// Also on Left Control + T.
    static void ToggleNametags();

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(cullingLayer); }

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;
    int Order() const override { return -100; }  // before the avatars that are created with it

    std::shared_ptr<class CullingManager> _cullingManager;
    std::shared_ptr<core::HotKeyObject> _hotKey;
    Ref<graphics::Camera> _mainCamera;
};

}  // namespace atrium::rendering
