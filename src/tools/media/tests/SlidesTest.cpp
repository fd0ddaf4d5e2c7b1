/*
 * Drives a SlideshowBufferController on a test stage and checks which slide it names, which
 * textures its material holds and which offsets it reports. Board builds a controller, a test
 * hands it textures and calls Next, Previous or SetScreen, and Settle then runs the stage until
 * the change and its fades are over. Checks before Settle look at a change in flight, those after
 * it at the state of rest. The last test draws through a camera, so that the picture itself is
 * compared as well.
 */
#include "platform/graphics/Rendering.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/Shapes.h"
#include "tests/stage/Stage.h"
#include "tools/media/pictures/RegisterPictures.h"
#include "tools/media/slides/SlideshowBufferController.h"

namespace atrium::media {
namespace {

using namespace test;
using graphics::Image;
using graphics::Texture;
using scene::Node;

// The 16 by 9 size matters to the ownership test: a live slide is 16 wide, while a destroyed
// texture reads as 1.
std::shared_ptr<Texture> Slide(Color color) {
    return std::make_shared<Texture>(Image::Filled(16, 9, color), false);
}

class Slides : public testing::Test {
protected:
    Slides() { RegisterPictures(); }

    // The root stays inactive until direction and type are set, so that the controller finds them
    // when it is activated. The one step afterwards lets it start before a test uses it.
    SlideshowBufferController& Board(SlideDirection direction = SlideDirection::Left,
                                     TransitionType type = TransitionType::Slide) {
        Node& root = Node::Create("Board");
        root.SetActive(false);
        auto& slides = AddSlideRenderer(root, {1.6f, 0.9f});
        slides.slideDirection = direction;
        slides.transitionType = type;
        root.SetActive(true);
        stage.Step();
        return slides;
    }
    // Reads the renderer's material and not the controller's list, so a check fails if a texture
    // was chosen but never handed to the shader.
    static std::shared_ptr<Texture> Showing(const SlideshowBufferController& slides, std::string_view image) {
        return slides.Get<graphics::Renderer>()->SharedMaterial()->GetTexture(image);
    }
    /// Lets a change run to its end, with the content's fades.
    void Settle(const SlideshowBufferController& slides) {
        // Waits for the change and for the tweens on the controller, so that later checks see
        // neither a slide on its way nor content half faded.
        stage.RunUntil([&] { return !slides.IsTransitioning() && !scene::IsTweening(slides); });
    }

