/*
 * Tests the display helpers, the models behind the timer screens and the mock provider. The text
 * helpers are checked against tables of inputs, including refused ones. The style tests apply
 * helpers in turn to one text renderer, so each expectation depends on the calls before it. The
 * model tests change a clone and look at the original, and the provider test follows its list
 * while the caller keeps the timers.
 */
#include <gtest/gtest.h>

#include "tests/stage/Stage.h"
#include "tools/timers/common/PanelInterfaces.h"
#include "tools/timers/ui/TimerDisplayUtils.h"

namespace atrium::timers {
namespace {

using Utils = TimerDisplayUtils;

TEST(TimerDisplayUtils, FormatsRoundToTheMillisecondFirst) {
    // 3725 seconds is 1 h 2 min 5 s. The standard form leaves the hour out, while the automatic
    // one adds it when there is one, and then shows three decimals instead of two.
    EXPECT_EQ(Utils::FormatTimeStandard(3725), "02:05");
    EXPECT_EQ(Utils::FormatTimeAuto(3725), "01:02:05");
    EXPECT_EQ(Utils::FormatTimeAuto(3725, true), "01:02:05.000");
    EXPECT_EQ(Utils::FormatTimeAuto(59, true), "00:59.00");
    // Rounding to milliseconds gives 60.000, which carries into the minute. The 61.239 below is
    // already whole milliseconds, and its last digit is then cut, giving .23.
    EXPECT_EQ(Utils::FormatTimeStandard(59.9996f), "01:00");
    EXPECT_EQ(Utils::FormatTimeExtended(61.239f), "01:01.23");
    EXPECT_EQ(Utils::FormatTimeWithHours(90000), "01:00:00") << "the day is dropped";
    // A negative time is not clamped: the sign stays with the seconds.
    EXPECT_EQ(Utils::FormatTimeStandard(-5), "00:-05");
    EXPECT_EQ(Utils::FormatTimeSpan(TimeSpan::FromSeconds(3725), "HH:MM:SS.fff"), "01:02:05.000");
    // The lower-case name selects no minutes form, so the result still shows the hour.
    EXPECT_EQ(Utils::FormatTimeSpan(TimeSpan::FromSeconds(3725), "mm:ss"), "01:02:05") << "names match exactly";
}

TEST(TimerDisplayUtils, ParsesTypedTimesAndRefusesTheRest) {
    struct Case {
        const char* input;
        bool parses;
        float seconds;
    };
    // With two parts the minutes may pass 59, so 90:00 is 5400 seconds; with three parts they may
    // not. Seconds stop at 59 in both. Spaces and a leading plus are accepted.
    for (Case c : std::initializer_list<Case>{{"90:00", true, 5400},
                                              {"1:2:3", true, 3723},
                                              {" +1 : 05 ", true, 65},
                                              {"1:60", false, 0},
                                              {"1:90:00", false, 0},
                                              {"5", false, 0},
                                              {"a:b", false, 0},
                                              {"-1:00", false, 0},
                                              {"", false, 0},
                                              {"99999999999:00", false, 0},
                                              {"596524:59:59", false, 0},  // beyond 32 bits once multiplied
                                              {"596523:00:00", true, 2147482800.f}}) {
        // Starts at -1 to show that a refused input also sets the result, to 0.
        float seconds = -1;
        EXPECT_EQ(Utils::TryParseTimeInput(c.input, seconds), c.parses) << c.input;
        EXPECT_EQ(seconds, c.seconds) << c.input;
    }
    // Cleaning is looser than parsing. Letters are dropped, a third part is ignored, an empty side
    // counts as zero and 75 seconds stay as typed. Without a colon, or with a number too large,
    // the result is 00:00.
    for (auto [input, clean] : std::initializer_list<std::pair<const char*, const char*>>{{"12m:5s", "12:05"},
                                                                                          {"130", "00:00"},
                                                                                          {"1:2:3", "01:02"},
                                                                                          {"7:75", "07:75"},
                                                                                          {"5:", "05:00"},
                                                                                          {":30", "00:30"},
                                                                                          {"", "00:00"},
                                                                                          {"99999999999:1", "00:00"}}) {
        EXPECT_EQ(Utils::SanitizeTimeInput(input), clean) << input;
    }
}

TEST(TimerDisplayUtils, StylesFollowTheTimer) {
    test::Stage stage;
    auto& text = scene::Node::Create("Clock").Add<graphics::TextRenderer>();
    // Three seconds left would call for the warning colour, so this shows that the paused style
    // takes precedence.
    CountdownTimer countdown(3.f);
    countdown.Start();
    countdown.Pause();
    Utils::ApplyCountdownWarning(&text, &countdown);
    EXPECT_NE(text.color, Utils::Colors::Warning);
    EXPECT_EQ(text.color, (Color{1, 0.9215686f, 0.0156863f, 1})) << "paused wins over the warning";
    EXPECT_TRUE(text.style.italic);

    CountdownTimer eight(8.f);
    eight.Start();
    // The threshold is given as 10 so that 8 seconds left falls inside it.
    Utils::ApplyCountdownWarning(&text, &eight, 10);
    EXPECT_EQ(text.color, Utils::Colors::Warning);

    Utils::ApplyPulseEffect(&text);
    Color white = Utils::Colors::Normal, warning = Utils::Colors::Warning;
    // The pulse blends from the normal colour towards the warning. This checks a bound on the
    // green channel instead of an exact colour, with a small allowance for float rounding.
    EXPECT_GE(text.color.g, white.g + (warning.g - white.g) * 0.3f - 1e-5f) << "never past 30 %";

    Utils::UpdateTimerDisplay(&text, &eight);
    EXPECT_EQ(text.text, "00:08");
    EXPECT_EQ(text.style.weight, graphics::FontWeight::Bold);
    Utils::PlayPopEffect(&text);
    EXPECT_EQ(text.GetNode().LocalScale(), Vec3(1.2f));
    // A missing text or timer must be ignored; these two calls pass by returning at all.
    Utils::UpdateTimerDisplay(nullptr, &eight);
    Utils::ApplyTimerStateStyle(&text, nullptr);
}

TEST(TimerUiModels, ClonesAreDeepAndLookupsBounded) {
    TabButtonsState tabs;
    EXPECT_EQ(tabs.ActiveTab()->Text, "Countdown");
    tabs.ActiveTabIndex = 2;
    EXPECT_EQ(tabs.ActiveTab()->Text, "Player");
    // The indexes just outside the valid range of 0 to 2 give null instead of reading past the
    // tabs.
    for (int index : {-1, 3}) {
        tabs.ActiveTabIndex = index;
        EXPECT_EQ(tabs.ActiveTab(), nullptr);
    }
    TabButtonsState copy = tabs.Clone();
    // The tabs are held through pointers, so a shallow copy would change the original's text as
    // well.
    copy.Tabs[0]->Text = "Changed";
    EXPECT_EQ(tabs.Tabs[0]->Text, "Countdown");

    PanelStatesModel panels;
    panels.ShowPanel(TimerMode::CountUp);
    EXPECT_EQ(panels.ActiveMode, TimerMode::CountUp);
    EXPECT_TRUE(panels.ActivePanel()->IsVisible && panels.ActivePanel()->IsInteractable);
    EXPECT_FALSE(panels.Panels[TimerMode::Countdown].IsVisible || panels.Panels[TimerMode::Multiplayer].IsInteractable);
    PanelStatesModel clone = panels.Clone();
    clone.Panels[TimerMode::CountUp].Alpha = 0.5f;
    EXPECT_EQ(panels.Panels[TimerMode::CountUp].Alpha, 1.f);

    TimerDisplayModel a, b;
    EXPECT_FALSE(a.IsRunning() || a.IsPaused() || a.IsExpired());
    // Progress is compared with a tolerance: a difference of 0.0005 still counts as equal, and
    // 0.002 does not.
    b.Progress = 0.0005f;
    EXPECT_TRUE(a.Equals(&b));
    b.Progress = 0.002f;
    EXPECT_FALSE(a.Equals(&b));
    EXPECT_FALSE(a.Equals(nullptr));
    EXPECT_EQ(PlayerInfo(2, "Alice").ToString(), "Player 2: Alice (0.00s, Running: False, Position: 0)");
}

TEST(MockPanelTimerProvider, KeepsItsOwnListAndLeavesTimersAsTheyAre) {
    test::Stage stage;
    MockPanelTimerProvider provider;
    // An empty name is replaced by the name of the timer's type.
    auto stopwatch = provider.CreateStopwatchTimer("");
    EXPECT_EQ(stopwatch->TimerName(), "StopwatchTimer");
    auto countdown = provider.CreateCountdownTimer(TimeSpan::FromSeconds(30), "Quiz");
    EXPECT_EQ(countdown->TimerName(), "Quiz");
    ASSERT_EQ(provider.GetActiveTimers().size(), 2u);
    stopwatch->Start();
    // Disposal only shortens the provider's list. The stopwatch is still owned by the local
    // pointer and goes on running, and disposing of null changes nothing.
    provider.DisposeTimer(stopwatch.get());
    provider.DisposeTimer(nullptr);
    EXPECT_EQ(provider.GetActiveTimers().size(), 1u);
    EXPECT_EQ(stopwatch->State(), TimerState::Running);
}

}  // namespace
}  // namespace atrium::timers
