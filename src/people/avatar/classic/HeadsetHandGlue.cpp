/*
 * Connects the older avatar's hands and controllers to the room: touch capsules on the index tips,
 * camera passthrough, layers, textures and labels for the controllers, and hiding a controller
 * during a grab. The components work independently, each looking up the avatar, rig or camera it
 * needs. The avatar's pieces may appear later than these components do, so the fingertip and
 * controller set-up run as routines that poll until the pieces exist.
 */
#include "people/avatar/classic/HeadsetHandGlue.h"

#include "foundation/core/device/DeviceInfo.h"
#include "foundation/rendering/materials/MaterialHelper.h"
#include "foundation/session/SessionManager.h"
#include "foundation/view/camera/CameraManager.h"
#include "people/avatar/body/HandHaptics.h"
#include "platform/base/Log.h"
#include "platform/base/Wait.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Body.h"
#include "platform/scene/Layers.h"
#include "platform/toolkit/point/CanvasPointer.h"
#include "platform/toolkit/rig/Rig.h"
#include "world/interaction/input/XRInput.h"
#include "world/interaction/proximity/Proximity.h"
#include "world/interaction/rig/XRHelper.h"

namespace atrium::avatar {

using classic::ClassicAvatar;
using classic::ClassicHandJoint;
using interaction::XRInput;
using scene::Node;

// --- The fingertip triggers.

void OculusHandCollider::OnEnable() {
    _ovrAvatar = Get<ClassicAvatar>();
    // Ends a set-up still polling from an earlier enable, so that two never run side by side.
    StopRoutines();
    Run(_setUp());
}

Task<> OculusHandCollider::_setUp() {
    co_await EndOfFrame();
    if (fingers) {
        Run(_addFinger(xr::Side::Left));
        Run(_addFinger(xr::Side::Right));
    }
    _playarea = toolkit::Rig::PlayArea();
    if (_playarea) _teleport = _playarea->Get<toolkit::Teleporter>();
    if (_teleport) {
        // Removing before adding keeps a single subscription when the component is enabled again;
        // otherwise each teleport would call the handler several times. The user info handler
        // below follows the same pattern.
        _teleport->OnTeleported.Remove(this, &OculusHandCollider::OnTeleported);
        _teleport->OnTeleported.Add(this, &OculusHandCollider::OnTeleported);
    }
    auto& userInfo = session::SessionManager::Current().OnUserInfoUpdated;
    userInfo.Remove(this, &OculusHandCollider::OnUserInfoUpdated);
    userInfo.Add(this, &OculusHandCollider::OnUserInfoUpdated);
}

Task<> OculusHandCollider::_addFinger(xr::Side side) {
    while (!_ovrAvatar || !_ovrAvatar->HandJoint(side, ClassicHandJoint::IndexTip)) co_await Seconds(0.2);
    Node& joint = *_ovrAvatar->HandJoint(side, ClassicHandJoint::IndexTip);
    // A joint that carries its own collider is left as it is, and gets no trigger node, haptics or
    // proximity point from here.
    if (joint.Get<physics::Collider>()) co_return;
    Node& trigger = joint.AddChild(triggerName);
    trigger.tag = triggerTag;
    trigger.SetLayer(scene::LayerByName(triggerLayer));
    auto& capsule = trigger.Add<physics::CapsuleCollider>();
    capsule.SetTrigger();
    capsule.SetDirection(physics::Axis::Z);
    if (vrtkUiPointer) {
        // The fingertip works the panels it points at from close by: while the trigger is held, a press clicks.
        auto& pointer = trigger.Add<toolkit::CanvasPointer>();
        pointer.buttons = toolkit::Rig::OnHand<toolkit::ControllerButtons>(side);
        pointer.activationButton = toolkit::ButtonAlias::TriggerPress;
        pointer.selectionButton = toolkit::ButtonAlias::TriggerPress;
        pointer.clicksOnPress = true;
        pointer.maxLength = 1;
    }
    trigger.SetLocalRotation(Euler(_defaultTriggerRotation));
    trigger.SetLocalPosition({});
    const bool left = side == xr::Side::Left;
    // The capsules sit on opposite sides of their joints along Z: 0.02 on the left, -0.02 on the
    // right. The offset lives in the collider, not in the node, so resetting the node's position
    // after a teleport does not disturb it. The debug marker's inverted flag follows the same
    // sign.
    capsule.SetCenter(left ? -_defaultTriggerPosition : _defaultTriggerPosition);
    (left ? _leftHandCollider : _rightHandCollider) = trigger;
    (left ? _leftCollider : _rightCollider) = capsule;
    capsule.SetRadius(colliderRadius);
    capsule.SetHeight(0.04f);
    // The trigger node follows its finger joint, so its body must be kinematic: forces and
    // collisions must not push it away.
    physics::AddKinematicBody(trigger);
    if (doHaptics) trigger.Add<OculusHandHaptics>();
    if (!joint.Get<interaction::ProximityPoint>()) joint.Add<interaction::ProximityPoint>().pointIndex = left ? 3 : 2;
}

void OculusHandCollider::OnUpdate() {
    for (xr::Side side : xr::kSides) {
        const Ref<physics::CapsuleCollider> capsule = Collider(side);
        if (!capsule || !_ovrAvatar) continue;
        const auto mask = XRInput::MaskOf(side);
        const bool posed = _ovrAvatar->HasCustomPose(side);
        // A custom pose switches the capsule off in either branch. Otherwise the analogue value
        // counts only once the button reads as pressed: pressed at 0.1 stays on, pressed at 0.2 or
        // more goes off, and unpressed is on whatever the axis says.
        const bool on = XRInput::Get(XRInput::Button::IndexTrigger, mask)
                            ? XRInput::Get(XRInput::Axis1D::IndexTrigger, mask) < DisableThreshold && !posed
                            : !posed;
        if (capsule->IsEnabled() != on) capsule->SetEnabled(on);
    }
}

void OculusHandCollider::OnTeleported(const toolkit::Destination&) {
    for (const Ref<Node>& trigger : {_leftHandCollider, _rightHandCollider}) {
        if (!trigger) continue;
        // Puts the node back to the rest pose that _addFinger gave it, dropping any offset from
        // the joint picked up since.
        trigger->SetLocalPosition({});
        trigger->SetLocalRotation(Euler(_defaultTriggerRotation));
    }
}

void OculusHandCollider::OnUserInfoUpdated(const model::UserObject&) {
    // Unsubscribing first makes this run once per enable: the first user info decides whether
    // markers are shown, and later updates are ignored.
    session::SessionManager::Current().OnUserInfoUpdated.Remove(this, &OculusHandCollider::OnUserInfoUpdated);
    const auto& config = session::SessionManager::Current().SessionConfig;
    if (!config || !config->DebugUi) return;
    if (_leftCollider) _addMarker(*_leftCollider, true);
    if (_rightCollider) _addMarker(*_rightCollider, false);
}

void OculusHandCollider::_addMarker(physics::CapsuleCollider& capsule, bool inverted) {
    Node& owner = capsule.GetNode();
    // Any child counts as an existing marker, so a capsule never gets a second one. Another child
    // added to the trigger node would keep the marker from appearing.
    if (!owner.Children().empty()) return;
    const float radius = capsule.Radius();
    Node& marker = owner.AddChild("Sphere", {0, 0, inverted ? radius : -radius});
    auto& renderer = marker.Add<graphics::MeshRenderer>();
    renderer.mesh = graphics::shapes::Sphere(radius);
    renderer.SetMaterial(graphics::theme::Matte(Color::Rgb(0xE0A030)));
}

void OculusHandCollider::OnDestroy() {
    if (_teleport) _teleport->OnTeleported.Remove(this, &OculusHandCollider::OnTeleported);
}

// --- Passthrough.

Task<> OculusPassThroughHandler::_switchOn() {
    co_await Seconds(0.2);
    try {
        core::DeviceInfo::TogglePassTrough(true);
        if (const auto camera = view::CameraManager::CurrentCamera()) {
            // The camera has to clear to a plain colour, because a drawn background would cover
            // the passthrough picture.
            camera->clear = graphics::Clear::Color;
            camera->background = kClear;
        }
        Log::Info("OculusPassThroughHandler: Passthrough done");
    } catch (const std::exception&) {
        // A failure is logged and ends here, so it does not leave the routine.
        Log::CurrentException("OculusPassThroughHandler");
    }
}

void OculusPassThroughHandler::OnDestroy() {
    core::DeviceInfo::TogglePassTrough(false);
}

// --- The older avatar's layers, controller textures and labels.

void OculusToggleAvatarPartVisibility::_textureStep() {
    // Works as a small state machine that calls itself again every 0.3 seconds: it starts _setUp
    // once, then looks for the controller's generation, and when the index is known, applies
    // textures and labels and stops. Cancelling first keeps a single call pending when OnEnable
    // arrives while one is still waiting.
    CancelCalls("TextureStep");
    if (_initialized && GetNode().IsActive() && _controllerIndex >= 0) {
        // Clears the routines and labels of an earlier pass, so that applying again does not
        // double them.
        _stopRoutines();
        const std::shared_ptr<graphics::Texture> textures[] = {textureRiftOld, textureAlbedoQuest, textureAlbedoQuest2};
        const std::string labels[] = {labelRiftOld, labelQuest, labelQuest2};
        for (const auto& model : _touchControllers) {
            if (!model) continue;
            const auto parts = model->RenderParts();
            // A part's position in the model stands for its generation, so part i takes texture i,
            // and parts after the third are left alone. Hidden parts get a routine too, since
            // _texture waits until their renderer is enabled. Only the detected generation gets a
            // label.
            for (size_t i = 0; i < parts.size() && i < 3; ++i)
                _cos.push_back(Run(_texture(parts[i]->Renderer(), textures[i])));
            _addLabel(labels[_controllerIndex], *model, _controllerIndex);
        }
        return;
    }
    if (_initialized) {
        if (const int index = _findControllerIndex(); index >= 0) _controllerIndex = index;
    } else if (!_settingUp) {
        // _setUp can wait through many steps. This flag stops each of them from starting another.
        _settingUp = true;
        Run(_setUp());
    }
    CallAfter("TextureStep", 0.3f, {this, &OculusToggleAvatarPartVisibility::_textureStep});
}

Task<> OculusToggleAvatarPartVisibility::_setUp() {
    // The body alone is not enough: _setLayers works on render parts, and would have nothing to
    // move while the body has none.
    while (!(_avatarBody = GetNode().GetInChildren<classic::ClassicAvatarBody>(scene::Search::All)) ||
           _avatarBody->RenderParts().empty())
        co_await Seconds(0.2);
    co_await Seconds(0.1);
    if (_touchControllers.empty()) {
        _touchControllers = GetNode().GetAllInChildren<classic::ClassicControllerModel>(scene::Search::All);
        co_await NextFrame();
    }
    _initialized = true;
    _settingUp = false;
    _setLayers();
    co_await Seconds(1);
}

void OculusToggleAvatarPartVisibility::_setLayers() {
    const auto put = [](const Ref<classic::ClassicPart>& part, int layer) {
        if (!part) return;
        // The layer goes on the nodes of the render parts, not on the node of the piece that holds
        // them.
        for (const auto& renderPart : part->RenderParts()) renderPart->GetNode().SetLayer(layer);
    };
    Node& root = GetNode();
    put(root.GetInChildren<classic::ClassicAvatarBody>(scene::Search::All), body);
    put(root.GetInChildren<classic::ClassicAvatarHand>(scene::Search::All), hands);
    put(root.GetInChildren<classic::ClassicAvatarBase>(scene::Search::All), baseLayer);
    put(root.GetInChildren<classic::ClassicControllerModel>(scene::Search::All), controllers);
}

int OculusToggleAvatarPartVisibility::_findControllerIndex() {
    const auto firstEnabled = [](const classic::ClassicControllerModel& model) {
        const auto parts = model.RenderParts();
        for (size_t i = 0; i < parts.size(); ++i) {
            // The position of the first enabled renderer is the answer: with three parts of which
            // only the second is enabled, the result is 1, which selects labelQuest.
            if (parts[i]->Renderer() && parts[i]->Renderer()->IsEnabled()) return int(i);
        }
        return -1;
    };
    // Until two models are known and the first has parts, the search is repeated and -1 makes
    // _textureStep try again later.
    if (_touchControllers.size() < 2 || !_touchControllers[0] || _touchControllers[0]->RenderParts().empty()) {
        _touchControllers = GetNode().GetAllInChildren<classic::ClassicControllerModel>(scene::Search::All);
        return -1;
    }
    const int first = firstEnabled(*_touchControllers[0]);
    // The second controller is asked only when the first shows nothing, so one visible controller
    // is enough to detect the generation.
    return first >= 0 ? first : _touchControllers[1] ? firstEnabled(*_touchControllers[1]) : -1;
}

Task<> OculusToggleAvatarPartVisibility::_texture(Ref<graphics::Renderer> renderer,
                                                  std::shared_ptr<graphics::Texture> texture) {
    while (renderer && !renderer->IsEnabled()) co_await NextFrame();
    // Applied again every half second, so a texture, alpha or blend mode that something else sets
    // meanwhile is soon overridden. The routine ends when the renderer is gone or this component
    // is no longer active.
    while (renderer && IsActiveAndEnabled()) {
        if (const auto material = renderer->SharedMaterial()) {
            // _Albedo is preferred over _MainTex. A material with neither keeps its textures, but
            // still gets the alpha where it has one, and the transparent mode.
            const char* slot = material->HasProperty("_Albedo")    ? "_Albedo"
                               : material->HasProperty("_MainTex") ? "_MainTex"
                                                                   : nullptr;
            if (slot && texture && material->GetTexture(slot) != texture) material->SetTexture(slot, texture);
            if (material->HasProperty("_Alpha")) material->SetFloat("_Alpha", 0.4f);
            rendering::MaterialHelper::SetMaterialRenderingMode(*material,
                                                                rendering::MaterialHelper::BlendMode::Transparent);
        }
        co_await Seconds(0.5);
    }
}

void OculusToggleAvatarPartVisibility::_addLabel(const std::string& label, classic::ClassicControllerModel& model,
                                                 int index) {
    if (label.empty()) return;
    const auto parts = model.RenderParts();
    // A model with fewer parts than the detected index has nothing to hang the label on, so it
    // goes without.
    if (size_t(index) >= parts.size()) return;
    Node& node = parts[size_t(index)]->GetNode().AddChild("ButtonLabel", {0, 0.03f, 0});
    auto& text = node.Add<graphics::TextRenderer>();
    text.text = label;
    if (model.side == xr::Side::Left) node.SetLocalScale({-1, 1, 1});
    // The label and its routine are both recorded, because _stopRoutines can only undo what these
    // lists hold.
    _labels.push_back(node);
    _cos.push_back(Run(_followVisibility(node, parts[size_t(index)]->Renderer())));
}

Task<> OculusToggleAvatarPartVisibility::_followVisibility(Ref<Node> label, Ref<graphics::Renderer> renderer) {
    // The loop ends once the label has been destroyed. Until then the label is shown exactly when
    // its part is, with a lag of up to half a second.
    while (label) {
        const bool shown = renderer && renderer->IsEnabled();
        if (label->IsActiveSelf() != shown) label->SetActive(shown);
        co_await Seconds(0.5);
    }
}

void OculusToggleAvatarPartVisibility::OnDisable() {
    _stopRoutines();
    // Forgetting the index makes the next enable detect the controller again, while _initialized
    // stays set, so the layers and the first search are not repeated.
    _controllerIndex = -1;
}

void OculusToggleAvatarPartVisibility::_stopRoutines() {
    // Routines are cancelled before the labels go, so none is left running for a destroyed label.
    for (const Task<>& routine : _cos) routine.Cancel();
    _cos.clear();
    for (const Ref<Node>& label : _labels) {
        if (label) label->Destroy();
    }
    _labels.clear();
}

// --- Controllers out of the way of what is held.

void OculusToggleControllerOnGrab::OnStart() {
    _grabberLeft = toolkit::Rig::OnHand<toolkit::Grabber>(xr::Side::Left);
    _grabberRight = toolkit::Rig::OnHand<toolkit::Grabber>(xr::Side::Right);
    // Each hand is wired separately: without a grabber on one side, that controller is simply
    // never toggled.
    if (_grabberLeft) {
        _grabberLeft->OnGrabbed.Add(this, &OculusToggleControllerOnGrab::_grabbedLeft);
        _grabberLeft->OnReleased.Add(this, &OculusToggleControllerOnGrab::_releasedLeft);
    }
    if (_grabberRight) {
        _grabberRight->OnGrabbed.Add(this, &OculusToggleControllerOnGrab::_grabbedRight);
        _grabberRight->OnReleased.Add(this, &OculusToggleControllerOnGrab::_releasedRight);
    }
}

void OculusToggleControllerOnGrab::_show(xr::Side side, bool state) {
    // OnCreate only looks on this component's own node. If that found nothing, the search below
    // the set-up boundaries is repeated at each grab or release until an avatar turns up, and
    // events before then have no effect.
    if (!_avatar) {
        if (const Ref<Node> boundaries = interaction::XRHelper::getSetupBoundaries())
            _avatar = boundaries->GetInChildren<ClassicAvatar>(scene::Search::All);
    }
    if (!_avatar) return;
    side == xr::Side::Right ? _avatar->ShowRightController(state) : _avatar->ShowLeftController(state);
}

Ref<graphics::Camera> CustomPhysicsRaycaster::eventCamera() const {
    // Looked up at each call and not kept, so a change of camera applies from the next call on.
    return view::CameraManager::CurrentCamera();
}

}  // namespace atrium::avatar
