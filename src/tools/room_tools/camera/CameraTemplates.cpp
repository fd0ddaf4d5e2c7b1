/*
 * Builds the photo camera, its prints and the director's panel out of nodes, shapes and
 * components, and registers them by name. RegisterCamera has to run first, because the builders
 * look up the print, row and marker templates by name. BuildRoomCamera makes the camera itself;
 * the tool box version and the one on a stand both start from it and add their own parts. Some
 * components find each other by their place in the tree or by a node's name, so moving or renaming
 * a node can break a link that no field shows.
 */
#include "tools/room_tools/camera/CameraTemplates.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/View.h"
#include "platform/scene/Resources.h"
#include "tools/media/list/CoverflowSpawner.h"
#include "tools/media/list/MediaListPrefab.h"
#include "tools/room_tools/camera/CameraEditor.h"
#include "tools/room_tools/grid/GridTool.h"
#include "tools/room_tools/helpers/Water.h"
#include "tools/room_tools/toolbox/ToolBoxSpawn.h"
#include "world/interaction/buttons/Build.h"
#include "world/interaction/grab/SnapOnSpawn.h"
#include "world/objects/SharedGrab.h"
#include "world/room/tools/ToolInstance.h"
#include "world/tooling/ToolKinds.h"

namespace atrium::room_tools {

using namespace graphics;
using scene::Node;

namespace {

// The barrel, flash, menu, collider and stand are all placed from this size, so a change here
// moves them along.
constexpr Vec3 kBody{0.15f, 0.095f, 0.055f};
constexpr Vec2 kPrint{0.3f, 0.2f};

/// A short mechanical click: two bursts of noise, each dying away.
std::shared_ptr<audio::AudioClip> ShutterSound() {
    constexpr int kRate = 22050;
    // 0.12 seconds at 22050 samples a second, about 2646 samples.
    std::vector<float> samples(size_t(kRate * 0.12f));
    uint32_t noise = 0x9E3779B9u;
    for (size_t i = 0; i < samples.size(); ++i) {
        // A linear congruential generator that relies on unsigned wrap-around. The seed is fixed,
        // so the click is the same each time.
        noise = noise * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly. Divided by 2^24 they lie from 0 to just under 1,
        // and then from -1 to just under 1.
        const float white = float(noise >> 8) / float(1 << 24) * 2 - 1;
        const float t = float(i) / kRate;
        // The first burst has fallen to about a sixth after 0.01 s and is practically gone at 0.06
        // s, when the second one sets in. The peaks are therefore 0.6 and 0.6 * 0.7 = 0.42, and
        // the samples stay within -1 to 1.
        const float first = std::exp(-t * 180), second = t > 0.06f ? std::exp(-(t - 0.06f) * 140) : 0;
        samples[i] = white * 0.6f * (first + 0.7f * second);
    }
    return audio::AudioClip::FromSamples("Shutter", std::move(samples), kRate);
}

interaction::Button& AddCameraButton(Node& back, const char* name, const char* icon, Vec3 position) {
    return interaction::AddButton(back, name, {.icon = icon, .size = {0.034f, 0.026f}}, position);
}

void BuildCameraPrint(Node& root) {
    auto& visual = root.Add<SnapshotVisual3D>();
    // A unit picture scaled to the print's size: the print keeps its width and takes the photo's aspect.
    Node& photo = root.AddChild("Photo");
    auto& picture = theme::AddPicture(photo, "Picture", {1, 1});
    picture.castsShadows = false;
    // Depth keeps a scale of 1, so the border's 0.002 offset isn't shrunk with the picture.
    photo.SetLocalScale({kPrint.x, kPrint.y, 1});
    visual.renderer = picture;
    // A child of the photo, so it follows the photo's aspect. At 0.3 by 0.2 it measures 0.318 by
    // 0.218, and the shift down leaves a wider margin below (0.011) than above (0.007).
    theme::AddCard(photo, "Border", {1.06f, 1.09f}, {0, -0.01f, 0.002f}, theme::kPaper).castsShadows = false;
}

void BuildEditorItem(Node& root) {
    auto& item = root.Add<CameraEditorItem>();
    theme::AddCard(root, "Card", {0.3f, 0.12f});
    item.previewImage = theme::AddPicture(root, "Preview", {0.15f, 0.084f}, {}, {-0.065f, 0, 0}, 0.006f);
    item.activeBorder = theme::AddCard(root, "ActiveBorder", {0.31f, 0.13f}, {0, 0, 0.002f}, theme::kAmber);
    item.cameraLabel = theme::AddLabel(root, "Label", "", {0.075f, 0, 0}, {.size = 0.018f});
    // Spaced 0.055 apart with buttons 0.045 wide, which leaves gaps of 0.01. The handler below
    // picks the action by these names, so a rename has to be made in both places.
    const struct {
        const char* name;
        const char* icon;
        float x;
    } buttons[] = {{"Teleport", "map-marker", -0.11f},
                   {"Edit", "pencil", -0.055f},
                   {"Delete", "delete", 0},
                   {"Stream", "access-point", 0.055f},
                   {"Refresh", "refresh", 0.11f}};
    for (const auto& each : buttons) {
        auto& button = interaction::AddButton(root, each.name, {.icon = each.icon, .size = {0.045f, 0.026f}},
                                              {each.x, -0.082f, 0});
        // A string of its own, so that == in the handler compares text and not addresses, and so
        // that the handler doesn't refer to the loop's variable. The item may be captured by
        // reference because it sits on the row's root, above the buttons.
        const std::string name = each.name;
        button.OnClick.Add(&item, [&item, name] {
            if (name == "Teleport") item.Teleport();
            if (name == "Edit") item.Edit();
            if (name == "Delete") item.Delete();
            if (name == "Stream") item.ToggleStreaming();
            if (name == "Refresh") item.UpdatePreview();
        });
    }
}

void BuildBookmarkMarker(Node& root) {
    auto& marker = root.Add<BookmarkVisual3D>();
    Node& lens = root.AddChild("CaptureCamera");
    auto& camera = lens.Add<graphics::Camera>();
    // Off from the start, so that a marker doesn't cost a drawn view in every frame.
    camera.SetEnabled(false);
    marker.captureCamera = camera;
    marker.visualRenderer = theme::AddBlock(root, "Look", {0.12f, 0.08f, 0.05f}, theme::Glossy(theme::kAmber));
    marker.textMesh = theme::AddLabel(root, "Name", "", {0, 0.07f, 0}, {.size = 0.03f, .color = theme::kInk});
}

/// The director's panel, under the wrapper that it removes.
void BuildCameraEditor(Node& root) {
    Node& panel = root.AddChild("CameraEditor");
    Node& canvas = panel.AddChild("Canvas");
    theme::AddCard(canvas, "Card", {0.72f, 0.5f});
    theme::AddLabel(canvas, "Title", "Cameras", {0, 0.21f, 0}, {.size = theme::kTitleSize});
    Node& items = canvas.AddChild("Items", {0, 0.12f, 0});
    // Hidden until asked for. The manager sits on the panel node above the canvas, so it stays
    // active while the canvas is off.
    canvas.SetActive(false);
    auto& editor = panel.Add<CameraEditorManager>();
    editor.cameraEditorItemPrefab = scene::FindTemplate(kCameraEditorItemTemplate);
    editor.bookmarkPrefab = scene::FindTemplate(kBookmarkMarkerTemplate);
    editor.itemContainer = items;
}

}  // namespace

// The version that tool boxes hand out. Only this one gets SnapOnSpawn; the camera on a stand
// stays where it is put. The alignment toggle goes last because it needs the menu that
// BuildRoomCamera makes.
void BuildVirtualCamera(Node& root) {
    BuildRoomCamera(root);
    root.Add<interaction::SnapOnSpawn>();
    MakeCameraAlignable(root);
}

// Call it only after BuildRoomCamera: the node named Menu is looked up and used without a check.
void MakeCameraAlignable(Node& root) {
    root.GetOrAdd<room::ToolInstance>();
    // On the back, below the icons, where the thumb of the hand that holds it reaches.
    Node& toggle = AddAlignmentToggle(root, *root.Find("Menu"), {0.052f, -0.016f, -0.002f}, 0.028f);
    MakeAlignable(root, &toggle);
}

void BuildRoomCamera(Node& root) {
    objects::AddSharedGrab(root);
    auto& camera = root.Add<VirtualCamera>();
    camera.snapshotPrefab = scene::FindTemplate(kCameraPrintTemplate);

    theme::AddBlock(root, "Body", kBody, theme::Matte(theme::kCharcoal));
    // Slightly larger than the body, by 0.002 above and below and 0.006 in front and behind, so
    // their faces don't coincide and flicker.
    theme::AddBlock(root, "Grip", {0.035f, kBody.y + 0.004f, kBody.z + 0.012f}, theme::Fabric(theme::kTeal),
                    {-kBody.x / 2 + 0.02f, 0, 0});
    theme::AddBlock(root, "Top", {0.05f, 0.018f, 0.035f}, theme::Matte(theme::kCharcoal),
                    {0.03f, kBody.y / 2 + 0.008f, 0});
    theme::AddShape(root, "Shutter", shapes::Cylinder(0.009f, 0.008f, 0.002f), theme::Glossy(theme::kAmber),
                    {-0.04f, kBody.y / 2 + 0.004f, 0});
    // The quarter turn lays the cylinder's axis along z. It is 0.04 long and centred 0.02 before
    // the body, so it starts right at the front face.
    theme::AddShape(root, "Barrel", shapes::Cylinder(0.032f, 0.04f, 0.004f), theme::Metal(theme::kSteel),
                    {0.012f, 0, kBody.z / 2 + 0.02f}, Euler(90, 0, 0));
    theme::AddShape(root, "Lens Glass", shapes::Cylinder(0.024f, 0.004f, 0.001f), theme::Glossy(Color::Rgb(0x1B3A4B)),
                    {0.012f, 0, kBody.z / 2 + 0.041f}, Euler(90, 0, 0));
    // Just before the glass, whose front ends at 0.0705 while this sits at 0.0725. The barrel and
    // the glass are then behind the eye and stay out of the photos.
    Node& lens = root.AddChild("Lens", {0.012f, 0, kBody.z / 2 + 0.045f});
    auto& eye = lens.Add<graphics::Camera>();
    eye.fieldOfView = 50;
    eye.nearClip = 0.05f;
    // It draws only when a photo is taken, and then at full resolution whatever the headset's scale.
    eye.SetEnabled(false);
    lens.Add<FitRenderScaleControler>();

    auto& flash = theme::AddBlock(root, "Flash", {0.028f, 0.014f, 0.004f}, theme::Flat(kWhite),
                                  {0.048f, kBody.y / 2 - 0.012f, kBody.z / 2 + 0.002f});
    flash.castsShadows = false;
    // 0.2175 above the camera's centre. A print 0.2 high that is centred there ends 0.07 above the
    // body's top.
    Node& anchor = root.AddChild("SnapshotAnchor", {0, kBody.y / 2 + 0.17f, -0.02f});
    camera.snapshotAnchor = anchor;

    auto& visual = root.Add<VirtualCameraVisual>();
    visual.flashRenderer = flash;
    Node& icons = root.AddChild("Icons", {0.05f, kBody.y / 2 - 0.012f, -kBody.z / 2});
    visual.recordIcon = theme::AddIcon(icons, "Record", "record", 0.014f, {}, theme::kDanger).GetNode();
    visual.streamIcon =
        theme::AddIcon(icons, "Stream", "access-point", 0.014f, {-0.018f, 0, 0}, theme::kBrightTeal).GetNode();
    // No field points to this source: VirtualCameraVisual searches its children for one. A second
    // source under the camera could be found in its place.
    Node& sound = root.AddChild("ShutterSound");
    auto& source = sound.Add<audio::AudioSource>();
    source.clip = ShutterSound();

    // MakeCameraAlignable finds this node by its name. The menu's other buttons, such as the
    // microphone and broadcast ones, stay unset here, which its code allows for.
    Node& back = root.AddChild("Menu", {0.008f, -0.012f, -kBody.z / 2});
    auto& menu = back.Add<VirtualCameraMenu>();
    menu.buttonSnapShot = AddCameraButton(back, "Snapshot", "camera", {-0.021f, 0.016f, 0});
    menu.buttonBrowser = AddCameraButton(back, "Browser", "image-multiple", {0.021f, 0.016f, 0});
    menu.buttonSelfie = AddCameraButton(back, "Selfie", "camera-switch", {-0.021f, -0.016f, 0});
    menu.buttonNametags = AddCameraButton(back, "Nametags", "account-box", {0.021f, -0.016f, 0});

    // Hung from the root, where the menu's search down from the camera finds it.
    media::CoverflowSpawner& browser = media::AddCoverflowSpawner(root.AddChild("Browser", {0, kBody.y / 2, 0}));
    browser.upOffset = 0.35f;
    // 0.105 deep and centred at 0.02, so it reaches from -0.0325, just behind the back, to 0.0725,
    // where the lens sits. The barrel can be grabbed as well as the body.
    physics::AddBoxCollider(root, kBody + Vec3(0, 0, 0.05f), {0, 0, 0.02f});
}

// Two separate branches, because the panel removes its wrapper. Bookmarks kept under that one
// would be lost with it.
void AddCameraPanelParts(Node& root) {
    BuildCameraEditor(root.AddChild("CameraEditorWrapper"));
    root.AddChild("BookmarksWrapper").AddChild("Bookmarks").Add<BookmarkManagerMono>();
}

Node& AddCameraStand(Node& parent, int viewId, int toolInstanceId, Vec3 position, float yaw) {
    constexpr float kHeight = 1.0f;
    Node& stand = parent.AddChild("CameraStand", position, Euler(0, yaw, 0));
    theme::AddPedestal(stand, {}, kHeight, 0.16f);
    // A child of the parent and not of the stand, so the camera can be carried off without it. The
    // body's centre comes to 1.0495, and the extra 0.002 is how far the grip sticks out below the
    // body, so the grip rests right on the top.
    Node& camera =
        parent.AddChild("VirtualCamera", stand.PointToWorld({0, kHeight + kBody.y / 2 + 0.002f, 0}), Euler(0, yaw, 0));
    BuildRoomCamera(camera);
    MakeCameraAlignable(camera);
    // Neither lookup is checked. The view has to come with BuildRoomCamera and the tool instance
    // with MakeCameraAlignable, so the ids can be set only after both calls.
    camera.Get<relay::View>()->sceneId = viewId;
    camera.Get<room::ToolInstance>()->toolInstanceId = toolInstanceId;
    return camera;
}

// Run once before any of these things is built or loaded by name. The strings are the names the
// components are looked up by, so they have to stay the same wherever they are used.
void RegisterCamera() {
    scene::RegisterComponent<VirtualCamera>("VirtualCamera");
    scene::RegisterComponent<VirtualCameraMenu>("VirtualCameraMenu");
    scene::RegisterComponent<VirtualCameraVisual>("VirtualCameraVisual");
    scene::RegisterComponent<SnapshotVisual3D>("SnapshotVisual3D");
    scene::RegisterComponent<CameraEditorManager>("CameraEditorManager");
    scene::RegisterComponent<CameraEditorItem>("CameraEditorItem");
    scene::RegisterComponent<BookmarkVisual3D>("BookmarkVisual3D");
    scene::RegisterComponent<BookmarkManagerMono>("BookmarkManagerMono");
    scene::RegisterTemplate(kCameraPrintTemplate, BuildCameraPrint);
    scene::RegisterTemplate(kCameraEditorItemTemplate, BuildEditorItem);
    scene::RegisterTemplate(kBookmarkMarkerTemplate, BuildBookmarkMarker);
    scene::RegisterTemplate(kCameraEditorTemplate, BuildCameraEditor);
    // Tool boxes hand each user one, and mark it as the user's camera.
    tooling::ToolKinds::Current().AddHandTool({.name = kVirtualCameraTemplate,
                                               .label = "Camera",
                                               .icon = "camera",
                                               .kind = tooling::HandToolKind::Camera,
                                               .order = 20},
                                              BuildVirtualCamera);
}

}  // namespace atrium::room_tools
