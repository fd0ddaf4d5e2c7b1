/*
 * Builds the mirror panel as a node tree and keeps the edited avatar posed at a chosen location.
 * AddMirrorPanel makes the spot before the mirror, then the MirrorUi root with identity lists,
 * controls, sub-panels and motive row under it, filling MirrorUi's references on the way. The
 * lists must exist before the controls, because the New and Save buttons are stored in them. Each
 * list takes BuildPresetButton as the function that fills an entry, while RowLayout spaces the
 * entries. EditorMirrorSpot turns trigger contacts into enter and exit events and, while it has a
 * location, poses the avatar again on each late update.
 */
#include "people/editor/mirrorpanel/MirrorPanelScene.h"

#include "people/editor/app/AppHandler.h"
#include "people/editor/app/EditorSignals.h"
#include "people/editor/makeup/PaletteSampler.h"
#include "people/editor/mirrorpanel/AvatarPresetLoader.h"
#include "people/editor/mirrorpanel/MirrorUi.h"
#include "people/editor/mirrorpanel/MotiveSelector3D.h"
#include "people/editor/mirrorpanel/ToggleButton3D.h"
#include "people/editor/presets/AvatarPresetSelector.h"
#include "platform/graphics/LodGroup.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/graphics/Texture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Body.h"
#include "platform/physics/Colliders.h"
#include "world/interaction/buttons/Build.h"

