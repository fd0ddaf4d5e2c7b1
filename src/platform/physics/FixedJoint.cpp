/*
 * Builds the weld when the joint is enabled, drops it when disabled, and rebuilds it when another
 * body is connected meanwhile.
 */
#include "platform/physics/FixedJoint.h"

#include "platform/physics/detail/Weld.h"

namespace atrium::physics {

FixedJoint::FixedJoint() = default;
FixedJoint::~FixedJoint() = default;

void FixedJoint::Connect(Ref<Body> body) {
    _connectedBody = std::move(body);
    if (_weld) OnEnable();
}

void FixedJoint::ListFields(Fields& fields) {
    ATRIUM_FIELDS(breakForce);
    fields("connectedBody", _connectedBody);
}

void FixedJoint::OnEnable() {
    // The old weld goes first, so that two never hold the same body at once.
    _weld.reset();
    _weld = std::make_unique<detail::Weld>(*this, GetNode().GetOrAdd<Body>(), _connectedBody);
}

void FixedJoint::OnDisable() {
    _weld.reset();
}

}  // namespace atrium::physics
