/*
 * Tests how a display actuator behaves when it has no screen to act on, or is gone before an
 * answer arrives. Commands go in through ExecuteCommand and are reported back by
 * OnCommandFinished, which the fixture records, while failures are read from the stage's log.
 */
#include <gtest/gtest.h>

#include "foundation/api/tests/ScriptedBackEnd.h"
#include "foundation/session/SessionManager.h"
#include "foundation/session/Workspace.h"
#include "platform/scene/Node.h"
#include "tests/stage/Stage.h"
#include "tools/content/triggers/DisplayActuator.h"

namespace atrium::content {
namespace {

using namespace test;

struct Unconnected : testing::Test {
    Unconnected() {
        actuator = &scene::Node::Create("Actuator").Add<DisplayActuator>();
        actuator->OnCommandFinished.Add([this](int command) { finished.push_back(command); });
        // The listener is in place before this first step, so a report made from here on is
        // recorded.
        stage.Step();
    }
    void Execute(ActuatorCommand command, CommandPayload payload = {}) {
        actuator->ExecuteCommand({.state = TriggerState::Entered, .command = command, .payload = std::move(payload)});
    }

    // Declared first, so it exists before the constructor makes a node and outlives the Ref to the
    // actuator.
    Stage stage;
    Ref<DisplayActuator> actuator;
    std::vector<int> finished;
};

TEST_F(Unconnected, WithoutAScreenOnlyLoadWaitsAndSaysWhy) {
    for (ActuatorCommand command : {ActuatorCommand::Action, ActuatorCommand::End, ActuatorCommand::Disable}) {
        Execute(command);
        EXPECT_EQ(finished, std::vector{int(command)}) << "at once";
        finished.clear();
    }
    Execute(ActuatorCommand::Load, {.source = "clip.mp4", .mediaType = model::MediaType::Video});
    stage.Step(3);
    EXPECT_TRUE(stage.log.Has("[DisplayActuatorNew] Facade is null, cannot load media"));
    Execute(ActuatorCommand::ActionFinished);
    stage.Step(3);
    EXPECT_TRUE(finished.empty());
}

TEST_F(Unconnected, ASlotThatNeverComesIsGivenUpAfterFiveHundredLookUps) {
    Execute(ActuatorCommand::Enable, {.source = "nowhere"});
    // 500 waits of 0.25 s make 125 s: nothing may be logged at 120 s, and by 135 s the message
    // must be there once. That leaves about 20 ms a wait for the frame that ends it.
    stage.Run(120s);
    EXPECT_FALSE(stage.log.Has("[DisplayActuator] Failed to find tool spawner"));
    // Each wait ends at the first frame after its quarter second.
    stage.Run(15s);
    EXPECT_EQ(stage.log.Count("[DisplayActuator] Failed to find tool spawner"), 1);
    EXPECT_TRUE(finished.empty());
    EXPECT_FALSE(actuator->Display());
}

class LookingUp : public GatewayTest {};

TEST_F(LookingUp, ALoadThatEndsDuringItsLookUpTakesNoAnswerLater) {
    session::SessionManager::Current().Workspace = std::make_shared<session::Workspace>("w");
    // Holds the answer back, so the actuator is ended while its look-up is still under way. The 2
    // s run below gives the answer time to arrive.
    backEnd->delay = 1;
    // Its node deactivated (the zone switched off), or destroyed (the zone deleted, the room left).
    const std::function<void(DisplayActuator&)> ends[] = {
        [](DisplayActuator& actuator) { actuator.GetNode().SetActive(false); },
        [](DisplayActuator& actuator) { actuator.GetNode().Destroy(); },
    };
    for (const model::MediaType type : {model::MediaType::Web, model::MediaType::Video}) {
        for (const auto& end : ends) {
            // A fresh workspace for each round, so nothing looked up in the round before is at
            // hand.
            session::SessionManager::Current().Workspace = std::make_shared<session::Workspace>("w");
            DisplayActuator& actuator = scene::Node::Create("Actuator").Add<DisplayActuator>();
            stage.Step();
            actuator.ExecuteCommand({.state = TriggerState::Entered,
                                     .command = ActuatorCommand::Load,
                                     .payload = {.mediaNodeId = "slides", .source = "clip.mp4", .mediaType = type}});
            stage.Step();
            end(actuator);
            stage.Run(2s);
        }
    }
    // A load that went on would log this message, since these actuators have no screen either.
    EXPECT_FALSE(stage.log.Has("[DisplayActuatorNew] Facade is null, cannot load media")) << "no load went on";
}

}  // namespace
}  // namespace atrium::content
