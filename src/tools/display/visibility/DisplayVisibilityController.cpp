/*
 * Turns reports of whether a screen is seen into action on what it shows. SetVisible first lets a
 * user standing close overrule a hidden report, then stores the result, tells the listeners and
 * passes it on to the current media. Videos and web pages are handled differently, and other media
 * are left alone. _pausedDecoderForOcclusion remembers between hiding and showing whether this
 * controller paused the decoder.
 */
#include "tools/display/visibility/DisplayVisibilityController.h"

#include "foundation/model/media/MediaNode.h"
#include "platform/base/Slot.h"
#include "platform/graphics/Camera.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/managers/MediaManager.h"
#include "tools/display/managers/PlaybackManager.h"
#include "tools/display/visibility/UserCamera.h"

namespace atrium::display {

void DisplayVisibilityController::ListFields(Fields& fields) {
    ATRIUM_FIELDS(displayFacade);
}

using model::MediaType;

void DisplayVisibilityController::OnCreate() {
    if (!displayFacade) displayFacade = GetNode().Root().GetInChildren<DisplayFacade>(scene::Search::All);
    if (displayFacade) {
        // The façade's own manager comes first; the search through its children is only a
        // fallback.
        _mediaManager = displayFacade->mediaManager
                            ? displayFacade->mediaManager
                            : displayFacade->GetNode().GetInChildren<MediaManager>(scene::Search::All);
    }
}

bool DisplayVisibilityController::_isCameraClose() const {
    const Ref<scene::Node> camera = UserCamera();
    if (!camera) return false;
    // Compares squares to spare a root: 0.3 m gives 0.09, which is under 0.25 and so close.
    return SquaredLength(camera->Position() - GetNode().Position()) < CloseDistanceThreshold * CloseDistanceThreshold;
}

void DisplayVisibilityController::SetVisible(bool visible) {
    bool now = true;
    if (visible) {
        if (_isVisibleForLoading) return;
    } else {
        // One who stands right before the screen still sees it, whatever hides its points.
        now = _isCameraClose();
        // The flag can also turn true here: a hidden report for a screen already hidden brings it
        // back if the user has since come close.
        if (now == _isVisibleForLoading) return;
    }
    _isVisibleForLoading = now;
    // Listeners hear of the change before the media is touched, and also when there is no façade.
    OnVisibilityChangedForLoading(now);
    if (displayFacade) _apply(now);
}

void DisplayVisibilityController::_apply(bool visible) {
    const std::shared_ptr<model::MediaNode> media = displayFacade->CurrentMedia();
    if (!media) return;
    switch (media->MediaType) {
        case MediaType::Video: _applyToVideo(visible); break;
        case MediaType::Web:
        case MediaType::WebStream:
        case MediaType::WebClone:
            // The host's page is the stream's source: it goes on drawing.
            if (!displayFacade->IsStreamingHost()) displayFacade->SetWebRendererVisible(visible);
            break;
        default: break;
    }
}

void DisplayVisibilityController::_applyToVideo(bool visible) {
    if (!visible) {
        displayFacade->SetVideoOcclusionVisible(false);
        // Already paused by this controller; asking again could overwrite the flag that the return
        // into view depends on.
        if (_pausedDecoderForOcclusion) return;
        PlaybackManager* playback = displayFacade->GetPlaybackManager();
        // A hard resynchronisation needs its decoder.
        if (playback && playback->IntendedIsPlaying() && displayFacade->videoSyncState() != VideoSyncState::Syncing &&
            _mediaManager) {
            // Keeps the manager's answer, so a refused pause is not taken for one to be undone
            // later.
            _pausedDecoderForOcclusion = _mediaManager->PauseVideoDecoderForOcclusion();
        }
        return;
    }
    // The flag is cleared as it is read, so one pause leads to one resume.
    const bool paused = std::exchange(_pausedDecoderForOcclusion, false);
    // A video still waiting to start by itself takes the resume path too, even though no decoder
    // was paused here.
    if (paused || displayFacade->HasPendingAutoPlay()) {
        displayFacade->ResumeAfterOcclusion();
    } else {
        displayFacade->SetVideoOcclusionVisible(true);
    }
}

}  // namespace atrium::display