namespace atrium::editor {

using scene::Node;
using namespace graphics::theme;

void EditorMirrorSpot::SetMirrorAvatarPosition(Ref<Node> location) {
    // Without a location the avatar goes back to the user's place, where its pose follower puts it.
    _location = location;
    // Posing at once avoids waiting for the next late update. With an empty location this call
    // returns early and leaves the avatar untouched.
    OnLateUpdate();
}

// The order is rotation, head turn, then position: each step measures the joints as the step
// before left them.
void EditorMirrorSpot::OnLateUpdate() {
    if (!_location) return;
    // The lookup repeats on each update until the handler and its LOD group exist, then the node
    // is kept. A node set from outside takes precedence.
    if (!mirrorAvatar) {
        const Ref<AppHandler>& app = AppHandler::Instance();
        if (app && app->avatarLodGroup) mirrorAvatar = app->avatarLodGroup->GetNode();
    }
    if (!mirrorAvatar) return;
    // The avatar's joints carry the user's place in the play area: it is the head that stands on the spot.
    mirrorAvatar->SetRotation(_location->Rotation());
    // Without this joint the offset stays zero, so the avatar's root stands on the spot with the
    // location's plain rotation.
    const Ref<Node> head = mirrorAvatar->FindDeep("head_JNT");
    Vec3 offset{};
    if (head) {
        // Its face turns to the spot's forward, however the user's head is turned in the play area.
        const auto yaw = [](Vec3 v) { return std::atan2(v.x, v.z) * kRadToDeg; };
        // The rotation was just reset to the location's, so the turn does not build up from frame
        // to frame. With the spot at yaw 90 and the head turned 30 within the avatar, the head now
        // faces 120; the turn is -30, the avatar ends at 60 and the head at 90.
        const float turn = yaw(_location->Forward()) - yaw(head->Forward());
        mirrorAvatar->SetRotation(Euler(0, turn, 0) * mirrorAvatar->Rotation());
        // Measured after the turn, because turning the avatar about its root also moves the head
        // sideways.
        offset = head->Position() - mirrorAvatar->Position();
    }
    // Only the horizontal offset counts. Keeping the height would pull the avatar down until its
    // head lay at the location's own height.
    offset.y = 0;
    mirrorAvatar->SetPosition(_location->Position() - offset);
}

// Counts the tagged colliders inside, so a second one entering raises no second event. The count
// rises before onEnter runs, so IsActive is already true for its handlers.
void EditorMirrorSpot::OnTriggerEnter(physics::Collider& other) {
    if (other.GetNode().tag != "HMD_Trigger") return;
    if (_inside++ == 0) onEnter();
}

void EditorMirrorSpot::OnTriggerExit(physics::Collider& other) {
    // An exit without a counted entry is ignored, which keeps the count from going negative; only
    // the last collider to leave raises onExit.
    if (other.GetNode().tag != "HMD_Trigger" || _inside == 0) return;
    if (--_inside == 0) onExit();
}

namespace {

constexpr Vec2 kPanel{0.56f, 0.5f};
// A step of 0.074 leaves a gap of 0.012 between tiles that are 0.062 wide.
constexpr float kTile = 0.062f, kTileStep = 0.074f;

Node& Button(Node& parent, std::string name, const ButtonLook& look, Vec3 at, Action<> onClick) {
    interaction::Button& button = interaction::AddButton(parent, std::move(name), look, at);
    button.OnClick.Add(std::move(onClick));
    return button.GetNode();
}

// Returns the toggle itself, so that callers can store it in MirrorUi and still reach its button
// through the node. Details, KeyColour and Delete leave the signal empty and add a click handler;
// Face and Motive pass a signal name instead.
ToggleButton3D& Toggle(Node& parent, std::string name, const ButtonLook& look, Vec3 at, std::string signal = {}) {
    interaction::Button& button = interaction::AddButton(parent, std::move(name), look, at);
    // The toggle's cap turns white when off and clay when on: its writing is dark on both.
    for (const Ref<graphics::TextRenderer>& text :
         button.GetNode().GetAllInChildren<graphics::TextRenderer>(scene::Search::All))
        text->color = kInk;
    return button.GetNode().Add<ToggleButton3D>([&](ToggleButton3D& toggle) {
        toggle.signalToSend = std::move(signal);
        toggle._toggleRenderer = button.GetNode().GetInChildren<graphics::Renderer>(scene::Search::All);
    });
}

// Makes a titled list whose left edge lies at -0.28 + 0.04 = -0.24. The loader's newButton and
// updateButton stay empty here; AddMirrorPanel fills them once the controls exist.
AvatarPresetLoader& AddList(Node& panel, std::string name, std::string title, AvatarPresetButtonMode mode, float y) {
    Node& node = panel.AddChild(std::move(name), {-kPanel.x / 2 + 0.04f, y, 0});
    AddLabel(node, "Title", std::move(title), {0, 0.05f, -0.002f},
             {.size = 0.016f, .color = kMutedText, .align = graphics::Align::Left});
    Node& row = node.AddChild("Entries");
    row.Add<AvatarPresetButtonContainer>();
    auto& list = node.Add<AvatarPresetLoader>([&](AvatarPresetLoader& made) {
        made.presetCategory = mode;
        made.container = row;
        made.buttonPrefab = BuildPresetButton;
    });
    return list;
}

/// Lays a list's entries out in a row whenever their number changes.
class RowLayout : public scene::Component {
    void OnLateUpdate() override {
        int i = 0;
        for (const Ref<Node>& child : GetNode().Children()) {
            if (!child || !child->IsActiveSelf()) continue;
            // The index counts active entries only, so a hidden one leaves no gap: the centres
            // fall at 0.031, 0.105, 0.179 and so on.
            child->SetLocalPosition({kTile / 2 + float(i++) * kTileStep, 0, 0});
        }
    }
};

}  // namespace

// Fills the node it is given, so the caller keeps control of the node itself. The parts are made
// first because the AvatarPresetButton only holds references to them.
void BuildPresetButton(Node& node) {
    Node& frame = node.AddChild("Selection", {0, 0, 0.002f});
    // The card is 0.01 larger than the picture and lies just behind it, so 0.005 of amber shows on
    // each side.
    AddCard(frame, "Frame", Vec2(kTile + 0.01f), {}, kAmber);
    Node& tile = node.AddChild("Avatar");
    auto& picture = AddPicture(tile, "Preview", Vec2(kTile), {}, {}, 0.006f);
    interaction::Button& avatar = interaction::MakePressable(tile, {kTile, kTile, 0.02f}, {0, 0, 0.006f});
    auto& button = node.Add<AvatarPresetButton>([&](AvatarPresetButton& made) {
        made.avatarImg = picture;
        made.selectionImg = frame;
        made.avatarButton = avatar;
        const ButtonLook small{.icon = "delete", .size = Vec2(0.022f), .round = true};
        made.trashButton = interaction::AddButton(node, "Trash", small, {kTile / 2 - 0.01f, -kTile / 2 - 0.016f, 0});
        made.resetButton =
            interaction::AddButton(node, "Reset", {.icon = "backup-restore", .size = Vec2(0.022f), .round = true},
                                   {-kTile / 2 + 0.01f, -kTile / 2 - 0.016f, 0});
        made.updateButton = interaction::AddButton(
            node, "Update", {.icon = "upload", .size = Vec2(0.022f), .round = true}, {0, -kTile / 2 - 0.016f, 0});
    });
    (void)button;
}

void AddMirrorPanel(Node& editor, const MirrorPanelPlace& place) {
    // Where the user stands to look into the mirror.
    Node& spotNode = editor.AddChild("MirrorSpot", place.spot);
    // A trigger reports who steps in without blocking the way, and the kinematic body below keeps
    // physics from moving the spot.
    physics::AddBoxCollider(spotNode, place.spotSize).SetTrigger();
    spotNode.Add<physics::Body>().SetKinematic(true);
    spotNode.Add<EditorMirrorSpot>();
    // The puppet stands between the user and the mirror, turned to the user.
    Node& puppetSpot = editor.AddChild("PuppetSpot", place.puppet, Euler(0, place.puppetYaw, 0));

    Node& root = editor.AddChild("MirrorUi", place.panel, Euler(0, place.panelYaw, 0));
    auto& mirrorUi = root.Add<MirrorUi>();
    mirrorUi.mirrorAvatarLocation = puppetSpot;
    // Click handlers outlive this function, so they capture this Ref by value, not the local
    // reference.
    const Ref<MirrorUi> ui = mirrorUi;

    Node& card = root.AddChild("Card");
    AddCard(card, "Back", kPanel, {0, 0, 0.01f});
    mirrorUi.children.push_back(card);

    Node& identityNode = root.AddChild("Identities");
    auto& selection = identityNode.Add<AvatarIdentitySelection>();
    selection.identityUi = AddList(identityNode, "IdentityList", "Identities", AvatarPresetButtonMode::Identity, 0.15f);
    selection.styleSnapsUi = AddList(identityNode, "StyleList", "Style snaps", AvatarPresetButtonMode::Style, 0.0f);
    // The layout belongs on the entries' container, since it moves the children of its own node.
    // On the list node it would shift the title and the row instead.
    for (const Ref<AvatarPresetLoader>& list : {selection.identityUi, selection.styleSnapsUi})
        list->container->Add<RowLayout>();
    mirrorUi.identityUi = selection;

    Node& controls = root.AddChild("Controls");
    mirrorUi.children.push_back(controls);
    const float row = -0.11f, right = kPanel.x / 2 - 0.04f;
    // The loader receives the button's node, but the click goes to MirrorUi, not straight to the
    // loader.
    selection.identityUi->newButton =
        Button(controls, "NewIdentity", {.label = "New", .icon = "account-plus", .size = {0.1f, 0.034f}},
               {-0.21f, row, 0}, {ui, [ui] { ui->NewIdentity(); }});
    selection.identityUi->updateButton = Button(
        controls, "SaveIdentity", {.label = "Save", .icon = "content-save", .size = {0.1f, 0.034f}, .color = kTeal},
        {-0.1f, row, 0}, {ui, [ui] { ui->UpdateIdentity(); }});
    selection.styleSnapsUi->newButton =
        Button(controls, "NewSnap", {.label = "Snap", .icon = "camera", .size = {0.1f, 0.034f}}, {0.01f, row, 0},
               {ui, [ui] { ui->NewStyleSnap(); }});
    selection.styleSnapsUi->updateButton =
        Button(controls, "SaveSnap", {.icon = "content-save", .size = Vec2(0.034f), .round = true}, {0.09f, row, 0},
               {ui, [ui] { ui->UpdateStyleSnap(); }});

    const float toggles = -0.17f;
    ToggleButton3D& details =
        Toggle(controls, "Details", {.label = "Details", .icon = "tune", .size = {0.11f, 0.034f}}, {-0.2f, toggles, 0});
    // The open state is read at the moment of the click, so the request is always the opposite of
    // what MirrorUi then reports.
    details.GetNode().Get<interaction::Button>()->OnClick.Add(ui,
                                                              [ui] { ui->ToggleDetailsPanel(!ui->IsDetailUiOpen()); });
    mirrorUi.detailsUiButton = details;
    ToggleButton3D& key = Toggle(controls, "KeyColour", {.label = "Key", .icon = "palette", .size = {0.09f, 0.034f}},
                                 {-0.08f, toggles, 0});
    mirrorUi.keyColorUiButton = key;
    mirrorUi.faceUiButton = Toggle(controls, "Face", {.label = "Face", .icon = "account", .size = {0.09f, 0.034f}},
                                   {0.03f, toggles, 0}, std::string(signal::kBlendshapesToggle));
    mirrorUi.motiveUiButton =
        Toggle(controls, "Motive", {.label = "Print", .icon = "tshirt-crew", .size = {0.09f, 0.034f}},
               {0.14f, toggles, 0}, std::string(signal::kMotiveToggle));

    // The auto-save marks.
    mirrorUi.autoSaveUiOn = root.AddChild("AutoSaveOn", {right, 0.21f, 0});
    AddIcon(*mirrorUi.autoSaveUiOn, "Icon", "cloud-check", 0.024f, {}, kSuccess);
    mirrorUi.autoSaveUiOff = root.AddChild("AutoSaveOff", {right, 0.21f, 0});
    AddIcon(*mirrorUi.autoSaveUiOff, "Icon", "cloud-outline-off", 0.024f, {}, kMutedText);

    // The details: cancel, reset, delete.
    Node& detailsPanel = root.AddChild("DetailsPanel", {0, -0.31f, 0});
    // At -0.31 with a height of 0.09 the panel begins at -0.265, just under the main card's lower
    // edge at -0.25. The key colour panel uses the same place.
    AddCard(detailsPanel, "Back", {kPanel.x, 0.09f}, {0, 0, 0.01f});
    Button(detailsPanel, "Cancel", {.label = "Cancel", .icon = "close", .size = {0.12f, 0.034f}}, {-0.17f, 0, 0},
           {ui, [ui] { ui->CancelIdentity(); }});
    Button(detailsPanel, "Reset", {.label = "Reset", .icon = "backup-restore", .size = {0.12f, 0.034f}}, {-0.03f, 0, 0},
           {ui, [ui] { ui->ResetIdentity(); }});
    ToggleButton3D& remove =
        Toggle(detailsPanel, "Delete", {.label = "Delete", .icon = "delete", .size = {0.12f, 0.034f}, .color = kDanger},
               {0.12f, 0, 0});
    remove.GetNode().Get<interaction::Button>()->OnClick.Add(ui, [ui] { ui->DeleteIdentity(); });
    mirrorUi.detailsDeleteButton = remove;
    mirrorUi.detailsUi = detailsPanel;
    detailsPanel.SetActive(false);

    // The key colour: a swatch under the fingertip.
    Node& keyPanel = root.AddChild("KeyColourPanel", {0, -0.31f, 0});
    AddCard(keyPanel, "Back", {kPanel.x, 0.09f}, {0, 0, 0.01f});
    Node& face = keyPanel.AddChild("Swatch");
    face.SetLocalScale({0.4f, 0.05f, 1});
    graphics::Image hues = graphics::Image::Filled(32, 4, kWhite);
    // Hue runs from 0 to 31/32 and stops short of 1, which would be the same red as 0. All four
    // rows are alike, so height on the swatch does not change the colour.
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 4; ++y) hues.Set(x, y, Color::FromHsv(float(x) / 32, 0.75f, 0.9f));
    auto& quad = face.Add<graphics::MeshRenderer>();
    quad.mesh = graphics::shapes::Quad();
    quad.SetMaterial(
        graphics::Material::Create(graphics::shader::kUnlit, kWhite, std::make_shared<graphics::Texture>(hues, false)));
    // The box is in the swatch's scaled space, so 1 by 1 covers its full 0.4 by 0.05. In depth it
    // reaches from -0.225 to 0.025, mostly in front of the surface, where a fingertip arrives.
    physics::AddBoxCollider(face, {1, 1, 0.25f}, {0, 0, -0.1f}).SetTrigger();
    // The sampler gets the same image that the texture was made from, so the colour picked matches
    // the colour shown.
    face.Add<KeyColorSampler>([&](KeyColorSampler& sampler) {
        sampler.paletteGeo = face;
        sampler.texture = hues;
    });
    // This panel is flipped here from its own active state, without going through MirrorUi as the
    // details panel does.
    key.GetNode().Get<interaction::Button>()->OnClick.Add(ui, [panel = Ref<Node>(keyPanel)] {
        if (panel) panel->SetActive(!panel->IsActiveSelf());
    });
    mirrorUi.keyColorUi = keyPanel;
    keyPanel.SetActive(false);

