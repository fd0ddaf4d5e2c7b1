/*
 * Averages a node's motion over a small ring of recent frames: each late update stores one frame's
 * change of pose and its duration, and the two readers divide the summed changes by the summed
 * time.
 */
#include "platform/toolkit/follow/VelocityMeter.h"

#include "platform/toolkit/follow/Followers.h"

namespace atrium::toolkit {

Vec3 VelocityMeter::Velocity() const {
    return _rate(&Sample::move);
}

Vec3 VelocityMeter::Spin() const {
    return _rate(&Sample::turn);
}

void VelocityMeter::OnLateUpdate() {
    Pose now = _pose(), before = std::exchange(_last, now);
    _samples[_next] = {now.position - before.position, TurnBetween(before.rotation, now.rotation), Time::Delta()};
    _next = (_next + 1) % _samples.size();
}

Pose VelocityMeter::_pose() const {
    return ignoresParent ? GetNode().LocalPose() : GetNode().WorldPose();
}

// Sums before it divides, so that long frames weigh more: 0.1 m in 0.01 s and 0.1 m in 0.03 s give
// 5 m/s, where the mean of the two rates would be 6.7.
Vec3 VelocityMeter::_rate(Vec3 Sample::* change) const {
    Vec3 sum;
    float seconds = 0;
    for (const Sample& sample : _samples) {
        sum += sample.*change;
        seconds += sample.seconds;
    }
    if (seconds <= 0) return {};
    Ref<scene::Node> parent = GetNode().Parent();
    return (ignoresParent && parent ? parent->DirectionToWorld(sum) : sum) / seconds;
}

}  // namespace atrium::toolkit
