/*
 * Moves the play area so that the user ends up at a chosen pose. Enabling or starting the
 * component begins a spawn, as `initTime` selects, and the spawn waits for a rig before it calls
 * the static placing method. A completed placing fires one event that all spawn points share.
 */
#include "world/interaction/rig/CameraRigSpawnPoint.h"

#include "foundation/model/config/AppConfig.h"
#include "foundation/session/SessionManager.h"
#include "platform/physics/Body.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/rig/Rig.h"
#include "world/interaction/locomotion/CameraYController.h"

namespace atrium::interaction {

using toolkit::Rig;

namespace {

constexpr float kRetrySeconds = 0.2f;

struct SpawnNews {
    Event<> OnSpawned;
};

}  // namespace

void CameraRigSpawnPoint::SpawnToLocation(Vec3 position, Vec3 rotation, bool compensateOffset) {
    Ref<scene::Node> area = Rig::PlayArea(), head = Rig::Head();
    // Nothing moves and `OnSpawned` stays silent when a node that the placing needs is absent.
    if (!area || (compensateOffset && !head)) return;
    if (compensateOffset) {
        // Flattening the offset keeps the area's height at `position.y`. With the area at (1, 0,
        // 1), the head at (1.5, 1.7, 1) and a target of (10, 0, 10), the area goes to (9.5, 0,
        // 10).
        area->SetPosition(position + ProjectOnPlane(area->Position() - head->Position(), kUp));
        // Turns by the difference in yaw: a head at 30 degrees and a target of 90 give a turn of
        // 60.
        area->RotateAround(head->Position(), kUp, rotation.y - ToEuler(head->Rotation()).y);
    } else {
        area->SetWorldPose({position, Euler(rotation)});
    }
    // Or the next physics step would pull the rig back.
    if (auto body = area->Get<physics::Body>()) {
        body->SetPosition(area->Position());
        body->SetRotation(area->Rotation());
    }
    Ref<CameraYController> heights = CameraYController::GetInstance();
    if (session::SessionManager::IsDebug() &&
        model::AppConfig::DevelopmentBranch() != model::DevelopmentBranchEnum::Production && heights)
        heights->ApplyOffsetAfterTeleport();
    OnSpawned()();
}

Event<>& CameraRigSpawnPoint::OnSpawned() {
    return Slot<SpawnNews>().OnSpawned;
}

void CameraRigSpawnPoint::OnEnable() {
    if (initTime == Timing::OnEnable) Spawn();
}

void CameraRigSpawnPoint::OnStart() {
    if (boundary) boundary->DestroyNow();
    if (player) player->DestroyNow();
    _start();
}

Task<> CameraRigSpawnPoint::_start() {
    // A point in a scene that is still loading waits for it.
    for (;;) {
        auto loaded = scene::LoadedScenes();
        if (std::ranges::any_of(loaded, [&](const Ref<scene::Scene>& each) { return each == &GetNode().GetScene(); }))
            break;
        co_await NextFrame();
    }
    if (initTime == Timing::Start) Spawn();
}

Task<> CameraRigSpawnPoint::_spawn() {
    while (!Rig::PlayArea()) co_await Seconds(kRetrySeconds);
    // The node's pose is read after the wait, so a point that moved meanwhile counts where it is
    // now.
    SpawnToLocation(GetNode().Position(), ToEuler(GetNode().Rotation()), compensateOffset);
}

}  // namespace atrium::interaction
