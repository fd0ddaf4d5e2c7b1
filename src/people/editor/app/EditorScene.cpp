/*
 * Builds the editor's corner of the world in code: room, mirror, two avatars, capture cameras,
 * preset picker, panels, and the handler components wired to them. BuildAvatarEditorScene makes
 * one set of materials and puts it on both avatars and into ShaderHandler, so a value written
 * there shows on both. The first avatar follows the user's own avatar through PoseFollower, and
 * the second copies the first one's joints through PostureCopy. DeclarationJson groups the head
 * shapes into controls, and AddEditorSign places a sign that teleports the user to the editor.
 */
#include "people/editor/app/EditorScene.h"

#include <map>

#include "foundation/model/avatar/AvatarCatalogue.h"
#include "people/avatar/Avatar.h"
#include "people/avatar/art/AvatarMaterials.h"
#include "people/avatar/art/HeadMeshes.h"
#include "people/avatar/body/AvatarBodyParts.h"
#include "people/avatar/config/AvatarConfigLoader.h"
#include "people/avatar/gaze/GazeManager.h"
#include "people/avatar/pose/AvatarEntity.h"
#include "people/avatar/spawn/AvatarMirror.h"
#include "people/editor/api/AvatarApiHandler.h"
#include "people/editor/app/AnimationHandler.h"
#include "people/editor/app/AppHandler.h"
#include "people/editor/app/SignalDebugDispatcher.h"
#include "people/editor/capture/ScreenshotHandler.h"
#include "people/editor/capture/ScreenshotIsolateRender.h"
#include "people/editor/faceui/FaceUiScene.h"
#include "people/editor/look/JsonHandler.h"
#include "people/editor/mirror/MirrorHandler.h"
#include "people/editor/presets/AvatarPresetSelector.h"
#include "people/editor/shaders/ShaderHandler.h"
#include "people/editor/shaders/ShaderSwitcher.h"
#include "people/editor/shapes/BlendshapeHandler.h"
#include "people/editor/styles/StyleObjectHandler.h"
#include "people/editor/styles/StyleObjectListHandler.h"
#include "people/editor/tools/MakeupTable.h"
#include "people/editor/ui/ErrorHandler.h"
#include "people/editor/wardrobe/WardrobeScene.h"
#include "people/editor/zones/TryOnZones.h"
#include "platform/base/Json.h"
#include "platform/canvas/Build.h"
#include "platform/graphics/LodGroup.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/graphics/Texture.h"
#include "platform/graphics/text/TextLayout.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Tween.h"
#include "platform/toolkit/point/TeleportSpot.h"
#include "platform/toolkit/rig/Rig.h"
#include "world/interaction/buttons/Build.h"

namespace atrium::editor {

using scene::Node;
using namespace graphics::theme;
using MaterialPtr = std::shared_ptr<graphics::Material>;

namespace {

constexpr Vec3 kMirrorPlace{0, 0, 1.6f};
// Height above the editor's floor at which both capture cameras aim.
constexpr float kFaceHeight = 1.62f;

/// Poses the mirror's avatar as the user stands, where the user stands.
class PoseFollower : public scene::Component {
public:
    Ref<avatar::AvatarMirror> mirror;

private:
    void OnStart() override {
        // The mirror's own reflection shows the published look; the editor's avatar takes its place.
        if (mirror && mirror->MirrorAvatar()) mirror->MirrorAvatar()->SetActive(false);
    }
    // Runs late in the frame and copies the data model of the user's own avatar onto this one. It
    // does nothing while there is no play area, no entity on this node or no local avatar.
    void OnLateUpdate() override {
        const Ref<avatar::AvatarEntity> copy = Get<avatar::AvatarEntity>();
        const Ref<Node> playArea = toolkit::Rig::PlayArea();
        if (!copy || !playArea) return;
        // The search through the play area is repeated each frame until a local avatar turns up,
        // and again if the reference found becomes empty; otherwise the stored one is used.
        if (!_own) {
            for (const Ref<avatar::AvatarEntity>& entity :
                 playArea->GetAllInChildren<avatar::AvatarEntity>(scene::Search::All)) {
                if (entity->AvatarType == avatar::AvatarTypeEnum::Local) _own = entity;
            }
        }
        if (!_own) return;
        // Brought out of the mirror as a puppet, it keeps its spot and only takes the user's posture.
        if (GetNode().Layer() == avatar::AvatarMirror::kMirrorLayer)
            copy->GetNode().SetWorldPose(_own->avatarDataModel.rig.AsPose());
        copy->DrivePose(_own->avatarDataModel);
    }
    Ref<avatar::AvatarEntity> _own;
};

/// The copy beside the mirror takes the mirror avatar's posture, joint by joint, and keeps its own place: the
/// joints that carry the user across the play area only lend it their turn and height.
class PostureCopy : public scene::Component {
public:
    Ref<Node> source;

private:
    // How much of a source joint's local pose is taken over: its rotation alone, its rotation with
    // the y of its position, or the whole pose.
    enum class Carry { Turn, Height, All };
    struct Joint {
        Ref<Node> from, to;
        Carry carry;
    };

