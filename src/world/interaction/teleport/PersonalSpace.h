#pragma once

#include "platform/base/Asset.h"
#include "platform/physics/Colliders.h"

namespace atrium::interaction {

/// The distances that the app knows, in metres.
struct DistancesConfig : Asset {
    float defaultDistance = 0.5f, wallDistance = 0.2f, leanOverDistance = 0.3f, interactableObjectDistance = 0.4f;
    /// The last that was taken from the workspace.
    float workspacePlayerDistance = 0;

    /// 0 until the workspace's configuration is there.
    float WorkspacePlayerDistance();
    float MaxDistance() const;

    /// Raised when its values are edited.
    Event<> OnValidated;
};

class PersonalSpace : public scene::Component {
public:
    enum class DistanceQueryType {
        DefaultDistance,
        WorkspacePlayerDistance,
        WallDistance,
        LeanOverDistance,
        InteractableObjectDistance,
        MaxDistance
    };

    static Ref<PersonalSpace>& Instance() { return Slot<Ref<PersonalSpace>>(); }

    /// Without one, every distance is 0.
    std::shared_ptr<DistancesConfig> distancesConfig = std::make_shared<DistancesConfig>();
    /// Raised when the distances are edited.
    Event<> OnValuesChanged;

    float GetDistanceByType(DistanceQueryType type);

private:
    void OnCreate() override;
    void OnDestroy() override;
    std::shared_ptr<DistancesConfig> _watched;
};

/// On an avatar: sizes the capsule beside it, into which nobody else can teleport.
class PersonalSpaceCollider : public scene::Component {
public:
    /// Those of other users.
    static std::vector<Ref<PersonalSpaceCollider>>& Active() { return Slot<std::vector<Ref<PersonalSpaceCollider>>>(); }

    /// Set before the first frame, on the user's own avatar.
    bool isLocal = false;
    /// The radius to size the capsule with while its values are edited, away from any workspace.
    float personalTestRadius = 0.5f;
    float colliderHeight = 1;
    /// Upwards.
    float zOffset = 0;
    Ref<physics::CapsuleCollider> Collider;

    void SetColliderSize(float radius);
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(personalTestRadius, colliderHeight, zOffset); }

private:
    void OnStart() override;
    void OnDestroy() override { std::erase(Active(), this); }
    void _apply();
};

}  // namespace atrium::interaction
