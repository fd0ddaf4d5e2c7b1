/*
 * Turns sitting, button holds or sequences, and gaze into events. Sitting arrives through a
 * subscription to the seated manager, while buttons and gaze are polled in each update. The
 * polling code remembers its last result or its place in a sequence, so that events mark changes
 * rather than frames.
 */
#include "world/interaction/actions/Watchers.h"

#include "foundation/view/camera/CameraManager.h"
#include "world/interaction/rig/SeatedManager.h"

namespace atrium::interaction {

namespace {

constexpr float kLeastFacing = 0.7f;
constexpr XRInput::Controller kBoth = XRInput::Controller::BothControllers;

}  // namespace

void SeatedAction::OnStart() {
    Ref<SeatedManager> manager = SeatedManager::Instance();
    if (!manager) return;
    manager->OnSeatedChanged.Add(this, &SeatedAction::_announce);
    _announce(manager->IsSeated());
}

void SeatedAction::_announce(bool seated) {
    // The subscription lasts while this is disabled, so a change that comes then is dropped here.
    if (!IsActiveAndEnabled()) return;
    onSeatedChanged(seated);
    onSeatedChangedCallback(seated);
}

void OculusHotkey::OnUpdate() {
    if (buttons.empty()) return;
    if (activationType == Type::ByTime) {
        bool held = std::ranges::all_of(buttons, [](XRInput::Button button) { return XRInput::Get(button, kBoth); });
        // Goes on only when the hold begins or ends; otherwise the timer would be scheduled anew
        // in each frame of the hold.
        if (held == std::exchange(_isValidPress, held)) return;
        held ? CallAfter("Activate", pressTime, {this, &OculusHotkey::_activate}) : CancelCalls();
    } else if (XRInput::GetButtonDown(buttons[_sequenceIndex % buttons.size()], kBoth)) {
        // With three buttons the index runs 0, 1, 2 and back to 0, and that return means the
        // sequence is complete.
        _sequenceIndex = (_sequenceIndex + 1) % buttons.size();
        if (_sequenceIndex == 0) _activate();
    } else if (XRInput::GetButtonDown(XRInput::Button::Any, kBoth)) {
        _sequenceIndex = 0;
    }
}

void OculusHotkey::_activate() {
    isActive = !isActive;
    OnPressed(isActive);
    OnPressedCallback(isActive);
}

void ObjectGazeDetect::OnUpdate() {
    Ref<scene::Node> head = view::CameraManager::CurrentHead();
    if (!head) return;
    // Gives the state a value before it is read below, so onStopGaze is raised once before any
    // look.
    if (!_isVisible) _announce(false);
    // For unit vectors, 0.7 lets the node's up lean about 45 degrees at most from pointing
    // straight against the view.
    bool looking = Angle(head->Forward(), GetNode().Position() - head->Position()) <= sightAngle &&
                   (!useFacingAngle || -Dot(GetNode().Up(), head->Forward()) > kLeastFacing);
    if (looking != *_isVisible) _announce(looking);
}

void ObjectGazeDetect::_announce(bool looking) {
    _isVisible = looking;
    (looking ? onStartGaze : onStopGaze)();
    (looking ? onStartGazeCallback : onStopGazeCallback)();
}

}  // namespace atrium::interaction
