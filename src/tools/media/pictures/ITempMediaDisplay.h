#pragma once

#include <memory>

#include "platform/base/Action.h"
#include "platform/base/Math.h"

namespace atrium::model {
struct MediaNode;
}

namespace atrium::media {

/// What the media lists and the spawned pictures show a node through.
class ITempMediaDisplay {
public:
    virtual ~ITempMediaDisplay() = default;

    /// `onTextureLoaded` gets the shown quad's scale. `playInstant` and `setAsGlobal` are for displays that play.
    virtual ITempMediaDisplay& ShowMediaNode(std::shared_ptr<model::MediaNode> node, Action<Vec3> onTextureLoaded,
                                             bool playInstant, bool setAsGlobal) = 0;
    /// After a change of size.
    virtual void UpdateTexture() = 0;
};

}  // namespace atrium::media
