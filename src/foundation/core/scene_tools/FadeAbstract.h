#pragma once

#include "platform/scene/Component.h"

namespace atrium::core {

/// Moves between hidden and shown over a fixed time, and says when it has arrived.
class FadeAbstract : public scene::Component {
public:
    float timeInSeconds = 0.8f;
    bool show = false;
    /// What hidden and shown stand for.
    float alphaMin = 0, alphaMax = 1;
    Event<> OnFadeUp, OnFadeDown;

    /// Jumps there, without an event.
    void Setup(bool shown);
    void Show() { _headFor(true); }
    void Hide() { _headFor(false); }
    void Toggle() { _headFor(!show); }
    /// The event of the present direction will be raised again.
    void ResetEventTriggers() { _headFor(show); }
    /// Applies a place between hidden (0) and shown (1).
    void SetAlpha(float to) { _apply(alphaMin + (alphaMax - alphaMin) * to); }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(timeInSeconds, show, alphaMin, alphaMax); }

protected:
    virtual void _apply(float alpha) = 0;
    /// In every frame: whether any of it is to be seen.
    virtual void _setVisible(bool visible) {}

    /// Where the fade is, from hidden (0) to shown (1), and where it was last applied.
    float at = 0, lastAlpha = 0;
    /// Whether the event of arriving shown, or hidden, has been raised since it was last asked for.
    bool upHasFired = false, downHasFired = true;

private:
    void OnUpdate() override;
    void _headFor(bool shown);
};

}  // namespace atrium::core
