#pragma once

#include "platform/base/Event.h"
#include "platform/base/Ref.h"

namespace atrium::scene {
class Node;
}

namespace atrium::editor {

/// What the mirror panel needs of the wardrobe it stands in: whether the user is there, news of coming and going,
/// and where the edited avatar stands.
class IWardrobeSpot {
public:
    virtual ~IWardrobeSpot() = default;
    virtual bool IsActive() const = 0;
    virtual Event<>& OnEnterZone() = 0;
    virtual Event<>& OnExitZone() = 0;
    /// To the location, or back to the wardrobe's own place without one.
    virtual void SetMirrorAvatarPosition(Ref<scene::Node> location) = 0;
};

}  // namespace atrium::editor
