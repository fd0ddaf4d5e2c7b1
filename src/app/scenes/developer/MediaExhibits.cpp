/*
 * Builds two stands of framed screens on posts: a pair that shows one picture fitted and cropped,
 * and a board that steps through slides. AddScreen makes the frames, and the builders lay the
 * displays just in front of their faces. OnApproach then holds back the first load until a head
 * comes near, when it calls PicturesExhibit::Show or SlidesExhibit::Load. After that the panel's
 * buttons drive the same components, and the slide board reports back through a callback that
 * rewrites the status label.
 */
#include "app/scenes/developer/MediaExhibits.h"

#include "app/scenes/developer/Exhibit.h"
#include "foundation/api/ApiV2.h"
#include "foundation/model/media/MediaNode.h"
#include "platform/toolkit/rig/Rig.h"
#include "tools/display/config/PictureDisplay.h"
#include "tools/media/pictures/ImageDisplay.h"
#include "tools/media/slides/SlideshowBufferController.h"

namespace atrium::scenes {

using namespace graphics;
using media::ImageDisplay;
using scene::Node;

namespace {

constexpr Vec2 kScreen{0.96f, 0.54f}, kBoard{1.28f, 0.72f};
// Behind the panel, and low enough to leave the stand's title on the wall in view.
constexpr float kScreenHeight = 1.85f, kScreenDepth = 0.45f;

/// The demo's pictures of each shape.
constexpr const char* kPictures[] = {"Cloister", "Tower", "Pond"};
// Must match the files in the slideshow's folder, which Load asks for by number from 1.jpg to
// 3.jpg.
constexpr int kSlides = 3;

// Takes a bare name: "Tower" gives the path "/Workspaces/studio/images/Tower.jpg" and the file
// name "Tower.jpg". The full path is copied from FilePath, so the two agree.
std::shared_ptr<model::ImageNode> DemoPicture(const std::string& name) {
    auto node = std::make_shared<model::ImageNode>("/Workspaces/studio/images/" + name + ".jpg");
    node->FullFilePath = node->FilePath;
    node->FileName = name + ".jpg";
    return node;
}

/// A dark screen on a post, with its name on the chin of its frame.
Node& AddScreen(Node& stand, const std::string& name, Vec2 size, Vec3 middle) {
    Node& screen = stand.AddChild(name, middle);
    // The frame adds half a bezel on each side and above, and half a bezel plus the chin below.
    // Moving the block down by half the chin keeps the picture centred on the node.
    constexpr float kBezel = 0.03f, kChin = 0.05f, kDepth = 0.025f;
    theme::AddBlock(screen, "Bezel", {size.x + kBezel, size.y + kBezel + kChin, kDepth},
                    theme::Glossy(theme::kCharcoal), {0, -kChin / 2, kDepth / 2});
    theme::AddCard(screen, "Face", size, {0, 0, -0.001f}, theme::kWell);
    // How far the frame reaches below the middle. For a height of 0.54 it is 0.27 + 0.015 + 0.05 =
    // 0.335.
    const float bottom = size.y / 2 + kBezel / 2 + kChin;
    // Runs from the frame's lower edge down to the stand's origin. With the middle at 1.85 the
    // post is 1.85 - 0.335 = 1.515 long and centred 1.0925 below the middle. Its depth offset sets
    // it against the back of the frame.
    theme::AddBlock(screen, "Post", {0.05f, middle.y - bottom, 0.05f}, theme::Wood(),
                    {0, -(middle.y + bottom) / 2, kDepth + 0.025f});
    theme::AddLabel(screen, "Caption", name, {0, -size.y / 2 - kChin / 2 - kBezel / 4, -theme::kLift},
                    {.size = 0.032f, .color = theme::kMutedText, .weight = FontWeight::Medium});
    return screen;
}

/// Runs once, as the visitor first comes near: the pictures come from the storage, which a hall opened without a
/// server lacks, so they are asked for only by those who come to see them.
class OnApproach : public scene::Component {
public:
    float distance = 3;
    Action<> action;

private:
    // Looks at once, then twice a second, which is often enough for someone walking up.
    void OnStart() override { CallEvery("look", 0, 0.5f, {this, &OnApproach::_look}); }
    void _look() {
        const Ref<Node> head = toolkit::Rig::Head();
        // Without a head yet, the calls go on and the next one tries again.
        if (!head) return;
        Vec3 offset = head->Position() - GetNode().Position();
        // Measured along the floor, so neither the visitor's height nor the stand's counts towards
        // the distance.
        offset.y = 0;
        if (glm::length(offset) > distance) return;
        // Cancelled before the action runs, which is what makes this happen once.
        CancelCalls("look");
        if (action) action();
    }
};

/// Puts one picture on both screens.
class PicturesExhibit : public scene::Component {
public:
    // Both must be set before Show or Hide is called; the loop in BuildPicturesExhibit fills them.
    Ref<ImageDisplay> fitted, cropped;

    // Takes an index into kPictures, 0 to 2. One node serves both displays, so they differ by fill
    // mode alone.
    void Show(int picture) {
        const auto node = DemoPicture(kPictures[picture]);
        for (const Ref<ImageDisplay>& display : {fitted, cropped}) display->Init(node);
    }
    void Hide() {
        for (const Ref<ImageDisplay>& display : {fitted, cropped}) display->Hide();
    }
};

/// Loads the demo's slideshow onto its board, and says which slide it shows and how it changes.
class SlidesExhibit : public scene::Component {
public:
    Ref<media::SlideshowBufferController> board;
    Ref<TextRenderer> status;

