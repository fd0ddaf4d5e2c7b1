#pragma once

#include <memory>

#include "foundation/model/media/MediaDisplay.h"
#include "platform/scene/Component.h"

namespace atrium::graphics {
class Texture;
}
namespace atrium::model {
struct MediaNode;
}
namespace atrium::media {
class VRVideoPlayback;
}
namespace atrium::video {
class FramePlayer;
}

namespace atrium::drawing {

class ToolSticky;

/// Shows one picture or video on the surface of the note that it stands on.
class StickyNoteMediaDisplay : public scene::Component, public model::IMediaDisplay {
public:
    /// Shows the container's first element, when it is a picture or a video.
    void SetMediaToDisplay(const model::MediaContainer& mediaContainer, bool isAsync);
    /// A note takes no shared media: this throws.
    void SetMediaToDisplay(const model::MediaContainer& container, model::SyncOption syncOption, bool playInstant,
                           bool setAsGlobal) override;
    void ShowMedia() override;
    void HideMedia() override;
    void RemoveMediaContainer() override;
    bool IsMediaVisible() const override { return _isVisible; }
    const std::shared_ptr<model::MediaNode>& ShownNode() const { return _mediaNode; }

private:
    void OnStart() override;

    void _onVideoStarted(video::FramePlayer& player);
    void _onImageLoaded(std::shared_ptr<graphics::Texture> texture);
    Task<> _loadImage(std::shared_ptr<model::MediaNode> node);

    std::shared_ptr<model::MediaContainer> _mediaContainer;
    std::shared_ptr<model::MediaNode> _mediaNode;
    Ref<ToolSticky> _attachedSticky;
    Ref<media::VRVideoPlayback> _vrVideoPlayback;
    bool _isVisible = false;
};

}  // namespace atrium::drawing
