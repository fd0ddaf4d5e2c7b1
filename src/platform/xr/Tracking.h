#pragma once

#include <memory>

#include "platform/base/Event.h"
#include "platform/xr/IHeadset.h"

namespace atrium::xr {

/// Makes a headset the current app's: provides the port, and has `Tracking` read it from now on.
void PlugIn(std::shared_ptr<IHeadset> headset);

/// The headset's state in this frame and the last, and its news. Without a running headset nothing is tracked.
class Tracking : public Object {
public:
    Tracking();
    static Tracking& Current();

    const TrackingState& Now() const { return _now; }
    const TrackingState& Previous() const { return _previous; }
    const ControllerState& Controller(Side side) const { return _now.controllers[side]; }
    const HandState& Hand(Side side) const { return _now.hands[side]; }

    bool IsPressed(Side side, Button button) const { return Controller(side).pressed.Has(button); }
    /// True in one frame, and in one physics step, for each press or release.
    bool WasPressed(Side side, Button button) const;
    bool WasReleased(Side side, Button button) const;

    /// Does nothing without a headset.
    static void Vibrate(Side side, float amplitude, float seconds);
    static void StopVibration(Side side) { Vibrate(side, 0, 0); }

    /// At the start of each frame, once the new state is in.
    Event<> OnUpdated;
    Event<> OnPutOn;
    Event<> OnTakenOff;
    Event<> OnRecentered;
    Event<bool> OnFocusChanged;
    /// False when the head's tracking is lost, true when it is back.
    Event<bool> OnHeadTrackingChanged;
    Event<Side, bool> OnHandTrackingChanged;

private:
    struct Edges {
        ButtonSet down, up;
    };

    void _read();
    void _announce();
    const Edges& _edges(Side side) const;

    TrackingState _now;
    TrackingState _previous;
    PerSide<Edges> _frameEdges;
    /// Gathered until a physics step has seen them.
    PerSide<Edges> _stepEdges;
};

}  // namespace atrium::xr
