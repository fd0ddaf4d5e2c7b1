/*
 * Reads the plugged-in headset once per input phase and keeps that state beside the one before it.
 * Button edges come from comparing the two, and are held separately for frames and for physics
 * steps. `OnUpdated` goes out first, then the news of what changed.
 */
#include "platform/xr/Tracking.h"

#include "platform/base/App.h"
#include "platform/base/Time.h"
#include "platform/xr/Input.h"

namespace atrium::xr {

void PlugIn(std::shared_ptr<IHeadset> headset) {
    Provide<IHeadset>(std::move(headset));
    Tracking::Current();
}

Tracking::Tracking() {
    Input::Current();  // joins the loop first, since the desktop's headset is driven by it
    App::Current().On(Phase::Input).Add(this, &Tracking::_read);
    // A step's edges are dropped here, so the next step does not see them again.
    App::Current().On(Phase::Physics).Add(this, [this] { _stepEdges = {}; });
}

Tracking& Tracking::Current() {
    return Slot<Tracking>();
}

bool Tracking::WasPressed(Side side, Button button) const {
    return _edges(side).down.Has(button);
}

bool Tracking::WasReleased(Side side, Button button) const {
    return _edges(side).up.Has(button);
}

void Tracking::Vibrate(Side side, float amplitude, float seconds) {
    IHeadset* headset = FindPort<IHeadset>();
    if (headset && headset->IsRunning()) headset->Vibrate(side, Clamp01(amplitude), std::max(seconds, 0.f));
}

const Tracking::Edges& Tracking::_edges(Side side) const {
    return Time::InFixedStep() ? _stepEdges[side] : _frameEdges[side];
}

void Tracking::_read() {
    IHeadset* headset = FindPort<IHeadset>();
    _previous = _now;
    // Without a running headset all is blank except the count, so its return is not announced as a
    // recentring.
    _now = headset && headset->IsRunning() ? headset->Poll() : TrackingState{.recenterCount = _now.recenterCount};
    for (Side side : kSides) {
        uint32_t now = _now.controllers[side].pressed.bits;
        uint32_t before = _previous.controllers[side].pressed.bits;
        // With 101 now and 011 before, 100 went down and 010 came up.
        _frameEdges[side] = {{now & ~before}, {before & ~now}};
        // Several frames can pass between two steps. Adding the bits up keeps a short press, which
        // may then show as both pressed and released.
        _stepEdges[side].down.bits |= _frameEdges[side].down.bits;
        _stepEdges[side].up.bits |= _frameEdges[side].up.bits;
    }
    OnUpdated();
    _announce();
}

void Tracking::_announce() {
    if (_now.isWorn != _previous.isWorn) (_now.isWorn ? OnPutOn : OnTakenOff)();
    if (_now.isFocused != _previous.isFocused) OnFocusChanged(_now.isFocused);
    if (_now.isHeadTracked != _previous.isHeadTracked) OnHeadTrackingChanged(_now.isHeadTracked);
    if (_now.recenterCount > _previous.recenterCount) OnRecentered();
    for (Side side : kSides) {
        bool tracked = _now.hands[side].isTracked;
        if (tracked != _previous.hands[side].isTracked) OnHandTrackingChanged(side, tracked);
    }
}

}  // namespace atrium::xr
