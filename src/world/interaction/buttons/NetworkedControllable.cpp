/*
 * Keeps a lever, slider or dial in step across clients. `_findParts` looks for the control over
 * time, then `_listen` connects its change events to `_send` and the sync component's values to
 * `_receive`. Received values are set at once or become the target that `OnUpdate` glides to.
 */
#include "world/interaction/buttons/NetworkedControllable.h"

#include "foundation/session/RestoreState.h"
#include "platform/relay/Client.h"

namespace atrium::interaction {

namespace {

constexpr float kSearchSeconds = 0.2f, kFollowRate = 5;

}  // namespace

void NetworkedControllable::OnEnable() {
    // Does nothing on a first enable before the control is found; `_findParts` listens again once
    // it is.
    _listen(true);
    _hasReceivedInitialValue =
        relay::Client::Current().IsMaster() || session::RestoreState::Current().isThreeDItemSpawningFinished;
}

void NetworkedControllable::OnUpdate() {
    if (!_controllable || !_hasReceivedInitialValue || !interpolateValues || SyncFloatInterface->IsOwner()) return;
    // Covers a share of the remaining way: a frame of 0.02 s gives 0.1, so from 0 towards 10 the
    // control goes to 1, then 1.9. The clamp stops frames longer than 0.2 s from overshooting.
    _controllable->SetValue(Lerp(_controllable->GetValue(), _currentValue, Clamp01(Time::Delta() * kFollowRate)));
}

Task<> NetworkedControllable::_findParts() {
    // Each look-up waits its time, also when it finds what it looks for. A controllable that was given is kept.
    while (!_controllable) {
        _controllable = GetNode().GetInChildren<toolkit::Control>();
        co_await Seconds(kSearchSeconds);
    }
    while (!_io) {
        _io = GetNode().GetInChildren<toolkit::Interactable>();
        co_await Seconds(kSearchSeconds);
    }
    _currentValue = _controllable->GetValue();
    // The component may have been disabled during the waits, so its present state decides.
    _listen(IsActiveAndEnabled());
}

void NetworkedControllable::_listen(bool on) {
    if (!_controllable || !SyncFloatInterface) return;
    toolkit::Control& control = *_controllable;
    for (auto* event : {&control.OnChanged, &control.OnRestReached, &control.OnMinimumLeft, &control.OnMaximumLeft}) {
        // Removing first keeps repeated calls from adding a second listener.
        event->RemoveAll(this);
        if (on) event->Add(this, &NetworkedControllable::_send);
    }
    SyncFloatInterface->OnValueReceived.RemoveAll(this);
    if (on) SyncFloatInterface->OnValueReceived.Add(this, &NetworkedControllable::_receive);
}

void NetworkedControllable::_send(const toolkit::ControlChange& change) {
    room::ISyncFloat& sync = *SyncFloatInterface;
    if (sync.GetNeedsOwnership() && !sync.IsOwner() && _io && _io->IsGrabbed()) {
        Log::Info("need ownership");
        sync.RequestOwnership();
    }
    // Or the control would glide back to an old value once someone else takes it over.
    if (sync.IsOwner()) _currentValue = change.value;
    sync.Send_Value(change.value, room::Targets::All);
}

void NetworkedControllable::_receive(float value) {
    if (!_controllable || !std::isfinite(value)) return;
    _currentValue = value;
    // The exchange stands first so that the flag is set in either mode; it yields the old value,
    // so a first value is applied without a glide.
    if (!std::exchange(_hasReceivedInitialValue, true) || !interpolateValues) _controllable->SetValue(value);
}

}  // namespace atrium::interaction
