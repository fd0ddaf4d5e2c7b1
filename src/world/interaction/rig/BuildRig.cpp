#include "world/interaction/rig/BuildRig.h"

#include "platform/physics/Physics.h"
#include "platform/toolkit/rig/BasicRig.h"
#include "world/interaction/grab/GrabHelpers.h"
#include "world/interaction/input/VRTK_XRHandControllerEvents.h"
#include "world/interaction/locomotion/CameraYController.h"
#include "world/interaction/pointer/HandedInputSelector.h"
#include "world/interaction/rig/ControllerManager.h"
#include "world/interaction/rig/RotatePlayArea.h"
#include "world/interaction/rig/SeatedManager.h"
#include "world/interaction/rig/XRRig.h"
#include "world/interaction/summon/SummonPlayers.h"
#include "world/interaction/teleport/PersonalSpace.h"
#include "world/interaction/teleport/VRTK_Custom_BezierPointerRenderer.h"

namespace atrium::interaction {

namespace {

void AddButtons(scene::Node& hand, xr::Side) {
    hand.Add<VRTK_XRHandControllerEvents>([](auto& buttons) {
        buttons.Map(xr::Gesture::Pinch(xr::Finger::Middle), toolkit::ButtonAlias::PrimaryPress);
        buttons.Map(xr::Gesture::Pinch(xr::Finger::Index), toolkit::ButtonAlias::StickPress);
        buttons.Map(xr::Gesture::Fist(), toolkit::ButtonAlias::GripPress);
    });
}

void AddArc(scene::Node& hand, xr::Side) {
    hand.Add<VRTK_Custom_BezierPointerRenderer>([](auto& arc) {
        arc.ignoredLayers |= scene::MaskOf(scene::layer::kLocalAvatar);
        arc.lineWidth = 0.015f;
    });
}

}  // namespace

void BuildRig(scene::Node& root) {
    toolkit::BuildRig(root, {.addButtons = AddButtons, .addBeam = AddArc});
    toolkit::Rig& rig = *root.Get<toolkit::Rig>();

    for (const Ref<scene::Node>& hand : {rig.leftHand, rig.rightHand}) {
        hand->Add<ToggleControllerOnGrab>();
        hand->Add<VRTK_FixAttachPoint>();
    }

    scene::Node& trigger = rig.head->AddChild("HeadTrigger");
    trigger.tag = "HMD_Trigger";
    trigger.SetLayer(scene::layer::kIgnoreRaycast);
    toolkit::PlayerPart::Mark(trigger, toolkit::PlayerPart::Kind::Collider);
    physics::AddKinematicBody(trigger);
    physics::AddSphereCollider(trigger, 0.1f).SetTrigger();

    root.Add<XRRig>([&](XRRig& record) {
        record.cameraTransform = rig.head;
        record.leftHandTransform = rig.leftHand;
        record.rightHandTransform = rig.rightHand;
    });
    root.Add<XRInputManager>();
    root.Add<ControllerManager>();
    root.Add<SeatedManager>();
    root.Add<RotatePlayArea>();
    root.Add<PersonalSpace>();
    root.Add<CameraYController>();
    root.Add<CameraWalkController>();
    AddPointerRay(root);
    AddSummoning(root, *rig.rightHand);
}

}  // namespace atrium::interaction
