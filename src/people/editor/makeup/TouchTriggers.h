#pragma once

#include "platform/base/Color.h"
#include "platform/physics/Listeners.h"
#include "platform/scene/Component.h"

namespace atrium::editor {

class HairBottle;

/// A volume on the mirror avatar that takes the colour of a tool carrying the required tag.
class MakeUpTrigger : public scene::Component, public physics::ITriggerListener {
public:
    /// The skin material's colour that changes.
    std::string shaderName = "_ColorLipstick";
    std::string requiredTag = "Lipstick";

    void ApplyColorChange(Color color);
    void OnTriggerEnter(physics::Collider& other) override;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(shaderName, requiredTag); }
};

/// A fingernail of the user's own hands: the nail pen of a nail paint paints it, and the de-make-up pad held in the
/// other hand wipes it.
class NailTrigger : public scene::Component, public physics::ITriggerListener {
public:
    std::string shaderName = "_ColorNails";
    /// From the name: it contains "l_".
    bool _isLeft = false;

    void _applyColorChange(Color color);
    void _clearColorChange();
    void OnTriggerEnter(physics::Collider& other) override;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(shaderName); }

private:
    void OnCreate() override;
};

/// The mirror avatar's head: the hair bottle's four colours go on the hair and the beard when it touches it.
class HairBottleHeadTrigger : public scene::Component, public physics::ITriggerListener {
public:
    Ref<HairBottle> _hairBottle;

    void ApplyColorChange();
    void OnTriggerEnter(physics::Collider& other) override;
};

}  // namespace atrium::editor