    // The motive row, beside the panel.
    Node& motives = root.AddChild("MotiveRow", {0, -0.42f, 0});
    std::vector<Ref<MotiveButton3D>> tiles;
    for (int i = 0; i < 4; ++i) {
        // The tiles stand at -0.18, -0.09, 0 and 0.09, which leaves the right end free for the
        // delete button at 0.2.
        Node& tile = motives.AddChild(fmt::format("Motive{}", i), {-0.18f + float(i) * 0.09f, 0, 0});
        AddPicture(tile, "Picture", Vec2(0.066f));
        AddCard(tile, "Back", Vec2(0.075f), {0, 0, 0.004f}, kPaper);
        interaction::MakePressable(tile, {0.075f, 0.075f, 0.02f});
        tiles.push_back(tile.Add<MotiveButton3D>());
    }
    const Ref<interaction::Button> clear = interaction::AddButton(
        motives, "Delete", {.icon = "tshirt-crew", .size = Vec2(0.04f), .color = kDanger, .round = true}, {0.2f, 0, 0});
    // Added after the loop so that the selector receives the complete list of tiles.
    motives.Add<MotiveSelector3D>([&](MotiveSelector3D& selector) {
        selector.buttonList = tiles;
        selector.deleteButton = clear;
    });
    mirrorUi.motiveUi = motives;
    // Off until a logged-in user stands before the mirror.
    for (Node* part : {&card, &controls, &identityNode}) part->SetActive(false);
}

}  // namespace atrium::editor
