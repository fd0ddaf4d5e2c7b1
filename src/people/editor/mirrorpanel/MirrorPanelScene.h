#pragma once

#include "people/editor/mirrorpanel/IWardrobeSpot.h"
#include "platform/physics/Listeners.h"
#include "platform/scene/Component.h"

namespace atrium::editor {

/// The mirror's corner of the editor as a wardrobe of its own, where no wardrobe scene is loaded: a trigger where the
/// user stands before the mirror, and the edited avatar's own place.
class EditorMirrorSpot : public scene::Component, public IWardrobeSpot, public physics::ITriggerListener {
public:
    Event<> onEnter, onExit;
    Ref<scene::Node> mirrorAvatar;

    bool IsActive() const override { return _inside > 0; }
    Event<>& OnEnterZone() override { return onEnter; }
    Event<>& OnExitZone() override { return onExit; }
    void SetMirrorAvatarPosition(Ref<scene::Node> location) override;

    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;

private:
    void OnLateUpdate() override;

    int _inside = 0;
    Ref<scene::Node> _location;
};

/// The mirror panel beside the editor's mirror, with its identity lists, toggles, sub-panels and motive row, and the
/// spot where the puppet stands. `avatar` is the mirror avatar that the puppet is.
void AddMirrorPanel(scene::Node& editor, Vec3 position, float yaw, Ref<scene::Node> avatar);
/// One entry of an identity or style-snap list.
void BuildPresetButton(scene::Node& node);

}  // namespace atrium::editor
