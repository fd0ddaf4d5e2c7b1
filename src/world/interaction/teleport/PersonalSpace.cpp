/*
 * Provides the distances to keep and fits each avatar's capsule to the one set for the workspace.
 * `_apply` runs when the session's configuration is loaded, asks `PersonalSpace` for the distance
 * and sizes the collider. Capsules of other users are listed in `Active`, from which
 * `DestinationProxy` reads them.
 */
#include "world/interaction/teleport/PersonalSpace.h"

#include "foundation/session/SessionManager.h"

namespace atrium::interaction {

using session::SessionManager;

float DistancesConfig::WorkspacePlayerDistance() {
    const SessionManager& session = SessionManager::Current();
    if (!session.workspaceConfigLoaded || !session.SessionConfig) return 0;
    // Also stores the value, which is the one `MaxDistance` compares; until this has run, that
    // counts it as 0.
    return workspacePlayerDistance = session.SessionConfig->workSpacePlayerDistance;
}

float DistancesConfig::MaxDistance() const {
    return std::max({workspacePlayerDistance, wallDistance, leanOverDistance, interactableObjectDistance});
}

void PersonalSpace::OnCreate() {
    Instance() = this;
    // Held separately, so that `OnDestroy` unsubscribes from the same object even if
    // `distancesConfig` was replaced meanwhile.
    _watched = distancesConfig;
    if (_watched) _watched->OnValidated.Add(this, [this] { OnValuesChanged(); });
}

void PersonalSpace::OnDestroy() {
    if (_watched) _watched->OnValidated.RemoveAll(this);
}

float PersonalSpace::GetDistanceByType(DistanceQueryType type) {
    if (!distancesConfig) return 0;
    DistancesConfig& config = *distancesConfig;
    using enum DistanceQueryType;
    switch (type) {
        case WorkspacePlayerDistance: return config.WorkspacePlayerDistance();
        case WallDistance: return config.wallDistance;
        case LeanOverDistance: return config.leanOverDistance;
        case InteractableObjectDistance: return config.interactableObjectDistance;
        case MaxDistance: return config.MaxDistance();
        default: return config.defaultDistance;
    }
}

void PersonalSpaceCollider::SetColliderSize(float radius) {
    float height = 2 * radius + colliderHeight;
    Vec3 center = Collider->Center();
    Collider->SetRadius(radius);
    Collider->SetHeight(height);
    // Puts the centre of the upper cap at `zOffset`, whatever the radius. With a radius of 0.5, a
    // `colliderHeight` of 1 and no offset, the capsule reaches from -1.5 to 0.5.
    Collider->SetCenter({center.x, zOffset + radius - height / 2, center.z});
}

void PersonalSpaceCollider::OnStart() {
    Collider = Require<physics::CapsuleCollider>();
    // The configuration may have been loaded before this avatar appeared, so the event alone would
    // not do.
    if (SessionManager::Current().workspaceConfigLoaded) _apply();
    SessionManager::Current().OnWorkspaceConfigLoaded.Add(this, &PersonalSpaceCollider::_apply);
    // Returns before the listing below, so that users are not pushed away from their own capsule.
    if (isLocal) return GetNode().SetLayer(scene::layer::kIgnoreRaycast);
    Active().emplace_back(this);
}

void PersonalSpaceCollider::_apply() {
    const auto& config = SessionManager::Current().SessionConfig;
    Collider->SetEnabled(config && config->privateDistanceEnabled);
    Ref<PersonalSpace> space = PersonalSpace::Instance();
    if (space && Collider->IsEnabled())
        SetColliderSize(space->GetDistanceByType(PersonalSpace::DistanceQueryType::WorkspacePlayerDistance));
}

}  // namespace atrium::interaction
