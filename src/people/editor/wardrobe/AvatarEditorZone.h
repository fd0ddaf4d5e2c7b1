#pragma once

#include "platform/physics/Listeners.h"
#include "platform/scene/Component.h"

namespace atrium::editor {

/// A walk-in zone of the editor, on a trigger: it notices the headset coming in and going out.
class AvatarEditorZone : public scene::Component, public physics::ITriggerListener {
public:
    Event<> onEnter, onExit;
    /// While the headset is inside.
    bool isActive = false;

    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;

protected:
    virtual void _enterZone();
    virtual void _exitZone();
};

/// The store: the processor runs faster while the user browses, and leaving it puts the saved look back, so that
/// nothing tried on here stays.
class StoreEditorZone : public AvatarEditorZone {
protected:
    void _enterZone() override;
    void _exitZone() override;

private:
    Task<> _reloadSavedLook();
};

class WardrobeEditorZone : public AvatarEditorZone {};

}  // namespace atrium::editor
