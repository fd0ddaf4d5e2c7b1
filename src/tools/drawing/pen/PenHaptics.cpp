/*
 * Probes for a surface along a short ray and keeps the holding controller pulsing while one is
 * met. Grab events choose the controller, the timer in `OnUpdate` decides when to probe, and the
 * probe starts pulses or, on the first miss after a touch, silences them.
 */
#include "tools/drawing/pen/PenHaptics.h"

#include <cmath>

#include "platform/physics/Queries.h"
#include "platform/toolkit/grab/Interactable.h"
#include "world/interaction/rig/ControllerManager.h"

namespace atrium::drawing {

using interaction::ControllerManager;
using interaction::XRInput;

void PenHaptics::OnStart() {
    io = GetNode().GetInParents<toolkit::Interactable>(scene::Search::All);
    if (io) {
        io->OnGrabbed.Add(this, &PenHaptics::_grabbed);
        io->OnReleased.Add(this, &PenHaptics::_released);
    }
}

void PenHaptics::_grabbed(const toolkit::Interaction& interaction) {
    hand = interaction.side == xr::Side::Right ? Controller::RController : Controller::LController;
}

void PenHaptics::OnUpdate() {
    ConnectablePoints::OnUpdate();
    current += Time::Delta();
    // The remainder is carried over so that the rhythm does not drift: at an interval of 0.05,
    // 0.048 plus a frame of 0.011 makes 0.059, which probes and leaves 0.009. An interval of 0
    // probes on each update.
    if (interval > 0) {
        if (current < interval) return;
        current = std::fmod(current, interval);
    }
    _touchTest();
}

void PenHaptics::_touchTest() {
    if (!pointA || !pointB) return;
    const Vec3 from = pointA->Position(), to = pointB->Position();
    const float length = Distance(from, to);
    std::optional<physics::Hit> hit;
    if (length > 0.00001f) {
        hit = physics::Raycast({from, (to - from) / length}, length,
                               {.layers = layers, .triggers = physics::Triggers::Ignore});
    }
    if (hit) {
        if (hand != Controller::None) {
            // Depth as a ratio: a ray of 0.026 that hits at 0.02 gives 0.3, and one that hits at
            // 0.013 gives 1. The floor of 1e-6 keeps a hit at distance 0 from dividing by zero.
            strength = std::clamp(length / std::max(hit->distance, 1e-6f) - 1, HapticStrength.x, HapticStrength.y);
            HapticsRoutine = _pulse(hand, interval);
        }
        isDrawing = true;
        return;
    }
    if (isDrawing) {
        HapticsRoutine.Cancel();
        // Both sides are silenced, since `hand` may have gone back to `None` after the pulse
        // began.
        XRInput::CancelHapticsPulse(Controller::RController);
        XRInput::CancelHapticsPulse(Controller::LController);
        isDrawing = false;
    }
    BreakHits();
    strength = 0;
}

Task<> PenHaptics::_pulse(Controller controller, float seconds) {
    ++_pulses;
    if (const Ref<ControllerManager>& controllers = ControllerManager::Instance()) {
        controllers->Vibrate(controller, Controller::None);
    } else {
        XRInput::SendHapticsPulse(1, controller, seconds);
    }
    co_await Seconds(seconds);
    XRInput::CancelHapticsPulse(controller);
}

void PenHaptics::ListFields(Fields& fields) {
    ConnectablePoints::ListFields(fields);
    ATRIUM_FIELDS(pointA, pointB, interval, layers, HapticStrength, Frequency);
}

}  // namespace atrium::drawing
