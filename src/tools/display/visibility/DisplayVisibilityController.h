#pragma once

#include "platform/scene/Component.h"
#include "tools/display/loading/DisplayLoadQueue.h"

namespace atrium::display {

class DisplayFacade;
class MediaManager;

/// Follows whether a screen can be seen. A hidden video shows the backdrop and pauses its decoder; a hidden page stops
/// drawing, unless this client streams it. Seen again, a video goes on at the room's position. The load queue reads
/// it too: screens in view load first.
class DisplayVisibilityController final : public scene::Component, public ILoadPriorityProvider {
public:
    /// A user this close, in metres, keeps the screen in view.
    static constexpr float CloseDistanceThreshold = 0.5f;

    /// The façade on the screen's root when not set.
    Ref<DisplayFacade> displayFacade;

    /// The screen's word on whether it is seen, from its occlusion.
    void SetVisible(bool visible);

    bool IsVisibleForLoading() const override { return _isVisibleForLoading; }
    Ref<scene::Node> Transform() const override { return GetNode(); }
    /// This controller paused the decoder of a hidden video.
    bool PausedDecoderForOcclusion() const { return _pausedDecoderForOcclusion; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;

    void _apply(bool visible);
    void _applyToVideo(bool visible);
    bool _isCameraClose() const;

    Ref<MediaManager> _mediaManager;
    bool _pausedDecoderForOcclusion = false;
    bool _isVisibleForLoading = true;
};

}  // namespace atrium::display
