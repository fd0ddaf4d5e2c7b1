#pragma once

#include <string>

#include "platform/base/Color.h"
#include "tools/timers/core/TimeSpan.h"

namespace atrium::timers {

/// "RGBA(1.000, 0.920, 0.016, 1.000)", as the displays report their colours.
std::string FormatColor(Color color);
/// "MM:SS.hh" of a span's components: the hours are dropped and the hundredths cut.
std::string FormatHundredths(TimeSpan time);
/// The same of seconds, rounded to the millisecond first.
std::string FormatHundredths(double seconds);
/// "True" or "False".
const char* BoolText(bool value);

}  // namespace atrium::timers
