#include "app/scenes/developer/LobbyExhibit.h"

#include "app/lobby/listing/WorkspaceTrial.h"
#include "app/scenes/developer/Exhibit.h"

namespace atrium::scenes {

void BuildDemoTileExhibit(scene::Node& stand) {
    scene::Node& panel = AddExhibitPanel(stand, "Demo tile", {0.62f, 0.5f});
    auto& tile = panel.AddChild("Tile", {0, -0.04f, -0.012f}).Add<lobby::WorkspaceTrial>();
    // The demo site has one workspace to try for all branches.
    tile.experimentalWorkspaceId = tile.devWorkspaceId = tile.stagingWorkspaceId = tile.publicWorkspaceId =
        "try-together";
}

}  // namespace atrium::scenes
