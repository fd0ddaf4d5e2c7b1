/*
 * Builds the commands whose input needs a default or a limit, and the descriptions that need
 * formatting.
 */
#include "tools/timers/presenter/TimerCommands.h"

#include <fmt/format.h>

#include "platform/base/Time.h"
#include "tools/timers/input/CountdownInputModel.h"

namespace atrium::timers {

// A std::string can't be built from a null pointer, so the test has to come before the copy.
TimerCommandBase::TimerCommandBase(const char* source)
    : _timestamp(Time::LocalNow()), _source(source ? source : "Unknown") {}

TimerCommandBase::TimerCommandBase(std::string source) : _timestamp(Time::LocalNow()), _source(std::move(source)) {}

std::string SwitchModeCommand::ToString() const {
    return fmt::format("SwitchModeCommand to {} from {}", EnumName(_mode), Source());
}

// Here -5 is stored as 0 and 90 as 90; the overload for a time span sets no such limit.
SetCountdownTimeCommand::SetCountdownTimeCommand(float durationSeconds, std::string source)
    : TimerCommandBase(std::move(source)), _seconds(durationSeconds < 0 ? 0 : durationSeconds) {}

SetCountdownTimeCommand::SetCountdownTimeCommand(TimeSpan duration, std::string source)
    : TimerCommandBase(std::move(source)), _seconds(float(duration.TotalSeconds())) {}

std::string SetCountdownTimeCommand::ToString() const {
    return fmt::format("SetCountdownTimeCommand to {} from {}", FormatClock(Duration()), Source());
}

// The plus flag prints the sign and .0f drops the fraction: 90 reads "+90s" and -10 reads "-10s".
std::string AdjustCountdownTimeCommand::ToString() const {
    return fmt::format("AdjustCountdownTimeCommand {:+.0f}s ({}) from {}", _seconds, EnumName(_unit), Source());
}

AddPlayerCommand::AddPlayerCommand(std::string playerName, std::string source)
    : TimerCommandBase(std::move(source)), _name(playerName.empty() ? "Player" : std::move(playerName)) {}

std::string PlayerTimerCommand::ToString() const {
    return fmt::format("PlayerTimerCommand {} for '{}' from {}", EnumName(_action), _id, Source());
}

std::string AllPlayersTimerCommand::ToString() const {
    return fmt::format("AllPlayersTimerCommand {} from {}", EnumName(_action), Source());
}

// The clone cuts the tie to the caller, who may change or free the configuration once the command
// is made.
ConfigureDisplayCommand::ConfigureDisplayCommand(const DisplayConfig* configuration, std::string source)
    : TimerCommandBase(std::move(source)), _configuration(configuration ? configuration->Clone() : DisplayConfig{}) {}

}  // namespace atrium::timers
