#pragma once

#include "foundation/core/device/DeviceEnums.h"
#include "people/editor/mirror/MirrorQuality.h"
#include "platform/graphics/LodGroup.h"
#include "platform/scene/Component.h"

namespace atrium::avatar {
class AvatarMirror;
}

namespace atrium::editor {

/// 0.4 of the eye texture for the headsets that draw little, 0.9 for the others.
float MirrorQualityFactor(core::DeviceModelEnum model);

/// Tunes the editor's mirror for the headset: a quality factor per model, and a texture that gets smaller, in
/// powers of two, as the viewer walks away.
class MirrorHandler : public scene::Component {
public:
    Ref<avatar::AvatarMirror> _mirrorRenderer;
    Ref<graphics::Renderer> _renderer;

    static constexpr float kFirstCheckSeconds = 1, kCheckSeconds = 0.5f, kProbeReach = 0.1f;

    void ShowMirror();
    void HideMirror();
    void _configureMirror();
    void _setDistanceQuality();

private:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    Task<> _setUp();
};

/// On the mirror's root, which the wardrobe turns: it hides the desktop set-up's mirror at start.
class AttachMirror : public scene::Component {
public:
    Ref<scene::Node> mirror, mirrorBackdrop;

    void ShowMirror();
    void HideMirror();

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(mirror, mirrorBackdrop); }

private:
    void OnStart() override;
};

/// Forces a level of detail on the group beside it: the editor's current one, and each one the editor asks for.
class LodSelector : public scene::Component {
public:
    Ref<graphics::LodGroup> _lodGroup;

    /// Negative levels force the finest; levels past the last force the last. A group without levels is left free.
    void ForceLevel(int level);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
};

/// Lets the scene switch camera movement on and off.
class LeanCameraManager : public scene::Component {
public:
    static Ref<LeanCameraManager>& Instance();

    Event<> ToggleCameraMovementsEventOn, ToggleCameraMovementsEventOff;

    void ToggleCameraMovements(bool toggle);

private:
    void OnCreate() override;
    void OnDestroy() override;
};

/// Where the drop zones of the editor avatar are, for whoever needs them.
class LocalAvatarManager : public scene::Component {
public:
    Ref<scene::Node> shadesDropZone, hatDropZone, hairBottleDropZone;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(shadesDropZone, hatDropZone, hairBottleDropZone); }
};

/// Loads the editor beside what is loaded, at once.
class SceneLoader : public scene::Component {
public:
    void LoadEditor();
};

}  // namespace atrium::editor