    Stage stage;
    std::shared_ptr<Texture> red = Slide(kRed), green = Slide(kGreen), blue = Slide(kBlue);
};

TEST_F(Slides, StepOneChangeAtATimeAndWrapAroundBothEnds) {
    SlideshowBufferController& slides = Board();
    std::vector<std::string> heard;
    SlideshowCallbacks& callbacks = slides.Callbacks();
    callbacks.OnContentHide = [&] { heard.push_back("hide"); };
    callbacks.OnContentShow = [&] { heard.push_back("show"); };
    callbacks.OnTransitionFinished = [&] { heard.push_back("finished"); };
    callbacks.OnSlideActivated = [&](int index) { heard.push_back(fmt::format("slide {}", index)); };
    slides.SetSlideShowTextures({red, green, blue});

    const double start = stage.clock->Seconds();
    slides.Next();
    // The index names the target at once, while the textures keep their places until the change
    // ends: red is still current and green still next.
    EXPECT_EQ(slides.CurrentImageIndex(), 1);
    EXPECT_EQ(Showing(slides, "_screen_next_image"), green);
    EXPECT_EQ(Showing(slides, "_screen_current_image"), red);
    // These two calls come in the middle of a change and are dropped, not queued: after Settle the
    // index is still 1 and only one change was heard.
    slides.Next();
    slides.SetScreen(2);
    // 0.35 s is past the 0.25 s of hiding and short of the 0.5 s at which the change ends, so the
    // slide is caught moving.
    stage.Run(0.35s);
    EXPECT_GT(slides.Offsets().currOffset.x, 0) << "Forward, the current slide leaves to the left";
    Settle(slides);
    EXPECT_NEAR(stage.clock->Seconds() - start, 0.75, 0.05) << "A quarter to hide, the change, a quarter to show";
    EXPECT_EQ(slides.CurrentImageIndex(), 1);
    EXPECT_EQ(Showing(slides, "_screen_current_image"), green);
    EXPECT_EQ(heard, (std::vector<std::string>{"hide", "finished", "slide 1", "show"}));

    // An index past the end is held at the last slide: 9 gives 2 with three slides, where wrapping
    // would give 9 % 3 = 0.
    slides.SetScreen(9);
    Settle(slides);
    EXPECT_EQ(slides.CurrentImageIndex(), 2);
    slides.Next();
    stage.Run(0.35s);
    EXPECT_LT(slides.Offsets().currOffset.x, 0) << "From the last to the first is a step back";
    Settle(slides);
    EXPECT_EQ(slides.CurrentImageIndex(), 0);
    slides.Previous();
    Settle(slides);
    EXPECT_EQ(slides.CurrentImageIndex(), 2);
    // The neighbours wrap as the steps do: beside slide 2 wait slide 1, green, and slide 0, red.
    EXPECT_EQ(Showing(slides, "_screen_previous_image"), green);
    EXPECT_EQ(Showing(slides, "_screen_next_image"), red);
}

TEST_F(Slides, MoveEachWayAndFadeAsTheirTransitionSays) {
    struct Case {
        SlideDirection direction;
        TransitionType type;
        /// Where the current slide goes, forward; and where the previous one waits.
        Vec2 axis, previous;
    };
    // With Left and Slide at a timer of 0.25, the current slide's offset is (0.25, 0) and the next
    // one's (-0.75, 0). The previous slide stays at its waiting place throughout.
    const Case cases[] = {
        {SlideDirection::Left, TransitionType::Slide, {1, 0}, {-1, 0}},
        {SlideDirection::Right, TransitionType::Slide, {-1, 0}, {1, 0}},
        {SlideDirection::Up, TransitionType::SlideAndFade, {0, -1}, {0, -1}},
        {SlideDirection::Down, TransitionType::Fade, {0, 1}, {0, 1}},
    };
    for (const Case& c : cases) {
        const std::string label = fmt::format("{} {}", EnumName(c.direction), EnumName(c.type));
        SlideshowBufferController& slides = Board(c.direction, c.type);
        slides.SetSlideShowTextures({red, green});
        std::vector<std::pair<float, OffsetData>> steps;
        // Offsets are copied together with the timer of the same call, since they are back at rest
        // by the time Settle returns.
        slides.Callbacks().OnTransitionProgress = [&](float t) { steps.emplace_back(t, slides.Offsets()); };
        slides.Next();
        Settle(slides);
        // Without enough recorded steps the loop below would pass while checking little or
        // nothing.
        ASSERT_GT(steps.size(), 5u) << label;
        for (const auto& [timer, o] : steps) {
            // A fade does not move.
            const float t = c.type == TransitionType::Fade ? 0 : timer;
            EXPECT_EQ(o.prevOffset, c.previous) << label;
            EXPECT_NEAR(glm::distance(o.currOffset, c.axis * t), 0, 1e-5f) << label << " at " << timer;
            EXPECT_NEAR(glm::distance(o.nextOffset, -c.axis * (1 - t)), 0, 1e-5f) << label << " at " << timer;
            // A plain slide keeps the blend at 1 all the way; the two fading types raise it with
            // the timer.
            EXPECT_FLOAT_EQ(o.blendFactor, c.type == TransitionType::Slide ? 1 : timer) << label;
        }
        EXPECT_EQ(slides.Offsets().blendFactor, 1) << label << ": at rest";
        EXPECT_EQ(slides.Offsets().currOffset, Vec2(0)) << label << ": at rest";
        // The controller sits on a child of the board, so the parent has to go, or each case would
        // leave its board beside the next one's.
        slides.GetNode().Parent()->Destroy();
    }
}

TEST_F(Slides, WithoutSlidesIgnoreEveryStepAndOwnWhatTheyAreGiven) {
    SlideshowBufferController& slides = Board();
    slides.Next();
    slides.Previous();
    slides.SetScreen(1);
    stage.Step();
    EXPECT_FALSE(slides.IsTransitioning());
    EXPECT_TRUE(stage.log.Errors().empty());

    const auto scenes = Slide(kWhite);
    // The white slide is listed both as the scene's own and in the show, which is what spares it
    // when the show is reset. The null entry is replaced by the shared grey texture.
    slides.directTextures = {scenes};
    slides.SetSlideShowTextures({red, nullptr, scenes});
    EXPECT_EQ(slides.images.at(1), Texture::Grey());
    // Index 5 does not exist and is ignored. Slide 2 is then removed just after a change to it was
    // asked for, and the show ends on slide 0 with two left.
    slides.RemoveImage(5);
    slides.SetScreen(2);
    slides.RemoveImage(2);
    Settle(slides);
    EXPECT_EQ(slides.CurrentImageIndex(), 0);
    EXPECT_EQ(slides.ImageCount(), 2);
    slides.GetNode().SetActive(false);
    EXPECT_EQ(slides.ImageCount(), 0);
    EXPECT_EQ(red->Width(), 1) << "destroyed with the reset";
    // Grey is shared by others, so the reset must not destroy it although it stood in the list.
    EXPECT_EQ(Texture::Grey()->Width(), 4);
    EXPECT_EQ(scenes->Width(), 16) << "The scene's own stay";
}

TEST_F(Slides, TakeTheirOffsetsAsVectorsFromAShaderWithoutTheBuffer) {
    Node& plain = Node::Create("Plain");
    // The unlit shader lacks the offset buffer, so the controller switches to setting vectors on
    // the material. The slideshow still has to move that way.
    graphics::AddMesh(plain, graphics::shapes::Quad(), graphics::Material::Create(graphics::shader::kUnlit));
    auto& slides = plain.Add<SlideshowBufferController>();
    EXPECT_TRUE(stage.log.Has("Fehler beim Erstellen des ComputeBuffers: the shader Unlit has no _SlideOffsetBuffer"));
    EXPECT_TRUE(stage.log.Has("Verwende direkte Vektor-Eigenschaften anstelle von ComputeBuffer"));
    EXPECT_FALSE(slides.UsesBuffer() || slides.useBufferSystem);
    slides.SetSlideShowTextures({red, green});
    slides.Next();
    stage.Run(0.35s);
    EXPECT_GT(plain.Get<graphics::Renderer>()->SharedMaterial()->GetVector("_screen_current_offset").x, 0);

    // Without a renderer the controller only logs, and taking slides must not crash.
    Node::Create("Bare").Add<SlideshowBufferController>().SetSlideShowTextures({blue});
    EXPECT_TRUE(stage.log.Has("SlideshowBufferController benötigt ein GameObject mit Renderer-Component"));
}

TEST_F(Slides, DrawTheCurrentSlideAndTheNextComingInBehindIt) {
    constexpr int kSide = 32;
    graphics::Screen::Current() = {kSide, kSide};
    auto& camera = Node::Create("Camera").Add<graphics::Camera>();
    // At distance 1 with a field of 90 degrees the camera sees x from -1 to 1, so the 1.6 wide
    // board covers -0.8 to 0.8 and the sample points lie on it.
    camera.GetNode().SetPosition({0, 0, -1});
    camera.fieldOfView = 90;
    SlideshowBufferController& slides = Board();
    slides.transitionDuration = 10;
    slides.SetSlideShowTextures({red, green});
    const auto at = [&](float x) {
        return graphics::Screenshot(camera).At(int((x + 1) * kSide / 2), kSide / 2).ToVector();
    };
    EXPECT_LT(Distance(at(0.6f), kRed.ToVector()), 0.05f);
    slides.Next();
    // At an offset of 0.4 the seam has moved 0.4 * 1.6 = 0.64 in from the right edge, to about x =
    // 0.16. So -0.6 still shows red and 0.7 already green. The long duration keeps one frame from
    // jumping past this.
    stage.RunUntil([&] { return slides.Offsets().currOffset.x > 0.4f; }, 20s);
    EXPECT_LT(Distance(at(-0.6f), kRed.ToVector()), 0.05f);
    EXPECT_LT(Distance(at(0.7f), kGreen.ToVector()), 0.05f);
    Settle(slides);
    EXPECT_LT(Distance(at(-0.6f), kGreen.ToVector()), 0.05f);
}

}  // namespace
}  // namespace atrium::media
