#pragma once

#include "app/scenes/Tools.h"
#include "app/scenes/studio/StudioScene.h"
#include "foundation/api/ApiV2.h"
#include "foundation/core/encryption/AES.h"
#include "foundation/core/signals/Signals.h"
#include "foundation/model/notices/SystemSoundsEnum.h"
#include "foundation/model/user/LoggedInIds.h"
#include "foundation/session/LocationLoading.h"
#include "foundation/session/RestoreState.h"
#include "foundation/session/SessionManager.h"
#include "foundation/session/Workspace.h"
#include "foundation/view/notices/NotificationBox.h"
#include "platform/base/Settings.h"
#include "platform/base/Time.h"
#include "platform/relay/Client.h"
#include "platform/relay/Views.h"
#include "platform/toolkit/rig/Rig.h"
#include "tests/harness/Simulation.h"
#include "world/assets/ModelAssetDatabase.h"
#include "world/interaction/rig/BuildRig.h"
#include "world/room/Connection.h"
#include "world/tooling/session/SessionController.h"

namespace atrium::test {

/// Puts a user into the studio by the shortest way, without the lobby, and waits for the restore.
/// With `withMusic` it fetches the workspace's playlist too, as the lobby does, and the music station plays; with
/// `withCatalogue` the 3D catalogue, so that the room's tools find it from the start.
inline Client& JoinStudio(Simulation& sim, const std::string& user, Action<> prepare = {}, ClientOptions options = {},
                          bool withMusic = false, bool withCatalogue = false) {
    const std::string workspace = "studio";
    const auto build = [](scene::Node& root) {
        scenes::AddToolServices(root);
        scene::Node& rig = root.AddChild("Rig");
        interaction::BuildRig(rig);
        scenes::AddToolControls(rig);
        view::AddNotificationBox(*rig.GetInChildren<toolkit::Rig>(scene::Search::All)->head);
    };
    options.scene = "Bare";
    options.prepare = [&] {
        prepare();
        scene::RegisterScene("Bare", build);
    };
    const bool realVideos = options.realVideos;
    Client& client = sim.Launch(user, options);
    client.Use();
    api::ApiV2::Current() = std::make_shared<api::ApiV2>();
    sim.Run(0.3s);
    sim.Await(api::Gateway().AuthUser(user, core::AES().EncryptString(sim.PinOf(user)), "PC", false, {}, {}));

    auto& session = session::SessionManager::Current();
    session.Open();
    session.Workspace = std::make_shared<session::Workspace>(workspace);
    // As the join leaves it: the workspace's id where the typed code was.
    session.AccountObject = model::AccountObject{.room = workspace, .credentials = {user, workspace}};
    // As the session loader leaves it: with videos decoded for real, the screens show the poster while they wait.
    if (realVideos) session.AccountObject->videodisplayposter = "/GlobalResources/Images/display_posterframe.jpg";
    model::LoggedInIds::Current().LoggedInWorkspaceId = workspace;
    sim.Await(session.Workspace->GetWorkspace(false));
    session.SetSessionConfig(model::SessionConfig::GetSessionConfig(*session::Workspace::Loaded().Config));
    session.ToolDefinition = session::Workspace::Loaded().ToolDefinition;
    session.ToolConfig.emplace();
    if (auto saved = sim.Await(session.Workspace->GetToolConfig()); saved.error.empty()) {
        session.ToolConfig = std::move(saved.value);
    }
    if (withMusic) {
        if (auto list = sim.Await(session.Workspace->GetMusicStation()).value) session.MusicStationPlaylist = *list;
    }

    if (withCatalogue) sim.Await(assets::ModelAssetDatabase::Current().LoadCatalog(workspace));

    relay::Client& link = relay::Client::Current();
    link.settings = {.server = Setting("relayHost"), .token = api::ApiV2::Token()};
    link.Connect();
    sim.RunUntil([&] { return link.IsReady(); });
    link.JoinRoom(workspace);
    const bool isFirst = !sim.RunUntil([&] { return link.InRoom(); }, 0.3s);
    if (isFirst) link.CreateRoom(workspace);
    sim.RunUntil([&] { return link.InRoom(); });
    room::Connection::Current().IsFirstSessionStart = isFirst;
    if (isFirst) link.CurrentRoom()->SetProperty("SID", Time::Now());

    // As the room flow does: what the room says waits until the location is there to hear it.
    link.SetDispatching(false);
    sim.Await(scene::LoadScene("Studio", scene::LoadMode::Additive)->done);
    link.SetDispatching(true);
    session::LocationLoading::Current().LocationLoadFinished = true;
    if (isFirst && !scene::FindFirst<tooling::SessionController>()) {
        relay::Views::Current().SpawnForRoom(tooling::SessionController::kTemplate, {});
    }
    sim.RunUntil([] { return session::RestoreState::Current().isSpawningFinished; });
    return client;
}

/// Puts a user into the studio with the 3D catalogue, as the lobby leaves it, and makes its app the current one.
inline Client& JoinStudioWithCatalogue(Simulation& sim, const std::string& user) {
    Client& client = JoinStudio(sim, user, {}, {}, false, true);
    client.Use();
    return client;
}

/// Takes a cube from the studio's list of shapes into the right hand, and holds it.
inline void TakeACube(Client& user) {
    scene::Node& cube = user.At("Primitives/Container/Cube");
    user.StandBefore(cube);
    user.MoveFingertipTo(cube.Position());
    user.Press(Button::Grip);
    user.Wait(0.4f);
}

/// Takes a cube from the list and leaves it beside the list, where everyone sees it.
inline void PlaceACube(Simulation& sim, Client& user) {
    TakeACube(user);
    user.MoveHandBy({0.6f, 0.3f, -0.3f});
    user.Release();
    sim.Run(1s);
}

/// Counts the system sounds that a client asks for.
struct Ear : Object {
    explicit Ear(const Client& client) {
        client.Use();
        core::Signals::Add(model::PLAY_SYSTEM_SOUND, {this, [this](const std::string&, const std::any& sound) {
                                                          ++heard[std::any_cast<model::SystemSoundsEnum>(sound)];
                                                      }});
    }
    std::map<model::SystemSoundsEnum, int> heard;
};

/// Raises the left wrist before the eyes.
inline void LookAtWatch(Client& user) {
    const Pose head = user.At("Head").WorldPose();
    user.MoveHand(head * Pose{{0.03f, -0.05f, 0.4f}, LookRotation(kRight, -kForward)}, Side::Left);
    user.Wait(0.4f);
}

}  // namespace atrium::test
