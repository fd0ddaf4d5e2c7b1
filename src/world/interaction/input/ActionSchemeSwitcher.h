#pragma once

#include <functional>
#include <optional>

#include "platform/base/Asset.h"
#include "platform/scene/Component.h"
#include "platform/xr/TrackingState.h"

namespace atrium::interaction {

/// A named input read from one or more bindings. Each binding belongs to the groups of the control schemes that
/// use it; while the asset has a binding mask, only the bindings of that group count.
struct InputAction {
    struct Binding {
        /// ";"-separated.
        std::string groups;
        std::function<float()> read;
        bool isFloat = true;
    };

    std::string name;
    std::vector<Binding> bindings;
    /// Set by the asset: the group that its bindings must belong to, if any.
    const std::optional<std::string>* mask = nullptr;
    bool enabled = false;

    void Enable();
    /// The binding that drives it now: the first live one that reads other than zero, else the first live one.
    const Binding* ActiveControl() const;
    float ReadFloat() const;
    int ReadInt() const { return int(ReadFloat()); }
};

/// The app's set of input actions, with its control schemes.
struct InputActionAsset : Asset {
    struct ControlScheme {
        std::string name, bindingGroup;
    };

    std::vector<ControlScheme> controlSchemes;
    std::vector<std::shared_ptr<InputAction>> actions;
    std::optional<std::string> bindingMask;

    void Enable();
    std::shared_ptr<InputAction> Find(std::string_view name) const;
    const ControlScheme* FindScheme(std::string_view name) const;
    void Add(std::shared_ptr<InputAction> action);
};

/// The actions of the rig's two hands and controllers: bare-hand pinches in the "Hands" scheme, and controller
/// buttons in the "Controller" one.
std::shared_ptr<InputActionAsset> MakeRigInputActions();
/// 1 while that hand is tracked, whatever the scheme: it stands outside the asset.
std::shared_ptr<InputAction> MakeHandTrackedAction(xr::Side side);

/// Limits the actions to the "Hands" scheme while either hand is tracked, and to the "Controller" scheme after.
class ActionSchemeSwitcher : public scene::Component {
public:
    std::shared_ptr<InputActionAsset> inputActionReference;
    std::shared_ptr<InputAction> switchTriggerRight, switchTriggerLeft;

private:
    void OnStart() override;
    void OnUpdate() override;

    bool _handsActive = false;
    std::string _bindingGroupHands, _bindingGroupController;
};

}  // namespace atrium::interaction
