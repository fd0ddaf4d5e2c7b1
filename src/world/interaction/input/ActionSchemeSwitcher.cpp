/*
 * Reads named inputs through bindings and switches the whole set between bare hands and
 * controllers. An asset owns the actions and one binding mask, to which each added action keeps a
 * pointer, so a single write to the mask changes which bindings count for all of them. The
 * switcher enables the asset and its two trigger actions at start, then on each update derives
 * from the triggers whether a hand is tracked and rewrites the mask when the answer changes.
 */
#include "world/interaction/input/ActionSchemeSwitcher.h"

#include <algorithm>

#include "platform/scene/Resources.h"
#include "platform/xr/Tracking.h"

namespace atrium::interaction {

namespace {

// Compares whole names between the semicolons. In "Hands;Controller" the first piece spans 0 to 5
// and the next 6 to 16; start then becomes 17, past the size of 16, and the loop ends. Empty
// `groups` yields one empty piece, which matches only an empty group.
bool InGroup(std::string_view groups, std::string_view group) {
    for (size_t start = 0; start <= groups.size();) {
        size_t end = std::min(groups.find(';', start), groups.size());
        if (groups.substr(start, end - start) == group) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

void InputAction::Enable() {
    if (bindings.empty()) throw std::runtime_error(fmt::format("The action {} has no binding", name));
    enabled = true;
}

const InputAction::Binding* InputAction::ActiveControl() const {
    if (!enabled) return nullptr;
    const Binding* first = nullptr;
    for (const Binding& binding : bindings) {
        // The pointer is null for an action outside an asset, and the optional is empty while no
        // scheme is chosen; in both cases all bindings count.
        if (mask && mask->has_value() && !InGroup(binding.groups, **mask)) continue;
        if (!first) first = &binding;
        // A binding in use beats an idle one listed before it: if the pinch reads 0 and the
        // trigger 0.4, the trigger's binding is returned. If both read 0, the first one is.
        if (binding.read && binding.read() != 0) return &binding;
    }
    return first;
}

float InputAction::ReadFloat() const {
    const Binding* control = ActiveControl();
    return control && control->read ? control->read() : 0;
}

void InputActionAsset::Enable() {
    for (const auto& action : actions) {
        // Caught for each action, so one without bindings is logged and the rest are still
        // enabled.
        try {
            action->Enable();
        } catch (...) {
            Log::CurrentException("enabling the input actions");
        }
    }
}

std::shared_ptr<InputAction> InputActionAsset::Find(std::string_view name) const {
    auto found = std::ranges::find(actions, name, [](const auto& action) { return std::string_view(action->name); });
    return found == actions.end() ? nullptr : *found;
}

const InputActionAsset::ControlScheme* InputActionAsset::FindScheme(std::string_view name) const {
    auto found = std::ranges::find(controlSchemes, name, &ControlScheme::name);
    // Points into the vector, so it holds only until controlSchemes is changed.
    return found == controlSchemes.end() ? nullptr : &*found;
}

void InputActionAsset::Add(std::shared_ptr<InputAction> action) {
    // The action keeps the address of this asset's mask and sees later changes at once. The asset
    // must therefore stay in place for as long as the action is read.
    action->mask = &bindingMask;
    actions.push_back(std::move(action));
}

std::shared_ptr<InputActionAsset> MakeRigInputActions() {
    auto asset = std::make_shared<InputActionAsset>();
    asset->name = "XRInputActions";
    asset->controlSchemes = {{"Hands", "Hands"}, {"Controller", "Controller"}};
    for (xr::Side side : xr::kSides) {
        std::string_view hand = side == xr::Side::Left ? "Left" : "Right";
        auto add = [&](std::string_view what, std::vector<InputAction::Binding> bindings) {
            asset->Add(std::make_shared<InputAction>(
                InputAction{.name = fmt::format("{} {}", hand, what), .bindings = std::move(bindings)}));
        };
        // The readers capture `side` by value because they are called long after this loop has
        // ended.
        add("Select", {{"Hands", [side] { return xr::Tracking::Current().Hand(side).Pinch(xr::Finger::Index); }},
                       {"Controller", [side] { return xr::Tracking::Current().Controller(side).trigger; }}});
        add("Grip", {{"Hands", [side] { return xr::Tracking::Current().Hand(side).Pinch(xr::Finger::Middle); }},
                     {"Controller", [side] { return xr::Tracking::Current().Controller(side).grip; }}});
    }
    return asset;
}

std::shared_ptr<InputAction> MakeHandTrackedAction(xr::Side side) {
    auto tracked = [side] { return xr::Tracking::Current().Hand(side).isTracked ? 1.f : 0.f; };
    return std::make_shared<InputAction>(InputAction{
        .name = side == xr::Side::Left ? "Left Hand Tracked" : "Right Hand Tracked",
        .bindings = {{"", tracked, false}},
    });
}

void ActionSchemeSwitcher::OnStart() {
    if (!inputActionReference) return;
    inputActionReference->Enable();
    const auto* hands = inputActionReference->FindScheme("Hands");
    const auto* controller = inputActionReference->FindScheme("Controller");
    if (!hands || !controller) throw std::runtime_error("The input actions lack the Hands or the Controller scheme");
    _bindingGroupHands = hands->bindingGroup;
    _bindingGroupController = controller->bindingGroup;
    for (const auto& trigger : {switchTriggerLeft, switchTriggerRight}) {
        // A missing or unusable trigger is logged and the other one still gets enabled; a missing
        // trigger later reads as 0.
        try {
            if (!trigger) throw std::runtime_error("A switch trigger is missing");
            trigger->Enable();
        } catch (...) {
            Log::CurrentException("ActionSchemeSwitcher");
        }
    }
    OnUpdate();
}

void ActionSchemeSwitcher::OnUpdate() {
    if (!inputActionReference) return;
    auto value = [](const std::shared_ptr<InputAction>& action, bool isFloat) {
        return !action ? 0.f : isFloat ? action->ReadFloat() : float(action->ReadInt());
    };
    auto isFloat = [](const std::shared_ptr<InputAction>& action) {
        const InputAction::Binding* control = action ? action->ActiveControl() : nullptr;
        return control && control->isFloat;
    };
    // If either trigger's active control is a float, both are compared as floats, where 0.4 counts
    // as active; read as an integer it would be cut to 0. The tracked-hand actions are not floats,
    // so they give 1 or 0 through the second branch.
    bool handsActive = isFloat(switchTriggerRight) || isFloat(switchTriggerLeft)
                           ? value(switchTriggerRight, true) > 0 || value(switchTriggerLeft, true) > 0
                           : value(switchTriggerRight, false) >= 1 || value(switchTriggerLeft, false) > 0;
    // Only a change writes the mask. The flag begins as false, so the mask stays as it was until a
    // hand is first tracked; losing both hands then selects the controller group.
    if (handsActive != _handsActive) {
        const std::string& group = handsActive ? _bindingGroupHands : _bindingGroupController;
        Log::Info("{}", group);
        inputActionReference->bindingMask = group;
    }
    _handsActive = handsActive;
}

}  // namespace atrium::interaction
