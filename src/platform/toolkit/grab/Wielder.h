#pragma once

#include "platform/toolkit/grab/Interactable.h"
#include "platform/toolkit/rig/ControllerButtons.h"

namespace atrium::toolkit {

/// Lets a hand use what it holds or touches.
class Wielder : public HandComponent {
public:
    /// Read when it is enabled.
    ButtonAlias button = ButtonAlias::TriggerPress;

    /// Empty once the use has ended, in whatever way.
    Ref<Interactable> Used() const;
    void AttemptUse();
    void ForceStopUsing();

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(button); }

private:
    void OnEnable() override;
    void OnDisable() override;
    void _letGo();

    Ref<Interactable> _used;
    ButtonBindings _bindings;
};

}  // namespace atrium::toolkit
