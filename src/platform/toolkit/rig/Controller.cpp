/*
 * Answers whether a hand is tracked and makes it vibrate. One task at a time repeats the pulses,
 * and both a new `PulseFor` and `CancelPulses` cancel the one before.
 */
#include "platform/toolkit/rig/Controller.h"

#include "platform/xr/Tracking.h"

namespace atrium::toolkit {
namespace {

constexpr float kPulseSeconds = 0.02f;

}  // namespace

bool Controller::IsTracked() const {
    const xr::Tracking& tracking = xr::Tracking::Current();
    return tracking.Controller(side).isTracked || tracking.Hand(side).isTracked;
}

void Controller::Pulse(float strength) {
    xr::Tracking::Vibrate(side, strength, kPulseSeconds);
}

void Controller::PulseFor(float strength, float seconds, float interval) {
    _pulses.Cancel();
    _pulses = Run(_repeatPulse(strength, seconds, interval));
}

void Controller::CancelPulses() {
    _pulses.Cancel();
    xr::Tracking::StopVibration(side);
}

Task<> Controller::_repeatPulse(float strength, float seconds, float interval) {
    // The end is tested before each pulse: 0.1 s at an interval of 0.04 pulses at about 0, 0.04
    // and 0.08, and zero seconds gives none.
    for (double end = Time::Now() + seconds; Time::Now() < end;) {
        Pulse(strength);
        co_await Seconds(interval);
    }
}

}  // namespace atrium::toolkit
