#include "world/tooling/session/Switches.h"

#include "platform/base/Wait.h"
#include "platform/relay/View.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scenes.h"

namespace atrium::tooling {

namespace {

constexpr float kSceneLoadDelay = 0.2f;

Task<> LoadScenes(std::vector<std::string> names) {
    const Ref<scene::Scene> room = scene::ActiveScene();
    for (const std::string& name : names) {
        if (name.empty()) continue;
        co_await Seconds(kSceneLoadDelay);
        if (!room) co_return;
        co_await scene::LoadScene(name, scene::LoadMode::Additive)->done;
    }
}

}  // namespace

void InitSwitch(const model::Tool& tool) {
    for (const Ref<scene::Node>& object : tool.Objects) {
        if (!object) continue;
        if (!tool.Enabled) object->SetActive(false);
        // Views that never wake must hold their ids all the same.
        for (const Ref<relay::View>& view : object->GetAllInChildren<relay::View>(scene::Search::All)) {
            if (view->sceneId >= 1 && view->Id() == 0) view->SetId(view->sceneId);
        }
    }
    if (tool.Enabled) LoadScenes(tool.scenes);
}

std::vector<model::Tool*> SwitchesOf(model::SessionConfig& c) {
    return {&c.AddButtons,
            &c.RemoteDesks,
            &c.TaskDesks,
            &c.Whiteboards,
            &c.WorldMap,
            &c.MusicStation,
            &c.WeatherStation,
            &c.Spread3D,
            &c.Canvases,
            &c.Blox,
            &c.WoolKnot,
            &c.ConferenceBrowser,
            &c.GarbageBins,
            &c.Ladders,
            &c.Chairs,
            &c.WorkspacePoster,
            &c.ToolSpawner,
            &c.Displays.Downstairs,
            &c.Displays.Upstars,
            &c.Games.Basketball,
            &c.Games.GameA,
            &c.Games.GameB,
            &c.Games.GameC,
            &c.Games.GameD,
            &c.DemoContents.Platoes,
            &c.DemoContents.Flowgraph,
            &c.DemoContents.Dashboard,
            &c.DemoContents.Archive,
            &c.DemoContents.SocialSphere,
            &c.DemoContents.Persona};
}

}  // namespace atrium::tooling
