/*
 * Tests how screens mirror a browser panel that is found through the number of its relay view. The
 * fixture puts a panel under view 12 and a clone screen on one stage; a test then decides when the
 * panel gets its surface, starts a mirror with Init and runs the stage until the binding is done
 * or a texture is there. Pages come from WebPages, so a test paints them itself. The last test
 * leaves the faces aside and drives a CloneWebViewTexture on a quad.
 */
#include <gmock/gmock.h>

#include "foundation/model/media/MediaNode.h"
#include "platform/browser/PointerDetector.h"
#include "platform/browser/WebSurface.h"
#include "platform/canvas/Image.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/relay/View.h"
#include "tests/stage/Stage.h"
#include "tools/media/mirrors/CloneWebViewTexture.h"
#include "tools/media/mirrors/Copy.h"
#include "tools/media/mirrors/MirrorSources.h"
#include "tools/media/mirrors/WebClone.h"
#include "tools/media/mirrors/WebStream.h"
#include "tools/media/tests/WebPages.h"
#include "tools/media/webdisplay/WebFaces.h"

namespace atrium::media {
namespace {

using namespace test;
using scene::Node;

/// A browser panel on a networked object, whose surface comes when it is told to.
class Panel final : public scene::Component, public IWebViewPanel {
public:
    // Null until MakeSurface has run, which is the state a mirror has to wait out.
    Ref<browser::WebSurface> MainSurface() const override { return surface; }
    void MakeSurface() { surface = browser::AddWebSurface(GetNode(), "Main", {1.2f, 0.9f}); }

    Ref<browser::WebSurface> surface;
};

std::shared_ptr<model::WebNode> MirrorOf(std::string path) {
    return std::make_shared<model::WebNode>(std::move(path), model::MediaType::WebClone);
}

class Mirrors : public testing::Test {
protected:
    // The member initialisers run before this body, so the clone screen already exists when the
    // browser is provided and the panel is made.
    Mirrors() {
        RegisterWebDisplays();
        Provide<browser::IBrowser>(browser);
        Node& object = Node::Create("Panel");
        object.Add<relay::View>().SetId(12);
        panel = object.Add<Panel>();
    }

