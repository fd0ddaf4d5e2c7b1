#pragma once

#include "platform/canvas/Text.h"
#include "platform/scene/Component.h"
#include "tools/timers/display/ITimeDisplayView.h"

namespace atrium::timers {

/// What both text displays share: the time and a context line in two labels, a colour for each state, a pulse when
/// the time changes and flashes for the warning and the end. The two differ only in the kind of label they write to.
class TextTimeDisplay : public scene::Component, public ITimeDisplayViewUnity {
public:
    Color normalColor = kWhite;
    Color warningColor{1, 0, 0, 1};
    Color pausedColor{1, 0.92156863f, 0.015686275f, 1};
    Color expiredColor{1, 0, 0, 1};
    bool enableAnimations = true;
    float flashDuration = 0.5f;
    float updateAnimationSpeed = 2;
    std::string timeFormat = "auto";
    bool showContextByDefault = false;

    bool isInitialized = false;
    std::string currentTimeFormat;

    /// The time as this display writes it: "mm:ss", "hh:mm:ss", or by the hours for any other format.
    static std::string Format(TimeSpan time, bool includeHours, std::string_view format);

    void SetTimeText(const std::string& timeText) override;
    void SetContextText(const std::string& contextText) override;
    void SetTime(TimeSpan timeSpan, bool includeHours) override;
    void SetTime(float totalSeconds, bool includeHours) override;
    void SetVisible(bool visible) override { GetNode().SetActive(visible); }
    void SetEnabled(bool enabled) override;
    void ShowWarning(float warningSeconds) override;
    void ShowPaused() override;
    void ShowRunning() override;
    void ShowExpired() override;
    void ClearState() override;
    void PlayTimeUpdateAnimation(TimeSpan newTime) override;
    void PlayWarningFlash() override;
    void PlayCompletionEffect() override;
    void StopAnimations() override;
    void SetTimeFormat(const std::string& format) override { currentTimeFormat = format; }
    std::string CurrentText() const override;
    bool IsVisible() const override { return GetNode().IsActive(); }
    bool IsEnabled() const override;
    std::string GetDebugInfo() const override;

    void SetTextColor(Color color) override;
    void SetColorScheme(Color normal, Color warning, Color paused, Color expired) override;
    Color CurrentColor() const override;
    scene::Node& DisplayNode() const override { return GetNode(); }
    void SetActive(bool active) override { GetNode().SetActive(active); }
    void UpdateTimerState(TimerState state, float remainingTime, bool warningTriggered) override;

    // For trying the effects by hand.
    void TestWarningFlash() { PlayWarningFlash(); }
    void TestCompletionEffect() { PlayCompletionEffect(); }
    void ShowDebugInfo() const;

    void ListFields(Fields& fields) override;

    /// Whether a flash or a pulse is under way.
    bool IsFlashing() const { return _flash.IsRunning(); }
    bool IsPulsing() const { return _pulse.IsRunning(); }
    /// The context line's text, empty without one.
    std::string ContextLine() const {
        auto* label = ContextLabel();
        return label ? label->text : std::string();
    }

protected:
    /// The labels; either may be missing.
    virtual graphics::TextRenderer* TimeLabel() const = 0;
    virtual graphics::TextRenderer* ContextLabel() const = 0;
    /// "UnityTextTimeDisplay" or "TextMeshProTimeDisplay", for messages.
    virtual const char* ClassName() const = 0;

private:
    void OnCreate() override;

    void _setContext(std::string text);
    Task<> _pulseRoutine();
    Task<> _warningFlashRoutine(Color flash, Color rest);
    Task<> _completionRoutine();

    Task<> _flash;
    Task<> _pulse;
    // The scale that the running pulse began from, which a pulse that replaces it starts from again.
    std::optional<Vec3> _pulseBase;
};

/// A text display over two labels of one kind.
template <class Label>
class TextTimeDisplayOver : public TextTimeDisplay {
public:
    Ref<Label> timeText;
    Ref<Label> contextText;

    void ListFields(Fields& fields) override {
        TextTimeDisplay::ListFields(fields);
        ATRIUM_FIELDS(timeText, contextText);
    }

protected:
    graphics::TextRenderer* TimeLabel() const override { return timeText.Get(); }
    graphics::TextRenderer* ContextLabel() const override { return contextText.Get(); }
};

/// Writes into the flat panels' text labels.
class UnityTextTimeDisplay final : public TextTimeDisplayOver<canvas::Text> {
public:
    /// Labels take whole sizes: halves go to the even neighbour.
    void SetTextSize(float size) override;
    /// Lays the time label's rectangle out again at once.
    void Refresh() override;

protected:
    const char* ClassName() const override { return "UnityTextTimeDisplay"; }
};

/// Writes into text of the world, which takes any size.
class TextMeshProTimeDisplay final : public TextTimeDisplayOver<graphics::TextRenderer> {
public:
    void SetTextSize(float size) override;
    /// Lays both labels out again at once.
    void Refresh() override;

protected:
    const char* ClassName() const override { return "TextMeshProTimeDisplay"; }
};

}  // namespace atrium::timers
