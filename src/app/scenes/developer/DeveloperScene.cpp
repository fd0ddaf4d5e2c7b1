/*
 * Builds a hall and fills it from one table of titles and builder functions. The table's length
 * sets the length of the hall, and with it the floor, walls, beams and corner furniture.
 * BuildDeveloperScene sets up the location's components and the hall, then the spawn point, then a
 * stand for each entry, whose node it hands to that entry's builder. The destination points follow
 * the row, because their place is read from the finished stand titled Pointing. Visitor acts
 * later, when its component starts: it finds or builds a rig, moves it to the spawn point and
 * hangs a sensor on its head.
 */
#include "app/scenes/developer/DeveloperScene.h"

#include "app/scenes/developer/AvatarExhibit.h"
#include "app/scenes/developer/BundleExhibit.h"
#include "app/scenes/developer/CoreExhibits.h"
#include "app/scenes/developer/Exhibit.h"
#include "app/scenes/developer/InteractionExhibit.h"
#include "app/scenes/developer/LegacyDisplayExhibit.h"
#include "app/scenes/developer/LobbyExhibit.h"
#include "app/scenes/developer/MediaExhibits.h"
#include "app/scenes/developer/MediaListExhibit.h"
#include "app/scenes/developer/PhysicsExhibit.h"
#include "app/scenes/developer/RenderingExhibits.h"
#include "app/scenes/developer/ScriptsExhibit.h"
#include "app/scenes/developer/SharingExhibit.h"
#include "app/scenes/developer/SpeechExhibit.h"
#include "app/scenes/developer/TimerDisplayExhibits.h"
#include "app/scenes/developer/TimerExhibits.h"
#include "app/scenes/developer/TrackingExhibit.h"
#include "app/scenes/developer/VideoExhibit.h"
#include "app/scenes/developer/WebExhibit.h"
#include "foundation/core/diagnostics/DebugInfo.h"
#include "foundation/rendering/quality/Optimizers.h"
#include "foundation/rendering/quality/RendererFeatures.h"
#include "foundation/session/Startup.h"
#include "foundation/view/lighting/SetActiveScene.h"
#include "people/avatar/lod/BlendShapeBake.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Template.h"
#include "platform/toolkit/Playground.h"
#include "platform/toolkit/rig/Rig.h"
#include "world/interaction/rig/BuildRig.h"

