/*
 * Builds the sticky note as a tree of nodes, along with a dispenser and a pad for notes, and
 * registers what they need. RegisterStickyNotes has to run before a note is built: it makes the
 * shader, the paper texture and the component names known and ties the template's name to
 * BuildStickyNote. BuildStickyNote makes the visible parts first and then adds the components that
 * refer to them, with ToolSticky last. Faces, menu, text panel and video hang below one root node,
 * through which the components find each other.
 */
#include "tools/drawing/notes/StickyNotes.h"

#include "platform/audio/AudioSource.h"
#include "platform/canvas/Build.h"
#include "platform/canvas/Controls.h"
#include "platform/graphics/Shader.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/graphics/Texture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Resources.h"
#include "platform/toolkit/grab/Hold.h"
#include "platform/toolkit/grab/Interactable.h"
#include "platform/video/FramePlayer.h"
#include "tools/drawing/notes/StickNoteSource.h"
#include "tools/drawing/notes/StickyManager.h"
#include "tools/drawing/notes/StickyNoteMediaDisplay.h"
#include "tools/drawing/notes/StickyNoteSpeechInput.h"
#include "tools/drawing/notes/StickyPictureTest.h"
#include "tools/drawing/notes/ToolSticky.h"
#include "tools/drawing/notes/ToolStickyBlock.h"
#include "tools/media/list/CoverflowSpawner.h"
#include "tools/media/list/MediaListPrefab.h"
#include "tools/media/video/VRVideoPlayback.h"
#include "world/interaction/buttons/Build.h"
#include "world/interaction/grab/GrabbableObject.h"
#include "world/interaction/grab/SnapOnSpawn.h"
#include "world/objects/SharedGrab.h"
#include "world/objects/snapping/SnappableObject.h"
#include "world/room/parenting/VRParentContainer.h"
#include "world/room/tools/ToolInstance.h"
#include "world/tooling/ToolKinds.h"
#include "world/widgets/menu/MenuBuilder.h"

namespace atrium::drawing {

using namespace graphics;
using scene::Node;

namespace {

// clang-format off
constexpr char kStickySurface[] = {
#embed "StickyNote.glsl"
, 0};
// clang-format on

constexpr float kThickness = 0.004f, kMenuItemSize = 0.032f;
constexpr const char* kPaperTexture = "Sticky/Paper";

// One colour choice in the menu. A swatch's place in the array is what a note stores and sends as
// its colour: index 2 is Sky. Reordering the array or inserting in the middle therefore recolours
// saved notes; a new colour belongs at the end.
struct Swatch {
    const char* name;
    Color color;
};
/// The first is the note's colour at creation.
constexpr Swatch kSwatches[] = {{"Yellow", Color::Rgb(0xF6E27A)},
                                {"Pink", Color::Rgb(0xF4A6C1)},
                                {"Sky", Color::Rgb(0x9FD3F0)},
                                {"Mint", Color::Rgb(0xA9E4C0)}};
// An icon too is stored and sent by its index, so 1 means heart in saved notes and -1 means none.
// The names double as menu item names and as the keys for MenuIcon.
constexpr const char* kIcons[] = {"star", "heart", "flag", "lightbulb"};
// Node names, by which BuildStickyNote finds the buttons again to bind them; a name changed here
// must change in its comparisons as well. kEditLabels runs parallel, entry by entry.
constexpr const char* kEditButtons[] = {"Start", "Stop", "Clear", "Delete", "Undo", "Redo", "Key"};
/// What the buttons say: the first starts a dictation, and the key button lets the keyboard write on the note.
constexpr const char* kEditLabels[] = {"Dictate", "Stop", "Clear", "Delete", "Undo", "Redo", "Type"};

/// The grain of the paper, faint: the note's detail albedo at creation, which a picture replaces for a while.
std::shared_ptr<Texture> DrawPaper() {
    constexpr int kSide = 64;
    Image image = Image::Filled(kSide, kSide, kWhite);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // The remainder runs from 0 to 4, so the grain lies between 0.97 and 1. For x = 1, y =
            // 0 it is 7 % 5 = 2, which gives 0.97 + 0.03 * 2 / 4 = 0.985. No random number is
            // involved, so the paper comes out the same on every run.
            const float grain = 0.97f + 0.03f * float((x * 7 + y * 13) % 5) / 4;
            image.Set(x, y, Color{grain, grain, grain, 1});
        }
    }
    auto texture = std::make_shared<Texture>(std::move(image), true);
    texture->name = kPaperTexture;
    return texture;
}

