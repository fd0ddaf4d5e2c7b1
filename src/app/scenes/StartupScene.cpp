/*
 * Assembles the scene that stays alive behind the others, and registers the scenes that accompany
 * it. One "App" node carries login, loading and diagnostics; the view, tools, room flow and avatar
 * services are added from the root, and the rig comes last because the notification box and the
 * voice chat need its head. The name lists at the top serve twice: the scene loader is configured
 * from them, and the registration below uses them to fill gaps.
 */
#include "app/scenes/StartupScene.h"

#include "app/lobby/LobbyManager.h"
#include "app/lobby/legal/LegalManager.h"
#include "app/lobby/login/LoginManager.h"
#include "app/lobby/login/SessionLoader.h"
#include "app/lobby/states/LobbyStateHandler.h"
#include "app/room_flow/Register.h"
#include "app/scenes/Tools.h"
#include "app/shell/location/LocationLoader.h"
#include "app/shell/location/TutorialManager.h"
#include "app/shell/logging/LogShipper.h"
#include "app/shell/sounds/SystemSoundsHandler.h"
#include "app/shell/startup/SceneCleanup.h"
#include "app/shell/startup/StartupController.h"
#include "app/shell/startup/XRSystem.h"
#include "app/shell/streaming/WebStreamClient.h"
#include "foundation/core/diagnostics/DebugInfo.h"
#include "foundation/core/diagnostics/OptimizeMemory.h"
#include "foundation/core/diagnostics/SystemProfiler.h"
#include "foundation/core/scenes/SceneLoadManager.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/rendering/quality/PerformanceManager.h"
#include "foundation/rendering/quality/VRQuality.h"
#include "foundation/session/Startup.h"
#include "foundation/view/analytics/Analytics.h"
#include "foundation/view/camera/CameraManager.h"
#include "foundation/view/fader/TransitionOverlays.h"
#include "foundation/view/lighting/SetActiveScene.h"
#include "foundation/view/notices/NotificationBox.h"
#include "people/avatar/spawn/NetworkManager.h"
#include "people/voice/VoiceChat.h"
#include "platform/graphics/Lighting.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/rig/Rig.h"
#include "world/assets/bundles/AssetBundleDependencyHandler.h"
#include "world/interaction/rig/BuildRig.h"

