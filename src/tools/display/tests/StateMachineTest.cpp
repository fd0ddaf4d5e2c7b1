/*
 * Drives a display's state machine by itself, without players or a room, and compares the events
 * it raises with the expected list. The fixture puts a poster in the account, creates the machine,
 * steps once and then listens, so that the list starts empty. Requests ask leave and may be
 * refused, while reports tell the machine what has happened; the tests cover both, and then the
 * poster shown after a stop and the sync mode set by triggers.
 */
#include <gmock/gmock.h>

#include "foundation/model/media/MediaNode.h"
#include "foundation/session/SessionManager.h"
#include "tests/stage/Stage.h"
#include "tools/display/state/DisplayStateMachine.h"

namespace atrium::display {
namespace {

using atrium::test::Stage;
using enum DisplayState;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// A screen's state machine that notes every event.
class StateMachine : public testing::Test {
protected:
    StateMachine() {
        auto& session = session::SessionManager::Current();
        session.AccountObject.emplace().videodisplayposter = "/posters/room.jpg";
        machine = &scene::Node::Create("Display").Add<DisplayStateMachine>();
        stage.Step();
        machine->OnStateChanged.Add(
            [this](DisplayState from, DisplayState to) { events.push_back(EnumName(from) + ">" + EnumName(to)); });
        machine->OnSyncModeChanged.Add([this](SyncMode mode) { events.push_back("mode " + EnumName(mode)); });
        machine->OnTriggerContextChanged.Add(
            [this](TriggerContext context) { events.push_back("context " + EnumName(context)); });
        machine->OnMediaChanged.Add([this](auto&) { events.push_back("media"); });
        machine->OnPlayerJoinedGroup.Add([this](int actor) { events.push_back("joined " + std::to_string(actor)); });
        machine->OnPlayerLeftGroup.Add([this](int actor) { events.push_back("left " + std::to_string(actor)); });
        machine->OnBecameGroupMaster.Add([this] { events.push_back("group master"); });
    }
    ~StateMachine() override { session::SessionManager::Current().AccountObject.reset(); }

    void In(DisplayState state) {
        machine->SetState(state);
        // Forgets the change just made, so the lists expected below hold what a test does next.
        events.clear();
    }

