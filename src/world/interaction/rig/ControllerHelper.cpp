/*
 * Decides which controller visuals are shown for each hand. `ControllerHelper` looks at the
 * headset's model and at the input state in every update, and activates the matching model node
 * for its own hand. `ControllerHelp` works apart from it: a named repeating call polls the
 * tracking of one controller and switches the overlay's children when the answer changes.
 */
#include "world/interaction/rig/ControllerHelper.h"

#include "foundation/core/device/DeviceInfo.h"
#include "foundation/session/Startup.h"
#include "platform/xr/IHeadset.h"
#include "platform/xr/Tracking.h"

namespace atrium::interaction {

namespace {

using Model = core::DeviceModelEnum;

bool IsOneOf(Model model, std::initializer_list<Model> models) {
    return std::ranges::find(models, model) != models.end();
}

/// A desktop's hands follow the mouse and keys: it has no controller whose buttons the help could name.
bool AtDesktop() {
    const auto* headset = FindPort<xr::IHeadset>();
    return headset && headset->Facts().isDesktop;
}

}  // namespace

void ControllerHelper::OnStart() {
    Ref<scene::Node> parent = GetNode().Parent();
    // Without a grandparent `_parent` stays empty; `_isInUse` then answers false and the models
    // stay hidden.
    _parent = parent ? parent->Parent() : nullptr;
    auto* headset = FindPort<xr::IHeadset>();
    // Read once, at the start; a headset that begins to run later does not change it.
    _handTrackingEnabled = headset && headset->IsRunning() && headset->Facts().hasHandTracking;
    bool isRight = hand == XRInput::Controller::RController;
    bool isLeft = hand == XRInput::Controller::LController;
    auto other =
        isRight ? std::array{quest2ControllerLeft, touchPlusControllerLeft, touchProControllerLeft, pico4ControllerLeft}
        : isLeft
            ? std::array{quest2ControllerRight, touchPlusControllerRight, touchProControllerRight, pico4ControllerRight}
            : std::array<Ref<scene::Node>, 4>{};
    // Each helper refers to the models of both hands, but `OnUpdate` only switches those of its
    // own, so the opposite ones are put away here. For any other `hand` the array holds empty
    // nodes and nothing happens.
    for (const Ref<scene::Node>& model : other) {
        if (model) model->SetActive(false);
    }
}

bool ControllerHelper::_isInUse(xr::Side side) const {
    if (!XRInput::ControllerOn(side).currentState.IsConnected) return false;
    // A tracked bare hand wins over a connected controller, but only where hand tracking was found
    // at the start.
    if (_handTrackingEnabled && XRInput::HandOn(side).currentState.IsTracked) return false;
    // An anchor at or near its parent's origin counts as not in use. The limit is on the squared
    // length: an offset of 0.03 gives 0.0009 and fails, 0.04 gives 0.0016 and passes.
    return _parent && SquaredLength(_parent->LocalPosition()) > 0.001f;
}

void ControllerHelper::OnUpdate() {
    // Until the app is ready and the model is known, the nodes keep whatever state they have.
    if (!session::Startup::Current().isReady || core::DeviceInfo::DeviceModel() == Model::Unknown) return;
    if (hand != XRInput::Controller::LController && hand != XRInput::Controller::RController) return;
    bool isLeft = hand == XRInput::Controller::LController;
    bool inUse = _isInUse(isLeft ? xr::Side::Left : xr::Side::Right);
    Model model = core::DeviceInfo::DeviceModel();
    bool isQuest2 = IsOneOf(model, {Model::Oculus_Quest_2, Model::Oculus_Link_Quest_2});
    bool isQuest3 = IsOneOf(
        model, {Model::Meta_Quest_3, Model::Meta_Link_Quest_3, Model::Meta_Quest_3S, Model::Meta_Link_Quest_3S});
    bool isQuestPro = IsOneOf(model, {Model::Meta_Quest_Pro, Model::Meta_Link_Quest_Pro});
    // Pico is told by its manufacturer rather than by a list of models.
    bool isPico = core::DeviceInfo::DeviceManufacturer() == core::ManufacturerEnum::Pico;
    auto show = [&](const Ref<scene::Node>& left, const Ref<scene::Node>& right, bool active) {
        const Ref<scene::Node>& node = isLeft ? left : right;
        // Compares first, so that a node is only switched on a change and not in every frame.
        if (node && node->IsActiveSelf() != active) node->SetActive(active);
    };
    // All four calls run each time, so the ones that do not match hide their node: on a Quest 3 in
    // use, only the second passes true. A headset that matches none shows no model.
    show(quest2ControllerLeft, quest2ControllerRight, inUse && isQuest2);
    show(touchPlusControllerLeft, touchPlusControllerRight, inUse && isQuest3);
    show(touchProControllerLeft, touchProControllerRight, inUse && isQuestPro);
    show(pico4ControllerLeft, pico4ControllerRight, inUse && isPico);
}

void ControllerHelper::ListFields(Fields& fields) {
    ATRIUM_FIELDS(quest2ControllerLeft, quest2ControllerRight, touchPlusControllerLeft, touchPlusControllerRight,
                  touchProControllerLeft, touchProControllerRight, pico4ControllerLeft, pico4ControllerRight, hand);
}

void ControllerHelp::OnCreate() {
    // The field starts out as the right hand, so the side is settled here from `isLeft`.
    device = xr::NodeDevice::At(isLeft ? xr::Side::Left : xr::Side::Right);
    // The list is taken once; a child added later is not switched.
    _children = GetNode().Children();
    for (const Ref<scene::Node>& child : _children) {
        if (isLeft) {
            Vec3 position = child->LocalPosition();
            // Only the position is mirrored, so a child at x 0.05 goes to -0.05 and keeps its
            // rotation.
            child->SetLocalPosition({-position.x, position.y, position.z});
        }
        child->SetActive(false);
    }
}

void ControllerHelp::OnEnable() {
    _show(!AtDesktop());
    CallEvery("check", 0, kCheckSeconds, {this, &ControllerHelp::_check});
}

void ControllerHelp::OnDisable() {
    _show(false);
    CancelCalls("check");
}

void ControllerHelp::_check() {
    // Timed calls also fire while disabled.
    if (!IsActiveAndEnabled()) return;
    if (!device.IsValid()) return;
    // A reading without a value counts as not tracked.
    bool isTracked = !AtDesktop() && device.ReadBool("isTracked").value_or(false);
    if (isTracked == _controllerIsVisible) return;
    _controllerIsVisible = isTracked;
    _show(_controllerIsVisible);
}

void ControllerHelp::_show(bool visible) {
    for (const Ref<scene::Node>& child : _children) {
        if (child) child->SetActive(visible);
    }
}

}  // namespace atrium::interaction