    void Next() { board->Next(); }
    void Previous() { board->Previous(); }
    /// Slide, slide and fade, fade.
    void ChangeTransition() {
        // Counts 0, 1, 2 and back to 0, as (2 + 1) % 3 = 0. The 3 must stay equal to the number of
        // names in _tell, whose order follows the enum's values.
        board->transitionType = media::TransitionType((int(board->transitionType) + 1) % 3);
        // The slide stays the same here, so the label is rewritten directly with the current
        // index.
        _tell(board->CurrentImageIndex());
    }

    // Waits for each page before asking for the next, so the slides stay in page order, and hands
    // them to the board together at the end. Page 1 becomes slide 0, which the label then
    // announces.
    Task<> Load() {
        std::vector<std::shared_ptr<Texture>> slides;
        for (int page = 1; page <= kSlides; ++page) {
            slides.push_back(
                co_await api::ApiV2::GetStorageImage(fmt::format("/Workspaces/studio/slideshows/A Day/{}.jpg", page),
                                                     1024, api::ImageCompressionEnum::astc, "0"));
        }
        board->SetSlideShowTextures(std::move(slides));
        _tell(0);
    }

private:
    void OnStart() override { board->Callbacks().OnSlideActivated = {this, &SlidesExhibit::_tell}; }
    // Slides count from 0 and the label from 1: slide 0 of three reads "1 of 3, slides".
    void _tell(int slide) {
        constexpr const char* kChanges[] = {"slides", "slides and fades", "fades"};
        status->text =
            fmt::format("{} of {}, {}", slide + 1, board->ImageCount(), kChanges[int(board->transitionType)]);
    }
};

}  // namespace

void BuildPicturesExhibit(Node& stand) {
    auto& exhibit = stand.Add<PicturesExhibit>();
    stand.Add<OnApproach>().action = {&exhibit, [&exhibit] { exhibit.Show(0); }};
    // Each frame is 0.96 + 0.03 = 0.99 wide, so centres at 0.56 to either side leave a gap of 0.13
    // between them.
    for (auto [name, mode, x] :
         {std::tuple("Fit", model::FillModeEnum::Fit, -0.56f), std::tuple("Fill", model::FillModeEnum::Fill, 0.56f)}) {
        Node& screen = AddScreen(stand, name, kScreen, {x, kScreenHeight, kScreenDepth});
        screen.Add<display::PictureDisplay>();
        ImageDisplay& display = media::AddImageDisplayFace(screen, kScreen, mode);
        // A little further forward than the screen's dark face at -0.001, which would otherwise
        // cover the picture.
        display.GetNode().SetLocalPosition({0, 0, -0.002f});
        (mode == model::FillModeEnum::Fit ? exhibit.fitted : exhibit.cropped) = display;
    }
    Node& panel = AddExhibitPanel(stand, "Pictures", {0.96f, 0.3f});
    AddExhibitText(panel, "Hint", "The storage's pictures, fitted to one screen and cropped to the other.",
                   {0.86f, 0.04f}, {0, 0.045f}, 0.02f);
    // In the order of kPictures, as a button's place in this list is the index it passes to Show.
    constexpr const char* kShapes[][2] = {
        {"Wide", "crop-landscape"}, {"Tall", "crop-portrait"}, {"Square", "crop-square"}};
    for (int picture = 0; picture < 3; ++picture) {
        auto& button = AddExhibitButton(panel, kShapes[picture][0], kShapes[picture][1],
                                        {-0.33f + 0.22f * float(picture), -0.06f});
        button.OnTouched.Add(&exhibit, [&exhibit, picture](Vec3) { exhibit.Show(picture); });
    }
    AddExhibitButton(panel, "Hide", "eye-off", {0.33f, -0.06f}).OnTouched.Add(&exhibit, [&exhibit](Vec3) {
        exhibit.Hide();
    });
}

void BuildSlidesExhibit(Node& stand) {
    // The board is taller than the picture screens, so it hangs lower: its frame tops out at 1.77
    // + 0.375 = 2.145, close to their 2.135.
    Node& screen = AddScreen(stand, "Slides", kBoard, {0, kScreenHeight - 0.08f, kScreenDepth});
    auto& board = media::AddSlideRenderer(screen, kBoard);
    board.GetNode().SetLocalPosition({0, 0, -0.002f});
    Node& panel = AddExhibitPanel(stand, "Slides", {0.74f, 0.22f});
    TextRenderer& status = theme::AddLabel(panel, "Status", "", {0.33f, 0.05f, -theme::kLift},
                                           {.size = 0.022f, .color = theme::kMutedText, .align = Align::Right});
    // Set in the initializer because OnStart already uses the board to register its callback.
    auto& exhibit = stand.Add<SlidesExhibit>([&](SlidesExhibit& e) {
        e.board = board;
        e.status = status;
    });
    stand.Add<OnApproach>().action = {&exhibit, [&exhibit] { exhibit.Load(); }};
    AddExhibitButton(panel, "Back", "chevron-left", {-0.22f, -0.03f}).OnTouched.Add(&exhibit, [&exhibit](Vec3) {
        exhibit.Previous();
    });
    AddExhibitButton(panel, "Next", "chevron-right", {0, -0.03f}).OnTouched.Add(&exhibit, [&exhibit](Vec3) {
        exhibit.Next();
    });
    AddExhibitButton(panel, "Change", "swap-horizontal", {0.22f, -0.03f}).OnTouched.Add(&exhibit, [&exhibit](Vec3) {
        exhibit.ChangeTransition();
    });
}

}  // namespace atrium::scenes
