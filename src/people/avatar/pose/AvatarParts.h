#pragma once

#include <functional>
#include <span>

#include "platform/scene/Node.h"

namespace atrium::avatar {

/// Writes face weights into the local avatar's pose, once a frame; from there the pose stream carries them to the
/// others. Any component below the local avatar may be one.
class IAvatarBlendShapeProvider {
public:
    virtual ~IAvatarBlendShapeProvider() = default;
    virtual bool IsTracked() const = 0;
    virtual void SetTracked(bool tracked) = 0;
    /// The weights by `FaceSlot`, from 0 to 100, written in place.
    virtual void UpdatePose(std::span<float> faceWeights) = 0;
};

/// What other modules put on every avatar, local or not, once its own parts stand. `mouth` is the node that
/// follows the mouth.
using AvatarPartBuilder = std::function<void(scene::Node& avatar, scene::Node& mouth, bool isLocal)>;
void AddAvatarParts(AvatarPartBuilder builder);
const std::vector<AvatarPartBuilder>& AvatarPartBuilders();

}  // namespace atrium::avatar
