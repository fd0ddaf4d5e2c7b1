/*
 * Decides which hand carries the pointer ray by setting the input module's `rayTransform`. Trigger
 * pulls, grabs and a lone tracked controller go through `_parseHand`, which weighs what each hand
 * holds, and then `_selectController`, which assigns the hand and switches the module on or off. A
 * module without a ray stays disabled, and updates keep trying to find the module and a hand for
 * it.
 */
#include "world/interaction/pointer/HandedInputSelector.h"

#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/scene/Scenes.h"

namespace atrium::interaction {

using xr::Side;
using HandEnum = ControllerManager::HandEnum;

namespace {

constexpr float kLineWidth = 0.003f;

}  // namespace

void HandedInputSelector::OnCreate() {
    _controllerManager = scene::FindFirst<ControllerManager>();
    _findInputModule();
}

void HandedInputSelector::OnStart() {
    // Once the rig's hands are known, the right one takes the ray whatever it holds.
    if (_findInputModule() && !m_InputModule->rayTransform) _selectController(HandEnum::Right);
}

bool HandedInputSelector::_findInputModule() {
    if (m_InputModule) return true;
    m_InputModule = GetNode().GetInChildren<XRPointerInputModule>(scene::Search::All);
    // Without a `rayTransform` the module would cast from its own node, so it waits disabled until
    // a hand is chosen.
    if (m_InputModule && !m_InputModule->rayTransform) m_InputModule->SetEnabled(false);
    return bool(m_InputModule);
}

void HandedInputSelector::OnEnable() {
    if (!_controllerManager) _controllerManager = ControllerManager::Instance();
    if (!_controllerManager) return;
    _controllerManager->onGrabCallback.Add(this, &HandedInputSelector::_onGrab);
    _controllerManager->onUngrabCallback.Add(this, &HandedInputSelector::_onUngrab);
}

void HandedInputSelector::OnDisable() {
    if (!_controllerManager) return;
    _controllerManager->onGrabCallback.RemoveAll(this);
    _controllerManager->onUngrabCallback.RemoveAll(this);
}

void HandedInputSelector::OnUpdate() {
    if (!m_InputModule) {
        _findInputModule();
        return;
    }
    if (!m_InputModule->rayTransform) {
        // The one controller that is in use, when only one is.
        auto inUse = [](Side side) {
            const XRInput::ControllerState& state = XRInput::ControllerOn(side).currentState;
            return state.IsConnected && state.IsTracked;
        };
        // Runs only while the ray has no hand. With both controllers in use, or neither, the two
        // sides are equal and nothing is chosen.
        if (inUse(Side::Left) != inUse(Side::Right)) _parseHand(inUse(Side::Left) ? HandEnum::Left : HandEnum::Right);
    }
    if (XRInput::GetButtonDown(XRInput::Button::IndexTrigger, XRInput::Controller::RController))
        _parseHand(HandEnum::Right);
    // Checked after the right hand, so when both triggers go down in one frame the left hand's
    // request is handled last.
    if (XRInput::GetButtonDown(XRInput::Button::IndexTrigger, XRInput::Controller::LController))
        _parseHand(HandEnum::Left);
}

void HandedInputSelector::_selectController(HandEnum hand) {
    if (!m_InputModule) return;
    if (hand == HandEnum::Right || hand == HandEnum::Left) {
        _currentHand = hand;
        m_InputModule->rayTransform = toolkit::Rig::Hand(hand == HandEnum::Left ? Side::Left : Side::Right);
    } else {
        m_InputModule->rayTransform = {};
    }
    // If the rig has no such hand yet, the module stays off and a later update can try again.
    m_InputModule->SetEnabled(bool(m_InputModule->rayTransform));
}

void HandedInputSelector::_parseHand(HandEnum hand) {
    if (hand == HandEnum::None) return _selectController(HandEnum::None);
    bool isRight = hand == HandEnum::Right;
    bool holds = isRight ? ControllerManager::IsGrabbingRight() : ControllerManager::IsGrabbingLeft();
    bool otherHolds = isRight ? ControllerManager::IsGrabbingLeft() : ControllerManager::IsGrabbingRight();
    // A right pull while only the right hand holds something gives the ray to the left. If both
    // hands hold something, or neither does, the pulling hand gets it.
    _selectController(holds && !otherHolds ? (isRight ? HandEnum::Left : HandEnum::Right) : hand);
}

// Asks for the hand opposite the one that grabbed, so the ray leaves the busy hand.
void HandedInputSelector::_onGrab(const ControllerManager::ObjectInteractEventArgs& grab) {
    _parseHand(grab.hand == HandEnum::Left ? HandEnum::Right : HandEnum::Left);
}

void AddPointerRay(scene::Node& rig) {
    using namespace scene;
    Node& ray = rig.AddChild("UIRay");
    auto& line = ray.Add<graphics::LineRenderer>();
    line.SetMaterial(graphics::theme::Translucent(graphics::theme::kBrightTeal));
    line.SetWidth(kLineWidth);
    line.startColor = kWhite.WithAlpha(0);
    line.receivesShadows = false;
    ray.Add<XRPointerInputModule>([&](XRPointerInputModule& module) {
        module.cursor = ray.Add<XRPointerLineCursor>();
        module.hidesIdleCursor = true;
        // The ray skips the user's own body layers, which would otherwise stop it close to the
        // hand.
        module.layerMask = physics::kDefaultRayLayers & ~MaskOf(layer::kPlayer) & ~MaskOf(layer::kLocalAvatar);
    });
    // Sits on the same node as the module, where its search of the node and its children finds it.
    ray.Add<HandedInputSelector>();
}

}  // namespace atrium::interaction
