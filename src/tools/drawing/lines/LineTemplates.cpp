/*
 * Assembles the nodes for a single line and for the room's line store, and registers both as
 * templates along with their components and a shader. A store can come from its template or be
 * placed directly in a scene by AddLineStore, which uses the same builder and then gives the view
 * its id.
 */
#include "tools/drawing/lines/LineTemplates.h"

#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Shader.h"
#include "platform/relay/View.h"
#include "platform/scene/Resources.h"
#include "tools/drawing/lines/VRDrawManager.h"
#include "tools/drawing/lines/VRDrawSyncPhoton.h"
#include "tools/drawing/lines/VRLine.h"
#include "world/room/parenting/VRParentContainer.h"

namespace atrium::drawing {

void BuildVRLine(scene::Node& root) {
    auto& renderer = root.Add<graphics::LineRenderer>();
    // Points are relative to the line's node, so moving the node moves the whole line without
    // touching its points.
    renderer.useWorldSpace = false;
    renderer.castsShadows = false;
    // The store gives each line its width as the multiplier.
    renderer.SetWidth(1);
    auto& container = root.Add<room::VRParentContainer>();
    container.myChildType = model::VRParentObjectType::Line;
    // Hands the line its renderer and container, which are therefore added first.
    root.Add<VRLine>([&](VRLine& line) {
        line.line = renderer;
        line.parentContainer = container;
    });
}

void BuildLineStore(scene::Node& root) {
    root.Add<relay::View>();
    // Only when changes run here first are the points batched and long lines split.
    root.Add<VRDrawSyncPhoton>([](VRDrawSyncPhoton& sync) { sync.LocalFirst = true; });
    root.Add<room::VRParentSyncPhoton>();
    root.Add<VRDrawManager>();
}

scene::Node& AddLineStore(scene::Node& parent, int sceneViewId) {
    scene::Node& node = parent.AddChild("VRDrawManager");
    BuildLineStore(node);
    // BuildLineStore leaves the id unset, and the view exists only after it has run.
    node.Get<relay::View>()->sceneId = sceneViewId;
    return node;
}

// Has to run before either template is asked for by name.
void RegisterLines() {
    // Lines are seen from both sides, in any light.
    graphics::RegisterShader(
        {.name = "Unlit DoubleSided", .isLit = false, .properties = {{"_Cull", float(graphics::Cull::Off)}}});
    scene::RegisterComponent<VRLine>("VRLine");
    scene::RegisterComponent<VRDrawManager>("VRDrawManager");
    scene::RegisterComponent<VRDrawSyncPhoton>("VRDrawSyncPhoton");
    scene::RegisterTemplate(kLineTemplate, BuildVRLine);
    scene::RegisterTemplate(kLineStoreTemplate, BuildLineStore);
}

}  // namespace atrium::drawing
