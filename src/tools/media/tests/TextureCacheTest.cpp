/*
 * Checks the counted texture cache by itself and then through the picture quads and a screen that
 * share it. A display given a node asks the storage for the picture at a width that fits its own
 * size, puts the texture into the cache under a key, and counts as one of its users until it lets
 * go. The last user's release destroys the texture, which from then on reads as 1 pixel wide; that
 * is how the tests tell it from a live one. The storage's list of requests shows whether a picture
 * was shared or fetched again.
 */
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/graphics/Texture.h"
#include "tools/media/MediaShaders.h"
#include "tools/media/pictures/ImageDisplay.h"
#include "tools/media/pictures/RegisterPictures.h"
#include "tools/media/pictures/TempMediaDisplay.h"
#include "tools/media/tests/PictureStorage.h"

namespace atrium::media {
namespace {

using namespace test;
using graphics::Image;
using graphics::Texture;
using scene::Node;
using Cache = TempMediaDisplayTextureCache;

std::shared_ptr<Texture> Plain(int width, int height) {
    return std::make_shared<Texture>(Image::Filled(width, height, kRed), false);
}

// Reads the table directly, because GetTexture would add a user and change the number being
// checked. A missing key counts as 0.
int UsersOf(const std::string& key) {
    const auto found = Cache::Lut().find(key);
    return found == Cache::Lut().end() ? 0 : found->second.UsageCount;
}

TEST(TextureCache, CountsItsUsersAndDestroysTheTextureWithTheLast) {
    Stage stage;
    auto first = Plain(4, 2), second = Plain(8, 2);
    EXPECT_EQ(Cache::AddTexture("a", first), first);
    EXPECT_EQ(Cache::AddTexture("a", second), first) << "A second texture of the key counts a user of the first";
    EXPECT_EQ(Cache::GetTexture("a"), first);
    // One user each from the two AddTexture calls and from GetTexture. HasTexture adds none.
    EXPECT_EQ(UsersOf("a"), 3);
    EXPECT_FALSE(Cache::GetTexture("b") || Cache::HasTexture("b"));
    // An empty key is not stored, and the failed lookup of "b" left no entry either.
    Cache::AddTexture("", second);
    EXPECT_EQ(Cache::Lut().size(), 1u);

    Cache::ReleaseTexture("b");
    Cache::ReleaseTexture("");
    // The second texture never got into the entry, so a release that names it must not take a user
    // from the first.
    Cache::ReleaseTexture("a", second.get());
    EXPECT_EQ(UsersOf("a"), 3) << "Only what was taken of the entry is given back to it";
    Cache::ReleaseTexture("a");
    // The count goes from 3 to 2 to 1, with or without naming the texture, and the picture lives
    // on until the third release.
    Cache::ReleaseTexture("a", first.get());
    EXPECT_EQ(first->Width(), 4);
    Cache::ReleaseTexture("a");
    EXPECT_FALSE(Cache::HasTexture("a"));
    EXPECT_EQ(first->Width(), 1) << "destroyed";
    EXPECT_EQ(second->Width(), 8);

    Cache::AddTexture("a", first = Plain(4, 2));
    Cache::AddTexture("b", second);
    Cache::GetTexture("b");
    // Clearing destroys the textures however many users they have, here one and two, so both
    // widths read 1 and add up to 2.
    Cache::ClearCache();
    EXPECT_TRUE(Cache::Lut().empty());
    EXPECT_EQ(first->Width() + second->Width(), 2);
}

TEST(TextureCache, KeysNameTheNodeAndThenTheResolutionAndTheStamp) {
    model::ImageNode node;
    // Each step below sets a field that outranks the one before: the file name wins over the full
    // path, and that over the path. With none of them the key begins with the underscore.
    EXPECT_EQ(Cache::KeyOf(node, 512, "42"), "_512_42");
    node.FilePath = "a/plan.png";
    EXPECT_EQ(Cache::KeyOf(node, 512, "42"), "a/plan.png_512_42");
    node.FullFilePath = "/w/a/plan.png";
    EXPECT_EQ(Cache::KeyOf(node, 2048, "42"), "/w/a/plan.png_2048_42");
    node.FileName = "plan.jpg";
    EXPECT_EQ(Cache::KeyOf(node, 1024, "42"), "plan.jpg_1024_42");
}

/// Picture quads as the spawned pictures have them, 0.2 m wide at first.
class Quads : public PicturesTest {
protected:
    Quads() { RegisterPictures(); }

