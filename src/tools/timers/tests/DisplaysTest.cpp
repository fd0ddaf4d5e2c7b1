/*
 * Drives the text and digit time displays through timer states and checks what they show: the
 * string a time becomes, the colour each state leaves, and how flash, pulse and colon behave as
 * simulated time passes. Both fixtures own a Stage, which advances that time and collects the log,
 * and build two kinds of display so that shared rules run against both. Text displays are read
 * through their own getters. Digit displays are also read further down, at the segment renderers
 * or the material properties, to show that a state reaches what is drawn.
 */
#include <gmock/gmock.h>

#include "platform/canvas/Build.h"
#include "platform/graphics/Material.h"
#include "tests/stage/Stage.h"
#include "tools/timers/display/DisplayBuilders.h"

namespace atrium::timers {
namespace {

using namespace test;

TimeSpan Hms(int hours, int minutes, int seconds) {
    return TimeSpan::FromParts(hours, minutes, seconds);
}

TEST(TimeDisplayFormat, ChoosesTheFormByTheFormatAndTheHours) {
    struct Case {
        TimeSpan time;
        bool includeHours;
        const char* format;
        const char* shown;
    };
    // With "auto" the hours appear from one hour on, or when includeHours asks for them. "MM:SS"
    // is matched whatever its case and drops the hour of 1:15:04, while an unknown or empty format
    // falls back to the automatic choice. "hh" counts within the day, so 25:03:07 gives 01:03:07.
    // Seconds are cut and not rounded, 61.9 giving 01:01, and only a sliver short of the next
    // second, as in 59.9996, is carried up.
    const Case cases[] = {
        {TimeSpan::FromSeconds(-3), false, "auto", "00:00"},
        {Hms(0, 59, 59), false, "auto", "59:59"},
        {Hms(1, 0, 0), false, "auto", "01:00:00"},
        {Hms(0, 0, 5), true, "auto", "00:00:05"},
        {Hms(1, 15, 4), false, "MM:SS", "15:04"},
        {Hms(1, 15, 4), false, "x", "01:15:04"},
        {Hms(0, 15, 4), false, "", "15:04"},
        {Hms(25, 3, 7), false, "hh:mm:ss", "01:03:07"},
        {TimeSpan::FromSeconds(59.9996), false, "auto", "01:00"},
        {TimeSpan::FromSeconds(61.9), false, "mm:ss", "01:01"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextTimeDisplay::Format(c.time, c.includeHours, c.format), c.shown) << c.shown;
}

class TextDisplays : public testing::Test {
protected:
    // The flat label is built under the canvas, so the canvas node has to come first. The world
    // label needs no canvas and hangs on a plain node.
    TextDisplays() {
        canvas = canvas::AddCanvas(scene::Node::Create("Panel"), "Canvas", {400, 200}).GetNode();
        flat = AddPanelTextTimeDisplay(*canvas, "Flat", {300, 120});
        world = AddWorldTextTimeDisplay(scene::Node::Create("World"), "Time", {});
    }

    // Declared first because members are built in this order and destroyed in reverse: the stage
    // exists before the constructor makes nodes and outlasts the references to them.
    Stage stage;
    Ref<scene::Node> canvas;
    Ref<UnityTextTimeDisplay> flat;
    Ref<TextMeshProTimeDisplay> world;
};

TEST_F(TextDisplays, StatesPaintTheLabelAndTheContextLine) {
    // The two pointers have different types, so a bare braced list would not deduce; naming the
    // base class converts both.
    for (TextTimeDisplay* display : std::initializer_list<TextTimeDisplay*>{flat.Get(), world.Get()}) {
        ASSERT_TRUE(display->isInitialized);
        // The remaining 8.4 seconds appear as a whole 8 in the context line, and the last argument
        // is what brings the warning and its flash.
        display->UpdateTimerState(TimerState::Running, 8.4f, true);
        EXPECT_EQ(display->ContextLine(), "Warning: 8s remaining");
        EXPECT_TRUE(display->IsFlashing());
        stage.Run(0.24s);
        EXPECT_LT(display->CurrentColor().g, 0.2f) << "half way, the flash is at the warning colour";
        stage.Run(0.36s);
        EXPECT_FALSE(display->IsFlashing());
        EXPECT_EQ(display->CurrentColor(), display->normalColor);

        display->UpdateTimerState(TimerState::Paused, 8, false);
        EXPECT_EQ(display->CurrentColor(), display->pausedColor);
        EXPECT_EQ(display->ContextLine(), "Paused");
        display->UpdateTimerState(TimerState::Expired, 0, false);
        EXPECT_EQ(display->ContextLine(), "Time's Up!");
        // The expired colour is read only after 0.6 s, the span that outlasted the flash above, so
        // that an effect of that length no longer tints the label.
        stage.Run(0.6s);
        EXPECT_EQ(display->CurrentColor(), display->expiredColor);
        display->UpdateTimerState(TimerState::Stopped, 0, false);
        EXPECT_EQ(display->CurrentColor(), display->normalColor);
        EXPECT_EQ(display->ContextLine(), "");
    }
}

TEST_F(TextDisplays, WithoutAnimationsNothingRuns) {
    // Switched off before the first state arrives. The expired colour must then be in place at
    // once, with no frame run, and the later SetTime changes the text but leaves that colour.
    world->enableAnimations = false;
    world->ShowExpired();
    world->SetTime(12.f, false);
    EXPECT_FALSE(world->IsFlashing());
    EXPECT_FALSE(world->IsPulsing());
    EXPECT_EQ(world->CurrentColor(), world->expiredColor);
    EXPECT_EQ(world->CurrentText(), "00:12");
}

TEST_F(TextDisplays, ATimeSetEveryFrameKeepsTheLabelsSize) {
    for (int frame = 0; frame < 50; ++frame) {
        // Each new time starts a pulse before the last one has ended. If a pulse grew from the
        // size it found, two of them would already reach 1.1 * 1.1 = 1.21 and break the limit; the
        // small addition only allows for float rounding.
        world->SetTime(float(frame), false);
        stage.Step();
        EXPECT_LE(world->timeText->GetNode().LocalScale().x, 1.1f + 1e-4f);
    }
    stage.Run(0.5s);
    EXPECT_EQ(world->timeText->GetNode().LocalScale(), Vec3(1));

    // A scale that no pulse produced must go as well: ClearState sets the label back to one
    // instead of undoing its own change.
    world->timeText->GetNode().SetLocalScale(Vec3(3));
    world->ClearState();
    EXPECT_EQ(world->timeText->GetNode().LocalScale(), Vec3(1));
}

TEST_F(TextDisplays, ContextLineHidesWhenEmptyAndSizesFollowTheLabelKind) {
    flat->SetContextText("");
    EXPECT_FALSE(flat->contextText->GetNode().IsActiveSelf());
    flat->SetContextText("Ready");
    EXPECT_TRUE(flat->contextText->GetNode().IsActiveSelf());

    // The same request ends differently: the flat label holds a whole size and gets 14, the world
    // label keeps the fraction.
    flat->SetTextSize(14.5f);
    world->SetTextSize(14.5f);
    EXPECT_EQ(flat->timeText->style.size, 14);
    EXPECT_EQ(world->timeText->style.size, 14.5f);
    EXPECT_THAT(
        world->GetDebugInfo(),
        testing::StartsWith("TextMeshProTimeDisplay | Text: '00:00' | Color: RGBA(1.000, 1.000, 1.000, 1.000)"));
}

TEST_F(TextDisplays, AMissingTimeLabelIsReportedOnceAndIgnored) {
    scene::Node& node = scene::Node::Create("Bare");
    // Added by hand and not through a builder, so timeText stays unset. The component logs this,
    // disables itself, and from then on answers with empty text and white whatever it is told.
    auto& display = node.Add<UnityTextTimeDisplay>();
    EXPECT_TRUE(stage.log.Has("UnityTextTimeDisplay: TimeText component is required!"));
    display.SetTime(5.f, false);
    display.ShowExpired();
    EXPECT_EQ(display.CurrentText(), "");
    EXPECT_EQ(display.CurrentColor(), kWhite);
    EXPECT_FALSE(display.IsEnabled());
}

class DigitDisplays : public testing::Test {
protected:
    DigitDisplays() {
        RegisterDigitShader();
        scene::Node& root = scene::Node::Create("Wall");
        digits = AddDigitTimeDisplay(root, "Digits", {});
        shader = AddShaderDigitTimeDisplay(root, "Shader", {0, 0.3f, 0});
        // One frame passes before a test sets a time, so work the displays do on their first frame
        // is over by then.
        stage.Step();
    }

    // Returns what follows the last '=' of the debug text, the letters of the lit segments.
    // Without any '=' rfind gives npos, adding one wraps to 0, and the whole text comes back.
    std::string Lit(const SevenSegmentDigit& digit) const {
        return digit.GetDebugInfo().substr(digit.GetDebugInfo().rfind('=') + 1);
    }
    // Reads the digits back from the material. Places 0 to 3 run from the tens of minutes to the
    // ones of seconds, and segments 0 to 6 become A to G. Letters come out in rising order, so a
    // result compares with a plain string.
    std::string Segments(int place) const {
        std::string lit;
        for (int segment = 0; segment < 7; ++segment)
            if (shader->materialInstance->GetFloat(UnityDigitTimeDisplayMaterialBased::SegmentProperty(place, segment)))
                lit += char('A' + segment);
        return lit;
    }

    Stage stage;
    Ref<UnityDigitTimeDisplay> digits;
    Ref<UnityDigitTimeDisplayMaterialBased> shader;
};

TEST_F(DigitDisplays, ShowMinutesAndSecondsUpToNinetyNineMinutes) {
    struct Case {
        double seconds;
        const char* shown;
    };
    // The cap holds the minutes alone: 100:05 turns into 99:05 and not 99:59. No hours are split
    // off, so 3725 s, which is 62 * 60 + 5, shows as 62:05.
    for (auto [seconds, shown] : {Case{100 * 60 + 5, "99:05"}, Case{-4, "00:00"}, Case{59.9996, "01:00"},
                                  Case{61, "01:01"}, Case{3725, "62:05"}}) {
        digits->SetTime(TimeSpan::FromSeconds(seconds), true);
        shader->SetTime(TimeSpan::FromSeconds(seconds), true);
        EXPECT_EQ(digits->CurrentText(), shown);
        EXPECT_EQ(shader->CurrentText(), shown);
    }
    // The digits 0, 7, 4, 9 here and 0, 6, 5, 2 below pin the shapes. The 9 has its bottom bar D
    // and the 6 its top bar A.
    digits->SetTime(TimeSpan::FromSeconds(7 * 60 + 49), false);
    EXPECT_EQ(Lit(*digits->minuteTens), "ABCDEF");
    EXPECT_EQ(Lit(*digits->minuteOnes), "ABC");
    EXPECT_EQ(Lit(*digits->secondTens), "BCFG");
    EXPECT_EQ(Lit(*digits->secondOnes), "ABCDFG");
    shader->SetTime(TimeSpan::FromSeconds(6 * 60 + 52), false);
    EXPECT_EQ(Segments(0), "ABCDEF");
    EXPECT_EQ(Segments(1), "ACDEFG");
    EXPECT_EQ(Segments(2), "ACDFG");
    EXPECT_EQ(Segments(3), "ABDEG");
}

TEST_F(DigitDisplays, ColonBlinksWithTheSecondsOnlyWhileRunning) {
    for (DigitTimeDisplay* display : std::initializer_list<DigitTimeDisplay*>{digits.Get(), shader.Get()}) {
        // One display switches a node for its colon, the other writes a material property, so the
        // check has to ask each in its own way.
        auto colon = [&] {
            return display == digits.Get() ? digits->colonSeparator->IsActiveSelf()
                                           : shader->materialInstance->GetFloat("_ColonSeparator") == 1;
        };
        display->UpdateTimerState(TimerState::Running, 10, false);
        display->SetTime(10.f, false);
        EXPECT_TRUE(colon());
        display->SetTime(9.f, false);
        EXPECT_FALSE(colon());
        display->SetTime(9.5f, false);
        EXPECT_FALSE(colon()) << "the same second leaves it";
        // The colon is off at this point, so this shows that leaving the running state lights it
        // again; otherwise a pause could hide it for as long as it lasts.
        display->UpdateTimerState(TimerState::Paused, 9, false);
        EXPECT_TRUE(colon());
        EXPECT_EQ(display->CurrentColor(), display->pausedColor);
        display->UpdateTimerState(TimerState::Running, 8, true);
        display->SetTime(7.f, false);
        EXPECT_FALSE(colon());
        EXPECT_EQ(display->CurrentColor(), display->warningColor);
        display->UpdateTimerState(TimerState::Stopped, 0, false);
        // Seven seconds hid the colon while running; once stopped, the same time leaves it lit.
        display->SetTime(7.f, false);
        EXPECT_TRUE(colon());
    }
}

TEST_F(DigitDisplays, StatesReachTheSegmentsOnlyWithTheColourOverride) {
    digits->ShowExpired();
    shader->ShowExpired();
    // A reference to the live renderer, so the checks after the second state change read its
    // present colour.
    const auto& segment = *digits->secondOnes->segmentRenderers.front();
    EXPECT_EQ(segment.SharedMaterial(), digits->expiredMaterial);
    EXPECT_EQ(segment.GetColor(), digits->expiredColor);
    EXPECT_EQ(shader->materialInstance->GetColor("_BaseColor"), shader->expiredColor);

    // Without the override the two kinds differ. The segmented display still records the paused
    // colour but leaves its renderers alone; the shader display keeps both its record and the
    // property at the expired colour.
    digits->useColorOverride = shader->useColorOverride = false;
    digits->ShowPaused();
    shader->ShowPaused();
    EXPECT_EQ(digits->currentColor, digits->pausedColor);
    EXPECT_EQ(segment.GetColor(), digits->expiredColor);
    EXPECT_EQ(shader->currentColor, shader->expiredColor);
    EXPECT_EQ(shader->materialInstance->GetColor("_BaseColor"), shader->expiredColor);
}

TEST_F(DigitDisplays, RefusesWhatIsNoDigitOrNoTime) {
    digits->SetTime(TimeSpan::FromSeconds(42), false);
    // The 2 of 42 seconds survives both refused digits, and each refusal logs its own message.
    digits->secondOnes->SetDigit(10);
    digits->secondOnes->SetDigit(-1);
    EXPECT_EQ(digits->secondOnes->GetCurrentDigit(), 2);
    EXPECT_EQ(stage.log.Count("SevenSegmentDigit: Invalid digit"), 2);

    digits->SetTimeText("abc");
    EXPECT_EQ(digits->CurrentText(), "00:42");
    // Two parts are read as hours and minutes: 05:30 is 330 minutes, which the cap turns into
    // 99:00. Minutes and seconds need the three-part form used next.
    digits->SetTimeText("05:30");
    EXPECT_EQ(digits->CurrentText(), "99:00");
    digits->SetTimeText("0:12:34.5");
    EXPECT_EQ(digits->CurrentText(), "12:34");
    EXPECT_FALSE(DigitTimeDisplay::ParseTimeSpan("24:00"));
    EXPECT_FALSE(DigitTimeDisplay::ParseTimeSpan("1:60"));
    // A bare number counts days, so 2 is 48 hours. A leading minus covers the whole value: one
    // day, two hours and three minutes become minus 26 h 3 min.
    EXPECT_EQ(DigitTimeDisplay::ParseTimeSpan("2"), TimeSpan::FromHours(48));
    EXPECT_EQ(DigitTimeDisplay::ParseTimeSpan("-1.02:03"), -(TimeSpan::FromHours(26) + TimeSpan::FromMinutes(3)));
}

TEST_F(DigitDisplays, TheShaderDisplayOwnsItsCopyOfTheMaterial) {
    EXPECT_EQ(shader->materialInstance->name, "Seven Segments (Instance)");
    EXPECT_NE(shader->materialInstance, shader->displayMaterial);
    EXPECT_TRUE(shader->materialInstance->HasProperty("_SecondOnes_digSeven"));
    EXPECT_EQ(shader->targetRenderers.front()->SharedMaterial(), shader->materialInstance);
    // The shared material still reads 0, so the digits the display has written went into its own
    // copy and cannot show up on others using the same material.
    EXPECT_EQ(shader->displayMaterial->GetFloat("_MinuteTens_digOne"), 0);

    scene::Node& bare = scene::Node::Create("Bare");
    auto& broken = bare.Add<UnityDigitTimeDisplayMaterialBased>();
    EXPECT_TRUE(stage.log.Has("UnityDigitTimeDisplayMaterialBased: Display material must be assigned!"));
    EXPECT_TRUE(stage.log.Has("At least one target renderer must be assigned!"));
    broken.SetTime(5.f, false);
    EXPECT_TRUE(stage.log.Has("UnityDigitTimeDisplayMaterialBased: Material instance is null!"));
}

}  // namespace
}  // namespace atrium::timers