namespace atrium::scenes {

using namespace graphics;
using scene::Node;

namespace {

// One stand of the row. The title is both the sign above the stand and the name of its node, so a
// lookup by name depends on its wording.
struct Exhibit {
    const char* title;
    void (*build)(Node& stand);
};

/// From left to right. The hall grows with the list.
constexpr Exhibit kExhibits[] = {
    {"Carousel", BuildCarouselExhibit},
    {"Discovery", BuildDiscoveryExhibit},
    {"Pages", BuildPagesExhibit},
    {"Trigger", BuildTriggerExhibit},
    {"Switches", BuildSwitchesExhibit},
    {"Culling", BuildCullingExhibit},
    {"Light", BuildLightExhibit},
    {"Surfaces", BuildSurfacesExhibit},
    {"States", BuildStatesExhibit},
    {"Sharing", BuildSharingExhibit},
    {"Pointing", BuildPointingExhibit},
    {"Hands", BuildHandsExhibit},
    {"Parts", BuildPartsExhibit},
    {"Core", BuildCorePartsExhibit},
    {"Physics", BuildPhysicsPartsExhibit},
    {"Bundles", BuildBundleExhibit},
    {"Older avatar", BuildOlderAvatarExhibit},
    {"Tracking", BuildTrackingExhibit},
    {"Screens", BuildScreensExhibit},
    {"Web", BuildWebExhibit},
    {"Page copy", BuildPageCopyExhibit},
    {"Notes", BuildNotesExhibit},
    {"Note media", BuildNoteMediaExhibit},
    {"Demo tile", BuildDemoTileExhibit},
    {"Pictures", BuildPicturesExhibit},
    {"Slides", BuildSlidesExhibit},
    {"Media list", BuildMediaListExhibit},
    {"Older screen", BuildLegacyDisplayExhibit},
    {"Speech", BuildSpeechExhibit},
    {"Timer screen", BuildTimerScreenExhibit},
    {"Simple countdown", BuildSimpleCountdownExhibit},
    {"Time displays", BuildTimeDisplaysExhibit},
    {"Basic stopwatch", BuildBasicStopwatchExhibit},
    {"Older timer screens", BuildOlderTimerScreensExhibit},
    {"Timer panels", BuildTimerPanelsExhibit},
    {"Test scripts", BuildScriptsExhibit},
    {"Depth", BuildDepthExhibit},
};

// 37 entries of 2.4 m make a row of 88.8 m.
constexpr float kRowLength = std::size(kExhibits) * kExhibitWidth;
// The extra 3 m leave 1.5 m free at either end for the corner furniture: a row of 88.8 m gives a
// hall of 91.8 m.
constexpr Vec3 kHall{kRowLength + 3, 3.4f, 9};
// The hall is centred on its node, so the back wall stands at z = 4.5 and the window wall at z =
// -4.5.
constexpr float kBackWall = kHall.z / 2;

/// Brings a plain rig when the app has none, and gives the head something to enter triggers with.
class Visitor : public scene::Component {
    void OnStart() override {
        // A rig that is already there is kept, and the startup state is then left as it is.
        if (!toolkit::Rig::Current()) {
            scene::Build("Rig", interaction::BuildRig, {GetNode()});
            // Opened by itself, this scene is the whole app: nothing else comes to start up.
            session::Startup::Current().isReady = true;
        }
        // Done for a found rig as well as for a new one, so the visit begins at the spawn point
        // either way. It has to follow the check above, which makes sure that there is a rig to
        // move.
        toolkit::Rig::PlayArea()->SetWorldPose(GetNode().WorldPose());
        if (!core::DebugInfo::Instance()) {
            GetNode().Add<core::SystemProfiler>();
            GetNode().Add<core::DebugInfo>();
        }

        // The sensor is a child of the rig's head, so it goes where the visitor goes. A rig that
        // was there before the hall can also outlast it, which is why the node is remembered and
        // removed in OnDestroy.
        Node& sensor = toolkit::Rig::Head()->AddChild("Head");
        sensor.SetLayer(scene::layer::kIgnoreRaycast);
        toolkit::PlayerPart::Mark(sensor, toolkit::PlayerPart::Kind::Collider);
        // Kinematic, so the sensor follows the head and is neither pulled down by gravity nor
        // pushed about by what it meets.
        physics::AddKinematicBody(sensor);
        physics::AddSphereCollider(sensor, 0.1f).SetTrigger();
        _sensor = sensor;
    }
    void OnDestroy() override {
        // Empty if the component is destroyed before it ever started.
        if (_sensor) _sensor->Destroy();
    }