namespace atrium::scenes {

using scene::Node;

namespace {

/// Loaded with the lobby, and on request beside it. Each is one root of its name, for its feature to furnish.
const std::vector<std::string> kLobbyScenes = {"Lobby_Logic", "Lobby_Onboarding"};
// For these names and the lobby's, a bare scene is registered if no feature has supplied one.
const std::vector<std::string> kOptionalScenes = {"AvatarEditor", "Wardrobe", "Store"};
const std::vector<std::string> kLocations = {"Studio", "Showroom", "Developer"};

// The lobby's entry alone names dependent scenes. Every other scene, the dependent ones included,
// gets an entry with just its name, so a scene added to one of the three lists reaches the loader
// without further changes.
void AddSceneLoader(Node& app) {
    auto config = std::make_shared<core::SceneLoadManagerConfigSo>();
    config->scenes.push_back({.name = model::AppConfig::Instance().lobbyScene, .dependentScenes = kLobbyScenes});
    for (const auto& names : {kLobbyScenes, kOptionalScenes, kLocations}) {
        for (const std::string& name : names) config->scenes.push_back({.name = name});
    }
    // The configuration is complete before the loader receives it.
    app.Add<core::SceneLoadManager>().configSo = config;
    app.Add<view::UpdateLightprobes>();
    app.Add<assets::AssetBundleDependencyHandler>();
    app.Add<shell::LocationLoader>();
}

void AddDiagnostics(Node& app) {
    app.Add<core::SystemProfiler>();
    app.Add<core::DebugInfo>();
    app.Add<core::OptimizeMemory>();
    app.Add<view::Analytics>();
    app.Add<shell::LogShipper>();
}

/// Until the lobby or a location brings its own sky, the user stands in the dark.
void AddNight(Node& node) {
    auto sky = graphics::Material::Create(graphics::shader::kSky);
    for (const char* color : {"_ZenithColor", "_HorizonColor", "_GroundColor"}) sky->Set(color, kBlack);
    sky->Set("_Clouds", 0.f);
    node.Add<graphics::SceneLighting>().lighting.skybox = sky;
}

void AddView(Node& root) {
    Node& node = root.AddChild("View");
    AddNight(node);
    node.Add<view::CameraManager>();
    node.Add<rendering::PerformanceManager>();
    // A function is passed and not a value: the session is asked whenever the function is called,
    // so it need not be ready while this scene is being built.
    node.Add<rendering::VRQuality>().isReady = [] { return session::Startup::Current().isReady; };
    view::AddFader(root);
}

}  // namespace

// Takes an empty root and fills it in one pass. The rig has to exist before the tool controls, the
// notification box and the voice chat, as all three are attached to its parts.
void BuildStartupScene(Node& root) {
    Node& app = root.AddChild("App");
    app.Add<shell::StartupController>();
    app.Add<lobby::LegalManager>();
    app.Add<lobby::SessionLoader>();
    app.Add<lobby::LoginManager>();
    app.Add<shell::WebStreamClient>();
    AddSceneLoader(app);
    AddDiagnostics(app);
    AddView(root);
    AddToolServices(root);
    room_flow::BuildRoomFlow(root);
    avatar::AddAvatarServices(root);
    root.AddChild("SystemSounds").Add<shell::SystemSoundsHandler>();

    Node& rig = root.AddChild("Rig");
    interaction::BuildRig(rig);
    AddToolControls(rig);
    // The head is reached through the Rig component that BuildRig has put beneath this node, so
    // this line cannot move above that call.
    Ref<Node> head = rig.GetInChildren<toolkit::Rig>(scene::Search::All)->head;
    view::AddNotificationBox(*head);
    // The mute icon is found by its name beneath the head; renaming that node would break the link
    // to the voice chat.
    voice::AddVoiceChat(root, head->FindDeep("MuteIcon"));
}

// Run this after the features have registered: a scene that is already loadable is left alone, the
// others become a single empty node of the scene's name.
void RegisterStartupScenes() {
    using scene::RegisterScene;
    RegisterScene("Startup", BuildStartupScene, shell::kStartupScene);
    RegisterScene(
        "LoaderCleanup", [](Node& root) { root.AddChild("Cleanup").Add<shell::SceneCleanup>(); }, shell::kCleanupScene);
    RegisterScene("XRReset", [](Node& root) { root.AddChild("Reset").Add<shell::XRReset>(); });
    // A feature that furnishes one of these scenes has registered it already.
    for (const auto& names : {kLobbyScenes, kOptionalScenes}) {
        for (const std::string& name : names) {
            // The name is captured by value, because the builder runs when the scene is loaded,
            // long after this loop.
            if (!scene::CanLoadScene(name)) RegisterScene(name, [name](Node& root) { root.AddChild(name); });
        }
    }
    // The name is loadable by now in any case, through a feature or through the loop above; this
    // registration is made in addition to that.
    RegisterScene("Lobby_Onboarding", [](Node& root) {
        // How to press, point and move, for whoever has not logged in yet.
        Node& onboarding = root.AddChild("Onboarding");
        // The board has to come before the handler, which looks up the node "Tutorial" beneath
        // this one.
        shell::AddTutorialBoard(onboarding, {-2.6f, 0, 0.4f}, -75);
        onboarding.Add<lobby::LobbyStateHandler>([&](lobby::LobbyStateHandler& handler) {
            handler.matchLoginState = true;
            // The state is stored as a plain integer, hence the cast from the enumeration.
            handler.loginState = int(lobby::LoginStateEnum::NotLoggedIn);
            handler.objectToggleList = {onboarding.Find("Tutorial")};
        });
    });
}

}  // namespace atrium::scenes
