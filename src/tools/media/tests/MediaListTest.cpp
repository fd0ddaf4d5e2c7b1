// The media list in a room: what it asks the back end for, what its tiles show, and how the spawners share it.

#include <gtest/gtest.h>

#include "foundation/core/flow_list/FlowList.h"
#include "platform/graphics/Texture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/ParentConstraint.h"
#include "platform/scene/Resources.h"
#include "tools/media/list/MediaListPrefab.h"
#include "tools/media/list/MediaListTestComponents.h"
#include "tools/media/list/MediaNodeElementHighlighter.h"
#include "tools/media/pictures/TempMediaDisplay.h"
#include "tools/media/tests/AtTheMediaList.h"

namespace atrium::test {
namespace {

using media::CoverflowSpawner;
using media::MediaList;
using media::MediaNodeElement;
using scene::Node;
using Type = media::CoverflowSpawnerType;

// Follows a tile through its two stages: first its file name, then, after a moment in view, its
// thumbnail in place of the name.
TEST(MediaList, ShowsTheNamesThenTheThumbnailsOfTheTilesInView) {
    Simulation sim;
    Client& host = JoinStudio(sim, "host");
    const Ref<CoverflowSpawner> spawner = AddStand(host, {0, 1, -1.5f});
    const size_t pictures = WorkspaceImages(sim, host).MediaNodes.size();
    ASSERT_GT(pictures, 8u) << "more than the band shows";

    spawner->ShowMediaList(Type::GenericStorageImages, {}, "images");
    ASSERT_TRUE(sim.RunUntil([&] { return !TheList(host)->ElementList().empty(); }));
    const Ref<MediaList> list = TheList(host);
    // An element is made for every picture at once, but only those within the band are shown. That
    // difference is what keeps the number of thumbnail requests low.
    EXPECT_EQ(list->ElementList().size(), pictures);
    const auto shown = ShownTiles(host);
    ASSERT_FALSE(shown.empty());
    EXPECT_LT(shown.size(), pictures);
    for (const auto& tile : shown) {
        EXPECT_TRUE(tile->titleField->GetNode().IsActive());
        EXPECT_EQ(tile->titleField->text, tile->MediaNode()->FileName);
    }

    // Stays just under the half second that a tile must be in view before it asks for its
    // thumbnail.
    host.Wait(0.4f);
    EXPECT_EQ(Thumbnails(host).size(), 0u) << "half a second after it came into view";
    ASSERT_TRUE(sim.RunUntil([&] { return HasThumbnails(host); }, 10s));
    const auto requests = Thumbnails(host);
    EXPECT_EQ(requests.size(), shown.size()) << "only the tiles in view";
    // Together with the total above, one request for the path of each shown tile means that no
    // tile asked twice and none outside the band asked at all.
    for (const auto& tile : shown) EXPECT_EQ(Thumbnails(host, ThumbnailPath(*tile->MediaNode())).size(), 1u);
    for (const net::Request& request : requests) EXPECT_TRUE(Contains(request.url, "compression=astc")) << request.url;
    // Gives the tiles time to fade from name to picture; the shape and the texture are settled
    // only after that.
    host.Wait(0.3f);
    for (const auto& tile : shown) {
        EXPECT_FALSE(tile->titleField->GetNode().IsActive());
        const float aspect = float(tile->Texture()->Height()) / float(tile->Texture()->Width());
        const Vec3 scale = tile->quad->GetNode().LocalScale();
        // The quad keeps the proportions of its texture: one of 240 by 160 gives a ratio of height
        // to width of 0.6667.
        EXPECT_NEAR(scale.y / scale.x, aspect, 1e-3f);
        EXPECT_EQ(tile->quad->GetPropertyBlock().GetTexture("_MainTex"), tile->Texture());
    }
    EXPECT_EQ(host.log.Errors(), std::vector<std::string>());
}

// Works through the loader's states in one session. Each part relies on the earlier requests being
// finished, because a request made while another is under way is dropped.
TEST(MediaList, TakesOneAnswerAtATimeAndOnlyWhileItIsShown) {
    Simulation sim;
    Client& host = JoinStudio(sim, "host");
    const Ref<CoverflowSpawner> spawner = AddStand(host, {0, 1, -1.5f});
    // Looks the list up anew with each call, so it can be used before and after the list is
    // hidden.
    const auto filled = [&] { return !TheList(host)->ElementList().empty(); };

    // A second list asked for while the first is on its way is not fetched: the first answer fills the list.
    spawner->ShowMediaList(Type::GenericStorageImages, {}, "images");
    // No time passes between the two calls, so the first request is certain to be still open when
    // this one is made.
    spawner->ShowMediaList(Type::AllStorageVideos);
    ASSERT_TRUE(sim.RunUntil(filled));
    EXPECT_EQ(Count(host, "/images/get/all"), 1u);
    EXPECT_EQ(Count(host, "/videos/get"), 0u);
    EXPECT_EQ(TheList(host)->ElementList().front()->MediaNode()->MediaType, model::MediaType::Image);

    // Hidden before its answer came, it stays empty when shown again, until the next answer.
    host.Use();
    // Shown and hidden within the same moment: the request goes out, as the count below proves,
    // but its answer finds the list hidden and is thrown away.
    spawner->ShowMediaList(Type::UserStorageVideos);
    spawner->HideMediaList();
    sim.Run(1s);
    EXPECT_EQ(Count(host, "/videos/get/user"), 1u);
    EXPECT_FALSE(TheList(host)->GetNode().IsActiveSelf());
    EXPECT_FALSE(filled());
    spawner->ShowMediaList(Type::AllScreenShots);
    // Checked before any time passes, so tiles seen here could only come from the discarded
    // answer.
    EXPECT_FALSE(filled());
    ASSERT_TRUE(sim.RunUntil([&] { return Count(host, "/screenshots/get/all") == 1; }));

    // Each of both lists, pictures first.
    sim.Run(0.5s);
    spawner->ShowMediaList(Type::GenericStorageImagesAndVideos, {}, "images");
    // The list counts as complete only when the videos have been asked for as well, so the test
    // waits for that request and then for its answer.
    ASSERT_TRUE(sim.RunUntil([&] { return Count(host, "/videos/get/all") == 1; }));
    sim.Run(0.5s);
    const auto& tiles = TheList(host)->ElementList();
    ASSERT_FALSE(tiles.empty());
    EXPECT_EQ(tiles.front()->MediaNode()->MediaType, model::MediaType::Image);
    EXPECT_EQ(tiles.back()->MediaNode()->MediaType, model::MediaType::Video);

    // A back end that fails empties the list, and the loader takes the next request.
    sim.intercept = [](const net::Request& request) -> std::optional<net::Response> {
        if (!Contains(request.url, "/images/get")) return {};
        net::Response failure;
        failure.status = 500;
        return failure;
    };
    spawner->ShowMediaList(Type::GenericStorageImages, {}, "images");
    sim.Run(1s);
    EXPECT_FALSE(filled());
    // Takes the interception away again, so the next request is answered as usual and shows that
    // the failure did not block the loader.
    sim.intercept = {};
    spawner->ShowMediaList(Type::GenericStorageImages, {}, "images");
    EXPECT_TRUE(sim.RunUntil(filled));

    // So does one out of reach: its failure is an error of the list, not an exception.
    sim.network.SetDown(Simulation::kBackendHost, true);
    spawner->ShowMediaList(Type::GenericStorageImages, {}, "images");
    ASSERT_TRUE(sim.RunUntil([&] { return host.log.Has("The media list of images could not be fetched"); }));
    // This ending would appear if the failure had left the request as an exception instead of
    // being handled by the list.
    EXPECT_FALSE(host.log.Has("(in The media list's request)"));
    sim.Run(0.5s);
    EXPECT_FALSE(filled());
    sim.network.SetDown(Simulation::kBackendHost, false);
    spawner->ShowMediaList(Type::GenericStorageImages, {}, "images");
    EXPECT_TRUE(sim.RunUntil(filled));

    // Nothing is asked for without the account of the joined workspace.
    Client& guest = JoinStudio(sim, "user");
    // Has to come before the list is asked for. The count below is read from the guest alone,
    // since the host has asked for images many times by now.
    session::SessionManager::Current().AccountObject.reset();
    const Ref<CoverflowSpawner> other = AddStand(guest, {0, 1, -1.5f});
    other->ShowMediaList(Type::GenericStorageImages, {}, "images");
    sim.Run(1s);
    EXPECT_EQ(Count(guest, "/images/get"), 0u);
}

TEST(MediaList, AVideoWithoutAPosterKeepsItsNameAndAsksForNoPicture) {
    Simulation sim;
    Client& host = JoinStudio(sim, "host");
    const Ref<CoverflowSpawner> spawner = AddStand(host, {0, 1, -1.5f});
    spawner->ShowMediaList(Type::AllStorageVideos);
    ASSERT_TRUE(sim.RunUntil([&] { return !ShownTiles(host).empty(); }));
    Ref<MediaNodeElement> silent, posted;
    // Sorts the tiles in view into one with neither thumbnail path and one with at least one of
    // them. With several of a kind the last one is kept.
    for (const Ref<MediaNodeElement>& tile : ShownTiles(host)) {
        (tile->MediaNode()->ThumbPath.empty() && tile->MediaNode()->FullThumbPath.empty() ? silent : posted) = tile;
    }
    ASSERT_TRUE(silent && posted);
    // Once the other video has its poster, the time for loading pictures has passed, so the
    // missing texture of the silent one is not just late.
    ASSERT_TRUE(sim.RunUntil([&] { return bool(posted->Texture()); }, 10s));
    host.Wait(0.5f);
    EXPECT_FALSE(silent->Texture());
    EXPECT_TRUE(silent->titleField->GetNode().IsActive());
    EXPECT_TRUE(silent->videoIcon->IsActive());
    // The path of the video itself must not serve as a substitute for the missing poster.
    EXPECT_EQ(Thumbnails(host, silent->MediaNode()->FullFilePath).size(), 0u) << "a video is no picture";
    EXPECT_EQ(host.log.Errors(), std::vector<std::string>());
}

TEST(MediaList, ATileTakesTheShapeOfItsThumbnail) {
    Simulation sim;
    Client& host = JoinStudio(sim, "host");
    // The scale is the one expected for the quad; animated tells whether the texture appears only
    // after a transition or at once.
    struct Case {
        int width, height;
        Vec2 scale;
        bool animated;
    };
    // The longer side gets 1 and the shorter its share of it: 240 by 160 gives 160 / 240 = 0.6667
    // in height, 160 by 240 the same in width, and 400 by 265 gives 0.6625.
    for (const Case& each : {Case{240, 160, {1, 0.6667f}, true}, Case{160, 240, {0.6667f, 1}, true},
                             Case{400, 265, {1, 0.6625f}, false}}) {
        host.Use();
        Node& node = scene::Instantiate(scene::FindTemplate(media::kMediaListTileTemplate));
        const Ref<MediaNodeElement> tile = node.Get<MediaNodeElement>();
        const auto picture = std::make_shared<model::ImageNode>("storage/a.jpg");
        tile->SetMediaNode(picture);
        host.Step();
        tile->SetTexture(std::make_shared<graphics::Texture>(graphics::TextureLayout{each.width, each.height}));
        // Read before a frame has passed: with a transition the quad has no picture yet, without
        // one it already does.
        EXPECT_EQ(bool(tile->quad->GetPropertyBlock().GetTexture("_MainTex")), !each.animated) << each.width;
        // Longer than the transition, so the scale read next is the final one.
        host.Wait(0.25f);
        const Vec3 scale = tile->quad->GetNode().LocalScale();
        EXPECT_NEAR(scale.x, each.scale.x, 1e-4f);
        EXPECT_NEAR(scale.y, each.scale.y, 1e-4f);
        EXPECT_EQ(scale.z, 1);
        EXPECT_TRUE(tile->quad->GetPropertyBlock().GetTexture("_MainTex"));
        // The tile writes the size of the texture into the node it was given. The node is shared,
        // so the change is visible through the test's own pointer.
        EXPECT_EQ(picture->ImageWidth, float(each.width));
        EXPECT_EQ(picture->ImageHeight, float(each.height));
        // Null is ignored rather than taken as a wish to empty the tile; only Clear drops the
        // texture and resets the scale.
        tile->SetTexture(nullptr);
        EXPECT_TRUE(tile->Texture()) << "a missing texture changes nothing";
        tile->Clear();
        EXPECT_FALSE(tile->Texture());
        EXPECT_EQ(tile->quad->GetNode().LocalScale(), MediaNodeElement::kDefaultQuadScale);
        node.Destroy();
    }
}

// Scrolls between both ends of the list and counts the requests for the first tile's thumbnail.
TEST(MediaList, ATileThatScrollsAwayAsksNoMoreAndAsksAgainWhenItComesBack) {
    Simulation sim;
    Client& host = JoinStudio(sim, "host");
    const Ref<CoverflowSpawner> spawner = AddStand(host, {0, 1, -1.5f});
    spawner->ShowMediaList(Type::GenericStorageImages, {}, "images");
    ASSERT_TRUE(sim.RunUntil([&] { return HasThumbnails(host); }, 10s));
    const Ref<MediaNodeElement> first = TheList(host)->ElementList().front();
    // Holding the old texture keeps its address from being reused, so the comparison at the end
    // really tells a new texture from the old one.
    const std::shared_ptr<graphics::Texture> before = first->Texture();
    const std::string path = ThumbnailPath(*first->MediaNode());
    ASSERT_EQ(Thumbnails(host, path).size(), 1u);

    const Ref<core::FlowList> flow = TheList(host)->Get<core::FlowList>();
    // 0 is the start of the list and 1 its end, far enough apart that the first tile leaves the
    // view.
    flow->SetValue(1);
    host.Step();
    EXPECT_FALSE(first->GetNode().IsActiveSelf());
    const auto last = ShownTiles(host);
    // Away again before its half second is up: it asks for nothing.
    host.Wait(0.2f);
    // The first tile is back in view for 0.2 seconds only. Its count must therefore still be 1
    // after the long wait at the other end.
    flow->SetValue(0);
    host.Wait(0.2f);
    flow->SetValue(1);
    host.Wait(1);
    // The tiles at the end were also interrupted after 0.2 seconds, yet get their pictures once
    // they stay in view for the full second.
    for (const auto& tile : last) EXPECT_TRUE(tile->Texture());
    EXPECT_EQ(Thumbnails(host, path).size(), 1u);

    flow->SetValue(0);
    // The second request shows that the tile gave up its texture when it left and fetches it
    // again, this time because it stays in view.
    ASSERT_TRUE(sim.RunUntil([&] { return Thumbnails(host, path).size() == 2; }));
    ASSERT_TRUE(sim.RunUntil([&] { return first->Texture() && first->Texture() != before; }));
}

// One highlighter serves the whole list: it moves to the tile that is touched and brings the menu
// with it. The test follows it with a screen attached and then without.
TEST(MediaList, ATouchedTileOffersTheScreenAndItsButtonPutsTheNodeThere) {
    Simulation sim;
    Client& host = JoinStudio(sim, "host");
    const Ref<CoverflowSpawner> spawner = AddStand(host, {0, 1, -1.5f});
    const Ref<TestScreen> screen = host.Ask([] { return Ref<TestScreen>(Node::Create("Screen").Add<TestScreen>()); });
    spawner->ShowMediaList(Type::GenericStorageImages, screen, "images");
    ASSERT_TRUE(sim.RunUntil([&] { return HasThumbnails(host); }, 10s));
    const Ref<MediaNodeElement> tile = ShownTiles(host).at(1);
    const Ref<media::MediaNodeElementHighlighter> highlighter = TheList(host)->Highlighter();

    host.StandBefore(tile->GetNode(), 0.45f);
    host.MoveFingertipTo(tile->GetNode().Position());
    host.Wait(0.2f);
    EXPECT_TRUE(tile->HasHighlight());
    // The highlighter becomes a child of the touched tile, so its place in the scene tells which
    // tile is the current one.
    EXPECT_EQ(highlighter->Parent(), &tile->GetNode());
    EXPECT_EQ(highlighter->MediaNode(), tile->MediaNode());
    ASSERT_TRUE(highlighter->imageNodeMenu->IsActive());
    EXPECT_FALSE(highlighter->videoNodeMenu->IsActive());

    // The button belongs to the highlighter and not to the tile, so this reference can be used
    // again after the highlighter has moved.
    const Node& button = *highlighter->imageNodeMenu->Find("ShowOnDisplay");
    host.MoveFingertipTo(button.Position());
    host.Wait(0.2f);
    ASSERT_EQ(screen->shown.size(), 1u);
    EXPECT_EQ(screen->shown[0].node, tile->MediaNode());
    // The button asks for the picture to be shown at once and for everybody's shared view, not
    // just placed on the screen.
    EXPECT_TRUE(screen->shown[0].playInstant);
    EXPECT_TRUE(screen->shown[0].setAsGlobal);
    EXPECT_TRUE(tile->HasHighlight()) << "the button lies within the tile";

    // Leaving keeps the menu open, as a mouse's press leaves at once; the next tile touched takes it.
    host.MoveHandBy(-host.At("Head").Forward() * 0.2f);
    host.Wait(0.2f);
    EXPECT_TRUE(highlighter->imageNodeMenu->IsActive());
    EXPECT_TRUE(tile->HasHighlight());
    const Ref<MediaNodeElement> next = ShownTiles(host).at(2);
    host.MoveFingertipTo(next->GetNode().Position());
    host.Wait(0.2f);
    EXPECT_EQ(highlighter->Parent(), &next->GetNode());
    EXPECT_FALSE(tile->HasHighlight());
    EXPECT_TRUE(next->HasHighlight());

    // Without a screen, no menu shows, nothing is shown anywhere, and leaving takes the highlighter away.
    spawner->AttachTempMediaDisplay({});
    host.MoveFingertipTo(tile->GetNode().Position());
    host.Wait(0.2f);
    EXPECT_EQ(highlighter->Parent(), &tile->GetNode());
    EXPECT_FALSE(highlighter->imageNodeMenu->IsActive());
    // The menu is switched off, but its button still has a position. A finger there must not
    // trigger it, so the count below stays at the one from before.
    host.MoveFingertipTo(button.Position());
    host.Wait(0.6f);
    EXPECT_EQ(screen->shown.size(), 1u);
    host.MoveHandBy(-host.At("Head").Forward() * 0.2f);
    host.Wait(0.2f);
    EXPECT_FALSE(highlighter->GetNode().IsActiveSelf());
    EXPECT_FALSE(tile->HasHighlight());
}

TEST(MediaList, ItsTestPadOpensItAndAPictureQuadTakesWhatItsButtonShows) {
    Simulation sim;
    Client& host = JoinStudio(sim, "host");
    const Ref<CoverflowSpawner> spawner = AddStand(host, {0, 1, -1.5f});
    const Ref<media::TempMediaDisplay> quad = host.Ask([&] {
        Node& shown = Node::Create("Shown");
        shown.SetPosition({0.8f, 1.2f, -1.5f});
        // The quad is set inside this function because the component needs it by the time it
        // starts.
        auto& display = shown.Add<media::TempMediaDisplay>([&](media::TempMediaDisplay& each) {
            each.quad = graphics::theme::AddPicture(shown, "Quad", {1, 1});
            // The quad fills a square of 0.2. The picture shown later has to fit into it, which is
            // what the last check measures.
            each.quad->GetNode().SetLocalScale({0.2f, 0.2f, 1});
        });
        shown.Add<media::TempMediaListDisplayTest>().tempMediaDisplay = display;
        Node& pad = Node::Create("TestPad");
        pad.SetPosition({-0.6f, 1.1f, -1.5f});
        physics::AddBoxCollider(pad, {0.1f, 0.1f, 0.04f}).SetTrigger();
        pad.Add<media::MediaListTestUiButton>().onClick.Add(&*spawner, [spawner, &display] {
            spawner->ShowMediaList(Type::GenericStorageImages, Ref<media::ITempMediaDisplay>(display), "images");
        });
        return Ref<media::TempMediaDisplay>(display);
    });
    host.Step();
    // The list already has the display although nobody has pressed the pad, so it was the helper
    // component that attached it.
    EXPECT_EQ(TheList(host)->AttachedDisplay(), quad.As<media::ITempMediaDisplay>()) << "attached before its start";

    host.StandBefore(host.At("TestPad"), 0.4f);
    host.Poke("TestPad");
    EXPECT_TRUE(spawner->IsMediaListAttached());
    ASSERT_TRUE(sim.RunUntil([&] { return HasThumbnails(host); }, 10s));
    const Ref<MediaNodeElement> tile = ShownTiles(host).at(1);
    host.StandBefore(tile->GetNode(), 0.45f);
    host.MoveFingertipTo(tile->GetNode().Position());
    host.Wait(0.2f);
    host.MoveFingertipTo(TheList(host)->Highlighter()->imageNodeMenu->Find("ShowOnDisplay")->Position());
    // The display loads the picture on its own after the button is touched, hence a wait here too.
    ASSERT_TRUE(sim.RunUntil([&] { return bool(quad->Texture()); }, 10s));
    EXPECT_EQ(quad->MediaNode(), tile->MediaNode());
    // The longer side keeps the 0.2 of the square and the other follows the picture's proportions,
    // whichever way round it lies.
    EXPECT_NEAR(std::max(quad->QuadScale().x, quad->QuadScale().y), 0.2f, 1e-5f);
}

TEST(CoverflowSpawner, HandsTheOneListFromToolToTool) {
    Simulation sim;
    Client& host = JoinStudio(sim, "host");
    const Ref<CoverflowSpawner> first = AddStand(host, {0, 1, -1.5f}, "First");
    const Ref<CoverflowSpawner> second = AddStand(host, {1.5f, 1, -1.5f}, "Second");
    // Both stands use one and the same list, so showing it at one has to take it from the other.
    EXPECT_EQ(host.FindAll<MediaList>(scene::Search::All).size(), 1u);
    host.Wait(2);
    EXPECT_FALSE(TheList(host)->GetNode().IsActiveSelf()) << "it hides once it is set up";

    first->ShowMediaList(Type::GenericStorageImages, {}, "images");
    const Ref<Node> list = TheList(host)->GetNode();
    // The list stands 0.4 above its tool and 0.01 in front of it.
    EXPECT_NEAR(Distance(list->Position(), first->GetNode().Position() + Vec3(0, 0.4f, 0.01f)), 0, 1e-4f);
    second->listWidth = 2;
    // This type is outside the range that ShowList accepts, so the call must leave the list with
    // the first tool.
    second->ShowList(Type::GenericStorageImages);
    EXPECT_TRUE(first->IsMediaListAttached()) << "ShowList takes only the types up to 3";
    second->ShowList(Type::AllScreenShots);
    EXPECT_FALSE(first->IsMediaListAttached());
    EXPECT_TRUE(second->IsMediaListAttached());
    EXPECT_NEAR(Distance(list->Position(), second->GetNode().Position() + Vec3(0, 0.4f, 0.01f)), 0, 1e-4f);
    const Ref<media::FlowListUiOVRCloseButton> close = list->GetInChildren<media::FlowListUiOVRCloseButton>();
    host.Step();
    // The close button sits at half the width of the list: a listWidth of 2 puts it at x = 1.
    EXPECT_NEAR(close->GetNode().LocalPosition().x, 1, 1e-5f);

    // It follows the tool that shows it.
    second->GetNode().SetPosition({2, 1.2f, -1.5f});
    host.Step(2);
    // The new position (2, 1.2, -1.5) plus the offset (0, 0.4, 0.01) gives (2, 1.6, -1.49).
    EXPECT_NEAR(Distance(list->Position(), Vec3(2, 1.6f, -1.49f)), 0, 1e-4f);
    // The first tool no longer has the list, so its call must not hide it from the second.
    first->HideListIfAttached();
    EXPECT_TRUE(list->IsActiveSelf());
    // Had this type been accepted, the list would have moved to the first tool.
    first->ShowMediaList(Type::GenericStorageVideos + 2);
    EXPECT_TRUE(second->IsMediaListAttached()) << "a type above 99 is ignored";

    // A finger on the close button hides it, whoever shows it.
    host.StandBefore(close->GetNode(), 0.4f);
    host.Poke(*close->GetNode().Find("Close"));
    host.Wait(0.2f);
    EXPECT_FALSE(list->IsActiveSelf());
    // Closing by hand also detaches the tool and empties the list, so the next one to show it
    // starts from nothing.
    EXPECT_FALSE(second->IsMediaListAttached());
    EXPECT_TRUE(TheList(host)->ElementList().empty());
}

TEST(CoverflowSpawner, AGrabbableListHangsOnAHandleUntilItIsHidden) {
    Simulation sim;
    Client& host = JoinStudio(sim, "host");
    const Ref<CoverflowSpawner> spawner = AddStand(host, {0, 1, -1.5f});
    // Set before the list is shown, as that is when the handle is made.
    spawner->grabbable = true;
    spawner->ShowMediaList(Type::GenericStorageImages, {}, "images");
    const Ref<Node> list = TheList(host)->GetNode();
    Ref<toolkit::Interactable> handle;
    for (const auto& each : host.FindAll<toolkit::Interactable>()) {
        // The handle is found by its name, since the spawner gives no access to it here.
        if (Contains(each->GetNode().name, "MediaListHandle")) handle = each;
    }
    ASSERT_TRUE(handle);
    host.Step();
    // On a handle the offset is 0.208 up and 0.008 forward, measured from the handle and not from
    // the stand.
    EXPECT_NEAR(Distance(list->Position(), handle->GetNode().Position() + Vec3(0, 0.208f, 0.008f)), 0, 1e-4f);

    ASSERT_TRUE(host.Grab(handle->GetNode()));
    host.MoveHandBy({0.3f, 0.1f, 0});
    host.Release();
    host.Step(2);
    EXPECT_NEAR(Distance(list->Position(), handle->GetNode().Position() + Vec3(0, 0.208f, 0.008f)), 0, 1e-3f);
    // A list that still followed its stand would be about 0.40 away from it, so more than 0.45
    // rules that out.
    EXPECT_GT(Distance(list->Position(), spawner->GetNode().Position()), 0.45f) << "it no longer follows its stand";

    spawner->HideMediaList();
    host.Step();
    // The reference turns empty when the handle is destroyed, so this checks that hiding removes
    // it.
    EXPECT_FALSE(handle);
    // The constraint that tied the list to the handle has to be off as well, or the list would
    // remain bound to something that is gone.
    EXPECT_FALSE(list->Get<scene::ParentConstraint>()->IsEnabled());
}

}  // namespace
}  // namespace atrium::test