    Ref<Node> _sensor;
};

void BuildHall(Node& hall) {
    theme::AddDaylight(hall, 42, 25);
    // The box is 1 m thick and centred 0.5 m down, which puts its upper face at y = 0, level with
    // the floor that is seen.
    physics::AddBoxCollider(hall, {kHall.x, 1, kHall.z}, {0, -0.5f, 0});
    theme::AddFloor(hall, {kHall.x, kHall.z});
    theme::AddWall(hall, {kHall.x, kHall.y}, {0, 0, kBackWall});
    theme::AddWindowWall(hall, {kHall.x, kHall.y}, {0, 0, -kBackWall}, 180);
    // The beams never move: one mesh for all of them.
    Node& beams = hall.AddChild("Beams");
    beams.Add<rendering::OptimizeByCombine>();
    // Beams run over the borders between stands, not over their middles. They start at -44.4 and
    // end at 44.4, one more than there are stands: 38 for 37 exhibits.
    for (float x = -kRowLength / 2; x < kHall.x / 2; x += kExhibitWidth) {
        theme::AddBlock(beams, "Beam", {0.12f, 0.26f, kHall.z}, theme::Wood(), {x, kHall.y + 0.1f, 0}).castsShadows =
            false;
    }
    // The corners' furniture is built as a group and stands at the root once the hall is up.
    Node& corners = hall.AddChild("Corners");
    corners.Add<rendering::OptimizeByHierarchy>();
    for (float side : {-1.f, 1.f}) {
        // Offsets are multiplied by the side and taken from the end, so they point inwards at both
        // ends: the plants stand at x = 45.2 and x = -45.2.
        float end = side * kHall.x / 2;
        theme::AddSlatWall(hall, {kHall.z, kHall.y}, {end, 0, 0}, side * 90);
        theme::AddPlant(corners, {end - side * 0.7f, 0, kBackWall - 0.7f}, 1.7f);
        theme::AddRug(corners, {2.6f, 3.2f}, {end - side * 1.7f, 0, -1.5f});
        theme::AddSofa(corners, {end - side * 0.8f, 0, -1.5f}, side * 90);
        theme::AddRoundTable(corners, {end - side * 2.1f, 0, -1.5f}, 0.4f, 0.42f);
    }
}

}  // namespace

void BuildDeveloperScene(Node& root) {
    // Entered as a location, the hall is the main scene: the view fades in once it is lit.
    Node& location = root.AddChild("Location");
    location.Add<view::SetActiveScene>();
    // What a location may carry for its renderer. The hall's post-processing is switched off as it is made.
    location.Add<rendering::LodManager>();
    location.Add<graphics::PostProcessVolume>(
        [](graphics::PostProcessVolume& volume) { volume.profile = std::make_shared<graphics::PostProcessProfile>(); });
    location.Add<rendering::PostEffectsController>();
    location.Add<rendering::TogglePostEffects>();
    location.Add<rendering::SpecularProbeLight>();
    location.Add<rendering::SpecularProbeRenderer>();
    location.Add<rendering::SetOptimizerCamera>();
    BuildHall(root.AddChild("Hall"));
    root.AddChild("SpawnPoint", {0, 0, -1}).Add<Visitor>();

    toolkit::BuildPlayground(root.AddChild("Playground", {-3.6f, 0, -2.4f}, Euler(0, -90, 0)));

    // The row stands 1.2 m before the back wall, at z = 3.3. The titles, 1.1 m further back, hang
    // 0.1 m from the wall.
    Node& row = root.AddChild("Exhibits", {0, 0, kBackWall - 1.2f});
    // Starts half a stand in from the row's end, since a stand's node is its middle: the first is
    // at x = -43.2 and the last at 43.2.
    for (float x = (kExhibitWidth - kRowLength) / 2; const Exhibit& exhibit : kExhibits) {
        Node& stand = row.AddChild(exhibit.title, {x, 0, 0});
        theme::AddLabel(stand, "Title", exhibit.title, {0, 2.45f, 1.1f},
                        {.size = theme::kFarTitleSize, .color = theme::kInk, .weight = FontWeight::Medium});
        theme::AddBlock(stand, "Rule", {0.3f, 0.02f, 0.02f}, theme::Matte(theme::kAmber), {0, 2.28f, 1.1f})
            .castsShadows = false;
        exhibit.build(stand);
        x += kExhibitWidth;
    }
    // Finds the stand by its title, so the table must keep an entry called Pointing, and this must
    // come after the loop. The points lie 1.5 m in front of it, on the visitor's side.
    BuildDestinationPoints(root.AddChild("DestinationPoints", row.Find("Pointing")->Position() - kForward * 1.5f));
    // The head's generators, posed once as the hall opens, which checks them; they are never drawn.
    avatar::AddBlendShapeBaker(root.AddChild("HeadGenerators"));
}

}  // namespace atrium::scenes
