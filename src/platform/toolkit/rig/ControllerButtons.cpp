/*
 * Turns one hand's controller state into press and release events. Each frame goes through the
 * aliases, compares them with the tracked state, and raises an event only where the controller's
 * flag has changed. A second flag, for other sources, counts in `IsPressed` but raises nothing, so
 * such a source calls `Raise` as well. Bindings remember what was subscribed so that it can be
 * removed together.
 */
#include "platform/toolkit/rig/ControllerButtons.h"

#include "platform/xr/Tracking.h"

namespace atrium::toolkit {
namespace {

constexpr float kClickPull = 0.95f;

bool IsWorked(const xr::ControllerState& state, ButtonAlias alias) {
    using enum xr::Button;
    switch (alias) {
        case ButtonAlias::None: return false;
        case ButtonAlias::TriggerTouch: return state.touched.Has(Trigger);
        case ButtonAlias::TriggerPress: return state.pressed.Has(Trigger);
        // Decided by the pull alone: 0.96 is a click and 0.9 is not, whatever `pressed` says.
        case ButtonAlias::TriggerClick: return state.trigger >= kClickPull;
        case ButtonAlias::GripTouch: return state.touched.Has(Grip);
        case ButtonAlias::GripPress: return state.pressed.Has(Grip);
        case ButtonAlias::GripClick: return state.grip >= kClickPull;
        case ButtonAlias::StickTouch: return state.touched.Has(Stick);
        case ButtonAlias::StickPress: return state.pressed.Has(Stick);
        case ButtonAlias::PrimaryTouch: return state.touched.Has(Primary);
        case ButtonAlias::PrimaryPress: return state.pressed.Has(Primary);
        case ButtonAlias::SecondaryTouch: return state.touched.Has(Secondary);
        case ButtonAlias::SecondaryPress: return state.pressed.Has(Secondary);
        case ButtonAlias::MenuPress: return state.pressed.Has(Menu);
    }
    return false;
}

}  // namespace

bool ControllerButtons::IsPressed(ButtonAlias alias) const {
    const Alias& state = _aliases.at(size_t(alias));
    return state.onController || state.fromElsewhere;
}

Vec2 ControllerButtons::Stick() const {
    return xr::Tracking::Current().Controller(GetSide()).stick;
}

void ControllerButtons::Subscribe(ButtonAlias alias, Edge edge, ButtonAction action) {
    _event(alias, edge).Add(std::move(action));
}

void ControllerButtons::Unsubscribe(ButtonAlias alias, Edge edge, const ButtonAction& action) {
    _event(alias, edge).Remove(action);
}

void ControllerButtons::SetPressed(ButtonAlias alias, bool pressed) {
    _aliases.at(size_t(alias)).fromElsewhere = pressed;
}

void ControllerButtons::Raise(ButtonAlias alias, Edge edge) {
    // Listeners get a pressure of 1 or 0 here, not how far the trigger is pulled.
    _event(alias, edge)(Describe(edge == Edge::Press ? 1 : 0));
}

ButtonChange ControllerButtons::Describe(float pressure) const {
    return {GetSide(), pressure, Stick()};
}

void ControllerButtons::OnDisable() {
    for (size_t alias = 0; alias < kButtonAliasCount; ++alias) {
        // Cleared before `_set`, so that a listener to the release already finds the alias not
        // pressed.
        _aliases[alias].fromElsewhere = false;
        _set(ButtonAlias(alias), false);
    }
}

void ControllerButtons::OnUpdate() {
    const xr::ControllerState& state = xr::Tracking::Current().Controller(GetSide());
    // A listener may disable this component in the middle of the loop. Going on after that could
    // press aliases again that `OnDisable` has just released.
    for (size_t alias = 0; alias < kButtonAliasCount && IsActiveAndEnabled(); ++alias) {
        _set(ButtonAlias(alias), IsWorked(state, ButtonAlias(alias)));
    }
}

Event<const ButtonChange&>& ControllerButtons::_event(ButtonAlias alias, Edge edge) {
    Alias& state = _aliases.at(size_t(alias));
    return edge == Edge::Press ? state.OnPress : state.OnRelease;
}

void ControllerButtons::_set(ButtonAlias alias, bool pressed) {
    // The new state is stored before the event goes out, so a listener that asks `IsPressed` gets
    // an answer that fits the event.
    if (std::exchange(_aliases[size_t(alias)].onController, pressed) == pressed) return;
    Raise(alias, pressed ? Edge::Press : Edge::Release);
}

void ButtonBindings::Add(ControllerButtons& buttons, ButtonAlias alias, Edge edge, ButtonAction action) {
    // The subscription takes a copy and the binding keeps the original, since `Clear` needs the
    // same action to unsubscribe.
    buttons.Subscribe(alias, edge, action);
    _bindings.push_back({buttons, alias, edge, std::move(action)});
}

void ButtonBindings::Clear() {
    // The list is emptied before the first removal, so a second `Clear` finds nothing to do.
    for (const Binding& binding : std::exchange(_bindings, {})) {
        if (binding.buttons) binding.buttons->Unsubscribe(binding.alias, binding.edge, binding.action);
    }
}

}  // namespace atrium::toolkit
