#include "world/interaction/rig/BuildRig.h"

#include "platform/physics/Physics.h"
#include "platform/toolkit/rig/BasicRig.h"
#include "world/interaction/rig/ControllerManager.h"
#include "world/interaction/rig/RotatePlayArea.h"
#include "world/interaction/rig/SeatedManager.h"
#include "world/interaction/rig/XRRig.h"
#include "world/interaction/summon/SummonPlayers.h"

namespace atrium::interaction {

void BuildRig(scene::Node& root) {
    toolkit::BuildRig(root, {.pointsAtCanvases = true});
    toolkit::Rig& rig = *root.Get<toolkit::Rig>();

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
    AddSummoning(root, *rig.rightHand);
}

}  // namespace atrium::interaction
