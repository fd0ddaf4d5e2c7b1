/*
 * Turns seconds into clock text, styles that text by timer state, and reads typed times back into
 * seconds. The formatters go through PartsOf and Pad, and FormatTimeSpan picks one of them by the
 * format's name. UpdateTimerDisplay writes the text and then the state's style, so a warning or
 * pulse colour has to be applied after it in the same frame. The two colour swings are computed
 * from the clock at the moment of the call, so they move only while they are called repeatedly.
 */
#include "tools/timers/ui/TimerDisplayUtils.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <vector>

#include "platform/base/Time.h"
#include "platform/scene/Node.h"

namespace atrium::timers {

namespace {

/// At least `digits` digits, the sign before them: -5 is "-05".
std::string Pad(int value, int digits) {
    // Widened to 64 bits before the sign is turned, because the lowest int has no positive
    // counterpart in 32 bits.
    std::string text = std::to_string(value < 0 ? -int64_t(value) : int64_t(value));
    if (int(text.size()) < digits) text.insert(0, size_t(digits) - text.size(), '0');
    return value < 0 ? "-" + text : text;
}

// The clock parts of a span, beside its whole length in hours. For 90000 s, hours is 1, as the day
// is split off, while totalHours is 25.
struct Parts {
    int hours, minutes, seconds, milliseconds;
    double totalHours;
};

Parts PartsOf(TimeSpan span) {
    return {span.Hours(), span.Minutes(), span.Seconds(), span.Milliseconds(), span.TotalHours()};
}

Parts PartsOf(float seconds) {
    return PartsOf(TimeSpan::FromSeconds(seconds));
}

float PingPong2(float x) {
    float r = std::clamp(x - 2 * std::floor(x / 2), 0.f, 2.f);
    return 1 - std::abs(r - 1);
}

void SetStyle(graphics::TextRenderer& text, graphics::FontWeight weight, bool italic) {
    text.style.weight = weight;
    text.style.italic = italic;
}

/// A 32-bit integer with optional white space around it and a leading sign.
std::optional<int32_t> ParseInt32(std::string_view part) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!part.empty() && isSpace(part.front())) part.remove_prefix(1);
    while (!part.empty() && isSpace(part.back())) part.remove_suffix(1);
    bool negative = false;
    // One sign at most is taken; a second one, or a space after the sign, fails as a non-digit
    // below.
    if (!part.empty() && (part.front() == '+' || part.front() == '-')) {
        negative = part.front() == '-';
        part.remove_prefix(1);
    }
    if (part.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : part) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked after each digit, so value cannot overflow 64 bits however long the text is. The
        // limit is one above INT32_MAX to let the digits of -2147483648 through; the range check
        // after the sign refuses the same digits without a minus.
        if (value > int64_t(INT32_MAX) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
    return int32_t(value);
}

// Keeps empty parts: "5:" gives "5" and "", and an empty text gives one empty part. The parts are
// views into text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + 1) {
        parts.push_back(text.substr(start, at - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

OrderedMap<std::string, float> TimerDisplayUtils::Presets::GetAllPresets() {
    return {{"30 Seconds", ThirtySeconds}, {"1 Minute", OneMinute},    {"2 Minutes", TwoMinutes},
            {"5 Minutes", FiveMinutes},    {"10 Minutes", TenMinutes}, {"15 Minutes", FifteenMinutes},
            {"30 Minutes", ThirtyMinutes}, {"1 Hour", OneHour}};
}

std::string TimerDisplayUtils::FormatTimeStandard(float seconds) {
    Parts parts = PartsOf(seconds);
    // 3725 s is 1 h 2 min 5 s and reads "02:05".
    return Pad(parts.minutes, 2) + ":" + Pad(parts.seconds, 2);
}

std::string TimerDisplayUtils::FormatTimeExtended(float seconds) {
    Parts parts = PartsOf(seconds);
    // Integer division cuts to hundredths and does not round: 456 ms shows as 45.
    return Pad(parts.minutes, 2) + ":" + Pad(parts.seconds, 2) + "." + Pad(parts.milliseconds / 10, 2);
}

std::string TimerDisplayUtils::FormatTimeWithHours(float seconds) {
    Parts parts = PartsOf(seconds);
    return Pad(parts.hours, 2) + ":" + Pad(parts.minutes, 2) + ":" + Pad(parts.seconds, 2);
}

std::string TimerDisplayUtils::FormatTimePrecision(float seconds) {
    Parts parts = PartsOf(seconds);
    return Pad(parts.hours, 2) + ":" + Pad(parts.minutes, 2) + ":" + Pad(parts.seconds, 2) + "." +
           Pad(parts.milliseconds, 3);
}

std::string TimerDisplayUtils::FormatTimeAuto(float seconds, bool showMilliseconds) {
    // Decided by the total and not by the hours part, which is 0 again after exactly one day;
    // 86400 s would otherwise lose its hours field.
    if (PartsOf(seconds).totalHours >= 1) {
        return showMilliseconds ? FormatTimePrecision(seconds) : FormatTimeWithHours(seconds);
    }
    return showMilliseconds ? FormatTimeExtended(seconds) : FormatTimeStandard(seconds);
}

std::string TimerDisplayUtils::FormatTimeSpan(TimeSpan time, std::string_view format) {
    auto seconds = float(time.TotalSeconds());
    if (format == STANDARD_FORMAT) return FormatTimeStandard(seconds);
    if (format == EXTENDED_FORMAT) return FormatTimeExtended(seconds);
    if (format == HOUR_FORMAT) return FormatTimeWithHours(seconds);
    if (format == PRECISION_FORMAT) return FormatTimePrecision(seconds);
    return FormatTimeAuto(seconds, false);
}

void TimerDisplayUtils::UpdateTimerDisplay(graphics::TextRenderer* text, const Timer* timer, std::string_view format) {
    if (!text || !timer) return;
    // Only a countdown has a remaining time, so the timer's real type decides which value is
    // shown.
    auto* countdown = dynamic_cast<const CountdownTimer*>(timer);
    float value = countdown ? countdown->RemainingTime() : timer->ElapsedTime();
    text->text = FormatTimeSpan(TimeSpan::FromSeconds(value), format);
    ApplyTimerStateStyle(text, timer);
}

void TimerDisplayUtils::ApplyTimerStateStyle(graphics::TextRenderer* text, const Timer* timer) {
    if (!text || !timer) return;
    // Each state sets colour, weight and italics together, so nothing of the previous state's
    // style is left, such as the italics of a pause.
    switch (timer->State()) {
        case TimerState::Stopped:
            text->color = {1, 1, 1, 1};
            SetStyle(*text, graphics::FontWeight::Regular, false);
            break;
        case TimerState::Running:
            text->color = {0, 1, 0, 1};
            SetStyle(*text, graphics::FontWeight::Bold, false);
            break;
        case TimerState::Paused:
            text->color = {1, 0.9215686f, 0.0156863f, 1};
            SetStyle(*text, graphics::FontWeight::Regular, true);
            break;
        case TimerState::Expired:
            text->color = {1, 0, 0, 1};
            SetStyle(*text, graphics::FontWeight::Bold, false);
            break;
    }
}

void TimerDisplayUtils::ConfigureTimerDisplay(graphics::TextRenderer* text, float fontSize, bool monospace) {
    if (!text) return;
    // In the text's own units: on a panel, a unit is about a pixel.
    text->style.size = fontSize;
    text->style.align = graphics::Align::Center;
    text->style.verticalAlign = graphics::VerticalAlign::Middle;
    text->style.wrap = false;
    text->style.overflow = graphics::Overflow::Spill;
    // Our text has no letter spacing of its own: the monospace form only resets the style.
    if (monospace) SetStyle(*text, graphics::FontWeight::Regular, false);
}

void TimerDisplayUtils::ApplyCountdownWarning(graphics::TextRenderer* text, const CountdownTimer* countdown,
                                              float warningThreshold) {
    if (!text || !countdown) return;
    // Outside the warning the state's style is put back on each call; otherwise the warning colour
    // would stay after a pause or a reset. A remaining time equal to the threshold already counts
    // as a warning.
    if (countdown->RemainingTime() > warningThreshold || countdown->State() != TimerState::Running) {
        ApplyTimerStateStyle(text, countdown);
        return;
    }
    text->color = Colors::Warning;
    if (countdown->RemainingTime() <= 5) {
        float t = float(Time::Now());
        // The wave has a period of 2 and its input grows by 2 a second, so the colour swings once
        // a second, at most halfway to the expired colour.
        text->color = Lerp(Colors::Warning, Colors::Expired, 0.5f * PingPong2(2 * t));
    }
}

void TimerDisplayUtils::ApplyPulseEffect(graphics::TextRenderer* text, float pulseSpeed, std::optional<Color> baseColor,
                                         std::optional<Color> pulseColor) {
    if (!text) return;
    Color base = baseColor.value_or(Colors::Normal);
    Color pulse = pulseColor.value_or(Colors::Warning);
    // The factor runs from 0 to 0.3. At a pulseSpeed of 2 the input grows by 2 a second, which
    // makes one full swing a second.
    float f = std::clamp(0.3f * PingPong2(float(Time::Now()) * pulseSpeed), 0.f, 1.f);
    text->color = base + (pulse - base) * f;
}

void TimerDisplayUtils::AnimateScale(graphics::TextRenderer* text, Vec3 targetScale, float) {
    if (!text) return;
    text->GetNode().SetLocalScale(targetScale);
}

void TimerDisplayUtils::PlayPopEffect(graphics::TextRenderer* text) {
    if (!text) return;
    text->GetNode().SetLocalScale({1.2f, 1.2f, 1.2f});
}

bool TimerDisplayUtils::TryParseTimeInput(std::string_view input, float& seconds) {
    // Set before any check, so each failing return leaves 0 behind.
    seconds = 0;
    if (input.empty()) return false;
    std::vector<std::string_view> parts = Split(input, ':');
    if (parts.size() != 2 && parts.size() != 3) return false;
    std::vector<int32_t> values;
    for (std::string_view part : parts) {
        std::optional<int32_t> value = ParseInt32(part);
        if (!value) return false;
        values.push_back(*value);
    }
    bool withHours = values.size() == 3;
    int64_t hours = withHours ? values[0] : 0;
    int64_t minutes = values[withHours ? 1 : 0];
    int64_t secs = values[withHours ? 2 : 1];
    // Minutes are limited to 59 only when hours are given: "90:00" is 5400 s, but "1:90:00" is
    // refused.
    if (hours < 0 || minutes < 0 || (withHours && minutes > 59) || secs < 0 || secs > 59) return false;
    // Summed in 64 bits, since hours alone may be as large as INT32_MAX. The longest time accepted
    // is "596523:14:07", exactly 2147483647 s.
    int64_t total = hours * 3600 + minutes * 60 + secs;
    // A sum that 32 bits cannot hold is no time.
    if (total > INT32_MAX) return false;
    seconds = float(total);
    return true;
}

std::string TimerDisplayUtils::SanitizeTimeInput(std::string_view input) {
    if (input.empty()) return "00:00";
    // The views made by Split point into this string, so it has to live until the parts are read.
    std::string kept;
    for (char c : input) {
        if ((c >= '0' && c <= '9') || c == ':') kept += c;
    }
    std::vector<std::string_view> parts = Split(kept, ':');
    // Without a colon there is only one part: "5" gives "00:00". A third part is ignored, so
    // "1:02:03" gives "01:02".
    if (parts.size() < 2) return "00:00";
    int32_t values[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        if (parts[size_t(i)].empty()) continue;  // "5:" is five minutes
        std::optional<int32_t> value = ParseInt32(parts[size_t(i)]);
        if (!value) return "00:00";
        values[i] = *value;
    }
    // Large values pass through: "5:90" becomes "05:90", which TryParseTimeInput would refuse.
    return Pad(values[0], 2) + ":" + Pad(values[1], 2);
}

}  // namespace atrium::timers
