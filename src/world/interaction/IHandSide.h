#pragma once

namespace atrium::interaction {

/// A component at or above the colliders of one of the user's hands.
class IHandSide {
public:
    virtual ~IHandSide() = default;
    virtual bool IsLeftHand() const = 0;
};

}  // namespace atrium::interaction
