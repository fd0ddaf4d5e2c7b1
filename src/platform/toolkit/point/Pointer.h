#pragma once

#include "platform/toolkit/point/DestinationSource.h"
#include "platform/toolkit/rig/ControllerButtons.h"

namespace atrium::toolkit {

class Beam;

/// Shows a beam from a hand while it is active, and chooses what the beam ends on. It stands at or below a hand.
class Pointer : public DestinationSource {
public:
    /// When empty, the one on its node.
    Ref<Beam> beam;
    /// Where the beam starts; when empty, at the pointer's node.
    Ref<Node> customOrigin;

    // The buttons are read when it is enabled or at its first frame, whichever is later.
    ButtonAlias activationButton = ButtonAlias::PrimaryPress;
    /// False: one press switches it on and the next off.
    bool holdToActivate = true;
    ButtonAlias selectionButton = ButtonAlias::PrimaryPress;
    /// False selects when the button is let go.
    bool selectOnPress = false;
    /// The least time between two selections.
    float selectionDelay = 0;

    Event<bool> OnActiveChanged;

    bool IsActive() const { return _isActive; }
    void SetActive(bool active);
    /// Chooses the beam's destination, if the pointer is active and that is valid.
    void Select();
    Node& Origin() const { return customOrigin ? *customOrigin : GetNode(); }
    /// What a hit means as this pointer's destination.
    Destination Describe(const physics::Hit& hit) const;

    void ListFields(Fields& fields) override;

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void _bind();
    void _press() { SetActive(holdToActivate || !_isActive); }
    void _letGo() { SetActive(_isActive && !holdToActivate); }
    void _pressSelection();
    void _letGoOfSelection();

    ButtonBindings _bindings;
    double _nextSelection = 0;
    bool _isActive = false;
};

}  // namespace atrium::toolkit
