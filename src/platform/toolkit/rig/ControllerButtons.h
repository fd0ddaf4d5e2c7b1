#pragma once

#include "platform/base/EnumNames.h"
#include "platform/toolkit/rig/Controller.h"

namespace atrium::toolkit {

/// A way of working a control. `TriggerClick` and `GripClick` are a pull all the way.
enum class ButtonAlias {
    None,
    TriggerTouch,
    TriggerPress,
    TriggerClick,
    GripTouch,
    GripPress,
    GripClick,
    StickTouch,
    StickPress,
    PrimaryTouch,
    PrimaryPress,
    SecondaryTouch,
    SecondaryPress,
    MenuPress,
};
ATRIUM_ENUM_NAMES(ButtonAlias, None, TriggerTouch, TriggerPress, TriggerClick, GripTouch, GripPress, GripClick,
                  StickTouch, StickPress, PrimaryTouch, PrimaryPress, SecondaryTouch, SecondaryPress, MenuPress)
inline constexpr size_t kButtonAliasCount = size_t(ButtonAlias::MenuPress) + 1;

enum class Edge { Press, Release };

struct ButtonChange {
    Side side = Side::Right;
    float pressure = 0;
    Vec2 stick;
};
using ButtonAction = Action<const ButtonChange&>;

/// One hand's buttons as events. A subclass may add other sources, such as the gestures of a bare hand.
class ControllerButtons : public HandComponent {
public:
    /// On the controller, or by `SetPressed`.
    bool IsPressed(ButtonAlias alias) const;
    Vec2 Stick() const;

    virtual void Subscribe(ButtonAlias alias, Edge edge, ButtonAction action);
    /// `action` is the method that was subscribed: `{this, &Pen::_press}`.
    virtual void Unsubscribe(ButtonAlias alias, Edge edge, const ButtonAction& action);

    // For other sources. The flag is kept apart from the controller's own, and setting it raises nothing.
    void SetPressed(ButtonAlias alias, bool pressed);
    void Raise(ButtonAlias alias, Edge edge);
    ButtonChange Describe(float pressure = 0) const;

protected:
    void OnEnable() override {}
    /// Releases whatever is pressed.
    void OnDisable() override;
    void OnUpdate() override;
    int Order() const override { return -800; }

private:
    struct Alias {
        bool onController = false;
        bool fromElsewhere = false;
        Event<const ButtonChange&> OnPress, OnRelease;
    };

    Event<const ButtonChange&>& _event(ButtonAlias alias, Edge edge);
    void _set(ButtonAlias alias, bool pressed);

    std::array<Alias, kButtonAliasCount> _aliases;
};

/// Subscriptions that are dropped together. Their actions are methods.
class ButtonBindings {
public:
    void Add(ControllerButtons& buttons, ButtonAlias alias, Edge edge, ButtonAction action);
    void Clear();

private:
    struct Binding {
        Ref<ControllerButtons> buttons;
        ButtonAlias alias;
        Edge edge;
        ButtonAction action;
    };

    std::vector<Binding> _bindings;
};

}  // namespace atrium::toolkit
