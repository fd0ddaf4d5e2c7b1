/*
 * Writes a timer's time and state into two text labels and animates the time label.
 * UpdateTimerState picks a Show method by state, which sets the colour, writes the context line
 * and, for a warning or an expiry, starts a flash. SetTime works apart from that: it goes through
 * Format to the time label and starts a pulse. The effects are coroutines that advance once a
 * frame. Both flashes share the task _flash while the pulse has its own, so a pulse can run beside
 * a flash but a new flash replaces the old one.
 */
#include "tools/timers/display/TextTimeDisplay.h"

#include <fmt/format.h>

#include "platform/base/Text.h"
#include "platform/canvas/Canvas.h"
#include "tools/timers/display/Formats.h"

namespace atrium::timers {

namespace {

/// A triangle wave from 0 up to 1 and back, with a period of 2.
float TriangleWave(float x) {
    // For x of 0, 0.5, 1, 1.5 and 2 this gives 0, 0.5, 1, 0.5 and 0.
    return 1 - std::abs(std::fmod(x, 2.f) - 1);
}

// NaN and infinity become zero here, before they can reach the conversion to a TimeSpan.
TimeSpan SpanOf(float seconds) {
    return std::isfinite(seconds) ? TimeSpan::FromSeconds(seconds) : TimeSpan::Zero();
}

}  // namespace

std::string TextTimeDisplay::Format(TimeSpan time, bool includeHours, std::string_view format) {
    if (time < TimeSpan::Zero()) time = TimeSpan::Zero();
    const std::string lower = ToLower(format);
    // "hh:mm:ss" forces the hours and "mm:ss" leaves them out even if includeHours is set. With
    // "auto", 59:59 stays in two parts and one second more gives "01:00:00". The comparison
    // ignores case.
    const bool hours = lower == "hh:mm:ss" || (lower != "mm:ss" && (includeHours || time.Hours() >= 1));
    if (hours) return fmt::format("{:02}:{:02}:{:02}", time.Hours(), time.Minutes(), time.Seconds());
    return fmt::format("{:02}:{:02}", time.Minutes(), time.Seconds());
}

void TextTimeDisplay::OnCreate() {
    graphics::TextRenderer* label = TimeLabel();
    if (!label) {
        // Without a time label the set-up stops here: isInitialized stays false and timeFormat is
        // not taken over.
        Log::Error("{}: TimeText component is required!", ClassName());
        return;
    }
    label->color = normalColor;
    if (graphics::TextRenderer* context = ContextLabel()) {
        context->color = normalColor;
        context->GetNode().SetActive(showContextByDefault);
    }
    // SetTimeFormat later changes only this working copy, so the configured timeFormat keeps its
    // value.
    currentTimeFormat = timeFormat;
    isInitialized = true;
    Log::Info("{} initialized successfully", ClassName());
}

void TextTimeDisplay::SetTimeText(const std::string& text) {
    if (auto* label = TimeLabel()) {
        // A canvas::Text takes its text through SetText; other labels have the field written
        // directly.
        if (auto* flat = dynamic_cast<canvas::Text*>(label))
            flat->SetText(text);
        else
            label->text = text;
    }
}

void TextTimeDisplay::SetContextText(const std::string& text) {
    if (auto* label = ContextLabel()) {
        label->text = text;
        // An empty text hides the line's node and the next text that isn't empty shows it again,
        // so callers clear the line by passing "".
        label->GetNode().SetActive(!text.empty());
    }
}

void TextTimeDisplay::_setContext(std::string text) {
    // Through the same door as the owner's texts, so that "Paused" shows on a line that was hidden while empty.
    SetContextText(text);
}

void TextTimeDisplay::SetTime(TimeSpan time, bool includeHours) {
    SetTimeText(Format(time, includeHours, currentTimeFormat));
    if (enableAnimations) PlayTimeUpdateAnimation(time);
}

void TextTimeDisplay::SetTime(float seconds, bool includeHours) {
    SetTime(SpanOf(seconds), includeHours);
}

void TextTimeDisplay::SetEnabled(bool enabled) {
    // Switches only the time label's node; SetVisible switches the node of the whole component.
    if (auto* label = TimeLabel()) label->GetNode().SetActive(enabled);
}

void TextTimeDisplay::SetTextColor(Color color) {
    if (auto* label = TimeLabel()) label->color = color;
}

// Stores the colours without repainting: the label takes a new one at the next state call. A
// warning flash under way keeps the colours it was started with, while the completion effect reads
// expiredColor afresh in every frame.
void TextTimeDisplay::SetColorScheme(Color normal, Color warning, Color paused, Color expired) {
    normalColor = normal;
    warningColor = warning;
    pausedColor = paused;
    expiredColor = expired;
}

Color TextTimeDisplay::CurrentColor() const {
    auto* label = TimeLabel();
    return label ? label->color : kWhite;
}

std::string TextTimeDisplay::CurrentText() const {
    auto* label = TimeLabel();
    return label ? label->text : std::string();
}

bool TextTimeDisplay::IsEnabled() const {
    auto* label = TimeLabel();
    return label && label->GetNode().IsActive();
}

void TextTimeDisplay::UpdateTimerState(TimerState state, float remainingTime, bool warningTriggered) {
    switch (state) {
        case TimerState::Expired: ShowExpired(); break;
        case TimerState::Paused: ShowPaused(); break;
        case TimerState::Running:
            if (warningTriggered)
                ShowWarning(remainingTime);
            else
                ShowRunning();
            break;
        case TimerState::Stopped: ClearState(); break;
    }
}

void TextTimeDisplay::ShowRunning() {
    SetTextColor(normalColor);
    _setContext(showContextByDefault ? "Running" : "");
}

void TextTimeDisplay::ShowWarning(float seconds) {
    SetTextColor(warningColor);
    _setContext(fmt::format("Warning: {}s remaining", FormatNumber(seconds, "F0")));
    if (enableAnimations) PlayWarningFlash();
}

void TextTimeDisplay::ShowPaused() {
    SetTextColor(pausedColor);
    _setContext("Paused");
}

void TextTimeDisplay::ShowExpired() {
    SetTextColor(expiredColor);
    _setContext("Time's Up!");
    if (enableAnimations) PlayCompletionEffect();
}

void TextTimeDisplay::ClearState() {
    SetTextColor(normalColor);
    // The colour is set before the animations stop, and no frame passes in between, so a cancelled
    // flash can't leave a blended colour behind.
    _setContext(showContextByDefault ? "Ready" : "");
    StopAnimations();
}

void TextTimeDisplay::PlayTimeUpdateAnimation(TimeSpan) {
    if (!enableAnimations || !TimeLabel()) return;
    // A pulse cut short leaves the label enlarged: the next one starts from where the last one began, or a label
    // that changes every frame would grow for ever.
    _pulse.Cancel();
    if (_pulseBase) TimeLabel()->GetNode().SetLocalScale(*_pulseBase);
    _pulse = Run(_pulseRoutine());
}

Task<> TextTimeDisplay::_pulseRoutine() {
    scene::Node& node = TimeLabel()->GetNode();
    const Vec3 base = node.LocalScale(), target = base * 1.1f;
    // Holds a value only while a pulse is unfinished. If a pulse from scale 1 were cut at 1.05 and
    // this were not put back, the next would aim at 1.155 instead of 1.1.
    _pulseBase = base;
    constexpr float kHalf = 0.2f;
    for (int half = 0; half < 2; ++half) {
        const Vec3 from = half == 0 ? base : target, to = half == 0 ? target : base;
        for (float elapsed = 0; elapsed < kHalf;) {
            // The speed stretches time: at 2, each half of 0.2 is over in 0.1 seconds. It must be
            // above zero, or elapsed never reaches kHalf. Clamp01 keeps a long frame from
            // overshooting the target.
            elapsed += Time::Delta() * updateAnimationSpeed;
            node.SetLocalScale(Lerp(from, to, Clamp01(elapsed / kHalf)));
            co_await NextFrame();
        }
    }
    node.SetLocalScale(base);
    // With the base forgotten, the next pulse starts from whatever scale the node has by then.
    _pulseBase.reset();
}

void TextTimeDisplay::PlayWarningFlash() {
    if (!enableAnimations || !TimeLabel()) return;
    _flash.Cancel();
    _flash = Run(_warningFlashRoutine(warningColor, normalColor));
}

// The colours come by value, so they stay fixed for the whole flash.
Task<> TextTimeDisplay::_warningFlashRoutine(Color flash, Color rest) {
    for (float elapsed = 0; elapsed < flashDuration;) {
        elapsed += Time::Delta();
        // With the default duration of 0.5 the wave's argument runs from 0 to 2, one full swing:
        // the flash colour is reached at 0.25 seconds and the rest colour again at 0.5. A duration
        // of 1 gives two swings.
        SetTextColor(Lerp(rest, flash, TriangleWave(elapsed * 4)));
        co_await NextFrame();
    }
    SetTextColor(rest);
}

void TextTimeDisplay::PlayCompletionEffect() {
    if (!enableAnimations || !TimeLabel()) return;
    _flash.Cancel();
    _flash = Run(_completionRoutine());
}

Task<> TextTimeDisplay::_completionRoutine() {
    const Color base = CurrentColor();
    constexpr int kFlashes = 3;
    constexpr float kSpeed = 8, kCycle = 1 / kSpeed;
    for (int flash = 0; flash < kFlashes; ++flash) {
        for (float elapsed = 0; elapsed < kCycle;) {
            elapsed += Time::Delta();
            // Within a cycle of 0.125 seconds the argument runs from 0 to 1, so the colour only
            // climbs from base to expiredColor; the next cycle starts at base again.
            SetTextColor(Lerp(base, expiredColor, TriangleWave(elapsed * kSpeed)));
            co_await NextFrame();
        }
    }
    SetTextColor(expiredColor);
}

void TextTimeDisplay::StopAnimations() {
    _flash.Cancel();
    _pulse.Cancel();
    // The kept base must go too, or the next pulse would first put back a scale from before the
    // stop. The label itself ends at scale 1, whatever the pulse began from.
    _pulseBase.reset();
    if (auto* label = TimeLabel()) label->GetNode().SetLocalScale({1, 1, 1});
}

std::string TextTimeDisplay::GetDebugInfo() const {
    return fmt::format("{} | Text: '{}' | Color: {} | ", ClassName(), CurrentText(), FormatColor(CurrentColor())) +
           fmt::format("Visible: {} | Format: {}", BoolText(IsVisible()), currentTimeFormat);
}

void TextTimeDisplay::ShowDebugInfo() const {
    Log::Info("{}", GetDebugInfo());
}

void TextTimeDisplay::ListFields(Fields& fields) {
    // The settings are listed; isInitialized and currentTimeFormat are not, as OnCreate sets them.
    ATRIUM_FIELDS(normalColor, warningColor, pausedColor, expiredColor, enableAnimations, flashDuration,
                  updateAnimationSpeed, timeFormat, showContextByDefault);
}

void UnityTextTimeDisplay::SetTextSize(float size) {
    if (timeText) timeText->style.size = Round(size);
}

void UnityTextTimeDisplay::Refresh() {
    if (timeText) canvas::ForceLayout();
}

void TextMeshProTimeDisplay::SetTextSize(float size) {
    if (timeText) timeText->style.size = size;
}

void TextMeshProTimeDisplay::Refresh() {
    if (timeText) timeText->Layout();
    if (contextText) contextText->Layout();
}

}  // namespace atrium::timers
