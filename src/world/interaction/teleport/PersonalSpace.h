#pragma once

#include "platform/physics/Colliders.h"

namespace atrium::interaction {

struct DistancesConfig {
    float defaultDistance = 0.5f, wallDistance = 0.2f, leanOverDistance = 0.3f, interactableObjectDistance = 0.4f;
    /// The last that was taken from the workspace.
    float workspacePlayerDistance = 0;

    /// 0 until the workspace's configuration is there.
    float WorkspacePlayerDistance();
    float MaxDistance() const;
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

    DistancesConfig distancesConfig;

    float GetDistanceByType(DistanceQueryType type);

private:
    void OnCreate() override { Instance() = this; }
};

/// On an avatar: sizes the capsule beside it, into which nobody else can teleport.
class PersonalSpaceCollider : public scene::Component {
public:
    /// Those of other users.
    static std::vector<Ref<PersonalSpaceCollider>>& Active() { return Slot<std::vector<Ref<PersonalSpaceCollider>>>(); }

    /// Set before the first frame, on the user's own avatar.
    bool isLocal = false;
    float colliderHeight = 1;
    /// Upwards.
    float zOffset = 0;
    Ref<physics::CapsuleCollider> Collider;

    void SetColliderSize(float radius);
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(colliderHeight, zOffset); }

private:
    void OnStart() override;
    void OnDestroy() override { std::erase(Active(), this); }
    void _apply();
};

}  // namespace atrium::interaction
