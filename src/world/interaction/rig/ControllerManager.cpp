#include "world/interaction/rig/ControllerManager.h"

#include "platform/toolkit/grab/Grabber.h"
#include "platform/toolkit/grab/Toucher.h"
#include "world/interaction/IHandSide.h"

namespace atrium::interaction {

using toolkit::Rig;

namespace {

constexpr float kStartUpDelay = 2;
constexpr float kClickSeconds = 0.03f;

struct ButtonBinding {
    XRInput::Controller hand;
    XRInput::Button button;
    Action<> onPressed;
};

std::vector<std::shared_ptr<ButtonBinding>>& Bindings() {
    return Slot<std::vector<std::shared_ptr<ButtonBinding>>>();
}

ControllerManager::HandEnum HandOf(bool isLeft) {
    return isLeft ? ControllerManager::HandEnum::Left : ControllerManager::HandEnum::Right;
}

}  // namespace

Ref<scene::Node> ControllerManager::GrabbedObject(xr::Side side) {
    return Instance() ? Instance()->_grabbed[side] : nullptr;
}

Ref<scene::Node> ControllerManager::TouchedObject(xr::Side side) {
    return Instance() ? Instance()->_touched[side] : nullptr;
}

ControllerManager::HandEnum ControllerManager::GetHand(Ref<scene::Node> node) {
    if (!node) return HandEnum::None;
    if (auto hand = node->GetInParents<IHandSide>()) return HandOf(hand->IsLeftHand());
    std::optional<xr::Side> side = Rig::SideOf(node);
    return side ? HandOf(side == xr::Side::Left) : HandEnum::None;
}

void ControllerManager::RegisterButton(XRInput::Controller hand, XRInput::Button button, Action<> onPressed) {
    if (hand == XRInput::Controller::LController || hand == XRInput::Controller::RController) {
        Bindings().push_back(std::make_shared<ButtonBinding>(ButtonBinding{hand, button, std::move(onPressed)}));
    }
    Log::Info("Register {} {}", EnumName(hand), EnumName(button));
}

void ControllerManager::UnregisterButton(XRInput::Controller hand, XRInput::Button button, const Action<>& onPressed) {
    for (const auto& binding : Bindings()) {
        if (binding->hand == hand && binding->button == button && binding->onPressed == onPressed)
            binding->onPressed = {};
    }
    Log::Info("Unregister {} {}", EnumName(hand), EnumName(button));
}

void ControllerManager::UnregisterButton(const Action<>& onPressed) {
    for (const auto& binding : Bindings()) {
        if (binding->onPressed == onPressed) binding->onPressed = {};
    }
}

void ControllerManager::Vibrate(XRInput::Controller hand, XRInput::Controller ignoreHand) {
    if (hand != ignoreHand) SendHaptics(hand, 1, kClickSeconds);
}

void ControllerManager::SendHaptics(XRInput::Controller hand, float amplitude, float duration) {
    using enum XRInput::Controller;
    XRInput::SendHapticsPulse(amplitude, hand == LController ? LController : RController, duration);
}

void ControllerManager::OnStart() {
    CallAfter("Listen", kStartUpDelay, {this, &ControllerManager::_listen});
}

void ControllerManager::OnUpdate() {
    std::erase_if(Bindings(), [](const auto& binding) { return !binding->onPressed; });
    // A binding that a callback adds waits for the next press.
    size_t count = Bindings().size();
    for (xr::Side side : xr::kSides) {
        for (size_t i = 0; i < count; ++i) {
            std::shared_ptr<ButtonBinding> binding = Bindings()[i];
            if (binding->hand != XRInput::MaskOf(side) || !XRInput::GetButtonDown(binding->button, binding->hand))
                continue;
            Guarded(Action<>(binding->onPressed));
        }
    }
}

void ControllerManager::_listen() {
    for (xr::Side side : xr::kSides) {
        if (auto toucher = Rig::OnHand<toolkit::Toucher>(side)) {
            _record(toucher->OnTouched, _touched, onTouchCallback, true);
            _record(toucher->OnUntouched, _touched, onUntouchCallback, false);
        }
        if (auto grabber = Rig::OnHand<toolkit::Grabber>(side)) {
            _record(grabber->OnGrabbed, _grabbed, onGrabCallback, true);
            _record(grabber->OnReleased, _grabbed, onUngrabCallback, false);
        }
    }
}

void ControllerManager::_record(toolkit::InteractionEvent& source, Nodes& nodes, Callback& callback, bool begins) {
    source.Add(this, [&nodes, &callback, begins](const toolkit::Interaction& interaction) {
        nodes[interaction.side] = begins ? interaction.target : nullptr;
        callback({HandOf(interaction.side == xr::Side::Left), nodes[interaction.side]});
    });
}

}  // namespace atrium::interaction
