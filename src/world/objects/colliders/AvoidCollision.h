#pragma once

#include "platform/scene/Component.h"

namespace atrium::objects {

/// Lets its node and its direct children pass through everything that stood in the scene when it started, except
/// the user's own colliders and golf balls.
class AvoidCollision : public scene::Component {
public:
    static constexpr const char* kGolfBall = "golfBall";

private:
    void OnStart() override;
};

}  // namespace atrium::objects