    // The display sits on the root while the quad is a child, so fitting the quad to the picture's
    // shape leaves the label's scale alone. Quad and label are assigned in the callback of Add, as
    // the display depends on both.
    TempMediaDisplay& Quad(std::string name, float size = 0.2f) {
        Node& root = Node::Create(std::move(name));
        Node& quad = root.AddChild("Quad");
        quad.SetLocalScale({size, size, 1});
        auto& renderer = graphics::AddMesh(quad, graphics::shapes::Quad(), CreatePictureMaterial());
        auto& label = root.AddChild("Loading").Add<graphics::TextRenderer>();
        return root.Add<TempMediaDisplay>([&](TempMediaDisplay& display) {
            display.quad = renderer;
            display.loadingIndicator = label;
        });
    }
    // Looks at the renderer's property block, which is what gets drawn, and not at the texture the
    // display says it has.
    static std::shared_ptr<Texture> Shown(const TempMediaDisplay& display) {
        return display.quad->GetPropertyBlock(0).GetTexture("_MainTex");
    }
    static const graphics::TextRenderer& Label(const TempMediaDisplay& display) { return *display.loadingIndicator; }
};

TEST_F(Quads, OfOneNodeAtOneSizeShareOneTextureUntilTheLastGoes) {
    const auto node = Stored("/w/wide.png", 1600, 900);
    TempMediaDisplay &a = Quad("A"), &b = Quad("B");
    std::optional<Vec3> told;
    a.ShowMediaNode(node, [&](Vec3 scale) { told = scale; });
    b.ShowMediaNode(node);
    EXPECT_TRUE(Label(a).IsEnabled());
    EXPECT_EQ(Label(a).text, "loading...");

    ASSERT_TRUE(stage.RunUntil([&] { return a.Texture() && b.Texture(); }));
    EXPECT_EQ(a.Texture(), b.Texture());
    EXPECT_EQ(Shown(b), a.Texture());
    // The second quad sends no request of its own; it takes the first one's texture from the cache
    // and becomes its second user.
    EXPECT_EQ(storage->requests, std::vector<std::string>{"/w/wide.png@512"});
    EXPECT_EQ(UsersOf("wide.png_512_7"), 2);
    // The width stays at 0.2 and the height follows the picture: 0.2 * 900 / 1600 = 0.1125.
    EXPECT_NEAR(told.value().y, 0.1125f, 1e-5f);
    EXPECT_EQ(a.QuadScale(), *told);
    EXPECT_EQ(a.quad->GetNode().LocalScale(), *told);
    EXPECT_FALSE(Label(a).IsEnabled());
    EXPECT_TRUE(a.Texture()->name.ends_with("MediaNode wide.png"));

    const auto texture = a.Texture();
    a.GetNode().Destroy();
    // The step lets the destruction reach the display, which then gives its texture back.
    stage.Step();
    EXPECT_EQ(UsersOf("wide.png_512_7"), 1);
    EXPECT_EQ(texture->Width(), 512);
    b.GetNode().Destroy();
    stage.Step();
    EXPECT_TRUE(Cache::Lut().empty());
    EXPECT_EQ(texture->Width(), 1);
}

TEST_F(Quads, LoadAgainWhenTheirSizeChangesAndGiveBackTheOldPictureOnceTheNewShows) {
    const auto node = Stored("/w/tall.png", 900, 1600);
    TempMediaDisplay& quad = Quad("A");
    quad.ShowMediaNode(node);
    ASSERT_TRUE(stage.RunUntil([&] { return quad.Texture() != nullptr; }));
    EXPECT_EQ(quad.ShownKey(), "tall.png_512_7");
    quad.UpdateTexture();
    EXPECT_EQ(storage->requests.size(), 1u) << "The same size needs nothing new";

    // Grown past 0.4 m, as a hand scales a spawned picture.
    quad.quad->GetNode().SetLocalScale({0.5f, 0.5f, 1});
    quad.UpdateTexture();
    EXPECT_EQ(quad.CurrentMaxResolution(), 2048);
    EXPECT_EQ(UsersOf("tall.png_512_7"), 1) << "still shown while the larger one loads";
    ASSERT_TRUE(stage.RunUntil([&] { return quad.ShownKey() == "tall.png_2048_7"; }));
    EXPECT_EQ(storage->requests.back(), "/w/tall.png@2048");
    EXPECT_EQ(Cache::Lut().size(), 1u);
    // 2048 is wider than the stored 900, so the storage sends the picture at its full 900 by 1600.
    EXPECT_EQ(quad.Texture()->Height(), 1600);

    // A reload that fails leaves the picture as it was.
    storage->pictures.clear();
    quad.quad->GetNode().SetLocalScale({0.05f, 0.05f, 1});
    quad.UpdateTexture();
    ASSERT_TRUE(stage.RunUntil([&] { return Label(quad).text == "Error Loading Image!"; }));
    EXPECT_TRUE(Label(quad).IsEnabled());
    // The old key, its one user and the drawn texture all stay, since the old picture is given
    // back only after a new one has loaded.
    EXPECT_EQ(quad.ShownKey(), "tall.png_2048_7");
    EXPECT_EQ(UsersOf("tall.png_2048_7"), 1);
    EXPECT_EQ(Shown(quad)->Height(), 1600);
    EXPECT_TRUE(stage.log.Has("Failed to load: /w/tall.png"));
}

TEST_F(Quads, TryFiveTimesAStorageThatNeverAnswersAndThenLetTheNextLoad) {
    storage->hanging.insert("/w/slow.png");
    TempMediaDisplay &slow = Quad("Slow"), &next = Quad("Next");
    slow.ShowMediaNode(Stored("/w/slow.png", 100, 100));
    next.ShowMediaNode(Stored("/w/next.png", 100, 100));
    // At 74 s the fifth try is still waiting and at 75.5 s it has been given up, which fits five
    // waits of 15 s.
    stage.Run(74s);
    EXPECT_EQ(stage.log.Count("Texture download timeout: Retry "), 4);
    EXPECT_TRUE(stage.log.Has("Texture download timeout: Retry 4"));
    // Downloads take turns, so the second quad has nothing yet although its own picture would be
    // there in a moment.
    EXPECT_FALSE(stage.log.Has("Aborted") || next.Texture());
    stage.Run(1.5s);
    EXPECT_EQ(stage.log.Count("Texture download timeout: Aborted"), 1);
    // The count goes by the common beginning: four retries, one abort and five further lines.
    EXPECT_EQ(stage.log.Count("Texture download timeout"), 10);
    EXPECT_EQ(Label(slow).text, "Error Loading Image!");
    EXPECT_EQ(storage->RequestsFor("/w/slow.png"), 5);
    EXPECT_TRUE(stage.RunUntil([&] { return next.Texture() != nullptr; }, 1s));
}

TEST_F(Quads, ThatGoWhileTheyLoadTakeNothingAndHoldUpNoOne) {
    const auto shared = Stored("/w/shared.png", 300, 200);
    TempMediaDisplay& owner = Quad("Owner");
    owner.ShowMediaNode(shared);
    ASSERT_TRUE(stage.RunUntil([&] { return owner.Texture() != nullptr; }));

    // One waits behind a download, one is cut off in its own, and one fails: none gives back what it never took.
    storage->delay = 1;
    // The order matters: the first to ask occupies the download, and the others line up behind it.
    TempMediaDisplay &cut = Quad("Cut"), &waiting = Quad("Waiting"), &failing = Quad("Failing"), &last = Quad("Last");
    cut.ShowMediaNode(Stored("/w/cut.png", 300, 200));
    waiting.ShowMediaNode(shared);
    failing.ShowMediaNode(std::make_shared<model::ImageNode>());
    last.ShowMediaNode(Stored("/w/last.png", 300, 200));
    // Half of the 1 s delay has passed, so the first download is still open when its quad is
    // destroyed.
    stage.Run(0.5s);
    cut.GetNode().Destroy();
    waiting.GetNode().Destroy();
    ASSERT_TRUE(stage.RunUntil([&] { return last.Texture() != nullptr; }));
    EXPECT_EQ(Label(failing).text, "Error Loading Image!");
    EXPECT_TRUE(stage.log.Has("Empty storage path provided"));
    // Disposing a quad that never got a picture must not release anything.
    failing.Dispose();
    // Long enough for the late answer to the destroyed quad to arrive and do harm if it were still
    // accepted.
    stage.Run(1.5s);

    EXPECT_EQ(UsersOf("shared.png_512_7"), 1);
    EXPECT_EQ(owner.Texture()->Width(), 300);
    EXPECT_FALSE(Cache::HasTexture("cut.png_512_7")) << "Its late answer is dropped";
    // What remains is the shared picture, with its owner as the one user, and the last quad's own.
    EXPECT_EQ(Cache::Lut().size(), 2u);
}

TEST_F(Quads, AndAScreenThatDownloadTheSamePictureTogetherKeepOneTexture) {
    const auto node = Stored("/w/big.png", 2400, 1200);
    // At 1 m the quad is past the 0.4 m limit and asks for 2048, the same as the screen, so both
    // come to the same key.
    TempMediaDisplay& quad = Quad("A", 1);
    ImageDisplay& screen = AddImageDisplayFace(Node::Create("Screen"));
    quad.ShowMediaNode(node);
    storage->delay = 0.2;
    screen.Init(node);
    ASSERT_TRUE(stage.RunUntil([&] { return quad.Texture() && screen.Texture(); }));
    // Neither found the picture in the cache when it asked, so there are two downloads. The later
    // one is handed the texture already under the key and counts as its second user.
    EXPECT_EQ(storage->requests.size(), 2u);
    EXPECT_EQ(quad.Texture(), screen.Texture());
    EXPECT_EQ(UsersOf("big.png_2048_7"), 2);
    screen.Hide();
    quad.Dispose();
    EXPECT_TRUE(Cache::Lut().empty());
}

TEST_F(Quads, ShowNothingOnceTheCacheIsClearedUntilTheyLoadAgain) {
    const auto node = Stored("/w/wide.png", 400, 200);
    TempMediaDisplay& quad = Quad("A");
    quad.ShowMediaNode(node);
    ASSERT_TRUE(stage.RunUntil([&] { return quad.Texture() != nullptr; }));
    const auto first = quad.Texture();
    CleanUpPictures();
    EXPECT_TRUE(stage.log.Has("TempMediaDisplayTextureCache.Lut.Count: 1"));
    // The quad still holds the texture that the clearing destroyed, so it draws a 1 pixel stub
    // until it loads anew.
    EXPECT_EQ(Shown(quad)->Width(), 1);

    quad.ShowMediaNode(node);
    // The old pointer is not null, so the wait has to be for a different one. Holding on to the
    // first keeps its address from being given to the new texture.
    ASSERT_TRUE(stage.RunUntil([&] { return quad.Texture() != first; }));
    EXPECT_EQ(quad.Texture()->Width(), 400);
    EXPECT_EQ(storage->requests.size(), 2u);
    // Letting go of the old texture must not cost the new entry of the same key its user.
    EXPECT_EQ(UsersOf("wide.png_512_7"), 1);
}

}  // namespace
}  // namespace atrium::media
