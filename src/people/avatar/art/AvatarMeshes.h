#pragma once

#include "foundation/model/user/AvatarLook.h"
#include "people/avatar/pose/Skeleton.h"
#include "platform/graphics/Mesh.h"

namespace atrium::avatar {

/// The middle of the skull, as seen from the head joint.
inline constexpr Vec3 kSkullInHead{0, 0.09f, 0.01f};

/// A look as meshes. They are coloured by vertex, so that all avatars share one material.
struct AvatarMeshes {
    explicit AvatarMeshes(const model::AvatarLook& look);

    /// About the middle of the skull.
    std::shared_ptr<graphics::Mesh> head, eyes;
    /// About the chest joint.
    std::shared_ptr<graphics::Mesh> torso;
    /// Skinned to the hand's joints.
    std::shared_ptr<graphics::Mesh> leftHand, rightHand;
};

}  // namespace atrium::avatar