// The shader and the paper it names must be registered before a note is built. The detail mask
// starts black, as _setIcon leaves it when no icon is chosen, and the base colour is that of
// swatch 0, matching the _setColor(0) at the note's creation.
std::shared_ptr<Material> StickyMaterial() {
    auto material = Material::Create(kStickyShader, kSwatches[0].color);
    material->SetTexture("_DetailAlbedoMap", scene::LoadResource<Texture>(kPaperTexture));
    material->SetTexture("_DetailMask", Texture::Black());
    return material;
}

TextRenderer& AddNoteText(Node& root, const char* name, float z, Quat rotation) {
    TextRenderer& text = theme::AddLabel(root, name, "", {0, -0.006f, z},
                                         {.size = 0.014f,
                                          .color = theme::kInk,
                                          .align = Align::Left,
                                          .box = {kStickySize.x - 0.022f, kStickySize.y - 0.036f},
                                          .verticalAlign = VerticalAlign::Top});
    text.GetNode().SetLocalRotation(rotation);
    // Empty text has nothing to draw; ToolSticky::_updateStickyTextRendering switches the renderer
    // on once there is text.
    text.SetEnabled(false);
    return text;
}

/// The dictation's text buttons on a small card below the note.
Node& AddEditPanel(Node& root) {
    using canvas::Place;
    Node& panel = canvas::AddCanvas(root, "EditPanel", {300, 86}, {0, -kStickySize.y / 2 - 0.047f, -0.004f}).GetNode();
    Node& card = canvas::AddCard(panel).GetNode();
    for (int i = 0; i < 7; ++i) {
        // Four buttons stand in the upper row and three in the lower, 72 units apart. Button 5,
        // Redo, has column 5 % 4 = 1, so x = -108 + 72 = -36 and y = -20.
        const float x = -108 + float(i % 4) * 72, y = i < 4 ? 20 : -20;
        canvas::Button& button = canvas::AddButton(card, kEditButtons[i], kEditLabels[i], Place::At({x, y}, {66, 32}));
        if (button.label) button.label->style.size = 13;
    }
    return panel;
}

}  // namespace

