/*
 * Checks how lobby objects follow the login state and the user's role, how legal answers are
 * reported, and how a display loader drives the screen beside it. The tests build small node trees
 * on a Stage, change shared state such as the LobbyManager or SessionManager singletons, and
 * advance time with Step or Run before looking at the outcome. Where an expectation follows a
 * change with no step between, it is the immediate effect that is being tested.
 */
#include <gtest/gtest.h>

#include "app/lobby/LobbyManager.h"
#include "app/lobby/display/LobbyDisplay.h"
#include "app/lobby/legal/LegalManager.h"
#include "app/lobby/states/LobbyStateHandler.h"
#include "app/lobby/states/Matchers.h"
#include "foundation/session/LoginState.h"
#include "foundation/session/SessionManager.h"
#include "platform/base/Preferences.h"
#include "tests/stage/Stage.h"

namespace atrium::lobby {
namespace {

using namespace test;
using scene::Node;

TEST(SceneStates, WhatIsForHostsStaysHiddenFromAGuest) {
    // The stage is made inside the loop, so the second role does not run on the first one's nodes.
    // "Host" must match the enum value host although its capital differs.
    for (std::string role : {"guest", "Host"}) {
        Stage stage;
        // The role is in place before the handler and the role state exist, so no step is
        // evaluated without a user.
        session::SessionManager::Current().UserObject.emplace().role.name = role;
        Node& root = Node::Create("Corner");
        Node& controls = root.AddChild("Controls");
        root.Add<GenericStateHandler>().objectToggleList = {controls};
        root.Add<UserRoleState>().role = model::UserRoleEnum::host;
        stage.Step(4);
        EXPECT_EQ(controls.IsActive(), role == "Host");
    }
}

TEST(SceneStates, AMismatchWithdrawsAnActivationOfTheSameFrame) {
    Stage stage;
    LobbyManager::State& lobby = LobbyManager::Current();
    lobby.LoginState = LoginStateEnum::LoggedIn;
    Node& greeting = Node::Create("Greeting");
    Node::Create("States").Add<LobbyStateHandler>([&](LobbyStateHandler& handler) {
        handler.matchLoginState = true;
        handler.loginState = int(LoginStateEnum::LoggedIn);
        handler.objectToggleList = {greeting};
    });
    // No step lies between the matching setup and this change, so both fall in one frame. The
    // three steps that follow would let a leftover activation show itself.
    lobby.LoginState = LoginStateEnum::NotLoggedIn;
    lobby.LobbyStateChanged();
    stage.Step(3);
    EXPECT_FALSE(greeting.IsActive());

    // A state of 0 matches no mask.
    lobby.LoginState = LoginStateEnum::LoggedIn;
    lobby.LobbyStateChanged();
    stage.Step(2);
    EXPECT_TRUE(greeting.IsActive());
    lobby.LoginState = LoginStateEnum::LoginUnknown;
    // Switching off is checked straight after the call, whereas switching on was given two steps
    // above.
    lobby.LobbyStateChanged();
    EXPECT_FALSE(greeting.IsActive());
}

TEST(SceneStates, TheAppsHandlerComesOnAtEachChangeOfTheLobbyAndNeverGoesOffByItself) {
    Stage stage;
    Node& banner = Node::Create("Banner");
    banner.SetActive(false);
    AppStateHandler& handler = Node::Create("States").Add<AppStateHandler>();
    handler.objectToggleList = {banner};
    stage.Step(2);
    EXPECT_TRUE(banner.IsActive());
    // Hidden by hand, the banner must come back through the state change alone: still off right
    // after the call, on two steps later.
    banner.SetActive(false);
    LobbyManager::Current().LoginState = LoginStateEnum::NotLoggedIn;
    LobbyManager::Current().LobbyStateChanged();
    EXPECT_FALSE(banner.IsActive());
    stage.Step(2);
    EXPECT_TRUE(banner.IsActive());
}

TEST(LegalManager, ARefusalIsReportedAtOnceThoughAnOptionalDocumentIsOpen) {
    Stage stage;
    auto document = [](const char* type) {
        return std::make_shared<model::LegalObject>(model::LegalObject{.id = type, .type = type, .storeResult = false});
    };
    // Only the first document is answered below; the optional one stays open to the end.
    LegalManager::Legals legals{document("required"), document("optional")};
    std::string result;
    Node::Create("Legal").Add<LegalManager>().CheckLegals(
        legals, "", model::LegalTypeEnum::App, [&] { result += "yes"; }, [&] { result += "no"; });
    stage.Run(1.5s);
    EXPECT_EQ(result, "");
    legals[0]->Denied = true;
    stage.Run(2.5s);
    // The callbacks append, so "no" also proves that the refusal came exactly once and acceptance
    // never; a second report would give "nono".
    EXPECT_EQ(result, "no");
}

TEST(LegalManager, AnUnreadableStoreIsReportedAndTheDocumentsAreAskedAgain) {
    Stage stage;
    // The broken text must be stored before the manager is added, because the log is checked right
    // after that with no step between.
    Preferences::Current().Set("LegalStore", "[{\"uid\": ");
    LegalManager& manager = Node::Create("Legal").Add<LegalManager>();
    EXPECT_TRUE(stage.log.Has("The remembered legal answers cannot be read"));
    auto terms = std::make_shared<model::LegalObject>(model::LegalObject{.id = "terms", .type = "required"});
    bool accepted = false;
    manager.CheckLegals({terms}, "", model::LegalTypeEnum::App, [&] { accepted = true; }, {});
    stage.Run(1.5s);
    EXPECT_FALSE(terms->Accepted || accepted);
}

/// A screen that remembers what it was asked.
class ScreenProbe : public scene::Component, public display::IMediaDisplay, public display::IDisplayControl {
public:
    void Show() override {}
    void Hide() override {}
    bool IsShown() const override { return true; }
    void SetLoopMode(model::LoopModeEnum mode) override { loopMode = mode; }
    model::LoopModeEnum LoopMode() const override { return loopMode; }
    void SetOrRequestStopViaNetwork() override { ++stops; }