    // Pairs the joints once, by name, so joints added to either avatar later are not followed.
    // Only names that end in "_JNT" count, and the first node of the same name in the source wins.
    // A joint without a twin is left alone.
    void OnStart() override {
        if (!source) return;
        const std::vector<Ref<Node>> from = source->Tree(scene::Search::All), to = GetNode().Tree(scene::Search::All);
        for (const Ref<Node>& joint : to) {
            if (joint.Get() == &GetNode() || !joint->name.ends_with("_JNT")) continue;
            const Ref<Node> parent = joint->Parent();
            // Depth below this node decides what is copied. A direct child takes the turn, a
            // grandchild the turn and height, and anything deeper the full local pose.
            const bool top = parent.Get() == &GetNode();
            const bool second = !top && parent && parent->Parent().Get() == &GetNode();
            for (const Ref<Node>& twin : from) {
                if (twin->name == joint->name) {
                    _joints.push_back({twin, joint, top ? Carry::Turn : second ? Carry::Height : Carry::All});
                    break;
                }
            }
        }
    }
    void OnLateUpdate() override {
        for (const Joint& joint : _joints) {
            if (!joint.from || !joint.to) continue;
            const Pose pose = joint.from->LocalPose();
            switch (joint.carry) {
                case Carry::Turn: joint.to->SetLocalRotation(pose.rotation); break;
                // Sideways travel is dropped: a source position of (0.3, 0.95, -0.2) becomes (0,
                // 0.95, 0), so the copy crouches with the user but does not walk off its spot.
                case Carry::Height: joint.to->SetLocalPose({{0, pose.position.y, 0}, pose.rotation}); break;
                case Carry::All: joint.to->SetLocalPose(pose); break;
            }
        }
    }
    std::vector<Joint> _joints;
};

/// The picker's board: a plaque behind its one button while it is closed, a panel behind its row while it is open.
class PickerBoard : public scene::Component {
public:
    Ref<AvatarPresetSelector> picker;
    Ref<Node> open, closed;

private:
    void OnLateUpdate() override {
        if (!picker) return;
        // The two tests are opposites because the two nodes are: the open board is wrong when its
        // state differs from isOpen, the closed one when it equals it. SetActive is therefore
        // called only when something changes.
        if (open && open->IsActiveSelf() != picker->isOpen) open->SetActive(picker->isOpen);
        if (closed && closed->IsActiveSelf() == picker->isOpen) closed->SetActive(!picker->isOpen);
    }
};

// One set is shared by both editor avatars and by ShaderHandler. The pointers matter as much as
// the values: replacing a material here after the avatars are dressed would not reach their
// renderers.
struct EditorMaterials {
    MaterialPtr skin, hair, cloth, beard, beardOpaque, keyColor;
};

EditorMaterials MakeMaterials() {
    RegisterSwitchableShaders();
    EditorMaterials made;
    // The avatar's own shaders, under the editor's shader names; each avatar of the editor has its own values.
    made.skin = std::make_shared<graphics::Material>("Shader Graphs/ZT_Multimaterial_UV_PBR");
    made.skin->name = "Editor skin";
    // A clone, because the original is shared with avatars outside the editor, and trying on a
    // colour must not change theirs. The beard materials are cloned for the same reason.
    made.hair = avatar::HairMaterial()->Clone();
    made.hair->name = "Editor hair";
    made.cloth = std::make_shared<graphics::Material>("Shader Graphs/ZA_Cloth_Unlit");
    made.cloth->name = "Editor cloth";
    made.cloth->SetTexture("_MapTextile", scene::LoadResource<graphics::Texture>("Cloth/Textures/ZA_Shirt_Default"));
    made.cloth->SetTexture("_MapNormals", scene::LoadResource<graphics::Texture>("Cloth/Normals/ZA_T_Shirt_01_Normal"));
    made.beard = avatar::BeardMaterial()->Clone();
    made.beard->name = "Editor beard";
    // The opaque twin takes the same values; the beards wear the blended one, which their region mask cuts.
    made.beardOpaque = avatar::BeardMaterial()->Clone();
    made.beardOpaque->SetKeyword("_ALPHATEST_ON", false);
    made.beardOpaque->name = "Editor beard, opaque";
    made.keyColor = std::make_shared<graphics::Material>("Shader Graphs/ZA_Styling_PBR");
    made.keyColor->name = "Editor key colour";
    return made;
}

/// Gives an avatar's renderers the editor's materials in place of the shared ones.
void Dress(Node& avatar, const EditorMaterials& materials, const MaterialPtr& beard) {
    for (const Ref<graphics::Renderer>& renderer : avatar.GetAllInChildren<graphics::Renderer>(scene::Search::All)) {
        for (MaterialPtr& material : renderer->materials) {
            if (material == avatar::SkinMaterial()) material = materials.skin;
            if (material == avatar::HairMaterial()) material = materials.hair;
            if (material == avatar::ClothMaterial()) material = materials.cloth;
            if (material == avatar::BeardMaterial()) material = beard;
        }
    }
}

/// The beard, on the avatar's head joint as the avatar puts it on.
Ref<avatar::AvatarBeard> AddBeard(Node& avatar, Node& head) {
    const scene::Template source = avatar::AvatarConfigLoader::ResourcesList().GetBeard("Beard");
    if (!source) return {};
    Node& beard = scene::Instantiate(source, {.parent = head});
    beard.SetLocalPose({});
    for (const Ref<Node>& node : beard.Tree(scene::Search::All)) {
        // The template's own joints are removed. Destroying a joint takes its children along, and
        // these may still be in the list, hence the test for an empty reference before each use.
        if (node && node.Get() != &beard && node->name.find("_JNT") != std::string::npos) node->DestroyNow();
    }
    // The tree is read again, since the earlier list can hold nodes that are gone by now.
    for (const Ref<Node>& node : beard.Tree(scene::Search::All)) node->SetLayer(avatar.Layer());
    return beard.Get<avatar::AvatarBeard>();
}

// What the scene needs to know of one built avatar. The face, body and beardMesh references are
// the first entries of their level lists and are empty when the list is, for example beardMesh
// when there is no beard template.
struct EditorAvatar {
    Ref<Node> root, head;
    Ref<graphics::SkinnedMeshRenderer> face, body, beardMesh;
    std::vector<Ref<graphics::SkinnedMeshRenderer>> faceLevels, bodyLevels, beardLevels;
    Ref<avatar::AvatarBeard> beard;
};

// Builds an avatar and collects its parts; position and yaw are relative to the parent. The order
// matters: the beard goes on before the materials are swapped, the layer is set and the levels are
// gathered, so that it takes part in all three.
EditorAvatar AddEditorAvatar(Node& parent, std::string name, Vec3 position, float yaw, int layer,
                             const EditorMaterials& materials, const MaterialPtr& beardMaterial) {
    Node& root = scene::Build(std::move(name), avatar::BuildEditorAvatar, {.parent = parent});
    root.SetLocalPose({position, Euler(0, yaw, 0)});
    // A copy in the editor is nobody to talk to or to name.
    if (const Ref<Node> tag = root.Find("Highlighter")) tag->SetActive(false);
    for (const Ref<avatar::GazeTarget>& target : root.GetAllInChildren<avatar::GazeTarget>(scene::Search::All))
        target->DestroyNow();
    EditorAvatar made;
    made.root = root;
    made.head = root.FindDeep("head_JNT");
    if (made.head) made.beard = AddBeard(root, *made.head);
    Dress(root, materials, beardMaterial);
    for (const Ref<Node>& node : root.Tree(scene::Search::All)) node->SetLayer(layer);
    // Gathers the meshes whose node name starts with the prefix, in the order of the search. The
    // code below takes the first one as the main mesh, so that order has to begin with the finest
    // level.
    const auto levelsOf = [&](std::string_view prefix) {
        std::vector<Ref<graphics::SkinnedMeshRenderer>> levels;
        for (const Ref<graphics::SkinnedMeshRenderer>& mesh :
             root.GetAllInChildren<graphics::SkinnedMeshRenderer>(scene::Search::All)) {
            if (mesh->GetNode().name.starts_with(prefix)) levels.push_back(mesh);
        }
        return levels;
    };
    made.faceLevels = levelsOf("Avatar_LOD");
    made.bodyLevels = levelsOf("Body_LOD");
    made.beardLevels = levelsOf("Beard_LOD");
    if (!made.faceLevels.empty()) made.face = made.faceLevels.front();
    if (!made.bodyLevels.empty()) made.body = made.bodyLevels.front();
    if (!made.beardLevels.empty()) made.beardMesh = made.beardLevels.front();
    return made;
}

// Pairs the first level with each lower one: levels 0, 1 and 2 give (0, 1) and (0, 2). An empty
// list or a single level gives no pairs.
std::vector<LodObjBlendshape> Lods(const std::vector<Ref<graphics::SkinnedMeshRenderer>>& levels) {
    std::vector<LodObjBlendshape> lods;
    for (size_t i = 1; i < levels.size(); ++i) lods.emplace_back(levels.front(), levels[i]);
    return lods;
}

// The target is in the parent's space, and the camera stands 0.75 in front of it and 0.02 above.
// For the face at (0, 1.62, 0) that is (0, 1.64, 0.75).
Ref<graphics::Camera> AddCaptureCamera(Node& parent, std::string name, Vec3 target) {
    Node& node = parent.AddChild(std::move(name), target + Vec3(0, 0.02f, 0.75f));
    // The direction is turned into world space and added to the camera's world position, so the
    // aim holds however the parent is placed and turned.
    node.LookAt(node.PointToWorld({}) + (parent.DirectionToWorld(target - node.LocalPosition())));
    auto& camera = node.Add<graphics::Camera>();
    // From 0.75 away, 30 degrees take in a square about 0.4 wide (2 × 0.75 × tan 15°), enough for
    // a head.
    camera.fieldOfView = 30;
    camera.aspect = 1;
    camera.clear = graphics::Clear::Color;
    camera.background = kLinen;
    // Only the mirror layer is drawn, which leaves out the room and the second avatar on the
    // default layer.
    camera.cullingMask = scene::MaskOf(avatar::AvatarMirror::kMirrorLayer);
    // Drawn on demand, for a preview.
    camera.SetEnabled(false);
    return camera;
}

// Creates the alert's nodes and hands them to the handler together with an icon for each kind of
// alert. Nothing is shown or hidden here; the title and the empty text are only first values.
void AddAlertPanel(Node& parent, ErrorHandler& alerts) {
    canvas::Canvas& canvas = canvas::AddCanvas(parent, "AlertPanel", {420, 230}, {0, 1.55f, 0.9f});
    Node& background =
        canvas::AddImage(canvas.GetNode(), "Background", canvas::Place::Fill(), Color(0, 0, 0, 0.35f), 18).GetNode();
    Node& panel = canvas::AddCard(canvas.GetNode(), "Alert", canvas::Place::Fill(12)).GetNode();
    alerts.alertPanelBg = background;
    alerts.alertPanel = panel;
    alerts.alertImage =
        canvas::AddIcon(panel, "Icon", "alert-circle", canvas::Place::TopLeft(24, 24, {34, 34}), kAmber);
    alerts.alertTitle =
        canvas::AddText(panel, "Title", "Error", canvas::Place::TopLeft(70, 24, {300, 34}), canvas::kHeading);
    alerts.alertText = canvas::AddText(panel, "Text", "", canvas::Place::TopLeft(24, 70, {360, 90}), {});
    alerts.okButton = canvas::AddButton(panel, "OK", "OK", canvas::Place::TopLeft(136, 160, {120, 40}), kTeal);
    alerts.errorIcon = graphics::Icon("alert-circle");
    alerts.infoIcon = graphics::Icon("information");
    alerts.systemErrorIcon = graphics::Icon("alert-octagon");
    alerts.warningIcon = graphics::Icon("alert");
}

void AddSignalPanel(Node& parent) {
    canvas::Canvas& canvas = canvas::AddScreenCanvas(parent, "SignalDebugCanvas", 20);
    auto& dispatcher = parent.AddChild("SignalDebug").Add<SignalDebugDispatcher>();
    dispatcher.debugCanvas = canvas.GetNode();
    canvas::StackLayout& column =
        canvas::AddColumn(canvas.GetNode(), "Signals", canvas::Place::TopLeft(20, 20, {240, 420}));
    // Each row joins a label to the dispatcher method it calls, and the rows appear in this order.
    // A new signal needs a method that takes a bool and one more row.
    const std::pair<const char*, void (SignalDebugDispatcher::*)(bool)> keys[] = {
        {"Lipstick", &SignalDebugDispatcher::LipStickHold},
        {"Pencil", &SignalDebugDispatcher::MakeupPencilHold},
        {"Hair bottle", &SignalDebugDispatcher::HairBottleHold},
        {"Nail polish", &SignalDebugDispatcher::NailpolishHold},
        {"Razor", &SignalDebugDispatcher::BeardRazorToggle},
        {"Motive", &SignalDebugDispatcher::MotiveToggle},
        {"Blend shapes", &SignalDebugDispatcher::BlendshapesToggle},
        {"Identity", &SignalDebugDispatcher::IdentityToggle}};
    const Ref<SignalDebugDispatcher> target = dispatcher;
    for (auto [label, send] : keys) {
        canvas::Toggle& toggle = canvas::AddToggle(column.GetNode(), label, label);
        // The method receives the toggle's new state, so switching off sends false through the
        // same method. The dispatcher is also given as the listener's owner.
        toggle.OnValueChanged.Add(target, [target, send](bool on) { ((*target).*send)(on); });
    }
}

/// The preset picker beside the mirror: a row of nine tiles, its page and gender buttons, and its own buttons.
void AddPresetPicker(Node& parent) {
    Node& root = parent.AddChild("PresetPicker", {-1.35f, 1.42f, 1.9f});
    // Its tiles are measured in millimetres, from the top left of a page that is centred under its buttons: the
    // selector puts its row back at its parent's origin with each new list, so the centring is the parent's.
    Node& strip = root.AddChild("Strip");
    Node& row = strip.AddChild("Tiles");
    // From here down one unit is a millimetre: a tile side of 80 is 0.08 in the room.
    row.SetLocalScale(Vec3(0.001f));
    auto& picker = root.Add<AvatarPresetSelector>();
    picker.container = row;
    // There is one gap fewer than there are tiles. Nine tiles of 80 with gaps of 10, for example,
    // would make 9 × 80 + 8 × 10 = 800.
    const float width = float(picker.itemSize * picker.itemCount + picker.itemSpacing * (picker.itemCount - 1));
    // The factor is half of the 0.001 scale, because the strip itself is not scaled. A width of
    // 800 moves it by -0.4, which puts the middle of the row under the picker's origin.
    strip.SetLocalPosition({-width * 0.0005f, 0, 0});
    const auto tileMaterial = graphics::Material::Create(graphics::shader::kUnlit, kLinen);
    // A recipe that fills an empty tile node handed to it. The material is made once, outside, and
    // given to each tile's quad.
    picker.presetItemPrefab = [tileMaterial](Node& tile) {
        Node& face = tile.AddChild("Preview");
        auto& quad = face.Add<graphics::MeshRenderer>();
        quad.mesh = graphics::shapes::Quad();
        quad.SetMaterial(tileMaterial);
        // The tile's origin is its top left corner, so the press box is centred at (40, -40, 50)
        // and covers x from 0 to 80, y from -80 to 0 and z from 0 to 100, in millimetres.
        interaction::MakePressable(tile, {80, 80, 100}, {40, -40, 50});
        tile.Add<PresetItem>().image = quad;
    };
    // Returns the button's node, not the button, since the selector's fields hold nodes; the click
    // listeners below fetch the button from the node again.
    const auto button = [&](std::string name, ButtonLook look, Vec3 at) -> Node& {
        return interaction::AddButton(root, std::move(name), look, at).GetNode();
    };
    picker.buttonShow =
        button("Show", {.label = "Presets", .icon = "account-multiple", .size = {0.16f, 0.04f}}, {0, 0.08f, 0});
    picker.buttonClose = button("Close", {.icon = "close", .size = Vec2(0.04f), .round = true}, {0.52f, 0.08f, 0});
    picker.buttonSave =
        button("Save", {.label = "Wear", .icon = "check", .size = {0.12f, 0.04f}, .color = kTeal}, {0.4f, 0.08f, 0});
    picker.buttonScrollLeft =
        button("Left", {.icon = "chevron-left", .size = Vec2(0.04f), .round = true}, {-0.6f, -0.04f, 0});
    picker.buttonScrollRight =
        button("Right", {.icon = "chevron-right", .size = Vec2(0.04f), .round = true}, {0.6f, -0.04f, 0});
    // Each row holds the label, the code passed to FilterByGender, the x position and the two
    // selector fields to fill. The pointers to members let one loop fill the button and border
    // fields of all three.
    const std::tuple<const char*, const char*, float, Ref<Node> AvatarPresetSelector::*,
                     Ref<Node> AvatarPresetSelector::*>
        genders[] = {{"Female", "f", -0.14f, &AvatarPresetSelector::buttonFemale, &AvatarPresetSelector::borderFemale},
                     {"Diverse", "d", 0.f, &AvatarPresetSelector::buttonDiverse, &AvatarPresetSelector::borderDiverse},
                     {"Male", "m", 0.14f, &AvatarPresetSelector::buttonMale, &AvatarPresetSelector::borderMale}};
    const Ref<AvatarPresetSelector> target = picker;
    for (const auto& [label, gender, x, buttonField, borderField] : genders) {
        Node& node = button(label, {.label = label, .size = {0.12f, 0.036f}}, {x, -0.13f, 0});
        node.Get<interaction::Button>()->OnClick.Add(
            target, [target, gender = std::string(gender)] { target->FilterByGender(gender); });
        picker.*buttonField = node;
        // The mark is a bar under its button. The button ends at -0.13 - 0.018 = -0.148 and the
        // bar begins at -0.158 + 0.003 = -0.155, which leaves a gap of 0.007.
        Node& mark = root.AddChild(std::string(label) + "Mark", {x, -0.158f, 0});
        AddBlock(mark, "Bar", {0.1f, 0.006f, 0.004f}, Matte(kAmber));
        picker.*borderField = mark;
    }
    picker.buttonShow->Get<interaction::Button>()->OnClick.Add(target, [target] { target->Show(); });
    picker.buttonClose->Get<interaction::Button>()->OnClick.Add(target, [target] { target->Close(true); });
    picker.buttonSave->Get<interaction::Button>()->OnClick.Add(target, [target] { target->Save(); });
    picker.buttonScrollLeft->Get<interaction::Button>()->OnClick.Add(target, [target] { target->Scroll(-1); });
    picker.buttonScrollRight->Get<interaction::Button>()->OnClick.Add(target, [target] { target->Scroll(1); });

    // It stands on a post of its own, its board just behind the buttons and tiles.
    const float height = root.LocalPosition().y;
    // The picker's root hangs 1.42 above the floor, so floor heights are written with that height
    // taken off: the foot's centre lands 0.008 above the floor, half of its 0.016 thickness.
    AddShape(root, "Foot", graphics::shapes::Cylinder(0.16f, 0.016f, 0.004f), Matte(kCharcoal),
             {0, 0.008f - height, 0.04f});
    // The post is 1.42 + 0.06 = 1.48 long and its centre lies at (0.06 - 1.42) / 2 = -0.68 from
    // the root, which is 0.74 above the floor. It thus runs from the floor to 1.48.
    AddBlock(root, "Post", {0.035f, height + 0.06f, 0.035f}, Metal(kCharcoal), {0, (0.06f - height) / 2, 0.04f});
    auto& board = root.Add<PickerBoard>();
    board.picker = picker;
    board.open = AddCard(root, "Board", {1.34f, 0.34f}, {0, -0.03f, 0.012f}, kPaper).GetNode();
    board.closed = AddCard(root, "Plaque", {0.22f, 0.08f}, {0, 0.08f, 0.012f}, kPaper).GetNode();
    // The title is a child of the open board, so it appears and disappears with it.
    AddLabel(*board.open, "Title", "Ready-made looks", {-0.62f, 0.11f, 0},
             {.size = 0.03f, .color = kInk, .align = graphics::Align::Left, .weight = graphics::FontWeight::Medium});
    // The picker starts with the plaque showing; from then on PickerBoard keeps both nodes in step
    // with isOpen.
    board.open->SetActive(false);
}

// The cloth that StyleObjectHandler holds as its default: the stock shirt texture with an opaque
// white cloth colour.
model::StyleObject DefaultCloth() {
    model::StyleObject cloth;
    cloth.category = model::StyleObjectCategory::Cloth;
    cloth.name = "Default shirt";
    cloth.textureName = model::kDefaultShirt;
    cloth.shaderElements.emplace().shaderColorElements = {{"_ColorCloth", "#FFFFFFFF"}};
    return cloth;
}

}  // namespace

// Produces the text that JsonHandler is given as its declaration. The fixed controls are written
// out, while those for the head and face are derived from the list of head shapes, so a new shape
// with a known first letter gets a control without a change here.
std::string DeclarationJson() {
    DeclarationObject declaration;
    // Each control can be reset; the last argument decides only whether it takes part in
    // randomising, which the colour, make-up and cloth controls do not.
    const auto shortOf = [](std::string name, std::string srt, bool random = true) {
        return Short{std::move(name), std::move(srt), random, true};
    };
    declaration.bodyParts.push_back({"Skin",
                                     {{"Colour", {shortOf("Skin colour", "scol", false)}},
                                      {"Make-up",
                                       {shortOf("Make-up", "Makeup", false), shortOf("Lipstick", "Lipstick", false),
                                        shortOf("Nails", "Nails", false)}}}});
    declaration.bodyParts.push_back(
        {"Hair",
         {{"Hair", {shortOf("Haircut", "hcut"), shortOf("Hair colour", "hcol", false), shortOf("Eye Brows", "hb")}},
          {"Beard", {shortOf("Beard", "Beard"), shortOf("Beard colour", "BeardCol", false)}}}});
    // The head's and face's shapes, a container for each prefix: "fs" holds "fs_fat" and the other "fs_" shapes.
    static const std::map<std::string, std::string> kGroupNames = {
        {"fs", "Face shape"}, {"fb", "Brow ridge"},  {"fj", "Jaw and cheeks"}, {"fc", "Chin"},
        {"ns", "Nose shape"}, {"nb", "Nose bridge"}, {"nt", "Nose tip"},       {"no", "Nostrils"},
        {"nl", "Nose lines"}, {"nr", "Nose root"},   {"es", "Eye shape"},      {"el", "Eyelids"},
        {"ep", "Eye depth"},  {"ls", "Lip shape"},   {"lt", "Lip volume"}};
    // The switch below addresses these categories by index, with 0 for the nose, 1 for the eyes
    // and 2 for the mouth, so their order must not change and further ones go at the end.
    BodyPart head{"Head", {{"Head", {}}}}, face{"Face", {{"Nose", {}}, {"Eyes", {}}, {"Mouth", {}}}};
    std::vector<std::string> seen;
    for (const char* shape : avatar::kHeadShapeNames) {
        const std::string_view name(shape);
        const size_t cut = name.find('_');
        // A name without an underscore has no prefix to group by and gets no control.
        if (cut == std::string_view::npos) continue;
        const std::string prefix(name.substr(0, cut));
        // One control per prefix, in the order in which the prefixes first occur. After "fs_fat"
        // has made the "fs" control, the other "fs_" shapes add nothing.
        if (std::ranges::find(seen, prefix) != seen.end()) continue;
        seen.push_back(prefix);
        const auto label = kGroupNames.find(prefix);
        // A prefix missing from the table still gets its control, labelled with the bare prefix.
        const Short group = shortOf(label == kGroupNames.end() ? prefix : label->second, prefix);
        // The first letter picks the category: "fs" goes to the head, "nb" to the nose, "es" to
        // the eyes and "lt" to the mouth. A prefix with any other first letter is left out.
        switch (prefix.front()) {
            case 'f': head.category[0].shorts.push_back(group); break;
            case 'n': face.category[0].shorts.push_back(group); break;
            case 'e': face.category[1].shorts.push_back(group); break;
            case 'l': face.category[2].shorts.push_back(group); break;
            default: break;
        }
    }
    face.category.push_back({"Colours", {shortOf("Eye colour", "ecol", false), shortOf("Lip colour", "lcol", false)}});
    declaration.bodyParts.push_back(std::move(head));
    declaration.bodyParts.push_back(std::move(face));
    declaration.bodyParts.push_back(
        {"Body",
         {{"Shape", {shortOf("Body", "Shape")}},
          {"Clothes", {shortOf("Cloth", "Cloth", false), shortOf("Key colour", "keycol", false)}}}});
    return ToJson(declaration);
}

// Builds everything below one node, so positions in here are relative to the editor's place and
// yaw. The avatars come before the handlers because the handlers' fields point at their meshes,
// joints and materials.
void BuildAvatarEditorScene(Node& root) {
    Node& editor = root.AddChild("AvatarEditor", kEditorPlace, Euler(0, kEditorYaw, 0));
    AddFloor(editor, {4.6f, 4.2f}, {0, 0, 0.4f});
    physics::AddBoxCollider(editor, {4.6f, 1, 4.2f}, {0, -0.5f, 0.4f});
    AddRug(editor, {2.2f, 1.8f}, {0, 0, 0.4f}, Color::Rgb(0xE9DCC7));
    AddWall(editor, {4.6f, 2.9f}, {0, 0, 2.5f});
    AddLabel(editor, "Title", "Avatar editor", {0, 2.55f, 2.48f},
             {.size = 0.16f, .color = kTeal, .weight = graphics::FontWeight::Medium});
    AddPlant(editor, {2.0f, 0, 0.9f}, 1.6f);
    AddFloorLamp(editor, {1.8f, 0, 2.0f});

    avatar::AddMirror(editor, kMirrorPlace, 0);
    const Ref<avatar::AvatarMirror> mirror = editor.GetInChildren<avatar::AvatarMirror>(scene::Search::All);
    mirror->GetNode().Add<MirrorHandler>();
    mirror->GetNode().Add<AttachMirror>();

    const EditorMaterials materials = MakeMaterials();
    // Holds only the copy beside the mirror. The mirror avatar hangs directly under the editor, so
    // hiding this node leaves it alone.
    Node& local = editor.AddChild("LocalAvatarEditor");
    EditorAvatar main =
        AddEditorAvatar(editor, "MirrorAvatar", {}, 0, avatar::AvatarMirror::kMirrorLayer, materials, materials.beard);
    // The avatar is built at the editor's origin, but PoseFollower moves it to the user's pose as
    // long as it is on the mirror layer.
    main.root->Add<PoseFollower>().mirror = mirror;
    // The copy beside the mirror turns to the user, so that a look can be seen from the side too.
    EditorAvatar copy =
        AddEditorAvatar(local, "AvatarVR", {1.25f, 0, 1.35f}, 215, scene::layer::kDefault, materials, materials.beard);
    copy.root->Add<PostureCopy>().source = main.root;
    // The face interface sits on the mirror avatar's face, where the user's own face is: the mirror shows it.
    Node& faceUi = AddFaceInterface(*main.head);
    // The face interface joins the avatar after its layers were set, so it needs a pass of its own
    // to be on the mirror layer.
    faceUi.SetLayerOfTree(avatar::AvatarMirror::kMirrorLayer);

    Node& handlers = editor.AddChild("Handlers");
    auto& shaders = handlers.Add<ShaderHandler>();
    shaders.avatarMaterial = materials.skin;
    shaders.hairMaterial = materials.hair;
    shaders.clothMaterial = materials.cloth;
    shaders.beardMaterial = materials.beard;
    shaders.beardMaterialOpaque = materials.beardOpaque;
    shaders.keyColorMaterial = materials.keyColor;
    // The defaults are cloned while the materials still have the values they were built with. They
    // are separate objects, so later changes to the live materials do not reach them.
    shaders.defaultAvatarMaterial = materials.skin->Clone();
    shaders.defaultHairMaterial = materials.hair->Clone();
    shaders.defaultClothMaterial = materials.cloth->Clone();
    shaders.defaultBeardMaterial = materials.beard->Clone();
    shaders.defaultKeyColorMaterial = materials.keyColor->Clone();

    auto& shapes = handlers.Add<BlendshapeHandler>();
    // The plain fields take the mirror avatar's main meshes and the fields ending in VR those of
    // the copy; the lists below hold the lower levels.
    shapes.avatarSkinnedMeshRenderer = main.face;
    shapes.clothSkinnedMeshRenderer = main.body;
    shapes.beardSkinnedMeshRenderer = main.beardMesh;
    shapes.avatarSkinnedMeshRendererVR = copy.face;
    shapes.clothSkinnedMeshRendererVR = copy.body;
    shapes.beardSkinnedMeshRendererVR = copy.beardMesh;
    shapes.avatarLodList = Lods(main.faceLevels);
    shapes.clothLodList = Lods(main.bodyLevels);
    shapes.beardLodList = Lods(main.beardLevels);
    // Adds the copy's pairs to the lists that already hold the mirror avatar's. With three face
    // levels on each avatar, avatarLodList ends with 2 + 2 = 4 pairs, each led by its own avatar's
    // first mesh.
    for (const auto* levels : {&copy.faceLevels, &copy.bodyLevels, &copy.beardLevels}) {
        // The target list is chosen by the address of the level list, which works because the loop
        // runs over pointers to the copy's own members.
        std::vector<LodObjBlendshape>& into = levels == &copy.faceLevels   ? shapes.avatarLodList
                                              : levels == &copy.bodyLevels ? shapes.clothLodList
                                                                           : shapes.beardLodList;
        // The copy's lower levels follow too; its first level is written as the VR mesh.
        for (size_t i = 1; i < levels->size(); ++i) into.emplace_back(levels->front(), (*levels)[i]);
    }

    handlers.Add<StyleObjectListHandler>();
    auto& styles = handlers.Add<StyleObjectHandler>();
    styles.avatarHeadJnt = main.head;
    styles.avatarHeadJntVR = copy.head;
    styles.beardManager = main.beard;
    styles.beardManagerVR = copy.beard;
    styles.defaultStyleObjectCloth = std::make_shared<model::StyleObject>(DefaultCloth());
    styles.prefabVirtualGoodBase = scene::FindTemplate(kGoodTemplate);

    auto& json = handlers.Add<JsonHandler>();
    // Set while the scene is built, because AppHandler has the declaration loaded in its OnStart.
    json.abkürzungenTxt = DeclarationJson();

    auto& api = handlers.Add<AvatarApiHandler>();
    api.defaultAvatarTexture = scene::LoadResource<graphics::Texture>("Editor/DefaultIdentity");

    auto& screenshots = handlers.Add<ScreenshotHandler>();
    const Vec3 face{0, kFaceHeight, 0};
    // Both cameras get the same fixed place before the editor's origin. They do not follow the
    // avatar, so the face is in the middle of the picture only when the user stands about there.
    screenshots.screenshotCamera = AddCaptureCamera(editor, "ScreenshotCamera", face);
    screenshots.vrScreenshotCamera = AddCaptureCamera(editor, "VRScreenshotCamera", face);
    // A preview shows the avatar, not the face interface around it.
    for (const Ref<graphics::Camera>& camera : {screenshots.screenshotCamera, screenshots.vrScreenshotCamera})
        camera->GetNode().Add<ScreenshotIsolateRender>().targetObjects = {faceUi};

    auto& animation = handlers.Add<AnimationHandler>();
    animation.avatarSkinnedMeshRenderer = main.face;
    animation.handLeft = main.root->FindDeep("HandLeft");
    animation.handRight = main.root->FindDeep("HandRight");
    // Both hands rise by 0.35 and move 0.1 along z, in the space of their own parents.
    // AnimationHandler lowers them to a local position of zero, so these nodes are expected to
    // rest there.
    animation.leftHandTopPosition = animation.rightHandTopPosition = {0, 0.35f, 0.1f};

    AddPresetPicker(editor);
    if (main.head) AddMakeupTable(editor, {-1.05f, 0, 0.55f}, -90, *main.head);
    // The zones need both the head and the chest joint; without either, neither the zones nor
    // their manager is added.
    if (const Ref<Node> chest = main.root->FindDeep("chest_JNT"); main.head && chest) {
        AddTryOnZones(*main.head, *chest);
        auto& zones = handlers.Add<LocalAvatarManager>();
        // The three zones are found by name, so they are looked up after AddTryOnZones, and a zone
        // renamed there has to be renamed here too.
        zones.hatDropZone = main.head->Find("HatDropZone");
        zones.shadesDropZone = main.head->Find("ShadesTouchZone");
        zones.hairBottleDropZone = main.head->Find("HairBottleTrigger");
    }

    auto& alerts = handlers.Add<ErrorHandler>();
    AddAlertPanel(editor, alerts);
    AddSignalPanel(editor);

    auto& app = handlers.Add<AppHandler>();
    // LoadAvatarLod forces the level of this one group, the mirror avatar's.
    app.avatarLodGroup = main.root->Get<graphics::LodGroup>();
    // Runs after both avatars are in place, so that each LOD group below the editor gets a
    // selector, the copy's included.
    for (const Ref<graphics::LodGroup>& group : editor.GetAllInChildren<graphics::LodGroup>(scene::Search::All))
        group->GetNode().Add<LodSelector>();
    app.localAvatarEditor = local;
    app.faceUiAvatarEditor = faceUi;
    editor.Add<ShaderSwitcher>();
}

// Puts up the sign at the given place and, under the same parent, a landing spot before the
// mirror. The landing uses the same place and yaw as the editor's root, so the parent has to share
// its space with the node given to BuildAvatarEditorScene.
void AddEditorSign(Node& parent, Vec3 position, float yaw) {
    Node& sign = parent.AddChild("AvatarEditorSign", position, Euler(0, yaw, 0));
    AddBlock(sign, "Post", {0.06f, 1.4f, 0.06f}, Metal(kCharcoal), {0, 0.7f, 0});
    // One size serves both the visible card and its press box, so the two stay alike. Centred at
    // 1.45 and 0.3 high, the board covers 1.30 to 1.60 and hides the top of the 1.4 post.
    constexpr Vec3 kBoard{0.7f, 0.3f, 0.04f};
    Node& board = AddCard(sign, "Board", {kBoard.x, kBoard.y}, {0, 1.45f, -0.04f}, kTeal).GetNode();
    // The labels sit 0.01 in front of the board's place so that it does not cover them.
    AddLabel(sign, "Label", "Avatar editor  \u2192", {0, 1.49f, -0.05f}, {.size = 0.07f, .color = kWhite});
    AddLabel(sign, "Hint", "Press to go there", {0, 1.375f, -0.05f}, {.size = 0.04f, .color = kText});

    // Pressed, by a touch or from afar, it takes the user before the editor's mirror.
    Node& landing = parent.AddChild("AvatarEditorLanding", kEditorPlace, Euler(0, kEditorYaw, 0));
    auto& spot = landing.Add<toolkit::TeleportSpot>();
    spot.facing = toolkit::TeleportSpot::Facing::Head;
    spot.isMagnetic = false;
    interaction::Button& button = interaction::MakePressable(board, kBoard);
    const Ref<toolkit::TeleportSpot> to = &spot;
    // The listener holds a reference to the landing spot and tests it at each press, so a press
    // after the spot is gone does nothing.
    button.OnPressCallback.Add(&button, [to] {
        if (to) to->Choose({.target = to->GetNode(), .position = to->GetNode().Position(), .isForced = true});
    });
}

}  // namespace atrium::editor
