/*
 * Turns a feature switch into its effect on the scene, and lists a configuration's switches for
 * code that handles them all alike.
 */
#include "world/tooling/session/Switches.h"

#include "platform/relay/View.h"
#include "platform/scene/Node.h"

namespace atrium::tooling {

// Being on does not activate objects, it only leaves them as they are. Scenes are queued only for
// a switch that is on.
void InitSwitch(const model::Tool& tool) {
    for (const Ref<scene::Node>& object : tool.Objects) {
        if (!object) continue;
        if (!tool.Enabled) object->SetActive(false);
        // Views that never wake must hold their ids all the same.
        for (const Ref<relay::View>& view : object->GetAllInChildren<relay::View>(scene::Search::All)) {
            // A view with sceneId 14 and no id yet gets id 14; one that has an id, or has sceneId
            // 0, is left as it is.
            if (view->sceneId >= 1 && view->Id() == 0) view->SetId(view->sceneId);
        }
    }
    if (!tool.Enabled) return;
    for (const std::string& name : tool.scenes) {
        if (name.empty()) continue;
        auto task = std::make_shared<model::Tool::SceneLoadTask>();
        task->Init(name);
        tool.TaskQueue->Add(task);
        tool.TaskQueue->Start();
    }
}

// Callers pair the lists of two configurations by position, so Chairs is index 14 in both. A
// switch missing here is neither copied nor applied by SpawnManager. The pointers lead into the
// given configuration and are valid only as long as it lives.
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