// The order matters: meshes, texts, menu and panel come first, because the components further down
// take references to them. The dictation's text buttons are bound here, the others by the
// components that are given them.
void BuildStickyNote(Node& root) {
    auto& tool = root.Add<room::ToolInstance>();
    tool.toolType = room::ToolInstance::ToolTypeEnum::Sticky;
    objects::AddSharedGrab(root);
    root.Add<interaction::SnapOnSpawn>();
    root.Add<room::VRParentContainer>().myChildType = model::VRParentObjectType::Sticky;
    physics::AddBoxCollider(root, {kStickySize.x, kStickySize.y, kThickness});

    // Both faces share the one material; the low one is the back.
    const std::shared_ptr<Material> paper = StickyMaterial();
    MeshRenderer& front = AddMesh(root.AddChild("Sticky", {0, 0, -kThickness / 2}), shapes::Quad(kStickySize), paper);
    MeshRenderer& back = AddMesh(root.AddChild("Sticky Low", {0, 0, kThickness / 2}, Euler(0, 180, 0)),
                                 shapes::Quad(kStickySize), paper);
    TextRenderer& textFront = AddNoteText(root, "Sticky Text", -kThickness / 2 - 0.004f, {});
    TextRenderer& textBack = AddNoteText(root, "Sticky Text Back", kThickness / 2 + 0.004f, Euler(0, 180, 0));
    TextRenderer& language =
        theme::AddLabel(root, "Language", "", {-kStickySize.x / 2 + 0.012f, kStickySize.y / 2 - 0.012f, -0.004f},
                        {.size = 0.009f, .color = theme::kInk, .align = Align::Left, .weight = FontWeight::Medium});
    // On the back face, turned away from the reader. It serves twice below: as the tip of the hold
    // and as the ray origin of the snapping.
    Node& rayOrigin = root.AddChild("RayOrigin", {0, 0, kThickness / 2});

    // The menu opens to the note's right, from the button in its lower right corner.
    widgets::MenuView& menu =
        widgets::AddMenu(root, "Menu", {kStickySize.x / 2 + 0.085f, 0, -0.006f}, kMenuItemSize, 4);
    menu.isRemoteMenu = true;
    menu.noInteractionCloseTime = menu.autoCloseTime = 12;
    auto& record = widgets::AddMenuToggle(menu, "Record", {.icon = "microphone", .color = theme::kTeal});
    auto& screenshots = widgets::AddMenuButton(menu, "Screenshots", {.icon = "monitor"});
    auto& images = widgets::AddMenuButton(menu, "Images", {.icon = "image"});
    auto& remove = widgets::AddMenuButton(menu, "Delete", {.icon = "delete", .color = theme::kDanger});
    std::vector<widgets::ColorSwatchButton> colors;
    for (const Swatch& swatch : kSwatches) {
        widgets::MenuButtonSwatch& item = widgets::AddMenuSwatch(menu, swatch.name, swatch.color);
        // The group is written to the list's last entry, so this must directly follow the adding
        // of the swatch.
        if (auto* entry = &menu.itemObjects.back()) entry->group = widgets::MenuViewItemGroup::GroupB;
        widgets::ColorSwatchButton& choice = colors.emplace_back();
        choice.color = swatch.color;
        choice.button = item.Get<interaction::Button>();
        choice.swatchButton = item;
    }
    std::vector<IconButton> icons;
    for (const char* name : kIcons) {
        auto& item = widgets::AddMenuToggle(menu, name, {.icon = name, .group = widgets::MenuViewItemGroup::GroupC});
        IconButton& choice = icons.emplace_back();
        choice.iconDefault = choice.iconActive = widgets::MenuIcon(name);
        choice.button = item.Get<interaction::Button>();
        choice.iconButton = item;
    }
    // It hangs on the root, not in the menu, so closing the menu does not take away the button
    // that opens it again.
    auto& opener = interaction::AddButton(
        root, "MenuButton", {.icon = "dots-horizontal", .size = {0.026f, 0.026f}, .color = theme::kCard, .round = true},
        {kStickySize.x / 2 - 0.018f, -kStickySize.y / 2 + 0.018f, -kThickness / 2});
    Node& panel = AddEditPanel(root);
    media::AddCoverflowSpawner(root.AddChild("MediaLists", {0, 0.08f, -0.01f})).upOffset = 0.3f;

    // Hands take the note by its paper; the menu and its buttons neither push nor are grabbed.
    auto& thing = *root.Get<toolkit::Interactable>();
    // This has to wait until menu, panel and opener are complete: it goes over the colliders that
    // exist now, and one added to them later would stay solid and grabbable.
    for (Node* part : {&menu.GetNode(), &panel, &opener.GetNode()}) {
        for (const Ref<physics::Collider>& collider : part->GetAllInChildren<physics::Collider>(scene::Search::All)) {
            collider->SetTrigger();
            thing.ignoredColliders.push_back(collider);
        }
    }
    // Its back goes onto a board: the desktop's hand presses it there with the left button, as it does a pen's nib.
    thing.GetHold().tip = rayOrigin;

    root.Add<objects::SnappableObject>([&](objects::SnappableObject& snappable) {
        snappable.rayOrigin = rayOrigin;
        snappable.snapAxis = model::AxisEnum::Forward;
    });
    root.Add<interaction::VRTK_GrabbableObject>();

    auto& speech = root.Add<StickyNoteSpeechInput>([&](StickyNoteSpeechInput& input) {
        input.buttonRecording = record.Get<interaction::Button>();
        input.buttonRecordingAbstract = record;
    });
    // The template's own bindings of the text buttons; the key button's is changed by the dictation while typing.
    for (const Ref<canvas::Button>& button : panel.GetAllInChildren<canvas::Button>(scene::Search::All)) {
        // The node names come from kEditButtons and are distinct, so a button matches one of the
        // tests at most. A button with another name stays unbound, without an error.
        const std::string& name = button->GetNode().name;
        if (name == "Start") button->OnClick.Add(&speech, &StickyNoteSpeechInput::StartRecording);
        if (name == "Stop") button->OnClick.Add(&speech, &StickyNoteSpeechInput::StopRecording);
        if (name == "Clear") button->OnClick.Add(&speech, &voice::TextInputTarget::Clear);
        if (name == "Delete") button->OnClick.Add(&speech, &voice::TextInputTarget::Delete);
        if (name == "Undo") button->OnClick.Add(&speech, &voice::TextInputTarget::Undo);
        if (name == "Redo") button->OnClick.Add(&speech, &voice::TextInputTarget::Redo);
        if (name == "Key") {
            button->OnClick.Add(&speech, &StickyNoteSpeechInput::StartTyping);
            speech._buttonEditImage = button->Get<canvas::Image>();
        }
    }

    // A video plays on the front face.
    auto& speaker = root.Add<audio::AudioSource>([](audio::AudioSource& source) { source.spatialBlend = 1; });
    // The player draws on the front renderer alone and sends its sound to the speaker on the root,
    // whose spatialBlend of 1 makes the sound come from the note's place.
    auto& player = root.Add<video::FramePlayer>([&](video::FramePlayer& each) {
        each.targetRenderer = front;
        each.audioOutput = speaker;
    });
    // A second audio source, on a child of its own. The playback gets this one, so what it does to
    // its source leaves the frame player's speaker alone.
    auto& kept = root.AddChild("Kept off").Add<audio::AudioSource>();
    root.Add<media::VRVideoPlayback>([&](media::VRVideoPlayback& playback) {
        playback.videoPlayer = player;
        playback.audioSource = kept;
    });
    root.Add<StickyNoteMediaDisplay>();

    // The last step, as it refers to parts from the whole function. The lists of colours and icons
    // are moved into the note, so the local ones are empty afterwards and must not be used again.
    root.Add<ToolSticky>([&](ToolSticky& note) {
        note.textField_A = textFront;
        note.textField_B = textBack;
        note.textField_Language = language;
        note.buttonRecording = record.Get<interaction::Button>();
        note.deleteButton = remove.Get<interaction::Button>();
        note.buttonStartRecording = widgets::MenuIcon("microphone");
        note.buttonStopRecording = widgets::MenuIcon("microphone-off");
        note.menuTransform = menu.GetNode();
        note.menuButton = opener;
        note.stickyRenderer = front;
        note.stickyRendererLow = back;
        note.colorButtons = std::move(colors);
        note.iconButtons = std::move(icons);
        note.buttonBrowserScreenshotsAll = screenshots.Get<interaction::Button>();
        note.buttonBrowserImagesAll = images.Get<interaction::Button>();
        note.editPanel = panel;
    });
}

