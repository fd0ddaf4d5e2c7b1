/*
 * Checks how a picture is fitted to a screen's face, how later loads replace earlier ones, and
 * when textures go back to the cache. The first tests set textures directly and read the surface's
 * scale and material properties. The loading tests go through Init and a picture storage that
 * notes its requests, and run the stage until the loads are done. The cache is shared by all
 * displays, so its number of entries shows whether each texture was given back. The last test
 * renders a face and reads its pixels.
 */
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Rendering.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/Texture.h"
#include "tools/media/pictures/ImageDisplay.h"
#include "tools/media/pictures/RegisterPictures.h"
#include "tools/media/tests/PictureStorage.h"

namespace atrium::media {
namespace {

using namespace test;
using graphics::Image;
using graphics::Texture;
using model::FillModeEnum;
using scene::Node;
using Cache = TempMediaDisplayTextureCache;

class ImageScreens : public PicturesTest {
protected:
    ImageScreens() { RegisterPictures(); }

    /// A 16:9 face whose surface stands twice as wide as its mesh.
    ImageDisplay& Screen(FillModeEnum mode = FillModeEnum::Fit) {
        ImageDisplay& display = AddImageDisplayFace(Node::Create("Screen"), {1.6f, 0.9f}, mode);
        // Set before the first step, so that the display takes (2, 1, 1) as the surface's own
        // scale. Fitting shrinks it from there, and Hide brings it back.
        display.meshRenderer->GetNode().SetLocalScale({2, 1, 1});
        stage.Step();
        return display;
    }
    static Vec3 SurfaceScale(const ImageDisplay& display) { return display.meshRenderer->GetNode().LocalScale(); }
    // Follows the display's current materialIndex, so after a change of the index it reads another
    // block.
    static const graphics::PropertyBlock& Block(const ImageDisplay& display) {
        return display.meshRenderer->GetPropertyBlock(display.materialIndex);
    }
};

// The expected values are written with about four decimals, hence the tolerance of 1e-4.
void ExpectNear(Vec4 actual, Vec4 expected, const std::string& label) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << label << " [" << i << "]";
}

TEST_F(ImageScreens, FitPicturesOfEveryShapeAndCropThemAboutTheirMiddle) {
    struct Case {
        const char* picture;
        int width, height;
        FillModeEnum mode;
        Vec3 scale;
        Vec4 tiling;
    };
    constexpr Vec4 kWhole{1, 1, 0, 0};
    // The face's aspect is 1.6 / 0.9 = 1.7778. For 4:3 the ratio to it is 1.3333 / 1.7778 = 0.75.
    // Fit scales the width by that, 2 x 0.75 = 1.5. Fill keeps the scale and shows 0.75 of the
    // height, with (1 - 0.75) / 2 = 0.125 cut off at each end. Wider pictures do the same along
    // the other axis, and None changes neither.
    const Case cases[] = {
        {"4:3", 400, 300, FillModeEnum::Fit, {1.5f, 1, 1}, kWhole},
        {"4:3", 400, 300, FillModeEnum::Fill, {2, 1, 1}, {1, 0.75f, 0, 0.125f}},
        {"21:9", 2100, 900, FillModeEnum::Fit, {2, 0.7619f, 1}, kWhole},
        {"21:9", 2100, 900, FillModeEnum::Fill, {2, 1, 1}, {0.7619f, 1, 0.1190f, 0}},
        {"portrait", 900, 1600, FillModeEnum::Fit, {0.6328f, 1, 1}, kWhole},
        {"portrait", 900, 1600, FillModeEnum::Fill, {2, 1, 1}, {1, 0.3164f, 0, 0.3418f}},
        {"square", 1000, 1000, FillModeEnum::Fit, {1.125f, 1, 1}, kWhole},
        {"square", 1000, 1000, FillModeEnum::Fill, {2, 1, 1}, {1, 0.5625f, 0, 0.21875f}},
        {"16:9", 1600, 900, FillModeEnum::Fill, {2, 1, 1}, kWhole},
        {"4:3", 400, 300, FillModeEnum::None, {2, 1, 1}, kWhole},
    };
    for (const Case& c : cases) {
        const std::string label = fmt::format("{} in mode {}", c.picture, int(c.mode));
        ImageDisplay& display = Screen(c.mode);
        display.SetTexture(std::make_shared<Texture>(Image::Filled(c.width, c.height, kRed), false));
        const Vec3 scale = SurfaceScale(display);
        ExpectNear({scale, 0}, {c.scale, 0}, label);
        // A block without tiling of its own counts as showing the whole picture.
        ExpectNear(Block(display).Has("MainTex_ST") ? Block(display).GetVector("MainTex_ST") : kWhole, c.tiling, label);
        EXPECT_EQ(Block(display).GetTexture("_MainTex")->Width(), c.width) << label;
        display.GetNode().Destroy();
    }
}

TEST_F(ImageScreens, RefitToANewSizeAndStandAsTheyWereOnceCleared) {
    ImageDisplay& display = Screen();
    display.SetTexture(std::make_shared<Texture>(Image::Filled(400, 300, kRed), false));
    // The new size alone has to refit the picture already shown: 1.3333 / 2 = 0.6667 of the width
    // of 2 gives 1.3333.
    display.SetSize({2, 1});
    EXPECT_FLOAT_EQ(display.aspect, 2);
    EXPECT_FLOAT_EQ(SurfaceScale(display).x, 1.3333334f);
    display.Hide();
    EXPECT_EQ(SurfaceScale(display), Vec3(2, 1, 1));
    // A cleared face gets the black texture and not an empty slot, besides having its renderer
    // turned off.
    EXPECT_EQ(Block(display).GetTexture("_MainTex"), Texture::Black());
    EXPECT_FALSE(display.meshRenderer->IsEnabled());

    // The first slot alone, and then the whole renderer.
    display.materialIndex = 0;
    display.SetTexture(Texture::White());
    EXPECT_EQ(display.meshRenderer->GetPropertyBlock(0).GetTexture("_MainTex"), Texture::White());
    // Index -1 means the whole renderer. It still holds the black that Hide put there, since a
    // picture set for slot 0 leaves it alone.
    EXPECT_EQ(display.meshRenderer->GetPropertyBlock(-1).GetTexture("_MainTex"), Texture::Black());
}

TEST_F(ImageScreens, ShowTheLatestPictureAndGiveBackEachOneOnceUnderItsOwnKey) {
    ImageDisplay& display = Screen();
    const auto first = Stored("/w/first.png", 3000, 1500, kRed), second = Stored("/w/second.png", 500, 500, kBlue);
    display.Init(first);
    // The second Init comes while the first load is still pending. Both are requested, in order,
    // and the later one must end up on the face.
    display.Init(second);
    ASSERT_TRUE(stage.RunUntil([&] { return display.PendingLoads() == 0; }));
    // The key holds the size that was asked for, 2048, although this picture is only 500 pixels
    // wide.
    EXPECT_EQ(display.ShownKey(), "second.png_2048_7");
    EXPECT_EQ(Cache::Lut().size(), 1u) << "The first picture was given back as the second replaced it";
    EXPECT_TRUE(display.meshRenderer->IsEnabled());
    EXPECT_EQ(display.Texture()->name, "Display second.png");
    EXPECT_EQ(storage->requests, (std::vector<std::string>{"/w/first.png@2048", "/w/second.png@2048"}));

    display.Init(first);
    EXPECT_TRUE(Cache::Lut().empty()) << "A new picture clears the old one at once";
    ASSERT_TRUE(stage.RunUntil([&] { return display.Texture() != nullptr; }));
    // Dispose gives the texture back and also lets go of the media node.
    display.Dispose();
    EXPECT_TRUE(Cache::Lut().empty());
    EXPECT_FALSE(display.MediaNode());
}

TEST_F(ImageScreens, ThatAreHiddenDropAllTheirLoadsAndLoadAgainLater) {
    ImageDisplay &display = Screen(), &other = Screen();
    storage->delay = 1;
    const auto first = Stored("/w/first.png", 300, 200), second = Stored("/w/second.png", 300, 200);
    // The other display asks first, so its slow request holds the queue while both loads of this
    // display wait behind it.
    other.Init(Stored("/w/other.png", 300, 200));
    display.Init(first);
    display.Init(second);
    stage.Run(0.5s);
    display.Hide();
    EXPECT_EQ(display.PendingLoads(), 0u);
    ASSERT_TRUE(stage.RunUntil([&] { return other.Texture() != nullptr; })) << "The queue moves on";
    // Long enough for a load that had not been dropped to arrive and turn the face on again.
    stage.Run(3s);
    EXPECT_FALSE(display.Texture() || display.meshRenderer->IsEnabled());
    EXPECT_EQ(storage->requests.size(), 1u) << "The hidden display's loads never started";
    EXPECT_EQ(Cache::Lut().size(), 1u);

    display.Init(second);
    ASSERT_TRUE(stage.RunUntil([&] { return display.Texture() != nullptr; }));
    EXPECT_TRUE(display.meshRenderer->IsEnabled());
    // No Hide or Dispose is called: destroying the node must be enough to give the texture back,
    // once the stage has stepped.
    display.GetNode().Destroy();
    stage.Step();
    EXPECT_FALSE(Cache::HasTexture("second.png_2048_7"));
}

TEST_F(ImageScreens, DrawTheMiddleOfACroppedPicture) {
    constexpr int kSide = 32;
    graphics::Screen::Current() = {kSide, kSide};
    auto& camera = Node::Create("Camera").Add<graphics::Camera>();
    camera.GetNode().SetPosition({0, 0, -1});
    // From one unit away, 90 degrees show the range from -1 to 1 on a square screen. The face
    // reaches from -0.8 to 0.8, so the samples at -0.7 and 0.7 lie just inside its edges.
    camera.fieldOfView = 90;
    camera.background = kBlack;
    // Four bands, of which a 16:9 face shows the middle two.
    Image bands = Image::Filled(400, 100, kRed);
    for (int x = 100; x < 400; ++x) {
        for (int y = 0; y < 100; ++y) bands.Set(x, y, x < 200 ? kGreen : x < 300 ? kBlue : kWhite);
    }
    // The picture's aspect is 4, so the face shows 1.7778 / 4 = 0.4444 of its width, about pixels
    // 111 to 289. That leaves green up to 200 and blue after it, with the red and white bands cut
    // off.
    ImageDisplay& display = AddImageDisplayFace(Node::Create("Screen"), {1.6f, 0.9f}, FillModeEnum::Fill);
    display.SetTexture(std::make_shared<Texture>(bands, false));
    display.Show();
    const Image seen = graphics::Screenshot(camera);
    // Turns a position from -1 to 1 into a column of the middle row: -0.7 gives 0.3 x 16 = 4.8, so
    // column 4, and 0.7 gives column 27.
    const auto at = [&](float x) { return seen.At(int((x + 1) * kSide / 2), kSide / 2); };
    EXPECT_LT(Distance(at(-0.7f).ToVector(), kGreen.ToVector()), 0.05f) << at(-0.7f).ToHexRgb();
    EXPECT_LT(Distance(at(0.7f).ToVector(), kBlue.ToVector()), 0.05f) << at(0.7f).ToHexRgb();
}

}  // namespace
}  // namespace atrium::media
