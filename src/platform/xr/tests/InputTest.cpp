/*
 * Checks that short or crowded input is neither lost nor seen twice, that stopping a headset
 * releases its buttons, and that hand shapes are told apart. Most tests build a `Stage`, feed
 * input or change a `SimulatedHeadset`, step the stage, and then compare what `Tracking` or
 * `Input` reports. The gesture test needs no stage and matches posed hands directly.
 */
#include <fmt/core.h>
#include <gtest/gtest.h>

#include "platform/base/Time.h"
#include "platform/xr/Gesture.h"
#include "platform/xr/Input.h"
#include "platform/xr/SimulatedHeadset.h"
#include "platform/xr/Tracking.h"
#include "tests/stage/Stage.h"

namespace atrium::xr {
namespace {

using namespace test;

// The local pointer ends here, so the returned reference is good only while a share handed to
// `PlugIn` is kept. Both callers build their `Stage` first.
SimulatedHeadset& PlugInHeadset() {
    auto headset = std::make_shared<SimulatedHeadset>();
    PlugIn(headset);
    return *headset;
}

TEST(Tracking, EachPressIsSeenOnceInFramesAndOnceInPhysicsAtAnyFrameRate) {
    // Frames last from about 4 to 90 milliseconds, which changes how they line up with the physics
    // steps.
    for (double frameSeconds : {1 / 240.0, 1 / 72.0, 0.09}) {
        Stage stage;
        stage.frameSeconds = frameSeconds;
        SimulatedHeadset& headset = PlugInHeadset();
        std::map<Phase, std::array<int, 4>> seen;
        for (Phase phase : {Phase::Update, Phase::FixedUpdate}) {
            // The capture refers to the map's own entry. Entries of a `std::map` stay in place
            // when the second phase is added, so the first reference remains good.
            stage.app.On(phase).Add([&counts = seen[phase]] {
                counts[0] += Tracking::Current().WasPressed(Side::Left, Button::Grip);
                counts[1] += Tracking::Current().WasReleased(Side::Left, Button::Grip);
                counts[2] += Input::Current().WasPressed(Key::A);
                counts[3] += Input::Current().WasReleased(Key::A);
            });
        }

        for (int tap = 0; tap < 3; ++tap) {
            // The key goes down and up before a single step, while the grip is held for one whole
            // step. Both kinds of tap have to be counted.
            Input::Current().FeedKey(Key::A, true);
            Input::Current().FeedKey(Key::A, false);
            headset.SetButton(Side::Left, Button::Grip, true);
            stage.Step();
            headset.SetButton(Side::Left, Button::Grip, false);
            stage.Run(0.3s);
        }
        // Three taps give three of each count; an event seen twice would give more, and a lost one
        // fewer.
        EXPECT_EQ(seen[Phase::Update], (std::array{3, 3, 3, 3})) << frameSeconds;
        EXPECT_EQ(seen[Phase::FixedUpdate], (std::array{3, 3, 3, 3})) << frameSeconds;
    }
}

TEST(Tracking, StoppingLetsGoOfEverythingAndStartingPutsTheHeadsetOnAgain) {
    Stage stage;
    SimulatedHeadset& headset = PlugInHeadset();
    Tracking& tracking = Tracking::Current();
    std::string news;
    tracking.OnPutOn.Add([&] { news += "on "; });
    tracking.OnTakenOff.Add([&] { news += "off "; });
    tracking.OnRecentered.Add([&] { news += "recentred "; });
    headset.SetButton(Side::Right, Button::Trigger, true);
    stage.Step();
    ++headset.state.recenterCount;
    stage.Step();

    // The trigger is still set on the headset, so the release seen below comes from stopping and
    // not from the button.
    headset.Stop();
    stage.Step();
    EXPECT_TRUE(tracking.WasReleased(Side::Right, Button::Trigger));
    EXPECT_FALSE(tracking.Controller(Side::Right).isTracked);
    headset.Start();
    stage.Step(2);
    // The first "on" comes from the first step. Starting again gives a second "on" but no second
    // "recentred".
    EXPECT_EQ(news, "on recentred off on ");
}

TEST(Input, ATapWithinOneFrameBeginsAndEndsInTwo) {
    Stage stage;
    Input& input = Input::Current();
    input.FeedTouch(7, {10, 10}, true);
    // Moved by 4 and lifted before any step. The end waits for the second frame, where the delta
    // is 14 - 10 = 4, and the touch is gone in the third.
    input.FeedTouch(7, {14, 10}, false);

    stage.Step();
    EXPECT_EQ(input.Touches().at(0).stage, Touch::Stage::Began);
    stage.Step();
    EXPECT_EQ(input.Touches().at(0).stage, Touch::Stage::Ended);
    EXPECT_EQ(input.Touches().at(0).delta, Vec2(4, 0));
    stage.Step();
    EXPECT_TRUE(input.Touches().empty());
}

TEST(Input, WhatComesWithinOneSlowFrameIsSeenInItsOrderEachAtItsOwnPlace) {
    Stage stage;
    stage.frameSeconds = 0.25;
    Input& input = Input::Current();
    std::vector<std::string> frames;
    stage.app.On(Phase::Update).Add([&] {
        frames.push_back(fmt::format("{},{}{}{}{}", input.MousePosition().x, input.MousePosition().y,
                                     input.WasPressed(MouseButton::Left) ? " down" : "",
                                     input.WasReleased(MouseButton::Left) ? " up" : "",
                                     input.Wheel() != 0 && input.IsHeld(Key::LeftControl) ? " ctrl-wheel"
                                     : input.Wheel() != 0                                 ? " wheel"
                                                                                          : ""));
    });

    // A move, a press, a drag and a release; then a turn of the wheel with a key held, that is let go at once.
    input.FeedMouse({10, 10});
    // Shares the first frame with the move before it, so the press is seen at 10,10.
    input.FeedButton(MouseButton::Left, true);
    input.FeedMouse({50, 10});
    input.FeedMouse({90, 10});
    // Both drags join the release in the second frame. The stop at 50,10 is therefore never
    // listed.
    input.FeedButton(MouseButton::Left, false);
    input.FeedMouse({90, 40});
    input.FeedKey(Key::LeftControl, true);
    input.FeedWheel(2);
    // Has to wait for another frame, or the turn of 2 would lose its control key. The turn of 1
    // then shows as a plain wheel.
    input.FeedKey(Key::LeftControl, false);
    input.FeedWheel(1);
    // Four frames use up the input; the last two show that nothing is repeated.
    stage.Step(6);
    EXPECT_EQ(frames, (std::vector<std::string>{"10,10 down", "90,10 up", "90,40 ctrl-wheel", "90,40 wheel", "90,40",
                                                "90,40"}));
}

TEST(Gesture, TellsShapesAndThePalmsDirectionApart) {
    // The hands are 0.5 below the head and 0.3 ahead of it. Rolling one by 180 degrees turns its
    // palm up, towards the head.
    Pose head{{0, 1.6f, 0}}, palmDown{{0, 1.1f, 0.3f}}, palmUp{palmDown.position, Euler(0, 0, 180)};
    for (Side side : kSides) {
        HandState open = PosedHand(side, palmUp, {}), fist = PosedHand(side, palmDown, {1, 1, 1, 1, 1});
        // The straight index finger, with curl 0, sets this apart from a fist.
        HandState pointing = PosedHand(side, palmDown, {1, 0, 0.8f, 0.8f, 0.8f});
        EXPECT_NEAR(CurlOf(pointing, Finger::Middle), 0.8f, 1e-3f);
        EXPECT_TRUE(Gesture::Fist().Matches(fist, head));
        EXPECT_FALSE(Gesture::Fist().Matches(pointing, head));
        EXPECT_TRUE(Gesture::Point().Matches(pointing, head));
        EXPECT_FALSE(Gesture::Pinch(Finger::Index).Matches(open, head));

        // Sets just the palm's direction: the open hand faces the head and matches, while the fist
        // was posed palm down and does not.
        Gesture offering{.palm = Gesture::Facing::Head};
        EXPECT_TRUE(offering.Matches(open, head));
        EXPECT_FALSE(offering.Matches(fist, head));
    }
}

}  // namespace
}  // namespace atrium::xr
