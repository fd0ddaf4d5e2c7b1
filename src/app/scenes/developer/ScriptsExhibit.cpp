/*
 * Sets up a stand on which small test scripts can be tried, each on a node of its own. A panel
 * carries the notes and the buttons, while the camera and the figure spawner stand beside it. The
 * spawner knows its figure only by template name, so the template is registered before anything
 * else is built.
 */
#include "app/scenes/developer/ScriptsExhibit.h"

#include "app/scenes/developer/Exhibit.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/scene/Resources.h"
#include "tools/room_tools/developer/DeveloperScripts.h"
#include "tools/room_tools/props/SmallTools.h"

namespace atrium::scenes {

using namespace graphics;
using namespace room_tools;
using scene::Node;

namespace {

// Used both to register the template and as the spawner's avatarPrefab, so the two cannot drift
// apart.
constexpr const char* kFigure = "Developer/TestFigure";

/// A small stand-in figure: a body and a head, for the spawner's grid.
void BuildFigure(Node& root) {
    // Each figure is named with its number among the figures.
    root.Add<ToolPersona>();
    theme::AddShape(root, "Body", shapes::Capsule(0.06f, 0.3f), theme::Matte(theme::kTeal), {0, 0.15f, 0});
    theme::AddShape(root, "Head", shapes::Sphere(0.05f), theme::Matte(theme::kAmber), {0, 0.36f, 0});
}

}  // namespace

void BuildScriptsExhibit(Node& stand) {
    // The registration outlasts this call, so a stand built a second time finds the template and
    // leaves it alone.
    if (!scene::FindTemplate(kFigure)) scene::RegisterTemplate(kFigure, BuildFigure);
    Node& panel = AddExhibitPanel(stand, "Test scripts", {0.9f, 0.6f});

    panel.AddChild("Points").Add<ByteArrayTest>();
    TextRenderer& note = AddExhibitText(panel, "Points", "80 points of a whiteboard, written fifty times a second",
                                        {0.8f, 0.05f}, {-0.42f, 0.2f});
    // The script is given the text made just above as its textbox, so the note has to exist first.
    panel.AddChild("Test").Add<TestSrcipt>().textbox = note;

    Node& camera = stand.AddChild("FlyCam", {0.6f, 1.5f, 0.3f});
    auto& fly = camera.Add<FlyCam>();
    theme::AddShape(camera, "Lens", shapes::Cylinder(0.03f, 0.05f, 0.005f), theme::Matte(theme::kCharcoal), {},
                    Euler(90, 0, 0));
    AddExhibitButton(panel, "Calibrate Camera", "crosshairs-gps", {-0.2f, 0.05f}).OnTouched.Add(&fly, [&fly](Vec3) {
        fly.CalibrateYAngle();
    });

    Node& grid = stand.AddChild("Spawner", {-1.1f, 0, 0.8f});
    grid.Add<Spawner>().avatarPrefab = kFigure;
    AddExhibitButton(panel, "Start the avatar driver", "account-multiple", {0.2f, 0.05f}, theme::kTeal)
        .OnTouched.Add(&grid, [&stand](Vec3) {
            // The driver is made at the first touch. Later touches find it by name and add no
            // second one.
            if (!stand.Find("AvatarDriver")) stand.AddChild("AvatarDriver").Add<AvatarDriverStandIn>();
        });

    Node& connect = panel.AddChild("TestConnect");
    connect.Add<PhotonTestConnect>();
    connect.SetActive(false);
    AddExhibitText(panel, "TestConnectNote",
                   "The connection to the test rooms RoomA, RoomB and RoomC stays off here: it would take the hall's "
                   "own. M makes its client the master.",
                   {0.8f, 0.12f}, {-0.42f, -0.12f}, 0.02f);
    panel.AddChild("Recording").Add<RecordingCameras>();
    panel.AddChild("AssetPanel").Add<AssetPanelPlaceholder>();
}

}  // namespace atrium::scenes
