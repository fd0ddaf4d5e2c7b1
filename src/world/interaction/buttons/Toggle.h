#pragma once

#include "world/interaction/buttons/Button.h"

namespace atrium::interaction {

class Toggle : public Button {
public:
    bool IsActive = false;
    /// It is on only while it is pressed.
    bool ChangeOnRelease = false;

    Event<> OnToggleOn, OnToggleOff;
    Event<> OnActivateCallback, OnDeactivateCallback;

    void DoPress() override;
    void DoRelease() override;
    void ListFields(Fields& fields) override;

private:
    void _announce(bool on);

    /// The last value announced.
    bool _cachedState = false;
};

}  // namespace atrium::interaction
