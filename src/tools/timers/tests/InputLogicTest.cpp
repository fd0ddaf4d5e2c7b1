/*
 * Checks the countdown input logic and its models as plain objects, with no scene: how times are
 * held to a range, how digit steps carry and wrap, and which events a change raises in which
 * order. Heard subscribes to the logic's events and records them, so a test can compare the whole
 * sequence and also notice an event that should not have come.
 */
#include <gtest/gtest.h>

#include "tools/timers/input/CountdownInputLogic.h"
#include "tools/timers/input/TimeInputControlModel.h"

namespace atrium::timers {
namespace {

TimeSpan Clock(int hours, int minutes, int seconds) {
    return TimeSpan::FromParts(hours, minutes, seconds);
}

// Keeps the events of a logic by kind, and in `order` across the kinds, which the separate lists
// could not show. The handlers capture this object's address, so it must not move and has to live
// as long as events may still arrive.
struct Heard {
    std::vector<TimeSpan> times;
    std::vector<std::pair<bool, std::string>> validity;
    int resets = 0;
    std::vector<std::string> order;

    void Listen(CountdownInputLogic& logic) {
        logic.OnTimeChanged.Add([this](TimeSpan time) {
            times.push_back(time);
            order.push_back("time");
        });
        logic.OnValidationChanged.Add([this](bool valid, std::string error) {
            validity.emplace_back(valid, error);
            order.push_back("valid");
        });
        logic.OnTimeReset.Add([this] {
            ++resets;
            order.push_back("reset");
        });
    }
};

TEST(CountdownInputLogic, SetTimeKeepsToTheRangeOnlyWhenAsked) {
    CountdownInputLogic logic(Clock(0, 5, 0), Clock(0, 0, 1), Clock(23, 59, 59));
    EXPECT_EQ(logic.ConfiguredTime(), Clock(0, 5, 0));

    // The flag chooses between two treatments of 25:00:00: held to the range it becomes the
    // maximum, otherwise the hours wrap at 24 and leave 1.
    logic.SetTime(Clock(25, 0, 0), true);
    EXPECT_EQ(logic.GetFormattedTime(), "23:59:59");
    logic.SetTime(Clock(25, 0, 0), false);
    EXPECT_EQ(logic.GetFormattedTime(), "01:00:00") << "the day is dropped";

    Heard heard;
    heard.Listen(logic);
    // Zero is raised to the minimum of one second, which is the single event the list below
    // expects.
    logic.SetTime(Clock(0, 0, 0), true);
    EXPECT_EQ(logic.GetFormattedTime(false), "00:01");
    logic.SetTime(Clock(0, 0, 1), true);
    EXPECT_EQ(heard.times, std::vector{Clock(0, 0, 1)}) << "a time it already has raises nothing";

    // The model takes the seconds as digits; the logic carries them into the minutes.
    CountdownInputModel model;
    // In the model 75 splits into 7 and 5, and the tens digit stops at 5, giving 55. In the logic
    // it is 60 + 15, one minute and 15 seconds.
    model.SetTime(0, 0, 75);
    EXPECT_EQ(model.FormatTime(), "00:00:55");
    logic.SetTime(0, 0, 75);
    EXPECT_EQ(logic.GetFormattedTime(), "00:01:15");
}

TEST(CountdownInputLogic, DigitStepsWrapTheFaceAndReportValidity) {
    CountdownInputLogic logic(Clock(0, 0, 1), Clock(0, 0, 1), Clock(23, 59, 59));
    Heard heard;
    heard.Listen(logic);

    // A step may leave the allowed range: it lands on 00:00:00 below the minimum, and the logic
    // reports that as invalid instead of correcting it.
    logic.DecrementOnesSeconds();
    EXPECT_EQ(logic.GetFormattedTime(), "00:00:00");
    EXPECT_FALSE(logic.IsValid());
    ASSERT_EQ(heard.validity.size(), 1u);
    EXPECT_EQ(heard.validity[0], std::pair(false, std::string("Time must be at least 00:00:01")));
    logic.DecrementOnesSeconds();
    EXPECT_EQ(logic.GetFormattedTime(), "23:59:59") << "no range holds the steps";
    EXPECT_EQ(heard.validity.size(), 2u);
    logic.IncrementOnesSeconds();
    // Each of the three steps raises its time before its verdict, so a validity handler can
    // already read the new time.
    EXPECT_EQ(heard.order, (std::vector<std::string>{"time", "valid", "time", "valid", "time", "valid"}));

    logic.SetTime(Clock(0, 59, 59));
    logic.IncrementOnesSeconds();
    EXPECT_EQ(logic.GetFormattedTime(), "01:00:00");
    logic.DecrementOnesSeconds();
    EXPECT_EQ(logic.GetFormattedTime(), "00:59:59");
    logic.SetTime(Clock(0, 0, 50));
    logic.IncrementTensSeconds();
    EXPECT_EQ(logic.GetFormattedTime(), "00:01:00");
    // The first step reaches 00:00:00, the second passes below midnight to 23:59:00.
    logic.DecrementMinutes();
    logic.DecrementMinutes();
    EXPECT_EQ(logic.GetFormattedTime(), "23:59:00");
}

TEST(CountdownInputLogic, ResetFixAndSnapshotRaiseWhatTheyShould) {
    CountdownInputLogic logic(Clock(0, 5, 0), Clock(0, 0, 1), Clock(1, 0, 0));
    logic.SetTime(Clock(0, 1, 0));
    Heard heard;
    heard.Listen(logic);
    logic.ResetToDefault();
    // The reset event comes last, when the default time is already in place.
    EXPECT_EQ(heard.order, (std::vector<std::string>{"time", "reset"}));

    for (int i = 0; i < 2; ++i) logic.IncrementHours();  // 02:05:00, above the maximum
    heard = {};
    heard.Listen(logic);
    // With false the call only judges and leaves the time as it is; with true it pulls the time to
    // the nearest bound and returns the verdict on the result.
    EXPECT_FALSE(logic.ValidateAndFix(false));
    EXPECT_EQ(logic.GetFormattedTime(), "02:05:00");
    EXPECT_EQ(logic.ValidationError(), "Time cannot exceed 01:00:00");
    EXPECT_TRUE(logic.ValidateAndFix(true));
    EXPECT_EQ(logic.GetFormattedTime(), "01:00:00");
    EXPECT_EQ(heard.validity.back(), std::pair(true, std::string()));

    // The snapshot is a value of its own: taking 1800 s off the logic afterwards does not reach
    // it, so restoring brings the full hour back.
    CountdownInputModel snapshot = logic.CreateSnapshot();
    logic.AddSeconds(-1800);
    EXPECT_EQ(logic.GetFormattedTime(), "00:30:00");
    logic.RestoreFromSnapshot(snapshot);
    EXPECT_EQ(logic.GetFormattedTime(), "01:00:00");
    // An absent snapshot changes nothing.
    logic.RestoreFromSnapshot(std::nullopt);
    EXPECT_EQ(logic.GetDebugInfo(), "CountdownInputLogic | Time: 01:00:00 | Valid: True | Range: 1.0-3600.0s");
    EXPECT_EQ(logic.Model().ToString(), "CountdownInputModel: 01:00:00 (3600.0s)");
}

TEST(CountdownInputLogic, PresetsAndTheControlModel) {
    // Names and lengths are separate lists joined only by index, so an entry added to one needs
    // its partner at the same place in the other.
    ASSERT_EQ(CountdownInputLogic::GetCommonPresets().size(), CountdownInputLogic::GetCommonPresetNames().size());
    EXPECT_EQ(CountdownInputLogic::GetCommonPresetNames()[3], "5 min");
    EXPECT_EQ(CountdownInputLogic::GetCommonPresets()[3], 300);

    TimeInputControlModel control(0, 59, "Min", 59);
    // Steps wrap around the ends, 59 to 0 and back, while SetValue holds to them, so 99 becomes
    // 59.
    EXPECT_EQ(control.Increment(), 0);
    EXPECT_EQ(control.Decrement(), 59);
    EXPECT_EQ(control.SetValue(7), 7);
    EXPECT_EQ(control.GetFormattedValue(2), "07");
    EXPECT_EQ(control.SetValue(99), 59);
    EXPECT_EQ(control.ToString(), "TimeInputControl [Min]: 59 (0-59)");
}

}  // namespace
}  // namespace atrium::timers
