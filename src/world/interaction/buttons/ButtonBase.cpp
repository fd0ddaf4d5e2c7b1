/*
 * Turns a finger's touch, a direct call or a network message into button states. `Press` and
 * `Release` go through `_parseState`, which applies the state here, sends it through the network
 * component, or does both. A state that comes back from the network reaches `SetState` through
 * `_receiveState`. `SetState` is the one place that writes the state; it also switches the
 * collider, updates the appearances and runs the press and release reactions.
 */
#include "world/interaction/buttons/ButtonBase.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "world/interaction/buttons/INetworkedButton.h"

namespace atrium::interaction {

void ButtonBase::Activate() {
    _switchCollider(true);
}

void ButtonBase::Deactivate() {
    _cachedTrigger = {};
    _pressing = false;
    _switchCollider(false);
}

void ButtonBase::Press() {
    _pressing = true;
    _parseState(ButtonState::Pressed);
    // Stamped last: a state applied at once can zero both times through `_switchCollider`, and an
    // earlier stamp would be lost.
    _lastPressTime = Time::Now();
}

void ButtonBase::Release() {
    _pressing = false;
    // A selected button keeps its state when the finger leaves, so `DoRelease` does not run for it
    // either.
    if (_buttonState != ButtonState::Selected) _parseState(ButtonState::Normal);
    _lastReleaseTime = Time::Now();
}

void ButtonBase::SetState(ButtonState state) {
    if (!Get<IButtonColliderOwner>()) state == ButtonState::Disabled ? Deactivate() : Activate();
    // Walks a copy, so an appearance may register or unregister during the call without breaking
    // the loop.
    for (const auto& appearance : std::vector(_appearanceList)) {
        if (appearance) appearance->SetState(state, false);
    }
    switch (state) {
        case ButtonState::Normal:
            OnNormal();
            // Needs the state being left, which is why `_buttonState` is written after the switch.
            // Normal after Highlighted raises no release.
            if (_buttonState == ButtonState::Pressed) DoRelease();
            break;
        case ButtonState::Highlighted: OnHighlight(); break;
        case ButtonState::Pressed:
            OnPressed();
            DoPress();
            break;
        case ButtonState::Selected: OnSelected(); break;
        case ButtonState::Disabled:
            // Repeats part of `Deactivate`, which is not called above when a menu item owns the
            // collider.
            _cachedTrigger = {};
            _pressing = false;
            OnDisabled();
            _lastPressTime = _lastReleaseTime = 0;
            break;
    }
    _buttonState = state;
}

void ButtonBase::RegisterAppearance(Ref<IButtonAppearance> appearance) {
    if (std::ranges::count(_appearanceList, appearance) == 0) _appearanceList.push_back(appearance);
}

void ButtonBase::OnTriggerEnter(physics::Collider& other) {
    // While one collider holds the button, others that enter are ignored.
    if (!IsEnabled() || !_isValid(other) || _cachedTrigger || _isTooSoonAfter(_lastPressTime)) return;
    _cachedTrigger = other;
    Press();
}

void ButtonBase::OnTriggerExit(physics::Collider& other) {
    // The collider that pressed may release even if its name or tag no longer matches.
    if (!IsEnabled() || !(_cachedTrigger == &other || _isValid(other)) || _isTooSoonAfter(_lastReleaseTime)) return;
    _cachedTrigger = {};
    Release();
}

void ButtonBase::ListFields(Fields& fields) {
    ATRIUM_FIELDS(TriggerNames, TriggerTags, doublePressThreshold, ownCollider);
}

void ButtonBase::OnCreate() {
    _appearanceList = GetNode().GetAllInChildren<IButtonAppearance>();
    Ref<INetworkedButton> network = Get<INetworkedButton>();
    // A network component that is disabled at this moment is not picked up, and the button then
    // works offline.
    if (network && network.As<Component>()->IsEnabled()) NetworkedButtonInterface = network;
}

void ButtonBase::OnEnable() {
    if (NetworkedButtonInterface) {
        NetworkedButtonInterface->OnPressReceived.Add(this, &ButtonBase::DoPress);
        NetworkedButtonInterface->OnReleaseReceived.Add(this, &ButtonBase::DoRelease);
        NetworkedButtonInterface->OnStateReceived.Add(this, &ButtonBase::_receiveState);
    }
    if (_wasEnabledOnDisable && _buttonState != ButtonState::Disabled) Activate();
    _lastPressTime = _lastReleaseTime = 0;
}

void ButtonBase::OnStart() {
    // Applied on this client without sending, so a newcomer does not reset the button for the
    // others.
    SetState(ButtonState::Normal);
}

void ButtonBase::OnDisable() {
    if (NetworkedButtonInterface) {
        NetworkedButtonInterface->OnPressReceived.RemoveAll(this);
        NetworkedButtonInterface->OnReleaseReceived.RemoveAll(this);
        NetworkedButtonInterface->OnStateReceived.RemoveAll(this);
    }
    // Read before `Deactivate`, which switches the collider off; `OnEnable` uses it to restore
    // only a collider that was on.
    _wasEnabledOnDisable = _collider() && ownCollider->IsEnabled();
    Deactivate();
}

bool ButtonBase::_isValid(const physics::Collider& collider) const {
    const scene::Node& node = collider.GetNode();
    return std::ranges::count(TriggerTags, node.tag) > 0 || std::ranges::count(TriggerNames, node.name) > 0;
}

bool ButtonBase::_isTooSoonAfter(double time) const {
    // With a threshold of 0.05 and a stamp of 10.00, a touch at 10.03 is dropped and one at 10.06
    // counts. A threshold of zero or less turns the check off.
    return doublePressThreshold > 0 && Time::Now() < time + doublePressThreshold;
}

void ButtonBase::_switchCollider(bool enabled) {
    _lastPressTime = _lastReleaseTime = 0;
    if (_collider()) ownCollider->SetEnabled(enabled);
}

Ref<physics::Collider> ButtonBase::_collider() {
    if (!ownCollider) ownCollider = GetNode().GetInChildren<physics::Collider>(scene::Search::All);
    return ownCollider;
}

void ButtonBase::_parseState(ButtonState state) {
    Ref<INetworkedButton> network = NetworkedButtonInterface;
    if (!network || !network->IsOnline()) {
        if (network) Log::Info("Not connected. Executing offline");
        return SetState(state);
    }
    if (network->GetNeedsOwnership() && !network->IsOwner()) network->RequestOwnership();
    bool localFirst = network->ExecuteLocal();
    if (localFirst) SetState(state);
    // With `All`, nothing was applied above: this client changes its state when its own message
    // arrives.
    network->SendState(int(state), localFirst ? NetworkedButton::Targets::Others : NetworkedButton::Targets::All);
}

void ButtonBase::_receiveState(int state) {
    // The number comes from another client, so it is checked before the cast. Disabled must stay
    // the last enumerator: 4 passes, 5 is dropped.
    if (state < 0 || state > int(ButtonState::Disabled)) return Log::Warning("Dropped unknown button state {}", state);
    SetState(ButtonState(state));
}

}  // namespace atrium::interaction
