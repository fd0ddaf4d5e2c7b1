#pragma once

#include "tools/display/MediaDisplay.h"

namespace atrium::display {

/// A screen without a player or a network view: a blank face that keeps its loop mode, and stops here.
class PlainScreen : public scene::Component, public IMediaDisplay, public IDisplayControl {
public:
    /// Of the face, in metres.
    Vec2 size{1.6f, 0.9f};

    void Show() override;
    void Hide() override;
    bool IsShown() const override;

    void SetLoopMode(model::LoopModeEnum mode) override { _loopMode = mode; }
    model::LoopModeEnum LoopMode() const override { return _loopMode; }
    void SetOrRequestStopViaNetwork() override;
    bool IsPlaying() const { return _isPlaying; }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(size); }

private:
    void OnCreate() override;

    Ref<scene::Node> _face;
    model::LoopModeEnum _loopMode = model::LoopModeEnum::Off;
    bool _isPlaying = false;
};

}  // namespace atrium::display
