#pragma once

#include "platform/physics/Listeners.h"
#include "platform/scene/Component.h"

namespace atrium::interaction {

class INetworkedButton;

enum class ButtonState { Normal, Highlighted, Pressed, Selected, Disabled };

class IButtonAppearance {
public:
    virtual ~IButtonAppearance() = default;
    virtual void SetState(ButtonState state, bool instant) = 0;
};

/// Marks a menu item, which switches the collider of the button beside it by `Activate` and `Deactivate`.
class IButtonColliderOwner {
public:
    virtual ~IButtonColliderOwner() = default;
};

/// Anything that a finger presses by entering its trigger collider. With an `INetworkedButton` beside it, a press
/// shows and acts on every client. "Build.h" makes whole buttons.
class ButtonBase : public scene::Component, public physics::ITriggerListener {
public:
    using ButtonState = interaction::ButtonState;

    /// The colliders that may press.
    std::vector<std::string> TriggerNames;
    std::vector<std::string> TriggerTags{"VRController"};
    /// The least time between two presses, and between two releases.
    float doublePressThreshold = 0.05f;
    /// When empty, the first at or below its node.
    Ref<physics::Collider> ownCollider;
    Ref<INetworkedButton> NetworkedButtonInterface;

    Event<> OnNormal, OnPressed, OnHighlight, OnSelected, OnDisabled;
    Event<> OnPressCallback, OnReleaseCallback;
    /// For listeners; the button itself never raises them.
    Event<> OnStateNormal, OnStatePressed, OnStateHighlight, OnStateSelected, OnStateDeactivated, OnStateDisabled;

    ButtonState State() const { return _buttonState; }
    bool IsPressing() const { return _pressing; }
    /// The collider that presses it now, on the client whose hand that is.
    Ref<physics::Collider> PressingCollider() const { return _cachedTrigger; }

    void Activate();
    void Deactivate();
    /// As a finger does: for the whole room, when the button is shared.
    virtual void Press();
    virtual void Release();
    /// On this client only.
    virtual void SetState(ButtonState state);
    /// The reactions alone; the state stays.
    virtual void DoPress() { OnPressCallback(); }
    virtual void DoRelease() { OnReleaseCallback(); }

    void RegisterAppearance(Ref<IButtonAppearance> appearance);
    void UnregisterAppearance(Ref<IButtonAppearance> appearance) { std::erase(_appearanceList, appearance); }

    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;
    void ListFields(Fields& fields) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

private:
    bool _isValid(const physics::Collider& collider) const;
    bool _isTooSoonAfter(double time) const;
    void _switchCollider(bool enabled);
    Ref<physics::Collider> _collider();
    void _parseState(ButtonState state);
    void _receiveState(int state);

    std::vector<Ref<IButtonAppearance>> _appearanceList;
    Ref<physics::Collider> _cachedTrigger;
    ButtonState _buttonState = ButtonState::Normal;
    double _lastPressTime = 0, _lastReleaseTime = 0;
    bool _pressing = false;
    bool _wasEnabledOnDisable = false;
};

}  // namespace atrium::interaction
