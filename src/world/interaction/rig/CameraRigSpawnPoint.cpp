#include "world/interaction/rig/CameraRigSpawnPoint.h"

#include "platform/toolkit/rig/Rig.h"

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
    if (!area || (compensateOffset && !head)) return;
    if (compensateOffset) {
        area->SetPosition(position + ProjectOnPlane(area->Position() - head->Position(), kUp));
        area->RotateAround(head->Position(), kUp, rotation.y - ToEuler(head->Rotation()).y);
    } else {
        area->SetWorldPose({position, Euler(rotation)});
    }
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
    if (initTime == Timing::Start) Spawn();
}

Task<> CameraRigSpawnPoint::_spawn() {
    while (!Rig::PlayArea()) co_await Seconds(kRetrySeconds);
    SpawnToLocation(GetNode().Position(), ToEuler(GetNode().Rotation()), compensateOffset);
}

}  // namespace atrium::interaction
