#pragma once

#include "platform/graphics/Camera.h"

namespace atrium::view {

/// Turns its node's forward towards the user's camera. Text reads the right way round with `Flip`.
class LookAtCamera : public scene::Component {
public:
    /// Follows the current camera until it is set to another.
    Ref<scene::Node> mainCamera;
    bool Flip = false;
    /// The Euler angles that follow; the others are 0.
    bool X = true, Y = true, Z = true;
    /// Smaller turns than this, in degrees, wait until they add up: what hangs below it (a button's trigger, say)
    /// then stays put while the user's head sways.
    float minTurn = 0;

    LookAtCamera() { AskAhead(); }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(Flip, X, Y, Z, minTurn); }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnAskAhead(int step) const noexcept override { GetNode().AskForWorldAbove(kAskSteps - 1 - step); }
    void _follow(Ref<graphics::Camera> camera);

    /// What the last turn was worked out from: while none of it changes, the same turn follows, and is not worked
    /// out again (a room holds many of these, and most frames move neither them nor the camera).
    struct Seen {
        Vec3 camera{}, position{};
        Quat rotation{};
        bool flip = false, x = false, y = false, z = false;
        float minTurn = -1;
        bool operator==(const Seen&) const = default;
    };
    Seen _seen;
    /// The Euler angles last worked out, before the flip.
    Vec3 _lookVector{};
};

}  // namespace atrium::view
