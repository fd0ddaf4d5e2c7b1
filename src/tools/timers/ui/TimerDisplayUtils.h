#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/OrderedMap.h"
#include "platform/graphics/TextRenderer.h"
#include "tools/timers/core/TimerTypes.h"

namespace atrium::timers {

/// A toolbox for showing timer values in a text: clock formats, colours and font styles by state, a countdown
/// warning, a pulse, scale pops, and parsing and cleaning of typed times. It holds no state; a missing text or timer
/// makes an operation do nothing.
struct TimerDisplayUtils {
    static constexpr std::string_view STANDARD_FORMAT = "MM:SS";
    static constexpr std::string_view EXTENDED_FORMAT = "MM:SS.ff";
    static constexpr std::string_view HOUR_FORMAT = "HH:MM:SS";
    static constexpr std::string_view PRECISION_FORMAT = "HH:MM:SS.fff";

    struct Colors {
        static constexpr Color Running{0.2f, 0.8f, 0.2f, 1};
        static constexpr Color Paused{1.0f, 0.8f, 0.2f, 1};
        static constexpr Color Stopped{0.7f, 0.7f, 0.7f, 1};
        static constexpr Color Expired{0.9f, 0.2f, 0.2f, 1};
        static constexpr Color Warning{1.0f, 0.4f, 0.2f, 1};
        static constexpr Color Normal{1, 1, 1, 1};
    };

    struct Presets {
        static constexpr float ThirtySeconds = 30;
        static constexpr float OneMinute = 60;
        static constexpr float TwoMinutes = 120;
        static constexpr float FiveMinutes = 300;
        static constexpr float TenMinutes = 600;
        static constexpr float FifteenMinutes = 900;
        static constexpr float ThirtyMinutes = 1800;
        static constexpr float OneHour = 3600;
        /// A fresh map, from "30 Seconds" to "1 Hour".
        static OrderedMap<std::string, float> GetAllPresets();
    };

    /// "MM:SS": hours are dropped.
    static std::string FormatTimeStandard(float seconds);
    /// "MM:SS.ff", in hundredths.
    static std::string FormatTimeExtended(float seconds);
    /// "HH:MM:SS": days are dropped.
    static std::string FormatTimeWithHours(float seconds);
    static std::string FormatTimePrecision(float seconds);
    /// With hours from one hour on.
    static std::string FormatTimeAuto(float seconds, bool showMilliseconds = false);
    /// By the format's name, matched exactly; any other name gives the automatic form.
    static std::string FormatTimeSpan(TimeSpan time, std::string_view format = STANDARD_FORMAT);

    /// A countdown's remaining time, any other timer's elapsed time, in its state's style.
    static void UpdateTimerDisplay(graphics::TextRenderer* text, const Timer* timer,
                                   std::string_view format = STANDARD_FORMAT);
    static void ApplyTimerStateStyle(graphics::TextRenderer* text, const Timer* timer);
    /// Centred, unwrapped text that may run past its box; `monospace` also sets the normal style.
    static void ConfigureTimerDisplay(graphics::TextRenderer* text, float fontSize = 48, bool monospace = true);
    /// Meant for every frame: the warning colour within the threshold, swinging towards red in the last 5 s.
    static void ApplyCountdownWarning(graphics::TextRenderer* text, const CountdownTimer* countdown,
                                      float warningThreshold = 10);
    /// Meant for every frame: at most 30 % of the way from the base colour to the pulse colour.
    static void ApplyPulseEffect(graphics::TextRenderer* text, float pulseSpeed = 2,
                                 std::optional<Color> baseColor = {}, std::optional<Color> pulseColor = {});
    /// At once: `duration` is kept for callers that pass one.
    static void AnimateScale(graphics::TextRenderer* text, Vec3 targetScale, float duration = 0.2f);
    /// Enlarges the text to 1.2; nothing restores it.
    static void PlayPopEffect(graphics::TextRenderer* text);

    /// "M:SS" or "H:M:SS"; false, with 0, for anything else, an out-of-range part or a total beyond 32 bits.
    static bool TryParseTimeInput(std::string_view input, float& seconds);
    /// Keeps digits and colons and writes the first two parts as "MM:SS" (no ranges apply). An empty part counts as
    /// 0; a part too long for 32 bits gives "00:00".
    static std::string SanitizeTimeInput(std::string_view input);
};

}  // namespace atrium::timers
