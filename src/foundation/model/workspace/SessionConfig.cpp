#include "foundation/model/workspace/SessionConfig.h"

#include <algorithm>

#include "foundation/model/config/AppConfig.h"
#include "platform/base/Fields.h"
#include "platform/base/Settings.h"
#include "platform/base/Wait.h"
#include "platform/scene/Scenes.h"

namespace atrium::model {
namespace {

constexpr float kPersonalSpace = 0.2f;
/// Between one of a switch's scenes and the next.
constexpr double kSceneLoadDelay = 0.2;

/// What a demo workspace shows when it does not say.
DemoContentObject StandardContent(bool isDemo) {
    DemoContentObject content{.taskDesks = true};
    content.spread3D = content.gameA = content.gameB = content.gameC = content.gameD = isDemo;
    content.dashboard = content.socialSphere = content.persona = isDemo;
    return content;
}

}  // namespace

Tool::SceneLoadTask& Tool::SceneLoadTask::Init(std::string scene) {
    _scene = std::move(scene);
    name = _scene;
    return *this;
}

Task<> Tool::SceneLoadTask::_load() {
    co_await Seconds(kSceneLoadDelay);
    if (!_scene.empty()) co_await scene::LoadScene(_scene, scene::LoadMode::Additive)->done;
    _complete();
}

void Tool::AddInstance(Ref<scene::Node> object) {
    if (std::ranges::find(Objects, object) == Objects.end()) Objects.push_back(std::move(object));
}

std::string SessionConfig::DefaultStartUrl() {
    return Setting("startPageUrl", AppConfig::StorageUrl() + "/startscreen.html");
}

SessionConfig SessionConfig::GetSessionConfig(const WorkspaceConfigObject& config,
                                              const DemoContentObject* demoContent) {
    const DemoContentObject demo = demoContent ? *demoContent : StandardContent(config.demoContent);
    return {
        .SpeechLanguage = config.speechToTextLocale,
        .RequireMinimumVersion = config.requireMinimumVersion,
        .MuteOnStart = config.muteMicrophoneOnStart,
        .HideEmptyToolSpawner = config.hideEmptyToolSpawner,
        .ToolEditMode = config.toolEditMode,
        .IconSets = config.iconSets,
        .Primitives = config.primitives,
        .Archive = config.archive,
        .Debug = config.debug,
        .DebugAudio = config.debugAudio,
        .MusicStationMinimumVolume = config.musicStationMinimumVolume,
        .DebugUi = config.debugUi,
        .AutoSaveState = config.saveState,
        .SaveStateKeepHistory = config.keepHistory,
        .AddButtons = {true},
        .TaskDesks = {demo.taskDesks},
        .WeatherStation = {config.weatherStation},
        .MusicStation = {config.musicStation},
        .Spread3D = {demo.spread3D},
        .WoolKnot = {config.woolKnot},
        .ConferenceBrowser = {config.browser},
        .GarbageBins = {config.garbageBins},
        .Ladders = {config.ladders},
        .Chairs = {config.chairs},
        .ToolSpawner = {config.toolBoxes},
        .WorkspacePoster = {config.workspacePoster},
        .publicAccess = config.publicAccess,
        .restrictToMaxUsers = config.restrictToMaxUsers,
        .numMaxUsers = config.numMaxUsers,
        .sessionTimeout = config.sessionTimeout,
        .sessionTimeoutAfterMinutes = config.sessionTimeoutAfterMinutes,
        .disconnectUsers = config.disconnectUsers,
        .disconnectAfterMinutes = config.disconnectAfterMinutes,
        .waitForHost = config.waitForHost,
        .joinSolo = config.joinSolo,
        .browserStartUrl = config.browserStartUrl.empty() ? DefaultStartUrl() : config.browserStartUrl,
        .Games = {{config.games}, {demo.gameA}, {demo.gameB}, {demo.gameC}, {demo.gameD}},
        .DemoContents =
            {{demo.platoes}, {demo.flowgraph}, {demo.dashboard}, {demo.archive}, {demo.socialSphere}, {demo.persona}},
        .privateDistanceEnabled = true,
        .workSpacePlayerDistance = kPersonalSpace,
    };
}

void Tool::ListFields(Fields& fields) {
    ATRIUM_FIELDS(Enabled, Objects, scenes);
}

void Displays::ListFields(Fields& fields) {
    ATRIUM_FIELDS(Downstairs, Upstars);
}

void Games::ListFields(Fields& fields) {
    ATRIUM_FIELDS(Basketball, GameA, GameB, GameC, GameD);
}

void DemoContents::ListFields(Fields& fields) {
    ATRIUM_FIELDS(Platoes, Flowgraph, Dashboard, Archive, SocialSphere, Persona);
}

void SessionConfig::ListFields(Fields& fields) {
    ATRIUM_FIELDS(SpeechLanguage, Environment, MinimumVersion, RequireMinimumVersion, MuteOnStart, HideEmptyToolSpawner,
                  ToolEditMode, IconSets, Primitives, Archive, Debug, DebugAudio, MusicStationMinimumVolume, DebugUi,
                  AutoSaveState, SaveStateKeepHistory, AddButtons, RemoteDesks, TaskDesks, Whiteboards, WeatherStation,
                  MusicStation, Spread3D, WorldMap, Canvases, Blox, WoolKnot, ConferenceBrowser, GarbageBins, Ladders,
                  Chairs, ToolSpawner, WorkspacePoster, publicAccess, restrictToMaxUsers, numMaxUsers, sessionTimeout,
                  sessionTimeoutAfterMinutes, disconnectUsers, disconnectAfterMinutes, waitForHost, joinSolo,
                  browserStartUrl, Displays, Games, DemoContents, privateDistanceEnabled, workSpacePlayerDistance);
}

}  // namespace atrium::model
