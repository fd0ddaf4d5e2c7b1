// The stand-alone editor's first scene: its login for a headset, the exporter's panel and the thumbnail maker with its
// cameras and mannequins.
#include "foundation/session/Startup.h"
#include "people/avatar/art/AvatarMaterials.h"
#include "people/avatar/art/BodyMeshes.h"
#include "people/editor/capture/ScreenShotManager.h"
#include "people/editor/products/ItemsScreenshotMakerTwoDManager.h"
#include "people/editor/ui/LogInCanvasVr.h"
#include "people/editor/wardrobe/WardrobeScene.h"
#include "platform/canvas/Build.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Template.h"
#include "platform/toolkit/rig/Rig.h"
#include "world/interaction/rig/BuildRig.h"

namespace atrium::editor {

using scene::Node;
using namespace graphics::theme;

namespace {

/// The loader is the whole app when it starts: it brings the rig.
class LoaderVisitor : public scene::Component {
    // With a rig already present nothing happens here, not even the ready flag is set. Only a
    // loader that has to bring its own rig reports the session as ready.
    void OnStart() override {
        if (toolkit::Rig::Current()) return;
        scene::Build("Rig", interaction::BuildRig, {GetNode()});
        session::Startup::Current().isReady = true;
    }
};

// Shared by the stage's nodes and the mask of its cameras. The two must agree, or the mannequins
// drop out of the pictures.
constexpr int kStageLayer = 10;

// Both points are given in the parent's space. LookAt is given a world point, so the target is
// converted first; otherwise the cameras would miss a stage that stands away from the origin.
Ref<graphics::Camera> AddStageCamera(Node& parent, std::string name, Vec3 at, Vec3 target) {
    Node& node = parent.AddChild(std::move(name), at);
    node.LookAt(node.Parent()->PointToWorld(target));
    auto& camera = node.Add<graphics::Camera>();
    camera.fieldOfView = 30;
    // A square frame: the field of view of 30 degrees applies across as well as up.
    camera.aspect = 1;
    camera.clear = graphics::Clear::Color;
    camera.background = kLinen;
    camera.cullingMask = scene::MaskOf(kStageLayer) | scene::MaskOf(scene::layer::kThirdParty);
    // Starts switched off; the thumbnail maker and the screenshot manager get it by reference.
    camera.SetEnabled(false);
    return camera;
}

// Sets up the cameras, materials and mannequins inside the maker's setup step, then registers the
// portrait camera as the current one for screenshots.
void AddThumbnailStage(Node& root) {
    // Away from the panels, where the models stand alone before the cameras.
    Node& stage = root.AddChild("ThumbnailStage", {0, 0, -20});
    auto& maker = stage.Add<ItemsScreenshotMakerTwoDManager>([&](ItemsScreenshotMakerTwoDManager& maker) {
        // The four cameras differ in distance alone, and so in how much they frame. At 30 degrees
        // the visible height is about 0.54 times the distance: 0.48 for the portrait, 0.86 for
        // cloth, 0.32 for hair colour and 0.21 for nail paint.
        maker.screenshotCameraPortrait = AddStageCamera(stage, "PortraitCamera", {0, 0.05f, 0.9f}, {});
        maker.screenshotCameraCloth = AddStageCamera(stage, "ClothCamera", {0, 0.05f, 1.6f}, {});
        maker.screenshotCameraHairColor = AddStageCamera(stage, "HairColorCamera", {0, 0.05f, 0.6f}, {});
        maker.screenshotCameraNailPaint = AddStageCamera(stage, "NailPaintCamera", {0, 0.05f, 0.4f}, {});
        // Clones, so a colour or texture set on the stage's materials doesn't reach the shared
        // ones that avatars use.
        maker.clothMaterial = avatar::ClothMaterial()->Clone();
        maker.hairMaterial = avatar::HairMaterial()->Clone();
        maker.skinMaterial = avatar::SkinMaterial()->Clone();
        // Lowered by 1.3, which brings the part of the torso at that height to the stage's origin,
        // where the cameras aim.
        Node& shirt = stage.AddChild("ShirtMannequin", {0, -1.3f, 0});
        auto& torso = shirt.Add<graphics::SkinnedMeshRenderer>();
        torso.mesh = avatar::TorsoMesh(0);
        // Slot 0 is the cloth and slot 1 the skin. The hand below uses the same skin clone, so a
        // change to it shows on both.
        torso.materials = {maker.clothMaterial, maker.skinMaterial};
        maker.clothModel = shirt;
        Node& hair = stage.AddChild("HairMannequin");
        AddShape(hair, "Strand", graphics::shapes::Capsule(0.04f, 0.3f), maker.hairMaterial);
        maker.hairModel = hair;
        Node& hand = stage.AddChild("HandMannequin", {0, -0.05f, 0});
        auto& fingers = hand.Add<graphics::SkinnedMeshRenderer>();
        fingers.mesh = avatar::HandMesh(xr::Side::Left, 0);
        fingers.materials = {maker.skinMaterial};
        // Has to come after the mannequins are added, as it sets the layer only on nodes that
        // exist by now. The strand made by AddShape is reached through the tree too.
        for (const Ref<Node>& part : stage.Tree()) part->SetLayer(kStageLayer);
    });
    ScreenShotManager::Current().CurrentCamera = maker.screenshotCameraPortrait;
}

}  // namespace

// Furnishes the room, then builds the login canvas, the exporter canvas, the thumbnail stage and
// the visitor. The components are added once their controls exist, since their setup steps store
// references to them.
void BuildLoaderScene(Node& root) {
    Node& room = root.AddChild("Loader");
    AddDaylight(room, 50, 30);
    AddFloor(room, {6, 6});
    physics::AddBoxCollider(room, {6, 1, 6}, {0, -0.5f, 0});
    AddWindowWall(room, {6, 3}, {0, 0, 3});
    AddWall(room, {6, 3}, {-3, 0, 0}, -90);
    AddWall(room, {6, 3}, {3, 0, 0}, 90);
    AddRug(room, {2.6f, 1.8f}, {0, 0, 0.6f}, Color::Rgb(0xE9DCC7));
    AddPlant(room, {-2.3f, 0, 2.4f}, 1.5f);
    AddShelf(room, {-2.6f, 0, 0.8f}, 90);
    AddFloorLamp(room, {2.4f, 0, 2.4f});
    AddSofa(room, {0, 0, -1.9f}, 180, kTeal, 3);
    AddLabel(room, "Title", "Avatar editor", {0, 2.55f, 2.9f},
             {.size = 0.16f, .color = kTeal, .weight = graphics::FontWeight::Medium});

    // At arm's length and eye height, as large as a poster.
    canvas::Canvas& canvas = canvas::AddCanvas(room, "LoginCanvasVr", {420, 220}, {0, 1.5f, 0.9f}, 0.0016f);
    Node& card = canvas::AddCard(canvas.GetNode()).GetNode();
    // The rows fit exactly: 34 + 28 + 40 + 40 with three gaps of 10 make 172, which is the canvas
    // height of 220 less the padding of 24 above and below. Another row needs a taller canvas.
    Node& column = canvas::AddColumn(card, "Rows", canvas::Place::Fill(24), 10).GetNode();
    canvas::AddText(column, "Title", "Avatar editor", canvas::Place::Sized({372, 34}), canvas::kHeading);
    canvas::AddText(column, "Hint", "Press Return to sign in", canvas::Place::Sized({372, 28}), {});
    auto& button = canvas::AddButton(column, "Login", "Sign in", canvas::Place::Sized({372, 40}), kTeal);
    auto& error = canvas::AddText(column, "Error", "", canvas::Place::Sized({372, 40}), {});
    error.color = kDanger;
    room.Add<LogInCanvasVr>([&](LogInCanvasVr& login) {
        login.loginCanvasObj = canvas.GetNode();
        login.errorMessageText = error;
        login.loginButton = button;
    });

    canvas::Canvas& tools = canvas::AddCanvas(room, "ExporterCanvas", {420, 540}, {1.3f, 1.45f, 1.1f}, 0.0016f);
    // Turned about the upright axis because it stands 1.3 to the side of the login canvas and not
    // straight ahead.
    tools.GetNode().SetLocalRotation(Euler(0, 30, 0));
    Node& exporter = canvas::AddCard(tools.GetNode()).GetNode();
    // The ten rows take 396 and their nine gaps 72, together 468 of the 500 left inside the
    // padding. The 32 to spare is less than one more input row with its gap.
    Node& rows = canvas::AddColumn(exporter, "Rows", canvas::Place::Fill(20), 8).GetNode();
    canvas::AddText(rows, "Title", "Product exporter", canvas::Place::Sized({380, 30}), canvas::kHeading);
    auto& category = canvas::AddDropdown(rows, "Category", {}, canvas::Place::Sized({380, 34}));
    auto& attributes = canvas::AddText(rows, "Attributes", "", canvas::Place::Sized({380, 60}), {});
    auto& name = canvas::AddTextInput(rows, "Name", "Product name", canvas::Place::Sized({380, 34}));
    auto& tags = canvas::AddTextInput(rows, "Tags", "Tags", canvas::Place::Sized({380, 34}));
    auto& description = canvas::AddTextInput(rows, "Description", "Description", canvas::Place::Sized({380, 34}));
    auto& addable = canvas::AddToggle(rows, "Addable", "Addable", canvas::Place::Sized({380, 34}));
    auto& save = canvas::AddButton(rows, "Save", "Save product", canvas::Place::Sized({380, 36}), kTeal);
    auto& saveAll = canvas::AddButton(rows, "SaveAll", "Save all", canvas::Place::Sized({380, 36}));
    // The palette tool: a picture's file, the grid to sample, and the picture once loaded.
    Node& palette = canvas::AddRow(rows, "Palette", canvas::Place::Sized({380, 64}), 6).GetNode();
    auto& picture = canvas::AddImage(palette, "Picture", canvas::Place::Sized({64, 64}), kWhite, 6);
    // The sizes add up: 64 for the picture, 6 for the gap and 310 here make the row's 380, and two
    // lines of 30 with a gap of 4 make its height of 64. Inside, 226 + 4 + 80 and 84 + 4 + 84 + 4
    // + 134 both give 310.
    Node& fields = canvas::AddColumn(palette, "Fields", canvas::Place::Sized({310, 64}), 4).GetNode();
    Node& first = canvas::AddRow(fields, "File", canvas::Place::Sized({310, 30}), 4).GetNode();
    auto& file = canvas::AddTextInput(first, "Path", "Palette picture (PNG file)", canvas::Place::Sized({226, 30}));
    auto& load = canvas::AddButton(first, "Load", "Load", canvas::Place::Sized({80, 30}));
    Node& second = canvas::AddRow(fields, "Grid", canvas::Place::Sized({310, 30}), 4).GetNode();
    auto& gridRows = canvas::AddTextInput(second, "Rows", "Rows", canvas::Place::Sized({84, 30}));
    auto& gridColumns = canvas::AddTextInput(second, "Columns", "Columns", canvas::Place::Sized({84, 30}));
    auto& exportColours = canvas::AddButton(second, "Export", "Export colours", canvas::Place::Sized({134, 30}), kTeal);
    // Made before the exporter panel, which keeps a reference to it.
    auto& paletteTool = palette.Add<ColorPaletteCreator>([&](ColorPaletteCreator& tool) {
        tool.fileField = file;
        tool.selectColorPalettetButton = load;
        tool.rowsField = gridRows;
        tool.columnsField = gridColumns;
        tool.exportButton = exportColours;
        tool.rawImage = picture;
    });
    room.Add<ExporterPanel>([&](ExporterPanel& panel) {
        panel.exporterObj = exporter;
        panel.dropdownCategory = category;
        panel.dropdownCategoryText = attributes;
        panel.productNameInputField = name;
        panel.productTagsInputField = tags;
        panel.productDescriptionInputField = description;
        panel.toggleAddableProduct = addable;
        panel.saveProductButton = save;
        panel.saveAllProductButton = saveAll;
        panel.colorPaletteCreator = paletteTool;
    });
    // The panel stands hidden until F-keys or a button of the desktop editor toggle it; its button is here.
    auto& toggle = canvas::AddButton(card, "Exporter", "Exporter", canvas::Place::TopLeft(300, 12, {100, 30}));
    // Fetched after the panel was added above. The click handler keeps this reference by value and
    // tests it, as it runs after the builder's locals are gone.
    const Ref<ExporterPanel> panel = room.Get<ExporterPanel>();
    toggle.OnClick.Add(&toggle, [panel] {
        if (panel) panel->ToggleExporterPanel();
    });
    AddThumbnailStage(room);
    // Stands 0.4 back from the room's centre, which puts the login canvas at 0.9 some 1.3 ahead.
    // The rig is built with this node when the visitor starts.
    room.AddChild("Visitor", {0, 0, -0.4f}).Add<LoaderVisitor>();
}

}  // namespace atrium::editor