    // Declared first, so that it is there when the initialiser of clone creates a node, and is
    // destroyed after the other members.
    Stage stage;
    std::shared_ptr<WebPages> browser = std::make_shared<WebPages>();
    Ref<Panel> panel;
    WebClone& clone = AddWebCloneFace(Node::Create("Screen"), {0.8f, 0.6f});
};

TEST_F(Mirrors, BindOnlyToAPanelThatIsNamedAndGetsItsSurfaceInTime) {
    // None of these leads to the panel: 13 is a proper number, but the only view so far is 12. The
    // binding must still end within 0.1 s and not wait for a surface.
    for (const char* path : {"0", "-12", "twelve", "", "13"}) {
        clone.Init(MirrorOf(path));
        stage.Run(0.1s);
        EXPECT_TRUE(clone.Binding().IsDone()) << path;
        EXPECT_FALSE(clone.Prefab) << path;
    }
    // Its surface after 5 s: bound; a second mirror of a panel that never gets one gives up after 10 s.
    clone.Init(MirrorOf("12:ignored"));
    // Half the waiting time, so the surface still counts. The clone is the one whose earlier
    // bindings failed, and the text after the colon does not keep it from finding view 12.
    stage.Run(5s);
    panel->MakeSurface();
    ASSERT_TRUE(stage.RunUntil([&] { return bool(clone.Prefab); }));
    EXPECT_EQ(clone.Prefab, panel->surface);

    Node& other = Node::Create("Other panel");
    other.Add<relay::View>().SetId(14);
    other.Add<Panel>();
    WebClone& late = AddWebCloneFace(Node::Create("Other screen"), {0.8f, 0.6f});
    late.Init(MirrorOf("14"));
    stage.Run(11s);
    EXPECT_TRUE(late.Binding().IsDone());
    EXPECT_FALSE(late.Prefab);
    EXPECT_TRUE(stage.log.Has("[BaseWebMirror] The browser panel has no page to mirror"));
}

TEST_F(Mirrors, ACloneCopiesThePageLendsItsDetectorAndGivesTheSourceBackWhenHidden) {
    panel->MakeSurface();
    clone.Init(MirrorOf("12"));
    ASSERT_TRUE(stage.RunUntil([&] { return clone.Binding().IsDone(); }));
    browser::WebSurface& source = *panel->surface;
    ASSERT_TRUE(clone.MirrorTexture());
    // While it is mirrored, the source's own screen shows the copy too.
    EXPECT_EQ(source.Screen()->texture, clone.MirrorTexture());
    Copy& copy = *clone.GetNode().GetInChildren<Copy>();
    EXPECT_EQ(copy.ShownTexture(), clone.MirrorTexture());

    // Moving on the mirror works the source from there, until the pointer leaves it.
    EXPECT_EQ(source.GetPointerDetector(), source.OwnPointerDetector());
    clone.inputDetector->PointerMove(clone.inputDetector->GetNode().Position());
    EXPECT_EQ(source.GetPointerDetector(), clone.inputDetector);
    EXPECT_TRUE(clone.cloneActive);
    clone.inputDetector->PointerExit(clone.inputDetector->GetNode().Position());
    EXPECT_EQ(source.GetPointerDetector(), source.OwnPointerDetector());

    // Hidden: the source draws its own page again, which follows it, and nobody holds the copy.
    std::weak_ptr<graphics::RenderTexture> copied = clone.MirrorTexture();
    clone.Hide();
    // Painting after Hide replaces the page's picture, so the next check fails if the screen
    // merely went back to the old one. The cast holds because WebPages makes no other kind of
    // page.
    static_cast<WebPages::Page*>(source.Page())->Paint(kRed);
    EXPECT_EQ(source.Screen()->texture, source.Page()->Picture());
    // The test keeps only a weak pointer, so an owner left behind anywhere else would show here.
    EXPECT_TRUE(copied.expired());
    EXPECT_EQ(copy.ShownTexture(), graphics::Texture::Black());
}

TEST_F(Mirrors, AStreamNodeWithoutAColonMirrorsThePanel) {
    panel->MakeSurface();
    WebStream& stream = AddWebStreamFace(Node::Create("Stream screen"), {0.8f, 0.6f});
    stream.Init(std::make_shared<model::WebNode>("12", model::MediaType::WebStream));
    ASSERT_TRUE(stage.RunUntil([&] { return bool(stream.Prefab); }));
    EXPECT_FALSE(stream.Reader());
}

TEST_F(Mirrors, APageCopyWaitsForThePageAndTakesItsSizeTimesTheSampling) {
    Node& wall = Node::Create("Copy");
    graphics::MeshRenderer& quad = graphics::theme::AddPicture(wall, "Quad", {0.8f, 0.6f});
    auto& copy = quad.GetNode().Add<CloneWebViewTexture>([&](CloneWebViewTexture& copy) {
        copy.webView = panel;
        copy.superSample = 1.5f;
    });
    stage.Run(0.2s);
    EXPECT_FALSE(copy.renderTexture);
    EXPECT_TRUE(stage.log.Has("Panel - none"));

    panel->MakeSurface();
    ASSERT_TRUE(stage.RunUntil([&] { return bool(copy.renderTexture); }));
    const browser::IWebPage& page = *panel->surface->Page();
    // The product is cut to a whole number, not rounded: a width of 801 would give 1201.5 and so
    // 1201.
    EXPECT_EQ(copy.renderTexture->Width(), int(float(page.Width()) * 1.5f));
    EXPECT_EQ(copy.renderTexture->Height(), int(float(page.Height()) * 1.5f));
    EXPECT_EQ(copy.renderTexture->name, CloneWebViewTexture::kTextureName);
    EXPECT_FALSE(copy.renderTexture->Layout().mipmaps);
    EXPECT_EQ(quad.SharedMaterial()->MainTexture(), copy.renderTexture);

    // Separate objects with equal bytes are equal, so contents count and not addresses. The
    // shorter one matches in its first two bytes, so the length has to count too.
    const Bytes one{1, 2, 3}, same{1, 2, 3}, other{1, 2, 4}, shorter{1, 2};
    EXPECT_TRUE(CloneWebViewTexture::Equality(&one, &same));
    EXPECT_FALSE(CloneWebViewTexture::Equality(&one, &other));
    EXPECT_FALSE(CloneWebViewTexture::Equality(&one, &shorter));
    EXPECT_FALSE(CloneWebViewTexture::Equality(&one, nullptr));
}

}  // namespace
}  // namespace atrium::media