Node& AddStickyDispenser(Node& parent, Vec3 position, float yaw) {
    Node& stand = parent.AddChild("Sticky Dispenser", position, Euler(0, yaw, 0));
    constexpr float kHeight = 0.95f;
    theme::AddShape(stand, "Post", shapes::Cylinder(0.035f, kHeight, 0.01f), theme::Wood(theme::kDarkWood),
                    {0, kHeight / 2, 0});
    theme::AddShape(stand, "Foot", shapes::Cylinder(0.16f, 0.03f, 0.01f), theme::Wood(theme::kDarkWood),
                    {0, 0.015f, 0});
    theme::AddShape(stand, "Top", shapes::Slab({0.2f, 0.03f, 0.2f}, 0.02f, 0.006f), theme::Wood(),
                    {0, kHeight + 0.015f, 0});
    physics::AddBoxCollider(stand, {0.2f, kHeight + 0.03f, 0.2f}, {0, (kHeight + 0.03f) / 2, 0});
    // A stack of notes on top, which is the button: pressed from above.
    Node& source = stand.AddChild("Source", {0, kHeight + 0.03f, 0});
    theme::AddBlock(source, "Stack", {0.12f, 0.03f, 0.12f}, theme::Matte(kSwatches[0].color), {0, 0.015f, 0});
    theme::AddIcon(source, "Plus", "plus", 0.06f, {0, 0.031f, 0}, theme::kInk)
        .GetNode()
        .SetLocalRotation(Euler(90, 0, 0));
    // Low, so that a hand at the panel of a note that still hovers above does not press it.
    physics::AddBoxCollider(source, {0.12f, 0.035f, 0.12f}, {0, 0.0175f, 0}).SetTrigger();
    source.Add<interaction::Button>();
    source.Add<interaction::ButtonPointerTrigger>();
    source.Add<StickNoteSource>([](StickNoteSource& dispenser) {
        dispenser.StickyPrefab = ToolSticky::kTemplate;
        dispenser.StickyDimensions = {0.09f, 0.09f, 0.04f};
    });
    theme::AddLabel(stand, "Caption", "Notes", {0, kHeight - 0.05f, -0.04f}, {.size = 0.03f, .color = theme::kInk});
    return stand;
}

