/*
 * Builds the desktop view of the avatar editor: a camera behind the avatar and a screen canvas
 * with the menu, scroll lists, colour pickers and command buttons. The editor scene is requested
 * first, then the controls are made, and UiHandler is added after the containers and pickers it
 * refers to. Clicks look up the app's handlers at that moment and do nothing when one they need is
 * absent. DesktopViewer waits for the app to start, switches it to desktop mode and then disables
 * itself.
 */
#include "people/editor/ui/EditorViewerScene.h"

#include "people/avatar_api/convert/AvatarConverter.h"
#include "people/editor/api/AvatarApiHandler.h"
#include "people/editor/app/AppHandler.h"
#include "people/editor/app/AvatarEditorLoader.h"
#include "people/editor/app/EditorScene.h"
#include "people/editor/look/JsonHandler.h"
#include "people/editor/mirrorpanel/AvatarPresetButton.h"
#include "people/editor/shaders/ShaderHandler.h"
#include "people/editor/ui/UiHandler.h"
#include "people/editor/widgets/ColorWidgets.h"
#include "people/editor/widgets/SwitchWidgets.h"
#include "people/editor/widgets/WidgetTemplates.h"
#include "platform/canvas/Build.h"
#include "platform/canvas/Controls.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/ScrollView.h"
#include "platform/canvas/Text.h"
#include "platform/graphics/LodGroup.h"
#include "platform/graphics/theme/Theme.h"

