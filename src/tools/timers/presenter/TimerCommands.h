/*
 * Defines the messages that carry a user's intent from a view to the presenter, with the enums
 * that they and the view's notices use. A command gets its values on construction and offers only
 * getters, so one object can be passed by reference to several handlers. TimerCommandBase holds
 * the time and the source; the final classes add a payload where they need one, and a text. The
 * presenter picks a handler by the concrete class, so a new command also needs an event in the
 * view, a handler and a branch in the presenter's dispatch.
 */
#pragma once

#include <string>

#include "platform/base/DateTime.h"
#include "platform/base/EnumNames.h"
#include "tools/timers/common/TimerUiModels.h"

namespace atrium::timers {

// One small immutable class per user intent, stamped with when it was made and who made it.

enum class NotificationType : int32_t { Info = 0, Success = 1, Warning = 2, Error = 3, Timer = 4 };
ATRIUM_ENUM_NAMES(NotificationType, Info, Success, Warning, Error, Timer)

enum class VisualEffectType : int32_t {
    None = 0,
    Flash = 1,
    Pulse = 2,
    Shake = 3,
    Pop = 4,
    Highlight = 5,
    Countdown = 6
};
ATRIUM_ENUM_NAMES(VisualEffectType, None, Flash, Pulse, Shake, Pop, Highlight, Countdown)

/// What an adjustment's amount is meant in; the presenter applies it as seconds whatever it says.
enum class TimeUnit : int32_t { Hours = 0, Minutes = 1, TenSeconds = 2, OneSecond = 3, Milliseconds = 4 };
ATRIUM_ENUM_NAMES(TimeUnit, Hours, Minutes, TenSeconds, OneSecond, Milliseconds)

enum class PlayerTimerAction : int32_t { Start = 0, Pause = 1, Reset = 2, Toggle = 3 };
// These names also reach the user: the notice for all players puts them in lower case, so Start
// gives "All players start".
ATRIUM_ENUM_NAMES(PlayerTimerAction, Start, Pause, Reset, Toggle)

class ITimerCommand {
public:
    virtual ~ITimerCommand() = default;
    virtual DateTime Timestamp() const = 0;
    virtual const std::string& Source() const = 0;
    virtual std::string ToString() const = 0;
};

// The time is taken in the constructor, so it tells when the command was made and not when it was
// handled.
class TimerCommandBase : public ITimerCommand {
public:
    /// A missing source reads "Unknown".
    explicit TimerCommandBase(const char* source);
    // A string literal picks the pointer overload above, which needs no conversion to std::string;
    // this one serves strings that are already built, and moves them in.
    explicit TimerCommandBase(std::string source);

    DateTime Timestamp() const override { return _timestamp; }
    const std::string& Source() const override { return _source; }

private:
    DateTime _timestamp;
    std::string _source;
};

// Has no payload: the class itself is the message. The inherited constructors stay explicit, so a
// bare string never turns into a command unasked.
class StartTimerCommand final : public TimerCommandBase {
public:
    using TimerCommandBase::TimerCommandBase;
    std::string ToString() const override { return "StartTimerCommand from " + Source(); }
};

class PauseTimerCommand final : public TimerCommandBase {
public:
    using TimerCommandBase::TimerCommandBase;
    std::string ToString() const override { return "PauseTimerCommand from " + Source(); }
};

class ResetTimerCommand final : public TimerCommandBase {
public:
    using TimerCommandBase::TimerCommandBase;
    std::string ToString() const override { return "ResetTimerCommand from " + Source(); }
};

class RecordLapCommand final : public TimerCommandBase {
public:
    using TimerCommandBase::TimerCommandBase;
    std::string ToString() const override { return "RecordLapCommand from " + Source(); }
};

// Asking for the current mode is allowed; the presenter then keeps the timer it has.
class SwitchModeCommand final : public TimerCommandBase {
public:
    SwitchModeCommand(TimerMode targetMode, std::string source)
        : TimerCommandBase(std::move(source)), _mode(targetMode) {}
    TimerMode TargetMode() const { return _mode; }
    std::string ToString() const override;

private:
    TimerMode _mode;
};

class SetCountdownTimeCommand final : public TimerCommandBase {
public:
    /// A negative time is stored as 0.
    SetCountdownTimeCommand(float durationSeconds, std::string source);
    /// Its total seconds, as they are.
    SetCountdownTimeCommand(TimeSpan duration, std::string source);
    float DurationSeconds() const { return _seconds; }
    // Made from the float on each call, so it carries a float's precision of about seven digits.
    TimeSpan Duration() const { return TimeSpan::FromSeconds(_seconds); }
    std::string ToString() const override;

private:
    float _seconds;
};

class AdjustCountdownTimeCommand final : public TimerCommandBase {
public:
    // The amount may be negative, unlike a set time: -10 takes ten seconds off the countdown's
    // initial time.
    AdjustCountdownTimeCommand(float adjustmentSeconds, TimeUnit unit, std::string source)
        : TimerCommandBase(std::move(source)), _seconds(adjustmentSeconds), _unit(unit) {}
    float AdjustmentSeconds() const { return _seconds; }
    TimeUnit Unit() const { return _unit; }
    std::string ToString() const override;

private:
    float _seconds;
    TimeUnit _unit;
};

class AddPlayerCommand final : public TimerCommandBase {
public:
    /// An empty name becomes "Player".
    AddPlayerCommand(std::string playerName, std::string source);
    // The name asked for, not the final id: the presenter adds a number if it is taken, so a
    // second "Ann" becomes "Ann_1".
    const std::string& PlayerName() const { return _name; }
    std::string ToString() const override { return "AddPlayerCommand '" + _name + "' from " + Source(); }

private:
    std::string _name;
};

class RemovePlayerCommand final : public TimerCommandBase {
public:
    // Expects the id the presenter gave, such as "Ann_1", which may differ from the name that was
    // typed. An unknown id is ignored.
    RemovePlayerCommand(std::string playerId, std::string source)
        : TimerCommandBase(std::move(source)), _id(std::move(playerId)) {}
    const std::string& PlayerId() const { return _id; }
    std::string ToString() const override { return "RemovePlayerCommand '" + _id + "' from " + Source(); }

private:
    std::string _id;
};

class PlayerTimerCommand final : public TimerCommandBase {
public:
    PlayerTimerCommand(std::string playerId, PlayerTimerAction action, std::string source)
        : TimerCommandBase(std::move(source)), _id(std::move(playerId)), _action(action) {}
    const std::string& PlayerId() const { return _id; }
    PlayerTimerAction Action() const { return _action; }
    std::string ToString() const override;

private:
    std::string _id;
    PlayerTimerAction _action;
};

// Applied to each player according to that player's own state, so one Toggle can start some and
// pause others.
class AllPlayersTimerCommand final : public TimerCommandBase {
public:
    AllPlayersTimerCommand(PlayerTimerAction action, std::string source)
        : TimerCommandBase(std::move(source)), _action(action) {}
    PlayerTimerAction Action() const { return _action; }
    std::string ToString() const override;

private:
    PlayerTimerAction _action;
};

class ConfigureDisplayCommand final : public TimerCommandBase {
public:
    /// Keeps a copy of the configuration; none gives the default one.
    ConfigureDisplayCommand(const DisplayConfig* configuration, std::string source);
    // The reference lives only as long as the command, so the presenter clones what it keeps.
    const DisplayConfig& Configuration() const { return _configuration; }
    std::string ToString() const override { return "ConfigureDisplayCommand from " + Source(); }

private:
    DisplayConfig _configuration;
};

}  // namespace atrium::timers
