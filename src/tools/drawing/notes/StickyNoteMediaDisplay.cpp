/*
 * Puts the first element of a media container on the note beside it, a picture as the note's
 * albedo texture and a video through the playback component on the same node. Setting media stores
 * the node and shows it at once if its type is supported. Both paths finish later, a picture when
 * its texture has loaded and a video when playback starts, and only then is the note's aspect
 * ratio adjusted.
 */
#include "tools/drawing/notes/StickyNoteMediaDisplay.h"

#include <stdexcept>

#include "foundation/api/pictures/ZarnPictureInformationProvider.h"
#include "foundation/model/media/MediaContainer.h"
#include "foundation/model/media/MediaDisplayHelper.h"
#include "foundation/model/media/MediaNode.h"
#include "platform/graphics/Texture.h"
#include "platform/video/FramePlayer.h"
#include "tools/drawing/notes/ToolSticky.h"
#include "tools/media/video/VRVideoPlayback.h"

namespace atrium::drawing {

using model::MediaType;

namespace {

bool IsShown(const model::MediaNode& node) {
    return node.MediaType == MediaType::Image || node.MediaType == MediaType::Video;
}

}  // namespace

void StickyNoteMediaDisplay::OnStart() {
    _attachedSticky = Get<ToolSticky>();
    _vrVideoPlayback = Get<media::VRVideoPlayback>();
    if (!_attachedSticky) Log::Warning("Sticky Media Display was placed outside a sticky note.... will not function");
}

void StickyNoteMediaDisplay::SetMediaToDisplay(const model::MediaContainer& mediaContainer, bool isAsync) {
    // A copy of the container is kept, so the caller's own need not outlive this call.
    _mediaContainer = std::make_shared<model::MediaContainer>(mediaContainer);
    const auto& nodes = mediaContainer.MediaNodes;
    if (nodes.empty() || !nodes.front()) {
        Log::Warning("Media Container is empty, please submit at least one element");
        return;
    }
    if (nodes.size() > 1) {
        Log::Warning(
            "More than one element transmitted in Media Container, Sticky is not able to process multiple Elements");
    }
    // Stored before the type is checked, so ShownNode also returns an element that is not
    // displayed.
    _mediaNode = nodes.front();
    if (IsShown(*_mediaNode)) ShowMedia();
}

void StickyNoteMediaDisplay::SetMediaToDisplay(const model::MediaContainer&, model::SyncOption, bool, bool) {
    throw std::logic_error("A sticky note does not show shared media");
}

void StickyNoteMediaDisplay::ShowMedia() {
    if (!_mediaNode || !IsShown(*_mediaNode)) return;
    if (_mediaNode->MediaType == MediaType::Video) {
        // Without a playback component a video is not shown, and _isVisible keeps its value.
        if (!_vrVideoPlayback) return;
        _vrVideoPlayback->SetVideoUrl(_mediaNode->FilePath);
        // Subscribed before AttemptPlay, so that a start reported during that call is not missed.
        _vrVideoPlayback->OnVideoPlaybackStarted.Add(this, &StickyNoteMediaDisplay::_onVideoStarted);
        _vrVideoPlayback->AttemptPlay();
    } else {
        Run(_loadImage(_mediaNode));
    }
    // For a picture this is set without waiting for the load, so IsMediaVisible can be true before
    // the texture is on the note.
    _isVisible = true;
}

Task<> StickyNoteMediaDisplay::_loadImage(std::shared_ptr<model::MediaNode> node) {
    auto image = std::dynamic_pointer_cast<model::ImageNode>(node);
    // A node that is not already an ImageNode is rebuilt as one from its path and location, since
    // the loader takes that type.
    if (!image) image = std::make_shared<model::ImageNode>(node->FilePath, node->FileLocation);
    if (auto texture = co_await api::ToTexture(std::move(image))) _onImageLoaded(std::move(texture));
}

void StickyNoteMediaDisplay::_onVideoStarted(video::FramePlayer& player) {
    // Handles one start per ShowMedia, which subscribes again each time.
    _vrVideoPlayback->OnVideoPlaybackStarted.Remove(this, &StickyNoteMediaDisplay::_onVideoStarted);
    if (!_attachedSticky) return;
    const model::AspectRatioContainer ratio =
        model::MediaDisplayHelper::CalculateAspectRatio(float(player.Width()), float(player.Height()));
    _attachedSticky->AdjustAspectRatio(ratio.AspectRatioX, ratio.AspectRatioY, ratio.OffsetX, ratio.OffsetY);
}

void StickyNoteMediaDisplay::_onImageLoaded(std::shared_ptr<graphics::Texture> texture) {
    if (!_attachedSticky || !texture) return;
    const model::AspectRatioContainer ratio =
        model::MediaDisplayHelper::CalculateAspectRatio(float(texture->Width()), float(texture->Height()));
    _attachedSticky->SetMaterialAlbedo(std::move(texture));
    _attachedSticky->AdjustAspectRatio(ratio.AspectRatioX, ratio.AspectRatioY, ratio.OffsetX, ratio.OffsetY);
}

// Keeps _mediaNode, so a later ShowMedia can bring the same element back.
void StickyNoteMediaDisplay::HideMedia() {
    if (_mediaNode && _mediaNode->MediaType == MediaType::Video) {
        if (_vrVideoPlayback) _vrVideoPlayback->AttemptStop();
    } else if (_mediaNode && _attachedSticky) {
        _attachedSticky->ResetMaterialAlbedo();
    }
    _isVisible = false;
}

void StickyNoteMediaDisplay::RemoveMediaContainer() {
    // Must come before the resets: HideMedia reads _mediaNode to choose between stopping the video
    // and resetting the albedo.
    HideMedia();
    _mediaContainer.reset();
    _mediaNode.reset();
}

}  // namespace atrium::drawing