namespace atrium::editor {

// The order here is the order of the menu's buttons, with the shop's entries after them. Each
// string is also the key that a click passes to MenuButtonPressed, so a new wording for the screen
// belongs in the label table of the builder.
const std::vector<std::string> DesktopViewer::kMenu = {"Skin",
                                                       "Hair",
                                                       "Head",
                                                       "Face",
                                                       "Body",
                                                       "Makeup",
                                                       "Haircut",
                                                       "Headwear",
                                                       "Eyewear",
                                                       "Cloth",
                                                       UiHandler::kClothFabrics};

namespace {

/// A row's button: the look's name, which loads it as a preset, an identity or a style snap.
void AddLookButton(scene::Node& button, AvatarPresetButtonMode mode, const std::string& name,
                   std::shared_ptr<graphics::Texture> image, const model::AvatarPreset& look) {
    // With an image the height of 112 is the picture's 80, a gap of 2 and the button's 30. Without
    // one only the button's 30 remains.
    button.GetOrAdd<canvas::RectTransform>().SetPlace(canvas::Place::Sized({96, image ? 112.f : 30.f}));
    if (image) canvas::AddPicture(button, "Preview", canvas::Place::TopLeft(0, 0, {96, 80}), image, 6);
    // An identity or a snap saved without a name is called by its kind and its place in the list.
    const std::string title = !look.name.empty() || mode == AvatarPresetButtonMode::Preset
                                  ? (look.name.empty() ? name : look.name)
                                  : fmt::format("{} {}", mode == AvatarPresetButtonMode::Style ? "Snap" : "Identity",
                                                button.SiblingIndex() + 1);
    // A nameless snap that is the fourth child of its container has sibling index 3 and is titled
    // "Snap 4". A nameless preset takes the name passed in instead.
    canvas::Button& load =
        canvas::AddButton(button, "Load", title, canvas::Place::TopLeft(0, image ? 82 : 0, {96, 30}));
    // The look is captured by value, so the button still has its data after the caller's object is
    // gone. The handlers are fetched at click time, as they may not exist yet when the row is
    // made.
    load.OnClick.Add(Ref<canvas::Button>(load), [mode, look] {
        const Ref<AvatarApiHandler> api = AvatarApiHandler::Instance();
        const Ref<AppHandler> app = AppHandler::Instance();
        if (!api || !app) return;
        switch (mode) {
            // The conversion gets a copy of its own, so whatever it changes there, the look kept
            // by the button is the same at the next click.
            case AvatarPresetButtonMode::Preset: {
                model::AvatarPreset converted = look;
                app->LoadAvatarPrefab(avatar_api::AvatarConverter::ConvertAvatar(converted));
                break;
            }
            // Only the uid of the stored look is used: the identity itself is requested again from
            // the API.
            case AvatarPresetButtonMode::Identity: api->Run(api->GetIdentityLatest(look.uid)); break;
            // A snap is requested by two uids, the current identity's and its own, so it needs the
            // JsonHandler that holds the current identity.
            case AvatarPresetButtonMode::Style:
                if (const Ref<JsonHandler> json = JsonHandler::Instance())
                    api->Run(api->GetStyle(json->currentAvatarIdentityObj.uid, look.uid));
                break;
        }
    });
}

}  // namespace

// Returns early each frame until the app exists and has started, then applies the desktop settings
// in a single pass.
void DesktopViewer::OnUpdate() {
    const Ref<AppHandler> app = AppHandler::Instance();
    if (!app || !app->HasStarted()) return;
    app->isVrMode = false;
    app->isEditor = true;
    // The copy beside the mirror is the headset's: with VR mode off nothing dresses it.
    if (app->localAvatarEditor) app->localAvatarEditor->SetActive(false);
    // Hands the scalp hair switches the material that the ShaderHandler holds, which is why this
    // waits for the running editor and isn't done in the builder.
    if (hairOnSkin && ShaderHandler::Instance()) hairOnSkin->avatarMaterial = ShaderHandler::Instance()->avatarMaterial;
    // Ends the polling, so the mode flags and the hidden avatar copy aren't forced again on later
    // frames.
    SetEnabled(false);
}

// Keep the order of the steps: the pickers come before the gradient and UiHandler, which take them
// by index, and the scroll views come before UiHandler, which takes their content nodes.
void BuildEditorViewerScene(scene::Node& root) {
    LoadEditorScene("AvatarEditor");
    DesktopViewer& viewer = root.AddChild("Viewer").Add<DesktopViewer>();
    // Behind the editor's avatar, at the mirror, which shows it; the panel covers the left of the screen.
    const Quat turn = Euler(0, kEditorYaw, 0);
    // The offsets are in the editor's own axes and are turned by its yaw before they are added, so
    // the view follows if the editor's place or yaw changes. The eye is 0.9 behind the place and
    // the target 1.6 in front of it, so over a depth of 2.5 the view drops by 0.25 and crosses 0.5
    // sideways.
    scene::Node& eye = root.AddChild("ViewerCamera", kEditorPlace + turn * Vec3(0.25f, 1.55f, -0.9f));
    eye.tag = "MainCamera";
    eye.LookAt(kEditorPlace + turn * Vec3(-0.25f, 1.3f, 1.6f));
    auto& camera = eye.Add<graphics::Camera>();
    camera.fieldOfView = 45;
    camera.clear = graphics::Clear::Color;
    camera.background = graphics::theme::kLinen;
    // Takes the UI layer's bit out of the full mask, so this camera draws the other layers only.
    camera.cullingMask = scene::kAllLayers & ~scene::MaskOf(scene::layer::kUi);
    canvas::Canvas& canvas = canvas::AddScreenCanvas(root, "ViewerCanvas", 10);
    canvas::AddCard(canvas.GetNode(), "Panel", canvas::Place::TopLeft(16, 16, {400, 680}));
    // Eight cells of 96 with seven gaps of 6 take 810 of the 830 width, and three rows of 34 with
    // two gaps take 114 of the 120 height. That gives room for 24 entries before the grid outgrows
    // its place.
    scene::Node& menu =
        canvas::AddGrid(canvas.GetNode(), "Menu", {96, 34}, canvas::Place::TopLeft(430, 16, {830, 120}), 6).GetNode();
    // Inset by 10 on each side of the panel's card: 26 is 16 + 10, and 380 by 660 is 400 by 680
    // less 20 each way.
    canvas::ScrollView& scroll =
        canvas::AddScrollView(canvas.GetNode(), "ConfigPanel", canvas::Place::TopLeft(26, 26, {380, 660}), 4);
    // The user's identities and style snaps down the right, the presets along the bottom.
    canvas::ScrollView& identities = canvas::AddScrollView(canvas.GetNode(), "Identities",
                                                           canvas::Place::Pinned({1, 1}, {-132, -110}, {110, 560}), 6);
    // Both lists are pinned to the top right corner. This one ends 16 from the edge and is 110
    // wide, so the identities beside it end at 16 + 110 + 6 = 132. A change of width here must
    // also move that offset.
    canvas::ScrollView& styles =
        canvas::AddScrollView(canvas.GetNode(), "Styles", canvas::Place::Pinned({1, 1}, {-16, -110}, {110, 560}), 6);
    // The row is as high as a look button with a picture, 112. It has no scroll view, so the row
    // node itself serves as the container for the presets.
    scene::Node& presets =
        canvas::AddRow(canvas.GetNode(), "Presets", canvas::Place::Pinned({0.5f, 0}, {0, 16}, {820, 112}), 6).GetNode();
    // The config panel's scroll view says which part its sliders edit.
    scroll.GetNode().Add<ScrollRectScript>([&](ScrollRectScript& part) {
        part.bodyPartName = "Config";
        part.sliderContainer = scroll.content->GetNode();
    });
    // Below the pickers: the hair that the skin draws on the scalp, on or off, its box lit while it is on.
    scene::Node& hairCard =
        canvas::AddCard(canvas.GetNode(), "HairOnSkin", canvas::Place::TopLeft(430, 424, {240, 52})).GetNode();
    scene::Node& hair = canvas::AddColumn(hairCard, "Rows", canvas::Place::Fill(8)).GetNode();
    auto& hairElement = hair.Add<ShaderHairElement>();
    canvas::Toggle& topside = canvas::AddToggle(hair, "TopsideHair", "Hair line on the skin");
    topside.GetNode().Add<ToggleMod>();
    hairElement.shaderHairTogglesList.push_back(topside.GetNode().Add<ShaderHairToggles>(
        [&](ShaderHairToggles& toggle) { toggle.shaderName = "_TopsideHair"; }));
    // Lets DesktopViewer reach the switches later, when the skin material can be handed over.
    viewer.hairOnSkin = hairElement;
    const std::vector<Ref<ColorPickerUiElement>> pickers = AddColorPickers(canvas.GetNode());
    // The pickers share one rectangle, which ends at 150 + 260 = 410, just above the card of the
    // scalp hair at 424. A taller picker would cover that card.
    for (const Ref<ColorPickerUiElement>& picker : pickers)
        picker->GetNode().Get<canvas::RectTransform>()->SetPlace(canvas::Place::TopLeft(430, 150, {240, 260}));
    // Beside them: the hair's four colours, each opening the hair picker.
    scene::Node& gradientCard =
        canvas::AddCard(canvas.GetNode(), "HairGradient", canvas::Place::TopLeft(430, 484, {240, 92})).GetNode();
    // The table pairs the address of each button field with a name, so the loop can create a
    // button and store it in the element in one step.
    auto& gradient = gradientCard.Add<GradientUiElement>([&](GradientUiElement& element) {
        element.nameText = canvas::AddText(gradientCard, "Name", "", canvas::Place::TopLeft(10, 6, {220, 22}));
        const std::pair<Ref<canvas::Button>*, const char*> buttons[] = {{&element.colorHairDepthBtn, "Depth"},
                                                                        {&element.colorHairMainBtn, "Main"},
                                                                        {&element.colorHairDetailBtn, "Detail"},
                                                                        {&element.colorTopFineBtn, "TopFine"}};
        // The left edges come out at 10, 66, 122 and 178. The last button ends at 228, inside the
        // card's width of 240.
        for (int i = 0; auto [button, name] : buttons) {
            // The button's own face shows the colour picked for it.
            *button = canvas::AddButton(gradientCard, name, "",
                                        canvas::Place::TopLeft(10 + float(i++) * 56, 32, {50, 50}), kWhite);
        }
    });
    // Called after the setup above has filled in the name text and the four buttons. Picker 5 is
    // the same one that UiHandler gets as its hair picker.
    gradient.Init("Hair gradient", GradientUiElement::GradientUiMode::FourColors, pickers[5]);
    // The editor's own commands: a random face, hair, glasses and beard; everything back to its default; the mirror
    // avatar's level of detail, forced to each of its levels in turn; quit.
    scene::Node& commands =
        canvas::AddColumn(canvas.GetNode(), "Commands", canvas::Place::TopLeft(684, 424, {120, 196}), 8).GetNode();
    // This helper refers to the column by reference and is for use inside this function only. The
    // click handler it registers holds its own copies of the button reference and the action,
    // since it runs long after the builder has returned.
    const auto command = [&](const char* name, const char* label,
                             std::function<void(AppHandler&, canvas::Button&)> run) {
        canvas::Button& button = canvas::AddButton(commands, name, label, canvas::Place::Sized({120, 36}));
        const Ref<canvas::Button> self = button;
        button.OnClick.Add(self, [self, run = std::move(run)] {
            if (const Ref<AppHandler> app = AppHandler::Instance(); app && self) run(*app, *self);
        });
    };
    command("Random", "Random look", [](AppHandler& app, canvas::Button&) { app.RandomAll(); });
    command("Reset", "Reset all", [](AppHandler& app, canvas::Button&) { app.ResetAll(); });
    command("Detail", "Detail 0", [](AppHandler& app, canvas::Button& button) {
        // An empty list of levels has to leave here, as the next line would otherwise divide by
        // zero.
        if (!app.avatarLodGroup || app.avatarLodGroup->levels.empty()) return;
        // Wraps round after the last level: with three levels, state 2 gives (2 + 1) % 3 = 0. The
        // label then shows the level just asked for.
        const int next = (app.currentLodState + 1) % int(app.avatarLodGroup->levels.size());
        app.LoadAvatarLod(next);
        if (button.label) button.label->text = fmt::format("Detail {}", next);
    });
    command("Quit", "Quit", [](AppHandler& app, canvas::Button&) { app.ApplicationQuit(); });
    root.AddChild("UiHandler").Add<UiHandler>([&](UiHandler& handler) {
        handler.configPanelContent = scroll.content->GetNode();
        handler.avatarIdentityContainer = identities.content->GetNode();
        handler.avatarStyleContainer = styles.content->GetNode();
        handler.avatarPresetContainer = presets;
        handler.scrollRectIdentity = identities;
        handler.scrollRectStyle = styles;
        // UiHandler is given the function itself, so the layout of a look's row stays in this
        // file.
        handler.avatarPresetButton = AddLookButton;
        // Skin, eyes, lips, lipstick, make-up, hair, key colour, cloth, nails, subsurface.
        handler.cpSkin = pickers[0];
        handler.cpEye = pickers[1];
        handler.cpLip = pickers[2];
        handler.cpLipstick = pickers[3];
        handler.cpMakeUp = pickers[4];
        handler.cpHair = pickers[5];
        handler.cpKeyColor = pickers[6];
        handler.cpCloth = pickers[7];
        handler.cpNail = pickers[8];
        // The pickers are told apart by position alone. AddColorPickers must return at least ten
        // of them in this order, or a part would be edited with another part's picker.
        handler.cpSSS = pickers[9];
    });
    // A local copy, so adding the shop's entries leaves the shared menu list as it is.
    std::vector<std::string> entries = DesktopViewer::kMenu;
    entries.insert(entries.end(), UiHandler::kShopMenu.begin(), UiHandler::kShopMenu.end());
    for (const std::string& entry : entries) {
        // The shop's grids by what they sell.
        static const std::map<std::string, std::string> kLabels = {{UiHandler::kClothFabrics, "Fabrics"},
                                                                   {"LipstickPreset", "Lipsticks"},
                                                                   {"HaircolorPreset", "Hair dyes"},
                                                                   {"HaircutPreset", "Cuts"},
                                                                   {"ClothPreset", "Shirts"},
                                                                   {"NailpaintPreset", "Nail paint"},
                                                                   {"HeadWearPreset", "Hats"},
                                                                   {"EyeWearPreset", "Glasses"}};
        // An entry without a label is shown under its own key: "HeadWearPreset" reads "Hats",
        // while "Skin" stays "Skin".
        const auto named = kLabels.find(entry);
        const std::string label = named == kLabels.end() ? entry : named->second;
        canvas::Button& button =
            canvas::AddButton(menu, entry, label, canvas::Place::Sized({96, 34}), graphics::theme::kTeal);
        // Passes the key on and not the label, so labels can change without touching what the menu
        // opens.
        button.OnClick.Add(Ref<canvas::Button>(button), [entry] {
            if (const Ref<AppHandler> app = AppHandler::Instance()) app->MenuButtonPressed(entry);
        });
    }
}

}  // namespace atrium::editor
