// The canvas' controls, on a panel in the room and on the screen.

#include "platform/canvas/Build.h"
#include "platform/canvas/Pointer.h"
#include "platform/graphics/Rendering.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/scene/Template.h"
#include "tests/stage/Stage.h"
#include "tests/tour/Tour.h"

namespace atrium::tour {
namespace {

using namespace canvas;
using scene::Node;
namespace theme = graphics::theme;

// A picture one pixel wide that blends from amber in row 0 to teal in row 63. Dividing by 63, not
// 64, makes the last row reach pure teal.
std::shared_ptr<graphics::Texture> Dusk() {
    graphics::Image image = graphics::Image::Filled(1, 64, kWhite);
    for (int y = 0; y < image.height; ++y) image.Set(0, y, Lerp(theme::kAmber, theme::kTeal, float(y) / 63));
    auto texture = std::make_shared<graphics::Texture>(std::move(image));
    // With a repeating texture, filtering at the edges would mix the first row with the last and
    // draw a thin line of the wrong colour.
    texture->wrap = graphics::Wrap::Clamp;
    return texture;
}

// Fills each control with a value, so that the pictures show it in use and not only in its empty
// state.
void AddForm(Node& column) {
    AddTextInput(column, "Name", "Your name").SetText("Mira Okafor");
    AddTextInput(column, "Password", "Password", kRowPlace, InputKind::Password);
    AddDropdown(column, "Quality", {"Battery saver", "Balanced", "Best looks"}).SetValue(1);
    AddSlider(column, "Volume").SetValue(0.65f);
    AddToggle(column, "Tags", "Show name tags").SetOn(true);
    Node& stance = AddRow(column, "Stance").GetNode();
    // The group sits on the row and is handed to both toggles, which makes them one choice.
    auto& group = stance.Add<ToggleGroup>();
    AddToggle(stance, "Standing", "Standing", Place::Sized({120, 28}), group).SetOn(true);
    AddToggle(stance, "Seated", "Seated", Place::Sized({120, 28}), group);
    Node& buttons = AddRow(column, "Buttons").GetNode();
    // A braced list is evaluated from left to right, so Cancel is created first and comes first in
    // the row. Both get the same flexible share and so divide the row's spare width equally.
    for (Button* button : {&AddButton(buttons, "Cancel", "Cancel"),
                           &AddButton(buttons, "Save", graphics::Icon("check") + " Save", kRowPlace, theme::kTeal)}) {
        button->GetNode().Add<LayoutElement>().flexible = 1;
    }
}

void AddShowcase(Node& column) {
    Node& grid = AddGrid(column, "Images", {64, 64}).GetNode();
    AddPicture(grid, "Picture", {}, Dusk(), 10);
    Image& ring = AddImage(grid, "Ring", {}, theme::kAmber, 32);
    ring.borderWidth = 7;
    // Only 0.7 of the turn is drawn, an arc of 252 degrees, so that the picture shows a partly
    // filled ring.
    ring.fillMethod = FillMethod::Radial;
    ring.fillAmount = 0.7f;
    AddIcon(AddImage(grid, "Tile", {}, theme::kControl, 10).GetNode(), "Icon", "microphone", Place::Sized({32, 32}));
    Node& locked = AddButton(grid, "Locked", "Off").GetNode();
    // The group is put on the button's own node, so that it dims and locks this button and leaves
    // the rest of the grid alone.
    auto& group = locked.Add<CanvasGroup>();
    group.interactable = false;
    group.alpha = 0.5f;
    AddProgressBar(column, "Download", Place::Sized({0, 8})).fillAmount = 0.4f;
    AddText(column, "Heading", "Recent workspaces", {}, kCaption);
    auto& list = AddScrollView(column, "List");
    // Lets the list take the height that the fixed rows above leave in the column.
    list.GetNode().Add<LayoutElement>().flexible = 1;
    for (const char* name : {"Studio", "Design review", "Workshop", "Roof garden", "Library", "Town hall", "Archive"}) {
        // The buttons go under the list's content, the part that moves when it scrolls, and not
        // under the list's own node.
        AddButton(list.content->GetNode(), name, name);
    }
}

void AddSettings(Node& parent) {
    Node& card = AddCard(parent, "Card", Place::Sized({640, 412})).GetNode();
    AddText(card, "Title", "Settings", Place::Top(20, 32, 24), kHeading);
    // The insets leave two equal columns in the 640 wide card: the form runs from 24 to 304 and
    // the showcase from 336 to 616, each 280 wide with 32 between them.
    AddForm(AddColumn(card, "Form", Place::Fill(24, 68, 336, 24), 12).GetNode());
    AddShowcase(AddColumn(card, "Showcase", Place::Fill(336, 68, 24, 24), 12).GetNode());
}

}  // namespace

void Controls(Album& album) {
    test::Stage stage;
    Node& room = scene::Build("Room", [](Node& root) {
        theme::AddDaylight(root);
        theme::AddFloor(root, {10, 10});
        theme::AddSlatWall(root, {10, 3.4f}, {0, 0, 4});
        AddSettings(AddCanvas(root, "Panel", {640, 412}, {0, 1.4f, 0.5f}).GetNode());
    });
    auto& camera = Node::Create("Camera").Add<graphics::Camera>();
    camera.GetNode().SetWorldPose({{0.08f, 1.44f, 0}, Euler(4, -8, 0)});
    stage.Step();
    graphics::SaveScreenshot(camera, album.Next("in-the-room"));

    // Hidden before the second card is built, so that only the one on the screen is in the next
    // picture.
    room.Find("Panel")->SetActive(false);
    Node& screen = AddScreenCanvas(room, "Screen").GetNode();
    AddSettings(screen);
    stage.Step();
    // Scrolled after the step, since a normalized position depends on the size of the laid-out
    // content. The searches start at the screen's node and so cannot reach the hidden panel's
    // controls.
    screen.GetInChildren<ScrollView>()->SetNormalizedPosition({0, 0.7f});
    screen.GetInChildren<Dropdown>()->Open();
    screen.GetInChildren<TextInput>()->Select();
    graphics::SaveScreenshot(camera, album.Next("on-the-screen"));
}

}  // namespace atrium::tour
