/*
 * Records what each hand touches and holds, and runs the callbacks registered on its buttons. The
 * records and the callbacks live in one slot outside any manager, which is what lets the static
 * methods work without one. A manager creates a data provider some time after its start; the
 * provider's callbacks update the records and then fire the manager's own events. Each update also
 * polls the registered buttons, the left hand before the right. Disposing clears the records but
 * leaves the registered buttons in place.
 */
#include "world/interaction/rig/ControllerManager.h"

#include "world/interaction/IHandSide.h"
#include "world/interaction/grab/ControllerDataProvider.h"

namespace atrium::interaction {

using toolkit::Rig;

namespace {

constexpr float kStartUpDelay = 2;
constexpr float kClickSeconds = 0.03f;

/// A hand's buttons, each with its callbacks, in the order in which each button was first registered.
using KeyDict = std::vector<std::pair<XRInput::Button, std::vector<Action<>>>>;

/// The class's own state: it outlasts any one manager.
struct Hands {
    xr::PerSide<bool> isGrabbing, isTouching;
    xr::PerSide<Ref<scene::Node>> grabbedObject, touchedObject;
    KeyDict _leftKeyDict, _rightKeyDict;
};

Hands& State() {
    return Slot<Hands>();
}

// Null for anything but a single left or right controller, which turns registering and
// unregistering there into no more than a log line.
KeyDict* DictOf(XRInput::Controller hand) {
    if (hand == XRInput::Controller::LController) return &State()._leftKeyDict;
    if (hand == XRInput::Controller::RController) return &State()._rightKeyDict;
    return nullptr;
}

ControllerManager::HandEnum HandOf(bool isLeft) {
    return isLeft ? ControllerManager::HandEnum::Left : ControllerManager::HandEnum::Right;
}

// `None` falls to the right side, as does anything but `Left`.
xr::Side SideOf(ControllerManager::HandEnum hand) {
    return hand == ControllerManager::HandEnum::Left ? xr::Side::Left : xr::Side::Right;
}

void Dispatch(KeyDict& dict, XRInput::Controller hand) {
    // A button that a callback registers for the first time waits for the next frame.
    size_t keys = dict.size();
    // Goes by index, because a callback may register a button and make the vector reallocate,
    // which would invalidate iterators and references.
    for (size_t key = 0; key < keys; ++key) {
        if (!XRInput::GetButtonDown(dict[key].first, hand)) continue;
        // The size is read again on each pass, so a callback added to this same button during the
        // loop still runs in this frame.
        for (size_t i = 0; i < dict[key].second.size(); ++i) {
            // A copy, so that the running action survives when it unregisters itself or when the
            // list grows.
            Action<> callback = dict[key].second[i];
            if (callback) Guarded(callback);
        }
    }
}

}  // namespace

// Constructor and destructor are defined here because the header only declares
// `IControllerDataProvider`, and the `unique_ptr` needs the complete type to delete it.
ControllerManager::ControllerManager() = default;
ControllerManager::~ControllerManager() = default;

bool ControllerManager::IsGrabbing(xr::Side side) {
    return State().isGrabbing[side];
}

bool ControllerManager::IsTouching(xr::Side side) {
    return State().isTouching[side];
}

Ref<scene::Node> ControllerManager::GrabbedObject(xr::Side side) {
    return State().grabbedObject[side];
}

Ref<scene::Node> ControllerManager::TouchedObject(xr::Side side) {
    return State().touchedObject[side];
}

ControllerManager::HandEnum ControllerManager::GetHand(Ref<scene::Node> node) {
    if (!node) return HandEnum::None;
    // A parent that knows its side decides first; the rig is only asked when there is none.
    if (auto hand = node->GetInParents<IHandSide>()) return HandOf(hand->IsLeftHand());
    std::optional<xr::Side> side = Rig::SideOf(node);
    return side ? HandOf(side == xr::Side::Left) : HandEnum::None;
}

void ControllerManager::RegisterButton(XRInput::Controller hand, XRInput::Button button, Action<> onPressed) {
    if (KeyDict* dict = DictOf(hand)) {
        auto found = std::ranges::find(*dict, button, &KeyDict::value_type::first);
        if (found == dict->end()) {
            // New buttons go to the end, so the indices that a running `Dispatch` uses keep their
            // meaning.
            dict->emplace_back(button, std::vector{std::move(onPressed)});
        } else {
            found->second.push_back(std::move(onPressed));
        }
    }
    Log::Info("Register {} {}", EnumName(hand), EnumName(button));
}

void ControllerManager::UnregisterButton(XRInput::Controller hand, XRInput::Button button, const Action<>& onPressed) {
    if (KeyDict* dict = DictOf(hand)) {
        auto found = std::ranges::find(*dict, button, &KeyDict::value_type::first);
        // Removes every equal callback: one that was registered twice is gone after one call. The
        // button's entry stays, even with an empty list, so entries do not shift under `Dispatch`.
        if (found != dict->end()) std::erase(found->second, onPressed);
    }
    Log::Info("Unregister {} {}", EnumName(hand), EnumName(button));
}

void ControllerManager::UnregisterButton(const Action<>& onPressed) {
    for (KeyDict* dict : {&State()._leftKeyDict, &State()._rightKeyDict}) {
        for (auto& [button, callbacks] : *dict) std::erase(callbacks, onPressed);
    }
}

void ControllerManager::Vibrate(XRInput::Controller hand, XRInput::Controller ignoreHand) {
    _ignoreHand = ignoreHand;
    // The new `ignoreHand` is already stored, so a call that names the same hand twice gives no
    // pulse.
    if (hand != _ignoreHand) SendHaptics(hand, 1, kClickSeconds);
}

void ControllerManager::SendHaptics(XRInput::Controller hand, float amplitude, float duration, float) {
    using enum XRInput::Controller;
    XRInput::SendHapticsPulse(amplitude, hand == LController ? LController : RController, duration);
}

void ControllerManager::CancelHaptics(XRInput::Controller) {
    XRInput::CancelHapticsPulse(XRInput::Controller::LController);
    XRInput::CancelHapticsPulse(XRInput::Controller::RController);
}

void ControllerManager::OnStart() {
    CallAfter("StartUp", kStartUpDelay, {this, &ControllerManager::_startUp});
}

void ControllerManager::_startUp() {
    // Before this point there is no provider, so nothing is recorded and `ControllerDataProvider`
    // returns null.
    _controllerDataProvider = std::make_unique<VRTK_ControllerDataProvider>();
    _controllerDataProvider->OnTouchCallback() = {this, &ControllerManager::_touched};
    _controllerDataProvider->OnUntouchCallback() = {this, &ControllerManager::_untouched};
    _controllerDataProvider->OnGrabCallback() = {this, &ControllerManager::_grabbed};
    _controllerDataProvider->OnUngrabCallback() = {this, &ControllerManager::_ungrabbed};
}

void ControllerManager::OnUpdate() {
    Dispatch(State()._leftKeyDict, XRInput::Controller::LController);
    Dispatch(State()._rightKeyDict, XRInput::Controller::RController);
}

void ControllerManager::OnDestroy() {
    // There is no provider if the manager goes before `_startUp` ran or after an earlier
    // `Dispose`. Otherwise its callbacks, which are bound to this manager, are emptied while the
    // provider still exists.
    if (_controllerDataProvider) {
        for (auto* callback :
             {&_controllerDataProvider->OnTouchCallback(), &_controllerDataProvider->OnUntouchCallback(),
              &_controllerDataProvider->OnGrabCallback(), &_controllerDataProvider->OnUngrabCallback()}) {
            *callback = {};
        }
    }
    Dispose();
}

void ControllerManager::Dispose() {
    Hands& hands = State();
    // Only the touch and grab records are reset; both button lists stay, so registrations carry
    // over to the next manager.
    hands.isGrabbing = hands.isTouching = {};
    hands.grabbedObject = hands.touchedObject = {};
    _controllerDataProvider.reset();
    for (Callback* callback : {&onTouchCallback, &onUntouchCallback, &onGrabCallback, &onUngrabCallback}) {
        callback->Clear();
    }
    // A newer manager may have taken the place in its `OnCreate`; it must not be cleared by the
    // old one.
    if (Instance() == this) Instance() = {};
}

void ControllerManager::_touched(HandEnum hand, Ref<scene::Node> target) {
    // The record is written before the event fires, so a listener that asks `IsTouching` or
    // `TouchedObject` sees the new state. The other three handlers keep the same order.
    State().touchedObject[SideOf(hand)] = target;
    State().isTouching[SideOf(hand)] = true;
    onTouchCallback({hand, target});
}

void ControllerManager::_untouched(HandEnum hand, Ref<scene::Node> target) {
    State().touchedObject[SideOf(hand)] = {};
    State().isTouching[SideOf(hand)] = false;
    onUntouchCallback({hand, target});
}

void ControllerManager::_grabbed(HandEnum hand, Ref<scene::Node> target) {
    State().grabbedObject[SideOf(hand)] = target;
    // Grabbing leaves the touch record alone, so a hand can touch and hold at once.
    State().isGrabbing[SideOf(hand)] = true;
    onGrabCallback({hand, target});
}

void ControllerManager::_ungrabbed(HandEnum hand, Ref<scene::Node> target) {
    State().grabbedObject[SideOf(hand)] = {};
    State().isGrabbing[SideOf(hand)] = false;
    onUngrabCallback({hand, target});
}

}  // namespace atrium::interaction
