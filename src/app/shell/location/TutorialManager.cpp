/*
 * Builds the tutorial board and turns its pages. AddTutorialBoard fills the pictures and captions
 * from one table, so an index means the same page in both lists. A button press moves the slide
 * show, SetScreen changes the caption along with the picture, and the late update then sets which
 * buttons can be pressed.
 */
#include "app/shell/location/TutorialManager.h"

#include "platform/graphics/theme/Furniture.h"
#include "platform/graphics/theme/Theme.h"
#include "world/interaction/buttons/Build.h"

namespace atrium::shell {

using namespace graphics;

namespace {

struct Page {
    const char *icon, *title, *text;
    Color color;
};

constexpr Page kPages[] = {
    {"cursor-pointer", "Press", "Touch a button with your fingertip,\nor click it.", theme::kTeal},
    {"map-marker-radius", "Move", "Hold A or X, aim at the floor and let go. At a desk, walk with W, A, S and D.",
     theme::kClay},
    {"cube-outline", "Grab", "Reach for a thing and squeeze the grip to pick it up.", theme::kLeaf},
    {"account-multiple", "Meet", "Choose a workspace. What you leave there is still there next time.", theme::kControl},
};

// One texel wide and two high, the second 15% nearer to white: a channel of 0.4 becomes 0.49.
// Clamping keeps the two ends from blending into each other at the edges.
std::shared_ptr<Texture> Gradient(Color color) {
    Image image = Image::Filled(1, 2, color);
    image.Set(0, 1, Lerp(color, kWhite, 0.15f));
    auto texture = std::make_shared<Texture>(std::move(image), false);
    texture->wrap = Wrap::Clamp;
    return texture;
}

}  // namespace

void TutorialManager::OnCreate() {
    nextButton->OnPressCallback.Add(this, &TutorialManager::Next);
    previousButton->OnPressCallback.Add(this, &TutorialManager::Previous);
    ImageSlideShowManager::OnCreate();
}

void TutorialManager::SetScreen(int index) {
    ImageSlideShowManager::SetScreen(index);
    // The cast turns a negative index into a huge one, so a single comparison covers both ends. A
    // picture without a caption clears the text, so the previous page's words do not stay.
    if (captionText) captionText->text = size_t(index) < captions.size() ? captions[index] : "";
}

// Not within the press, which sets the button's state after its callbacks.
void TutorialManager::OnLateUpdate() {
    using interaction::ButtonState;
    auto offer = [](interaction::ButtonBase& button, bool offered) {
        // Nothing is set while the button already is as wanted. Setting Normal on each frame would
        // wipe out any other enabled state the button is in.
        if (offered == (button.State() != ButtonState::Disabled)) return;
        button.SetState(offered ? ButtonState::Normal : ButtonState::Disabled);
    };
    // With four pages, index 0 disables previousButton and index 3 disables nextButton.
    offer(*nextButton, CurrentScreenIndex < LastIndex());
    offer(*previousButton, CurrentScreenIndex > 0);
}

void TutorialManager::ListFields(Fields& fields) {
    ImageSlideShowManager::ListFields(fields);
    ATRIUM_FIELDS(nextButton, previousButton, captions, captionText);
}

TutorialManager& AddTutorialBoard(scene::Node& parent, Vec3 position, float yaw) {
    constexpr float kHeight = 1.4f;
    scene::Node& stand = parent.AddChild("Tutorial", position, Euler(0, yaw, 0));
    for (float x : {-0.35f, 0.35f}) {
        theme::AddBlock(stand, "Leg", {0.04f, kHeight, 0.04f}, theme::Wood(), {x, kHeight / 2, 0.04f});
    }
    theme::AddContactShadow(stand, {0.8f, 0.2f});
    scene::Node& board = stand.AddChild("Board", {0, kHeight, 0});
    theme::AddCard(board, "Card", {0.9f, 0.72f});
    auto addButton = [&](const char* name, const char* icon, float x) -> interaction::Button& {
        return interaction::AddButton(board, name, {.icon = icon, .size = {0.16f, 0.07f}, .round = true},
                                      {x, -0.29f, 0});
    };
    // The fields are filled in the callback given to Add, because OnCreate uses both buttons
    // without a check and needs them in place.
    return board.Add<TutorialManager>([&](TutorialManager& tutorial) {
        tutorial.screenRenderer = theme::AddPicture(board, "Screen", {0.84f, 0.55f}, {}, {0, 0.055f, 0}, 0.02f);
        // The caption shares the picture's centre and lies kLift in front of it, towards the
        // reader.
        tutorial.captionText =
            theme::AddLabel(board, "Caption", "", {0, 0.055f, -theme::kLift}, {.size = 0.036f, .box = {0.72f, 0.5f}});
        tutorial.previousButton = addButton("Previous", "chevron-left", -0.1f);
        tutorial.nextButton = addButton("Next", "chevron-right", 0.1f);
        for (const Page& page : kPages) {
            tutorial.tutorialScreens.push_back(Gradient(page.color));
            tutorial.captions.push_back(fmt::format("<size=400%>{}</size>\n<size=170%><b>{}</b></size>\n{}",
                                                    Icon(page.icon), page.title, page.text));
        }
    });
}

}  // namespace atrium::shell
