#pragma once

#include "platform/physics/Body.h"

namespace atrium::physics {

namespace detail {
class Weld;
}

/// Holds the body on its node to another body, or to the world, as the two stand when they are connected.
class FixedJoint final : public scene::Component {
public:
    FixedJoint();
    ~FixedJoint() override;

    /// In newtons. A joint that has to pull harder raises `OnBroken` and destroys itself.
    float breakForce = std::numeric_limits<float>::max();
    Event<> OnBroken;

    Ref<Body> ConnectedBody() const { return _connectedBody; }
    /// The two bodies do not collide with each other.
    void Connect(Ref<Body> body);

    void ListFields(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override;

    Ref<Body> _connectedBody;
    std::unique_ptr<detail::Weld> _weld;
};

}  // namespace atrium::physics
