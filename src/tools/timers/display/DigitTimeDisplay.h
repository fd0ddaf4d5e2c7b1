#pragma once

#include "platform/graphics/TextRenderer.h"
#include "platform/scene/Component.h"
#include "tools/timers/display/ITimeDisplayView.h"
#include "tools/timers/display/SevenSegmentDigit.h"

namespace atrium::timers {

/// What the two seven-segment displays share: MM:SS in four digits, a colon that blinks with the seconds while the
/// timer runs, a colour for each state and a context line.
class DigitTimeDisplay : public scene::Component, public ITimeDisplayViewUnity {
public:
    bool enableColonBlink = true;
    /// Whether the colours reach the digits.
    bool useColorOverride = true;
    Color normalColor{0, 1, 1, 1};
    Color warningColor{1, 0, 0, 1};
    Color pausedColor{1, 0.92156863f, 0.015686275f, 1};
    Color expiredColor{1, 0, 0, 1};
    /// Shown while there is context text; optional, as is the label.
    Ref<scene::Node> contextDisplay;
    Ref<graphics::TextRenderer> contextText;

    bool colonVisible = true;
    bool isBlinking = false;
    TimerState currentState = TimerState::Stopped;
    Color currentColor = kWhite;
    /// Kept for whoever asks: the digits always show minutes and seconds.
    std::string currentTimeFormat = "mm:ss";
    TimeSpan currentTime;
    float lastSeconds = -1;

    /// Whole minutes up to 99, and the seconds part.
    static std::pair<int, int> MinutesAndSeconds(TimeSpan time);
    /// [-][d.]hh:mm[:ss[.fffffff]], or a whole number of days.
    static std::optional<TimeSpan> ParseTimeSpan(std::string_view text);

    void SetTime(TimeSpan timeSpan, bool includeHours) override;
    void SetTime(float totalSeconds, bool includeHours) override;
    /// Text that is no time span changes nothing; "05:30" is five and a half hours.
    void SetTimeText(const std::string& timeText) override;
    std::string CurrentText() const override;
    void SetContextText(const std::string& contextText) override;
    void SetColorScheme(Color normal, Color warning, Color paused, Color expired) override;
    void UpdateTimerState(TimerState state, float remainingTime, bool warningTriggered) override;
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override { return scene::Component::IsEnabled(); }
    void SetVisible(bool visible) override { GetNode().SetActive(visible); }
    void SetActive(bool active) override { GetNode().SetActive(active); }
    bool IsVisible() const override { return GetNode().IsActive(); }
    scene::Node& DisplayNode() const override { return GetNode(); }
    Color CurrentColor() const override { return currentColor; }
    void StopAnimations() override;
    void SetTimeFormat(const std::string& format) override { currentTimeFormat = format; }
    void ShowRunning() override;
    void ShowWarning(float warningSeconds) override;
    void ShowPaused() override;
    void ShowExpired() override;
    void ClearState() override;
    std::string GetDebugInfo() const override;

    // Digits have a size of their own and no effects.
    void SetTextSize(float) override {}
    void PlayTimeUpdateAnimation(TimeSpan) override {}
    void PlayWarningFlash() override {}
    void PlayCompletionEffect() override {}

    // For trying it by hand.
    void TestDisplay();
    void TestWarningState() { ShowWarning(10); }
    /// Each state for two seconds.
    void TestAllStates();

protected:
    enum class Style { Normal, Warning, Paused, Expired };

    virtual const char* ClassName() const = 0;
    virtual void ShowDigits(int minuteTens, int minuteOnes, int secondTens, int secondOnes) = 0;
    /// Whether there is a colon to blink.
    virtual bool HasColon() const = 0;
    virtual void SetColonVisible(bool visible) = 0;
    /// Gives a state its look.
    virtual void ApplyStyle(Style style, Color color) = 0;

    void ShowColon() { SetColonVisible(true); }

private:
    void _colonRule(int seconds);
    Task<> _allStates();

    Task<> _test;
};

/// Digits of segment objects, with a colon object and a material for each state.
class UnityDigitTimeDisplay final : public DigitTimeDisplay {
public:
    Ref<SevenSegmentDigit> minuteTens, minuteOnes, secondTens, secondOnes;
    Ref<scene::Node> colonSeparator;
    std::shared_ptr<graphics::Material> normalMaterial, warningMaterial, pausedMaterial, expiredMaterial;
    std::shared_ptr<graphics::Material> currentMaterial;

    void SetTextColor(Color color) override;
    /// Gives the digits the material and the colour again.
    void Refresh() override;
    void ListFields(Fields& fields) override;

protected:
    const char* ClassName() const override { return "UnityDigitTimeDisplay"; }
    void ShowDigits(int minuteTens, int minuteOnes, int secondTens, int secondOnes) override;
    bool HasColon() const override { return bool(colonSeparator); }
    void SetColonVisible(bool visible) override;
    void ApplyStyle(Style style, Color color) override;

private:
    void OnCreate() override;
    void OnDestroy() override { StopAnimations(); }

    std::vector<SevenSegmentDigit*> _digits() const;
    void _pushMaterial();
    void _pushColor();
};

/// All four digits and the colon drawn by one shader, from a float for each segment.
class UnityDigitTimeDisplayMaterialBased final : public DigitTimeDisplay {
public:
    static constexpr const char* COLON_SEPARATOR_PROPERTY = "_ColonSeparator";
    static constexpr const char* BASE_COLOR_PROPERTY = "_BaseColor";
    static constexpr const char* kDigitPrefixes[4] = {"MinuteTens", "MinuteOnes", "SecondTens", "SecondOnes"};
    static constexpr const char* kSegmentWords[7] = {"One", "Two", "Three", "Four", "Five", "Six", "Seven"};
    /// The same table as the segment digits'.
    static inline const SegmentTable& SEGMENT_PATTERNS = SevenSegmentDigit::DIGIT_PATTERNS;
    /// "_MinuteTens_digOne" for the top segment of the first digit.
    static std::string SegmentProperty(int digit, int segment);

    /// Copied at creation; the copy goes to every target renderer.
    std::shared_ptr<graphics::Material> displayMaterial;
    std::vector<Ref<graphics::Renderer>> targetRenderers;
    std::shared_ptr<graphics::Material> materialInstance;

    void SetTextColor(Color color) override;
    /// Sets the colour and the time again.
    void Refresh() override;
    void ListFields(Fields& fields) override;

protected:
    const char* ClassName() const override { return "UnityDigitTimeDisplayMaterialBased"; }
    void ShowDigits(int minuteTens, int minuteOnes, int secondTens, int secondOnes) override;
    bool HasColon() const override { return true; }
    void SetColonVisible(bool visible) override;
    void ApplyStyle(Style, Color color) override { _setColor(color); }

private:
    void OnCreate() override;
    void OnDestroy() override;

    void _showDigit(int place, int digit);
    void _setColor(Color color);
};

}  // namespace atrium::timers
