/*
 * Decides which features of a location are on, and carries that out on its objects and scenes. On
 * creation the manager claims the single instance, adds the SessionStore, merges the workspace's
 * switches into its own, and hands each one to InitSwitch. The merge has to come first, because
 * InitSwitch deactivates objects but does not activate them again. FindNodes fills the same
 * switches with nodes, using collectors that were registered through CollectAs as well as fixed
 * names.
 */
#include "world/tooling/session/SpawnManager.h"

#include <algorithm>

#include "foundation/rendering/quality/Optimizers.h"
#include "foundation/session/SessionManager.h"
#include "platform/graphics/Renderer.h"
#include "platform/relay/Client.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Scenes.h"
#include "world/tooling/save/SessionStore.h"
#include "world/tooling/session/Switches.h"

namespace atrium::tooling {

using scene::Node;

namespace {

constexpr Vec3 kWaterAnchor{0, 20, 0};

void AnchorWater(Node& water) {
    // Water that already has the component is left alone, so running FindNodes again adds no
    // second anchor.
    if (water.Get<rendering::OptimizePerformance>()) return;
    Node& anchor = water.AddChild("waterAnchor");
    anchor.SetPosition(kWaterAnchor);
    water.Add<rendering::OptimizePerformance>([&](auto& optimizer) { optimizer.probeAnchor = anchor; }).UpdateMeshes();
}

}  // namespace

void SpawnManager::OnCreate() {
    // A second manager removes itself and leaves the first one in charge.
    if (Instance()) return Destroy();
    Instance() = this;
    // Without a connection the node is switched off before any store is added or switch applied.
    if (!relay::Client::Current().IsConnected()) return GetNode().SetActive(false);
    GetNode().GetOrAdd<SessionStore>();
    _loadConfig();
    _apply();
}

void SpawnManager::_loadConfig() {
    auto& workspace = session::SessionManager::Current().SessionConfig;
    if (!workspace) return;
    model::SessionConfig& own = SessionConfig;
    // For these the scene's own Enabled stands, whatever the workspace says: Whiteboards keeps its
    // value, while Chairs takes the workspace's.
    const std::array sceneDecides{&own.RemoteDesks, &own.Whiteboards,         &own.WorldMap,        &own.Canvases,
                                  &own.Blox,        &own.Displays.Downstairs, &own.Displays.Upstars};
    // Both lists come from SwitchesOf, so the same index means the same switch in each.
    const std::vector<model::Tool*> sources = SwitchesOf(*workspace), targets = SwitchesOf(own);
    for (size_t i = 0; i < targets.size(); ++i) {
        if (std::ranges::count(sceneDecides, targets[i]) == 0) targets[i]->Enabled = sources[i]->Enabled;
    }
}

void SpawnManager::_apply() {
    for (const model::Tool* tool : SwitchesOf(SessionConfig)) InitSwitch(*tool);
}

void SpawnManager::DisableAll() {
    for (model::Tool* tool : SwitchesOf(SessionConfig)) {
        // Compared by address, so the poster keeps whatever Enabled it had.
        if (tool != &SessionConfig.WorkspacePoster) tool->Enabled = false;
    }
    _apply();
}

void SpawnManager::FindNodes() {
    model::SessionConfig& own = SessionConfig;
    for (const Ref<Node>& root : scene::AllRoots()) {
        for (const Ref<Node>& node : root->Tree()) {
            for (const Collector& collector : Slot<std::vector<Collector>>()) {
                // A node is collected only while active, and may land under several switches if
                // several collectors match.
                if (node->IsActive() && collector.matches(*node)) (own.*collector.role).AddInstance(node);
            }
            // These two need the exact name and are taken even when inactive.
            if (node->name == "Canvas Interior Content" || node->name == "Text - Drawer Description") {
                own.DemoContents.Archive.AddInstance(node);
            }
        }
    }
    const std::pair<const char*, model::Tool*> byName[] = {{"TOOL_Wetter_Station", &own.WeatherStation},
                                                           {"TOOL_Woolknot_Podest", &own.WoolKnot},
                                                           {"CHAIR", &own.Chairs},
                                                           {"TOOL_Basketball", &own.Games.Basketball},
                                                           {"TOOL_Dashboard", &own.DemoContents.Dashboard},
                                                           {"TOOL_Socialsphere", &own.DemoContents.SocialSphere},
                                                           {"TOOL_Persona", &own.DemoContents.Persona}};
    // Names are matched against the roots of this node's own scene only, unlike the search above
    // through all roots. A prefix is enough, so "CHAIR_02" goes to Chairs.
    for (const Ref<Node>& root : GetNode().GetScene().Roots()) {
        for (const auto& [prefix, tool] : byName) {
            if (root->name.starts_with(prefix)) tool->AddInstance(root);
        }
        if (root->name.starts_with("Waterplane") || root->name.starts_with("WaterPlane")) AnchorWater(*root);
    }
}

}  // namespace atrium::tooling
