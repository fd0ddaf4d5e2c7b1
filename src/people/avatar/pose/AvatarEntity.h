#pragma once

#include "people/avatar/pose/Skeleton.h"
#include "platform/scene/Component.h"

namespace atrium::avatar {

/// An avatar's pose. The local one takes it from the rig each frame; any other is driven from outside.
class AvatarEntity : public scene::Component {
public:
    bool isLocal = false;
    std::vector<Ref<scene::Node>> body, leftHand, rightHand;
    /// Squeezed flat for a blink.
    Ref<scene::Node> eyes;
    /// Opened by the jaw's weight, and widened or rounded by the lips'.
    Ref<scene::Node> mouth;
    /// Where the voice comes from: below the head joint, or beside the rig's head for the local avatar.
    Ref<scene::Node> mouthAnchor;

    const AvatarDataModel& DataModel() const { return _model; }
    void Drive(const AvatarDataModel& model);

private:
    void OnUpdate() override;
    void _followHead(const Pose& head);
    void _blink();
    void _askProviders();

    AvatarDataModel _model;
    float _bodyYaw = 0;
    double _blinkStart = 0, _blinkEnd = 0;
    size_t _blinks = 0;
};

}  // namespace atrium::avatar