    // Starts at Off, so finding Single later shows that something set it.
    model::LoopModeEnum loopMode = model::LoopModeEnum::Off;
    int stops = 0;
};

TEST(LobbyDisplay, TheScreenRepeatsItsItemAndStopsOnceWhenAWorkspaceIsJoined) {
    Stage stage;
    auto& joined = session::LoginState::Current().OnJoinWorkspaceSuccess;
    Node& screen = Node::Create("Screen");
    ScreenProbe& probe = screen.Add<ScreenProbe>();
    // Whoever tied the loader to the join before finds it tied once.
    LobbyDisplayLoader& loader = screen.Add<LobbyDisplayLoader>(
        [&](LobbyDisplayLoader& made) { joined.Add(&made, &LobbyDisplayLoader::OnJoinWorkspaceSuccess); });
    stage.Step();
    EXPECT_EQ(probe.loopMode, model::LoopModeEnum::Single);
    // The probe has several bases, so the cast selects its IMediaDisplay part, whose address may
    // differ from that of the probe itself.
    EXPECT_EQ(loader.ConnectedDisplay().Get(), static_cast<display::IMediaDisplay*>(&probe));

    joined();
    // A handler tied twice would make this 2.
    EXPECT_EQ(probe.stops, 1);

    // Without a screen beside it there is nothing to ready, and nothing fails.
    LobbyDisplayLoader& alone = Node::Create("Bare").Add<LobbyDisplayLoader>();
    stage.Step();
    EXPECT_FALSE(alone.ConnectedDisplay());
    alone.OnJoinWorkspaceSuccess();
}

}  // namespace
}  // namespace atrium::lobby