// The interactable goes on first, because AddStickyPadParts reaches into it without a test.
Node& AddStickyPad(Node& parent, Vec3 position, float yaw) {
    Node& pad = parent.AddChild("Sticky Pad", position, Euler(0, yaw, 0));
    pad.Add<toolkit::Interactable>();
    AddStickyPadParts(pad);
    return pad;
}

void AddStickyPadParts(Node& pad) {
    theme::AddBlock(pad, "Block", {0.16f, 0.025f, 0.16f}, theme::Matte(kSwatches[0].color), {0, 0.0125f, 0});
    theme::AddBlock(pad, "Top", {0.155f, 0.002f, 0.155f}, theme::Matte(kSwatches[1].color), {0, 0.026f, 0});
    physics::AddBoxCollider(pad, {0.16f, 0.027f, 0.16f}, {0, 0.0135f, 0});
    auto& remove = interaction::AddButton(
        pad, "Delete", {.icon = "delete", .size = {0.026f, 0.026f}, .color = theme::kDanger, .round = true},
        {0.1f, 0.01f, 0});
    remove.GetNode().SetLocalRotation(Euler(90, 0, 0));
    // Above the top sheet a hand takes a note; a hand that reaches there from above does not touch the pad.
    Node& spawner = pad.AddChild(ToolStickyBlock::kSpawnerName, {0, 0.065f, 0});
    // The trigger is 0.07 m high around 0.065 m, so it spans 0.03 to 0.1 m and leaves 3 mm to the
    // sheet below.
    physics::AddBoxCollider(spawner, {0.15f, 0.07f, 0.15f}).SetTrigger();
    // Otherwise the pad itself could be grabbed from within the zone that is meant for taking a
    // note.
    pad.Get<toolkit::Interactable>()->ignoredColliders.push_back(spawner.Get<physics::Collider>());
    pad.Add<ToolStickyBlock>()._deleteButton = remove;
}

// Shader and paper go in first, since StickyMaterial asks for both by name. The component names
// are plain strings, given one by one and independent of the class names, so renaming a class
// leaves its registered name as it is.
void RegisterStickyNotes() {
    RegisterShader({.name = kStickyShader,
                    .properties = {{"_DetailAlbedoMap", Texture::White()},
                                   {"_DetailMask", Texture::Black()},
                                   {"_DetailPicture", 0.f}},
                    .surface = kStickySurface});
    scene::RegisterResource<Texture>(kPaperTexture, DrawPaper);
    using scene::RegisterComponent;
    RegisterComponent<ToolSticky>("ToolSticky");
    RegisterComponent<StickyManager>("StickyManager");
    RegisterComponent<StickNoteSource>("StickNoteSource");
    RegisterComponent<StickyNoteSpeechInput>("Sticky.StickyNoteSpeechInput");
    RegisterComponent<StickyNoteMediaDisplay>("StickyNoteMediaDisplay");
    RegisterComponent<StickyPictureTest>("StickyPictureTest");
    RegisterComponent<ToolStickyBlock>("ToolStickyBlock");
    tooling::ToolKinds::Current().AddSaved<ToolSticky>(ToolSticky::kTemplate, BuildStickyNote);
}

}  // namespace atrium::drawing
