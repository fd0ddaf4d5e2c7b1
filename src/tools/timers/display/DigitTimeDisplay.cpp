/*
 * Shows a time as two digits of minutes and two of seconds with a colon, and gives each timer
 * state its own look and context text. The base class clamps and splits the time, decides on the
 * colon and turns states into styles; the drawing goes through virtual steps such as `ShowDigits`
 * and `SetColonVisible`. One subclass drives four separate digit objects, the other writes segment
 * values into its own copy of a material. `SetTime` brings the digits and `UpdateTimerState` the
 * look and the blinking, so an owner feeds both.
 */
#include "tools/timers/display/DigitTimeDisplay.h"

#include <fmt/format.h>

#include "platform/base/EnumNames.h"
#include "platform/base/Text.h"
#include "tools/timers/display/Formats.h"

namespace atrium::timers {

// Hours fold into the minutes: 1:15:30 gives 75 and 30. Past 99 minutes only the minutes stick, so
// 2:05:07 gives 99 and 7. Both parts of a negative time clamp to 0.
std::pair<int, int> DigitTimeDisplay::MinutesAndSeconds(TimeSpan time) {
    const int minutes = std::clamp(int(std::trunc(time.TotalMinutes())), 0, 99);
    const int seconds = std::clamp(time.Seconds(), 0, 59);
    return {minutes, seconds};
}

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

// Accepts a whole number of days, or `[days.]hours:minutes[:seconds[.fraction]]`, with an optional
// leading minus. Two parts are hours and minutes: "05:30" is five and a half hours and shows as
// 99:00, whereas "00:05:30" shows as 05:30. Anything else yields no value.
std::optional<TimeSpan> DigitTimeDisplay::ParseTimeSpan(std::string_view whole) {
    const std::string trimmed = Trim(whole);
    std::string_view text = trimmed;
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    auto number = [](std::string_view digits, int64_t limit) -> std::optional<int64_t> {
        // Signs, inner spaces and empty parts fail here, and the limit of eight digits keeps
        // `stoll` from throwing on a huge number.
        if (digits.empty() || digits.size() > 8 || !std::ranges::all_of(digits, IsDigit)) return std::nullopt;
        const int64_t value = std::stoll(std::string(digits));
        return value <= limit ? std::optional(value) : std::nullopt;
    };
    constexpr int64_t kMaxDays = 10'675'199;
    int64_t ticks = 0;
    if (text.find(':') == std::string_view::npos) {
        // Without a colon the number counts days, so "5" is five days and not five seconds.
        auto days = number(text, kMaxDays);
        if (!days) return std::nullopt;
        ticks = *days * 86400 * TimeSpan::kTicksPerSecond;
    } else {
        int64_t days = 0;
        const size_t colon = text.find(':');
        // Only a dot before the first colon ends the days; a later one starts the fraction.
        // "1.02:03:04" is one day and 02:03:04.
        if (const size_t dot = text.substr(0, colon).find('.'); dot != std::string_view::npos) {
            auto parsed = number(text.substr(0, dot), kMaxDays);
            if (!parsed) return std::nullopt;
            days = *parsed;
            text.remove_prefix(dot + 1);
        }
        std::vector<std::string> parts = Split(text, ":");
        if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
        int64_t fraction = 0;
        if (parts.size() == 3) {
            if (const size_t dot = parts[2].find('.'); dot != std::string_view::npos) {
                const std::string digits = parts[2].substr(dot + 1);
                if (digits.empty() || digits.size() > 7 || !std::ranges::all_of(digits, IsDigit)) return std::nullopt;
                // Padding on the right to seven digits turns the fraction into ticks: "5" becomes
                // 5000000, half a second, and "05" becomes 500000.
                fraction = std::stoll(digits + std::string(7 - digits.size(), '0'));
                parts[2] = parts[2].substr(0, dot);
            }
        }
        // Parts out of range are refused, not carried over: "24:00" and "00:60" both fail.
        auto hours = number(parts[0], 23), minutes = number(parts[1], 59);
        auto seconds = parts.size() == 3 ? number(parts[2], 59) : std::optional<int64_t>(0);
        if (!hours || !minutes || !seconds) return std::nullopt;
        // For "1.02:03:04.5" this is 26 hours, then 1563 minutes, then 93784 seconds, plus 5000000
        // ticks.
        ticks = (((days * 24 + *hours) * 60 + *minutes) * 60 + *seconds) * TimeSpan::kTicksPerSecond + fraction;
    }
    // The sign covers the whole value, days included: "-1.02:00" is minus 26 hours.
    return TimeSpan::FromTicks(negative ? -ticks : ticks);
}

// The flag for hours has no effect, as there are no digits for them. `currentTime` keeps the value
// unclamped, while the digits show the clamped one.
void DigitTimeDisplay::SetTime(TimeSpan time, bool) {
    currentTime = time;
    const auto [minutes, seconds] = MinutesAndSeconds(time);
    ShowDigits(minutes / 10, minutes % 10, seconds / 10, seconds % 10);
    _colonRule(seconds);
}

void DigitTimeDisplay::SetTime(float seconds, bool includeHours) {
    // NaN and infinity have no time span, so they show as zero.
    SetTime(std::isfinite(seconds) ? TimeSpan::FromSeconds(seconds) : TimeSpan::Zero(), includeHours);
}

void DigitTimeDisplay::SetTimeText(const std::string& text) {
    // Text that does not parse leaves the display as it was.
    if (std::optional<TimeSpan> time = ParseTimeSpan(text)) SetTime(*time, false);
}

std::string DigitTimeDisplay::CurrentText() const {
    const auto [minutes, seconds] = MinutesAndSeconds(currentTime);
    return fmt::format("{:02}:{:02}", minutes, seconds);
}

void DigitTimeDisplay::_colonRule(int seconds) {
    // The blink follows the shown time, not a clock of its own: the colon is on at 05:30, off at
    // 05:29, and stands still when the time does. Until `UpdateTimerState` reports a running timer
    // it is simply shown.
    if (enableColonBlink && isBlinking && HasColon()) {
        // Only a new second changes it, so that an owner that repeats the same time does not make it flicker.
        if (float(seconds) == lastSeconds) return;
        lastSeconds = float(seconds);
        colonVisible = seconds % 2 == 0;
        SetColonVisible(colonVisible);
    } else {
        ShowColon();
    }
}

void DigitTimeDisplay::SetContextText(const std::string& text) {
    if (contextText) contextText->text = text;
    // An empty text hides the whole context object. Either reference may be unassigned.
    if (contextDisplay) contextDisplay->SetActive(!text.empty());
}

// Only stores the colours. The display takes them on when a style is next applied.
void DigitTimeDisplay::SetColorScheme(Color normal, Color warning, Color paused, Color expired) {
    normalColor = normal;
    warningColor = warning;
    pausedColor = paused;
    expiredColor = expired;
}

// `remainingTime` and `warningTriggered` matter only while running; the other states have one look
// each.
void DigitTimeDisplay::UpdateTimerState(TimerState state, float remainingTime, bool warningTriggered) {
    currentState = state;
    // Set before the look changes, and read by the colon rule on each later `SetTime`.
    isBlinking = state == TimerState::Running;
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

void DigitTimeDisplay::SetEnabled(bool enabled) {
    scene::Component::SetEnabled(enabled);
    // A blink can be switched off in its dark half, so the colon is put back.
    if (!enabled) ShowColon();
}

void DigitTimeDisplay::StopAnimations() {
    // No second equals -1, so the next `SetTime` of a blinking display sets the colon afresh even
    // if the second has not changed.
    lastSeconds = -1;
    ShowColon();
}

void DigitTimeDisplay::ShowRunning() {
    ApplyStyle(Style::Normal, normalColor);
    SetContextText("");
}

void DigitTimeDisplay::ShowWarning(float seconds) {
    ApplyStyle(Style::Warning, warningColor);
    SetContextText(fmt::format("Warning: {}s", FormatNumber(seconds, "F0")));
}

void DigitTimeDisplay::ShowPaused() {
    ApplyStyle(Style::Paused, pausedColor);
    SetContextText("Paused");
    // A pause may fall on an odd second, when the colon is hidden; without this it could stay so
    // for the whole pause.
    ShowColon();
}

void DigitTimeDisplay::ShowExpired() {
    ApplyStyle(Style::Expired, expiredColor);
    SetContextText("Time's Up!");
    ShowColon();
}

void DigitTimeDisplay::ClearState() {
    ApplyStyle(Style::Normal, normalColor);
    SetContextText("");
}

std::string DigitTimeDisplay::GetDebugInfo() const {
    return fmt::format("{}: Time={}, State={}, ", ClassName(), CurrentText(), EnumName(currentState)) +
           fmt::format("Color={}, ColonVisible={}, Blinking={}", FormatColor(currentColor), BoolText(colonVisible),
                       BoolText(isBlinking));
}

void DigitTimeDisplay::TestDisplay() {
    SetTime(TimeSpan::FromParts(0, 5, 30), false);
    Log::Info("Test Display: Set to 05:30");
}

void DigitTimeDisplay::TestAllStates() {
    // Ends a run still in progress, so that two sequences do not alternate on the display.
    _test.Cancel();
    _test = Run(_allStates());
}

// Steps through the looks, two seconds apart. It calls the show methods directly, so
// `currentState` and `isBlinking` keep the values the real timer gave them.
Task<> DigitTimeDisplay::_allStates() {
    Log::Info("Testing Running State");
    ShowRunning();
    co_await Seconds(2);
    Log::Info("Testing Warning State");
    ShowWarning(10);
    co_await Seconds(2);
    Log::Info("Testing Paused State");
    ShowPaused();
    co_await Seconds(2);
    Log::Info("Testing Expired State");
    ShowExpired();
    co_await Seconds(2);
    Log::Info("Testing Clear State");
    ClearState();
}

// The display of segment objects.

void UnityDigitTimeDisplay::OnCreate() {
    // Unassigned parts are reported but do not stop the set-up; the methods below skip them.
    if (!minuteTens || !minuteOnes || !secondTens || !secondOnes)
        Log::Error("UnityDigitTimeDisplay: All digit components must be assigned!");
    if (!colonSeparator)
        Log::Warning("UnityDigitTimeDisplay: Colon separator not assigned. Time will display without separator.");
    currentMaterial = normalMaterial;
    currentColor = normalColor;
    _pushMaterial();
    SetTime(TimeSpan::Zero(), false);
    ShowColon();
    Log::Info("UnityDigitTimeDisplay initialized successfully");
}

// Leaves out unassigned digits, so callers need no null check. An index into the result is
// therefore not a place on the display.
std::vector<SevenSegmentDigit*> UnityDigitTimeDisplay::_digits() const {
    std::vector<SevenSegmentDigit*> digits;
    for (const Ref<SevenSegmentDigit>& digit : {minuteTens, minuteOnes, secondTens, secondOnes})
        if (digit) digits.push_back(digit.Get());
    return digits;
}

void UnityDigitTimeDisplay::ShowDigits(int a, int b, int c, int d) {
    const int values[] = {a, b, c, d};
    // Keeps the gaps, unlike `_digits`, so that each value stays with its own place when a digit
    // is missing.
    const Ref<SevenSegmentDigit> digits[] = {minuteTens, minuteOnes, secondTens, secondOnes};
    for (int i = 0; i < 4; ++i)
        if (digits[i]) digits[i]->SetDigit(values[i]);
}

void UnityDigitTimeDisplay::SetColonVisible(bool visible) {
    if (colonSeparator) colonSeparator->SetActive(visible);
}

// A style without a material keeps the previous material on the objects, but its colour is still
// applied.
void UnityDigitTimeDisplay::ApplyStyle(Style style, Color color) {
    switch (style) {
        case Style::Normal: currentMaterial = normalMaterial; break;
        case Style::Warning: currentMaterial = warningMaterial; break;
        case Style::Paused: currentMaterial = pausedMaterial; break;
        case Style::Expired: currentMaterial = expiredMaterial; break;
    }
    currentColor = color;
    // Material first, then colour, so that the override acts on the material now in place.
    _pushMaterial();
    _pushColor();
}

// The colon's dots take the digits' look, so that the whole time turns red together.

void UnityDigitTimeDisplay::_pushMaterial() {
    if (!currentMaterial) return;
    for (SevenSegmentDigit* digit : _digits()) digit->SetMaterial(currentMaterial);
    if (colonSeparator)
        for (const Ref<graphics::Renderer>& dot :
             colonSeparator->GetAllInChildren<graphics::Renderer>(scene::Search::All))
            dot->SetMaterial(currentMaterial);
}

void UnityDigitTimeDisplay::_pushColor() {
    // Without the override the materials show their own colours; `currentColor` is still
    // remembered.
    if (!useColorOverride) return;
    for (SevenSegmentDigit* digit : _digits()) digit->SetColor(currentColor);
    if (colonSeparator)
        for (const Ref<graphics::Renderer>& dot :
             colonSeparator->GetAllInChildren<graphics::Renderer>(scene::Search::All))
            dot->SetColor(currentColor);
}

// Lasts until a style is next applied, which sets the colour again.
void UnityDigitTimeDisplay::SetTextColor(Color color) {
    currentColor = color;
    _pushColor();
}

// Pushes the remembered material and colour again. A material newly assigned to one of the style
// fields is not picked up until that style is applied.
void UnityDigitTimeDisplay::Refresh() {
    _pushMaterial();
    _pushColor();
}

void UnityDigitTimeDisplay::ListFields(Fields& fields) {
    ATRIUM_FIELDS(minuteTens, minuteOnes, secondTens, secondOnes, colonSeparator, enableColonBlink, normalMaterial,
                  warningMaterial, pausedMaterial, expiredMaterial, useColorOverride, normalColor, warningColor,
                  pausedColor, expiredColor, contextDisplay, contextText);
}

// The display of one shader.

std::string UnityDigitTimeDisplayMaterialBased::SegmentProperty(int digit, int segment) {
    // The result must match the shader's property name exactly. The indices are not checked:
    // callers pass places 0 to 3 and segments 0 to 6.
    return fmt::format("_{}_dig{}", kDigitPrefixes[digit], kSegmentWords[segment]);
}

void UnityDigitTimeDisplayMaterialBased::OnCreate() {
    if (!displayMaterial) Log::Error("UnityDigitTimeDisplayMaterialBased: Display material must be assigned!");
    if (targetRenderers.empty()) {
        Log::Error("UnityDigitTimeDisplayMaterialBased: At least one target renderer must be assigned!");
    } else {
        for (size_t i = 0; i < targetRenderers.size(); ++i)
            if (!targetRenderers[i])
                Log::Error("UnityDigitTimeDisplayMaterialBased: Target renderer at index {} is null!", i);
    }
    if (displayMaterial) {
        // Writing to a copy keeps the shared material, and other displays that use it, unchanged.
        // All target renderers get the same copy, so one write reaches them all.
        materialInstance = displayMaterial->Clone();
        materialInstance->name = displayMaterial->name + " (Instance)";
        for (const Ref<graphics::Renderer>& renderer : targetRenderers)
            if (renderer) renderer->SetMaterial(materialInstance);
        Log::Info("UnityDigitTimeDisplayMaterialBased: Created material instance '{}'", materialInstance->name);
    }
    currentColor = normalColor;
    _setColor(currentColor);
    // Has to follow the making of the copy, because the digits are written into it.
    SetTime(TimeSpan::Zero(), false);
    ShowColon();
    Log::Info("UnityDigitTimeDisplayMaterialBased initialized successfully");
}

void UnityDigitTimeDisplayMaterialBased::OnDestroy() {
    lastSeconds = -1;
    // Comes before the copy is released, since the colon is a property of it. Below, a renderer
    // that has been given another material meanwhile keeps that one.
    ShowColon();
    // The copy is this display's alone.
    for (const Ref<graphics::Renderer>& renderer : targetRenderers)
        if (renderer && renderer->SharedMaterial() == materialInstance) renderer->SetMaterial(nullptr);
    materialInstance.reset();
}

void UnityDigitTimeDisplayMaterialBased::ShowDigits(int a, int b, int c, int d) {
    const int values[] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) _showDigit(i, values[i]);
}

void UnityDigitTimeDisplayMaterialBased::_showDigit(int place, int digit) {
    // Reached once per digit, so without a display material each `SetTime` logs four errors.
    if (!materialInstance) {
        Log::Error("UnityDigitTimeDisplayMaterialBased: Material instance is null!");
        return;
    }
    // The clamp keeps the index inside the ten rows of the table.
    const SegmentPattern& row = SEGMENT_PATTERNS[size_t(std::clamp(digit, 0, 9))];
    // Writes all seven segments, off ones too, so that nothing of the previous digit remains lit.
    // A full time takes 28 writes.
    for (int segment = 0; segment < 7; ++segment)
        materialInstance->SetFloat(SegmentProperty(place, segment), row[size_t(segment)] ? 1.f : 0.f);
}

void UnityDigitTimeDisplayMaterialBased::_setColor(Color color) {
    if (!useColorOverride || !materialInstance) return;
    currentColor = color;
    // The property is optional: a shader without it keeps its own colour.
    if (materialInstance->HasProperty(BASE_COLOR_PROPERTY)) materialInstance->SetColor(BASE_COLOR_PROPERTY, color);
}

void UnityDigitTimeDisplayMaterialBased::SetColonVisible(bool visible) {
    // Without a material `colonVisible` keeps its old value too.
    if (!materialInstance) return;
    colonVisible = visible;
    if (materialInstance->HasProperty(COLON_SEPARATOR_PROPERTY))
        materialInstance->SetFloat(COLON_SEPARATOR_PROPERTY, visible ? 1.f : 0.f);
}

void UnityDigitTimeDisplayMaterialBased::SetTextColor(Color color) {
    // Stored here as well, because `_setColor` returns early when the override is off or there is
    // no material; a later `Refresh` can then still apply it.
    currentColor = color;
    _setColor(color);
}

void UnityDigitTimeDisplayMaterialBased::Refresh() {
    _setColor(currentColor);
    // Writes all segments again from the stored time. While blinking, the colon is left alone if
    // the second is the same.
    SetTime(currentTime, false);
}

void UnityDigitTimeDisplayMaterialBased::ListFields(Fields& fields) {
    ATRIUM_FIELDS(displayMaterial, targetRenderers, enableColonBlink, useColorOverride, normalColor, warningColor,
                  pausedColor, expiredColor, contextDisplay, contextText);
}

}  // namespace atrium::timers
