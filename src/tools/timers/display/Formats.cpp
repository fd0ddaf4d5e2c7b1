/*
 * Turns colours, times and booleans into text of a fixed form, without keeping any state.
 */
#include "tools/timers/display/Formats.h"

#include <fmt/format.h>

namespace atrium::timers {

std::string FormatColor(Color color) {
    return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", color.r, color.g, color.b, color.a);
}

std::string FormatHundredths(TimeSpan time) {
    // Integer division cuts: 1:05:30.987 reads "05:30.98".
    return fmt::format("{:02}:{:02}.{:02}", time.Minutes(), time.Seconds(), time.Milliseconds() / 10);
}

std::string FormatHundredths(double seconds) {
    // NaN and infinities read "00:00.00" and never reach `FromSeconds`.
    return FormatHundredths(std::isfinite(seconds) ? TimeSpan::FromSeconds(seconds) : TimeSpan::Zero());
}

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

}  // namespace atrium::timers
