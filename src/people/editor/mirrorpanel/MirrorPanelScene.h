#pragma once

#include "people/editor/mirrorpanel/IWardrobeSpot.h"
#include "platform/physics/Listeners.h"
#include "platform/scene/Component.h"

namespace atrium::editor {

/// The place before the wardrobe's mirror: a trigger where the user stands to look into it, and where the edited
/// avatar stands while the puppet is out.
class EditorMirrorSpot : public scene::Component, public IWardrobeSpot, public physics::ITriggerListener {
public:
    Event<> onEnter, onExit;
    /// The editor's mirror avatar; the editor's own, when none is set.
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

/// Where the parts of the mirror panel stand, in its parent's space.
struct MirrorPanelPlace {
    Vec3 panel;
    float panelYaw = 0;
    /// The middle of the spot before the mirror, and its size.
    Vec3 spot, spotSize{1.6f, 2.4f, 1.5f};
    Vec3 puppet;
    float puppetYaw = 0;
};

/// The mirror panel beside the wardrobe's mirror, with its identity lists, toggles, sub-panels and motive row, the
/// spot before the mirror, and the spot where the puppet stands.
void AddMirrorPanel(scene::Node& parent, const MirrorPanelPlace& place);
/// One entry of an identity or style-snap list.
void BuildPresetButton(scene::Node& node);

}  // namespace atrium::editor