    Stage stage;
    DisplayStateMachine* machine;
    std::vector<std::string> events;
    std::shared_ptr<model::MediaNode> clip = std::make_shared<model::VideoNode>("/clip.mp4");
};

TEST_F(StateMachine, TransitionsKeepToTheirTable) {
    // Rows are the states moved to, columns those moved from, in the order Idle, Loading, Ready, Playing, Seeking,
    // Error.
    const char* table[] = {"111111", "111101", "010110", "001010", "001100", "111111"};
    for (int to = 0; to < 6; ++to) {
        for (int from = 0; from < 6; ++from) {
            // The casts rely on the enum's order. Row 3, "001010", says that Playing is reached
            // from Ready and from Seeking, so a load has to pass through Ready. Idle, Loading and
            // Error may be entered from themselves; the other three may not.
            In(DisplayState(from));
            EXPECT_EQ(machine->CanTransitionTo(DisplayState(to)), table[to][from] == '1')
                << EnumName(DisplayState(from)) << " to " << EnumName(DisplayState(to));
        }
    }
}

TEST_F(StateMachine, RequestsRefuseWhatTheStateDoesNotAllowAndReportsThatDoNotFitAreIgnored) {
    EXPECT_FALSE(machine->RequestLoad(nullptr));
    EXPECT_TRUE(machine->RequestLoad(clip));
    // Granted again because a request for a load changes nothing by itself: state and media wait
    // for ReportLoadStarted, and the events below show no trace of either request.
    EXPECT_TRUE(machine->RequestLoad(clip));
    EXPECT_EQ(machine->CurrentMedia(), nullptr);
    machine->ReportLoadStarted(clip);
    machine->ReportLoadComplete();
    // Comes in Ready, where it no longer fits, so "Loading>Ready" stands once in the list.
    machine->ReportLoadComplete();
    EXPECT_TRUE(machine->RequestPlay());
    EXPECT_FALSE(machine->RequestPlay());
    EXPECT_THAT(events, ElementsAre("Idle>Loading", "media", "Loading>Ready", "Ready>Playing"));

    // A seek ends as it was asked for; one paused meanwhile stays paused.
    events.clear();
    // The screen was playing, so it plays again after the seek although the second argument is
    // false. After the clip has finished, the seek to 3 passes true and ends in Playing.
    EXPECT_TRUE(machine->RequestSeek(12, false));
    EXPECT_EQ(machine->CurrentTimestamp(), 12);
    EXPECT_FALSE(machine->RequestLoad(clip));
    machine->ReportSeekComplete();
    EXPECT_EQ(machine->CurrentState(), Playing);
    machine->ReportPlaybackFinished();
    EXPECT_TRUE(machine->RequestSeek(3, true));
    machine->ReportSeekComplete();
    EXPECT_EQ(machine->CurrentState(), Playing);
    EXPECT_TRUE(machine->RequestSeek(5, false));
    EXPECT_TRUE(machine->RequestPause());
    machine->ReportSeekComplete();
    EXPECT_EQ(machine->CurrentState(), Ready);
    EXPECT_FALSE(machine->RequestPause());

    // Errors are logged each time; the state changes once.
    events.clear();
    machine->ReportError("decoder");
    // Logged as well, but the machine is already in Error, so no second event comes.
    machine->ReportLoadFailed("missing");
    EXPECT_THAT(events, ElementsAre("Ready>Error"));
    EXPECT_THAT(stage.log.Errors(), ElementsAre(HasSubstr("[DisplayStateMachine] Error: decoder"),
                                                HasSubstr("[DisplayStateMachine] Load failed: missing")));
}

TEST(StateMachinePoster, EachAppHasItsOwnAccountsPoster) {
    // The poster is reached through a static function, so a node kept from the first app would
    // still show first.jpg in the second round.
    for (const char* path : {"/posters/first.jpg", "/posters/second.jpg"}) {
        Stage stage;
        session::SessionManager::Current().AccountObject.emplace().videodisplayposter = path;
        scene::Node::Create("Display").Add<DisplayStateMachine>();
        stage.Step();
        ASSERT_TRUE(DisplayStateMachine::DefaultImageNode());
        EXPECT_EQ(DisplayStateMachine::DefaultImageNode()->FilePath, path);
    }
}

TEST_F(StateMachine, AStopFallsBackToTheSharedPosterOnce) {
    const auto& poster = DisplayStateMachine::DefaultImageNode();
    ASSERT_TRUE(poster);
    EXPECT_EQ(poster->FilePath, "/posters/room.jpg");
    EXPECT_EQ(poster->MediaType, model::MediaType::Image);

    EXPECT_FALSE(machine->RequestStop());
    machine->ReportMediaReady(clip);
    In(Playing);
    machine->InitializeMasterTimestamp(20);
    EXPECT_TRUE(machine->RequestStop());
    EXPECT_EQ(machine->CurrentTimestamp(), 0);
    EXPECT_EQ(machine->CurrentMedia(), poster);
    In(Ready);
    // The poster is the current media already, so this stop raises the change of state and no
    // "media".
    EXPECT_TRUE(machine->RequestStop());
    EXPECT_THAT(events, ElementsAre("Ready>Idle"));
}

TEST_F(StateMachine, TriggersSetTheModeByTheirKindAndGroupsElectTheirFirstMember) {
    EXPECT_FALSE(machine->ExitTrigger());
    EXPECT_FALSE(machine->EnterTrigger("", TriggerContext::InsideAsync, nullptr));
    EXPECT_THAT(events, IsEmpty());

    EXPECT_TRUE(machine->EnterTrigger("zone", TriggerContext::InsideGroup, nullptr));
    EXPECT_TRUE(machine->IsGroupMaster());
    EXPECT_FALSE(machine->EnterTrigger("other", TriggerContext::InsideAsync, nullptr));
    EXPECT_EQ(machine->CurrentTriggerId(), "zone");
    machine->AddPlayerToGroup(7);
    // A player already in the group, 7, and one who is not, 8, leave no event, so the list below
    // has 7 and 9 once each.
    machine->AddPlayerToGroup(7);
    machine->RemovePlayerFromGroup(8);
    machine->AddPlayerToGroup(9);
    // Leaving empties the group without a "left" for its members.
    EXPECT_TRUE(machine->ExitTrigger());
    EXPECT_THAT(events, ElementsAre("context InsideGroup", "mode Master", "group master", "joined 7", "joined 9",
                                    "context Outside", "mode Synchronized"));
    EXPECT_THAT(machine->GroupMembers(), IsEmpty());
    EXPECT_FALSE(machine->IsGroupMaster());

    // With members already known, a newcomer follows the group.
    events.clear();
    // Added while outside, so the group is not empty on entering and the machine takes GroupSync
    // instead of Master.
    machine->AddPlayerToGroup(3);
    EXPECT_TRUE(machine->EnterTrigger("zone", TriggerContext::InsideGroup, nullptr));
    EXPECT_EQ(machine->CurrentSyncMode(), SyncMode::GroupSync);
    EXPECT_FALSE(machine->IsGroupMaster());
    machine->RemovePlayerFromGroup(3);
    machine->ExitTrigger();
    EXPECT_TRUE(machine->EnterTrigger("quiet", TriggerContext::InsideAsync, nullptr));
    EXPECT_EQ(machine->CurrentSyncMode(), SyncMode::Asynchronous);

    events.clear();
    // State, trigger, mode and members all differ from their defaults by the time of Reset, so it
    // has each of them to put back, and does it without an event.
    machine->SetState(Playing);
    machine->AddPlayerToGroup(4);
    events.clear();
    machine->Reset();
    EXPECT_THAT(events, IsEmpty());
    EXPECT_EQ(machine->CurrentState(), Idle);
    EXPECT_EQ(machine->CurrentSyncMode(), SyncMode::Synchronized);
    EXPECT_EQ(machine->CurrentTriggerContext(), TriggerContext::Outside);
    EXPECT_FALSE(machine->CurrentTriggerId());
    EXPECT_THAT(machine->GroupMembers(), IsEmpty());
}

}  // namespace
}  // namespace atrium::display
