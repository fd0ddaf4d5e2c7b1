#pragma once

#include <array>

#include "platform/scene/Component.h"

namespace atrium::toolkit {

/// Estimates how fast its node moves, over the last few frames in which it was enabled.
class VelocityMeter : public scene::Component {
public:
    /// Leaves out the motion of the node's parent: a hand is not thrown by a teleport.
    bool ignoresParent = false;

    /// In world axes; zero while disabled. The spin is in radians a second.
    Vec3 Velocity() const;
    Vec3 Spin() const;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(ignoresParent); }

private:
    struct Sample {
        Vec3 move, turn;
        float seconds = 0;
    };

    void OnEnable() override { _last = _pose(); }
    void OnDisable() override { _samples = {}; }
    void OnLateUpdate() override;
    Pose _pose() const;
    Vec3 _rate(Vec3 Sample::* change) const;

    std::array<Sample, 4> _samples;
    size_t _next = 0;
    Pose _last;
};

}  // namespace atrium::toolkit
