#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/core/tasks/QvxTask.h"
#include "foundation/core/tasks/QvxTaskQueue.h"
#include "foundation/model/Record.h"
#include "foundation/model/workspace/WorkspaceConfigObject.h"
#include "platform/base/Task.h"
#include "platform/scene/Node.h"

namespace atrium::model {

/// A feature switch. In a room scene's own configuration it also names what it switches.
struct Tool {
    /// Loads one of a switch's scenes additively, a moment after its turn in the switch's queue comes.
    class SceneLoadTask final : public core::QvxTaskAbstract {
    public:
        SceneLoadTask& Init(std::string scene);

    protected:
        void _execute() override { _load(); }

    private:
        Task<> _load();

        std::string _scene;
    };

    bool Enabled = false;
    std::vector<Ref<scene::Node>> Objects;
    /// Loaded additively while it is on.
    std::vector<std::string> scenes;
    /// Runs the switch's scene loads one after another, however often it is applied. Copies share it.
    std::shared_ptr<core::QvxTaskQueue> TaskQueue = std::make_shared<core::QvxTaskQueue>();
    void ListFields(Fields& fields);

    const std::vector<Ref<scene::Node>>& GetObjects() const { return Objects; }
    void SetObjects(std::vector<Ref<scene::Node>> objects) { Objects = std::move(objects); }
    /// Adds an object, unless it is listed already.
    void AddInstance(Ref<scene::Node> object);
};

struct Displays {
    Tool Downstairs, Upstars;
    void ListFields(Fields& fields);
};

struct Games {
    Tool Basketball, GameA, GameB, GameC, GameD;
    void ListFields(Fields& fields);
};

struct DemoContents {
    Tool Platoes, Flowgraph, Dashboard, Archive, SocialSphere, Persona;
    void ListFields(Fields& fields);
};

/// What a room offers and how it behaves: fixed when the workspace is joined.
struct SessionConfig {
    /// A demo workspace's `demoContent`, when given, picks the showpieces.
    static SessionConfig GetSessionConfig(const WorkspaceConfigObject& config,
                                          const DemoContentObject* demoContent = nullptr);
    /// The browsers' own first page: the setting "startPageUrl".
    static std::string DefaultStartUrl();

    std::string SpeechLanguage = "de-de";
    /// The name of the location scene.
    std::string Environment;
    int MinimumVersion = 0;
    bool RequireMinimumVersion = false, MuteOnStart = false, HideEmptyToolSpawner = true, ToolEditMode = false;
    bool IconSets = false, Primitives = true, Archive = true, Debug = false, DebugAudio = false;
    float MusicStationMinimumVolume = 0.08f;
    bool DebugUi = false, AutoSaveState = false, SaveStateKeepHistory = false;

    Tool AddButtons, RemoteDesks, TaskDesks, Whiteboards, WeatherStation, MusicStation, Spread3D, WorldMap, Canvases;
    Tool Blox, WoolKnot, ConferenceBrowser, GarbageBins, Ladders, Chairs, ToolSpawner, WorkspacePoster;

    bool publicAccess = false, restrictToMaxUsers = false;
    int numMaxUsers = 0;
    bool sessionTimeout = false;
    int sessionTimeoutAfterMinutes = 0;
    bool disconnectUsers = false;
    int disconnectAfterMinutes = 0;
    bool waitForHost = false, joinSolo = false;
    std::string browserStartUrl = DefaultStartUrl();

    model::Displays Displays;
    model::Games Games;
    model::DemoContents DemoContents;

    /// Personal space, and its size in metres.
    bool privateDistanceEnabled = false;
    float workSpacePlayerDistance = 0;
    void ListFields(Fields& fields);
};

}  // namespace atrium::model
