#pragma once

#include <string>

#include "platform/base/Color.h"
#include "tools/timers/core/Timer.h"

namespace atrium::scene {
class Node;
}

namespace atrium::timers {

/// Something that shows one timer's time and state. Its owner pushes both in; a display never reads a timer.
class ITimeDisplayView {
public:
    virtual ~ITimeDisplayView() = default;

    virtual void SetTimeText(const std::string& timeText) = 0;
    /// An empty text hides the context line.
    virtual void SetContextText(const std::string& contextText) = 0;
    virtual void SetTime(TimeSpan timeSpan, bool includeHours) = 0;
    virtual void SetTime(float totalSeconds, bool includeHours) = 0;
    virtual void SetTextSize(float size) = 0;
    /// The whole display.
    virtual void SetVisible(bool visible) = 0;
    /// The time label alone.
    virtual void SetEnabled(bool enabled) = 0;
    virtual void ShowWarning(float warningSeconds) = 0;
    virtual void ShowPaused() = 0;
    virtual void ShowRunning() = 0;
    virtual void ShowExpired() = 0;
    /// The neutral style, with the animations stopped.
    virtual void ClearState() = 0;
    virtual void PlayTimeUpdateAnimation(TimeSpan newTime) = 0;
    virtual void PlayWarningFlash() = 0;
    virtual void PlayCompletionEffect() = 0;
    virtual void StopAnimations() = 0;
    /// "mm:ss", "hh:mm:ss" or "auto".
    virtual void SetTimeFormat(const std::string& format) = 0;
    virtual std::string CurrentText() const = 0;
    virtual bool IsVisible() const = 0;
    virtual bool IsEnabled() const = 0;
    virtual void Refresh() = 0;
    virtual std::string GetDebugInfo() const = 0;
};

/// A display that is a component of the scene, with colours of its own.
class ITimeDisplayViewUnity : public ITimeDisplayView {
public:
    virtual void SetTextColor(Color color) = 0;
    virtual void SetColorScheme(Color normalColor, Color warningColor, Color pausedColor, Color expiredColor) = 0;
    virtual Color CurrentColor() const = 0;
    virtual scene::Node& DisplayNode() const = 0;
    virtual void SetActive(bool active) = 0;
    /// Picks the style for the state: a running timer with its warning given shows the warning style.
    virtual void UpdateTimerState(TimerState state, float remainingTime, bool warningTriggered) = 0;
};

}  // namespace atrium::timers
