// The media list in the studio, two users, through the simulated hands: a picture put on a screen, and pictures taken
// into the room, kept in its save and deleted again.

#include <gtest/gtest.h>

#include "foundation/model/media/MediaNode.h"
#include "platform/base/Json.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture.h"
#include "platform/toolkit/rig/Rig.h"
#include "tests/harness/Simulation.h"
#include "tests/journeys/InSight.h"
#include "tools/display/panel/DisplayUIController.h"
#include "tools/media/list/MediaNodeElementHighlighter.h"
#include "tools/media/pictures/ImageDisplay.h"
#include "tools/media/pictures/TempMediaDisplay.h"
#include "tools/media/spawn/MediaNodeSpawnItem.h"
#include "tools/media/tests/AtTheMediaList.h"
#include "world/interaction/buttons/Build.h"
#include "world/interaction/buttons/ButtonBase.h"
#include "world/tooling/save/SessionStore.h"
#include "world/widgets/menu/MenuView.h"

namespace atrium::test {
namespace {

using media::CoverflowSpawner;
using media::MediaNodeSpawnItem;
using media::TempMediaDisplay;
using scene::Node;
using Type = media::CoverflowSpawnerType;

// Both clients build the screen themselves and give its view this same id, so a call made through
// the view on one client finds its counterpart on the other.
constexpr int kScreenView = 790;

/// In place of the display tool, which will take the list's nodes onto its screens: a screen whose picture face
/// shows, for everybody, what the list hands it.
class SharedScreen : public scene::Component, public media::ITempMediaDisplay {
public:
    // Set by FurnishTheStudio while the component is being added. _show uses it without a check,
    // so a screen has to be given its face there.
    Ref<media::ImageDisplay> face;

    ITempMediaDisplay& ShowMediaNode(std::shared_ptr<model::MediaNode> node, Action<Vec3>, bool playInstant,
                                     bool setAsGlobal) override {
        // The node is not shown directly, not even for the caller: it goes out as JSON to every
        // client, the caller's own included, and each one shows it in _show. The position callback
        // and both flags are ignored here.
        Require<relay::View>()->Call(relay::Target::All, "Show", ToJson(*node));
        return *this;
    }
    void UpdateTexture() override {}

private:
    // The name has to match the one ShowMediaNode calls, and the parameter has to be the string it
    // sends.
    void OnCreate() override { Require<relay::View>()->Bind("Show", this, &SharedScreen::_show); }
    void _show(std::string json) {
        // Each client builds its own node from the JSON, always as a picture. The nodes are
        // therefore different objects on the two clients, and the test compares their Uid, not
        // their addresses.
        face->Init(std::make_shared<model::ImageNode>(FromJson<model::ImageNode>(json)));
        face->Show();
    }
};

/// The screen, on each client, with the list's place below it and a button that opens the pictures there; and a
/// card in place of a sticky note, whose button opens them beside it.
void FurnishTheStudio(Client& user) {
    // Makes this client the current one, so that the nodes created below land in its scene and not
    // in that of the client used last.
    user.Use();
    Node& screen = Node::Create("SharedScreen");
    screen.SetPosition({0, 1.95f, 1.5f});
    screen.Add<relay::View>([](relay::View& view) { view.sceneId = kScreenView; });
    auto& shared = screen.Add<SharedScreen>(
        [&](SharedScreen& each) { each.face = media::AddImageDisplayFace(screen, {1.6f, 0.9f}); });
    Node& place = screen.AddChild("ListPlace", {0, -0.75f, -0.05f});
    CoverflowSpawner& below = media::AddCoverflowSpawner(place);
    // No lift: the list opens right at ListPlace. The note's spawner further down lifts it by 0.35
    // m instead, and the first test measures the list's place against that number.
    below.upOffset = 0;
    // This button hands the list the screen as its target, while the note's hands it an empty one.
    // The target is what lets the list offer ShowOnDisplay.
    interaction::AddButton(screen, "Pictures", {.label = "Pictures", .size = {0.2f, 0.07f}}, {0.95f, -0.75f, -0.05f})
        .OnPressCallback.Add(&below, [&below, &shared] {
            below.ShowMediaList(Type::GenericStorageImages, Ref<media::ITempMediaDisplay>(shared), "images");
        });

    Node& note = Node::Create("Note");
    note.SetPosition({2.2f, 1.2f, 0.8f});
    graphics::theme::AddCard(note, "Paper", {0.3f, 0.3f}, {}, graphics::theme::kAmber);
    CoverflowSpawner& beside = media::AddCoverflowSpawner(note);
    beside.upOffset = 0.35f;
    interaction::AddButton(note, "Pictures", {.label = "Pictures", .size = {0.2f, 0.07f}}, {0, -0.08f, 0})
        .OnPressCallback.Add(&beside, [&beside] { beside.ShowMediaList(Type::GenericStorageImages, {}, "images"); });
    user.Wait(0.2f);
}

Ref<media::ImageDisplay> FaceOf(Client& user) {
    return user.At("SharedScreen").Get<SharedScreen>()->face;
}

/// The ratio of its width to its height, as it is drawn.
float DrawnAspect(const media::ImageDisplay& face) {
    // The mesh's own size times its scale in the world, so both a stretched mesh and a scaled
    // parent count. A mesh of 1 by 1 scaled to 1.6 by 0.9 gives 1.6 / 0.9, about 1.78.
    const Vec3 scale = face.meshRenderer->GetNode().LossyScale();
    const Vec3 size = face.meshRenderer->LocalBounds().size;
    return size.x * scale.x / (size.y * scale.y);
}

// The host opens the list at the screen, sends a picture to it by the tile's menu, and the picture
// has to appear for the user too, who touches nothing. Then the note's button has to move that
// same list, not make a second one, and the close button has to hide it.
TEST(MediaList, APictureFromTheListGoesOnTheScreenForBothAndTheListMovesToTheNote) {
    Simulation sim;
    Client &host = sim.Enter("host", "Studio"), &user = sim.Enter("user", "Studio");
    FurnishTheStudio(host);
    FurnishTheStudio(user);

    host.StandBefore(host.At("SharedScreen/Pictures"), 0.5f);
    host.Poke("SharedScreen/Pictures");
    ASSERT_TRUE(sim.RunUntil([&] { return !ShownTiles(host).empty(); }));
    // The name can only be seen before the thumbnails arrive, so it is checked at once, and
    // checked again as gone after the wait for them.
    const Ref<media::MediaNodeElement> tile = ShownTiles(host).at(2);
    EXPECT_TRUE(host.Shows(tile->MediaNode()->FileName)) << "its name, until the thumbnail comes";
    ASSERT_TRUE(sim.RunUntil([&] { return HasThumbnails(host); }, 10s));
    EXPECT_FALSE(host.Shows(tile->MediaNode()->FileName));
    EXPECT_EQ(Thumbnails(host).size(), ShownTiles(host).size());

    host.StandBefore(tile->GetNode(), 0.45f);
    // Resting the fingertip on the tile brings up the highlighter's menu. Its button is then
    // reached by moving the same fingertip on, without drawing the hand back in between.
    host.MoveFingertipTo(tile->GetNode().Position());
    host.Wait(0.2f);
    const Ref<media::MediaNodeElementHighlighter> highlighter = TheList(host)->Highlighter();
    ASSERT_TRUE(highlighter->imageNodeMenu->IsActive()) << "the list has a screen";
    host.MoveFingertipTo(highlighter->imageNodeMenu->Find("ShowOnDisplay")->Position());
    host.RestHand();
    for (Client* client : {&host, &user}) {
        ASSERT_TRUE(sim.RunUntil([&] { return FaceOf(*client)->Texture() != nullptr; }, 10s)) << client->Profile();
        const media::ImageDisplay& face = *FaceOf(*client);
        EXPECT_EQ(face.MediaNode()->Uid, tile->MediaNode()->Uid);
        // The picture keeps its own shape instead of filling the frame of 1.6 by 0.9: a texture of
        // 800 by 600 has to be drawn at 1.33, not at 1.78.
        EXPECT_NEAR(DrawnAspect(face), float(face.Texture()->Width()) / float(face.Texture()->Height()), 0.01f);
        // A local height of 1 is the full height of the screen. The bit above 1 allows for
        // rounding only.
        EXPECT_LE(face.meshRenderer->GetNode().LocalScale().y, 1.0001f) << "within the screen";
    }

    // The note shows the one list beside itself.
    const Ref<Node> list = TheList(host)->GetNode();
    host.StandBefore(host.At("Note/Pictures"), 0.5f);
    host.Poke("Note/Pictures");
    host.Wait(0.3f);
    // The 0.35 is the upOffset given to the note's spawner in FurnishTheStudio; change the two
    // together.
    EXPECT_LT(Distance(list->Position(), host.At("Note").Position() + Vec3(0, 0.35f, 0.01f)), 1e-3f);
    EXPECT_FALSE(host.At("SharedScreen/ListPlace").Get<CoverflowSpawner>()->IsMediaListAttached());
    EXPECT_EQ(host.FindAll<media::MediaList>(scene::Search::All).size(), 1u);
    ASSERT_TRUE(sim.RunUntil([&] { return HasThumbnails(host); }, 10s));

    const Node& close = *list->GetInChildren<media::FlowListUiOVRCloseButton>()->GetNode().Find("Close");
    host.StandBefore(close, 0.4f);
    host.Poke(close);
    host.Wait(0.3f);
    // Closing switches the list's node off without destroying it: the reference taken earlier can
    // still be followed here.
    EXPECT_FALSE(list->IsActiveSelf());
    for (Client* client : {&host, &user}) EXPECT_EQ(client->log.Errors(), std::vector<std::string>());
}

// Opens the videos at each of three screens in turn, from 2.2 m away, and checks points on the
// tiles and the close button for anything drawn in front of them.
TEST(MediaList, EachScreensListOfVideosOpensInPlainSightOfWhoeverOpenedIt) {
    Simulation sim;
    Client& user = sim.Enter("host", "Studio");
    for (const char* path : {"Displays/Wall Display", "Displays/Stand 1/Display", "Displays/Stand 2/Display"}) {
        SCOPED_TRACE(path);
        Node& screen = user.At(path);
        user.StandBefore(screen, 2.2f);
        user.LookAt(screen.Position());
        const Ref<interaction::ButtonBase> videos =
            user.Ask([&] { return screen.GetInChildren<display::DisplayUIController>()->buttonBrowserVideosAll; });
        user.Poke(videos->GetNode());
        // Tiles can be shown before they accept a touch, so both are awaited before their places
        // are measured.
        ASSERT_TRUE(
            sim.RunUntil([&] { return !ShownTiles(user).empty() && ShownTiles(user)[0]->IsInteractable(); }, 10s));
        user.Wait(0.5f);
        // Neither the screen's frame nor the board or frame beside it stands before a tile, nor before the list's
        // close button.
        const Ref<Node> list = TheList(user)->GetNode();
        // Each tile's picture to its corners, and the close button.
        std::vector<std::pair<std::string, Vec3>> points;
        user.Ask([&] {
            for (const Ref<media::MediaNodeElement>& tile : ShownTiles(user)) {
                for (const Ref<graphics::Renderer>& face : tile->GetNode().GetAllInChildren<graphics::Renderer>()) {
                    const Bounds box = face->LocalBounds();
                    for (Vec2 corner : {Vec2(-1, -1), Vec2(-1, 1), Vec2(1, -1), Vec2(1, 1)}) {
                        // A corner of -1 or 1 times 0.4 lands at 40 % of the size from the centre,
                        // where the edge is at 50 %. On a face 1 wide the points lie at -0.4 and
                        // 0.4, a tenth inside the edge, so something that only touches the rim
                        // does not count.
                        const Vec3 inset = box.center + Vec3(corner * 0.4f, 0) * box.size;
                        points.emplace_back(tile->MediaNode()->FileName, face->GetNode().PointToWorld(inset));
                    }
                }
            }
            points.emplace_back("Close", list->GetInChildren<media::FlowListUiOVRCloseButton>()->GetNode().Position());
            return 0;
        });
        for (const auto& [name, point] : points) {
            // Compared with an empty vector instead of asking for empty(), so that a failure
            // prints what stands in the way.
            EXPECT_EQ(DrawnBefore(user, point, &*list), std::vector<std::string>()) << name;
        }
        user.Poke(videos->GetNode());
        user.Wait(0.5f);
    }
    EXPECT_EQ(user.log.Errors(), std::vector<std::string>());
}

/// The studio's media stand, opened at its pictures, or its videos.
void OpenTheStand(Simulation& sim, Client& user, const char* list = "Pictures") {
    // The studio's screens have media lists of their own: the stand is the spawner with the list's button.
    const auto theStand = [&]() -> Ref<CoverflowSpawner> {
        // Looked up anew at each call, since the stand may not have been spawned yet; the
        // reference stays empty until a spawner with the wanted button exists.
        for (const Ref<CoverflowSpawner>& each : user.FindAll<CoverflowSpawner>()) {
            if (each->GetNode().Find(list)) return each;
        }
        return {};
    };
    ASSERT_TRUE(sim.RunUntil([&] { return bool(theStand()); }));
    const Node& stand = theStand()->GetNode();
    user.StandBefore(stand, 0.6f);
    ASSERT_TRUE(stand.Find(list)) << list;
    user.Poke(*stand.Find(list));
    // Thumbnails are awaited for the pictures only. For any other list it is enough that the first
    // tile can be touched.
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            const auto shown = ShownTiles(user);
            return !shown.empty() && shown[0]->IsInteractable() &&
                   (std::string(list) != "Pictures" || HasThumbnails(user));
        },
        10s));
}

// The item this client sees as grabbed, or an empty reference when there is none, which is how the
// tests tell that a grab gave nothing.
Ref<MediaNodeSpawnItem> Held(Client& user) {
    for (const auto& item : user.FindAll<MediaNodeSpawnItem>()) {
        if (item->io->IsGrabbed()) return item;
    }
    return {};
}

float LongerSide(const MediaNodeSpawnItem& item) {
    // The quad's scale in the world is the picture's size, so an upright and a wide picture
    // compare alike: 0.2 by 0.15 and 0.15 by 0.2 both give 0.2.
    const Vec3 scale = item.Get<TempMediaDisplay>()->quad->GetNode().LossyScale();
    return std::max(scale.x, scale.y);
}

/// Out of the list, to a place before the user, and let go.
void PutDown(Client& user, Vec3 at) {
    // First 0.2 m straight back towards the user, then on to the place, with the grip held until
    // the hand is there. `at` is in world space; callers work it out from the head.
    user.MoveHandBy(-user.At("Head").Forward() * 0.2f);
    user.MoveHandTo(at);
    user.Release();
    user.RestHand();
}

TEST(MediaList, APictureTakenIntoTheRoomIsScaledSavedAndDeletedForBothAndStopsAtTheLimit) {
    Simulation sim;
    // Set before anyone enters, so that both clients start with the limit of two that the last
    // part of the test counts on.
    sim.EditSite([](Value::Map& site) { site["qualities"].EditMap()["standard"].EditMap()["mediaSpawnLimit"] = 2; });
    Client &host = sim.Enter("host", "Studio"), &user = sim.Enter("user", "Studio");
    OpenTheStand(sim, host);
    const Ref<media::MediaNodeElement> tile = ShownTiles(host).at(2);
    const std::string uid = tile->MediaNode()->Uid;
    GrabTile(host, *tile);
    const Ref<MediaNodeSpawnItem> taken = Held(host);
    ASSERT_TRUE(taken);
    ASSERT_TRUE(sim.RunUntil([&] { return user.FindAll<MediaNodeSpawnItem>().size() == 1; }));
    const Ref<MediaNodeSpawnItem> seen = user.Find<MediaNodeSpawnItem>();
    for (const Ref<MediaNodeSpawnItem>& item : {taken, seen}) {
        ASSERT_TRUE(sim.RunUntil([&] { return bool(item->Get<TempMediaDisplay>()->Texture()); }, 10s));
        EXPECT_NEAR(LongerSide(*item), 0.2f, 1e-4f);
        EXPECT_EQ(item->ShownNode()->Uid, uid);
        // At 0.2 m a smaller texture will do. The full 2048 is expected only after the picture has
        // been pulled larger.
        EXPECT_LT(item->Get<TempMediaDisplay>()->CurrentMaxResolution(), 2048);
    }

    // The other hand pulls it to five times its size, and both let go.
    const Vec3 origin = taken->GetNode().Position();
    // The hands start 0.07 m apart and end 0.35 m apart, and 0.35 / 0.07 = 5. From 0.2 m that
    // would make 1 m; the check below asks only for more than 0.4 m.
    host.MoveHandTo(origin - kRight * 0.07f, Side::Left);
    host.Press(Button::Grip, Side::Left);
    host.MoveHandTo(origin - kRight * 0.35f, Side::Left);
    host.Wait(0.2f);
    host.LetGo(Button::Grip, Side::Left);
    host.RestHand(Side::Left);
    PutDown(host, host.At("Head").PointToWorld({0.4f, -0.2f, 1.2f}));
    sim.Run(1s);
    EXPECT_GT(LongerSide(*taken), 0.4f);
    for (Client* client : {&host, &user}) {
        const Ref<MediaNodeSpawnItem> item = client->Find<MediaNodeSpawnItem>();
        EXPECT_TRUE(sim.RunUntil([&] { return item->Get<TempMediaDisplay>()->CurrentMaxResolution() == 2048; }, 5s))
            << client->Profile();
        const std::string path = "path=" + PercentEncode(item->ShownNode()->FullFilePath, "/");
        // Exactly one request for the large width on each client: the change of size while pulling
        // must not ask for it again and again.
        EXPECT_EQ(client->Requests(path + "&compression=astc&width=2048").size(), 1u) << client->Profile();
        EXPECT_NEAR(LongerSide(*item), LongerSide(*taken), 1e-3f);
    }
    // Copied as plain values, because the item itself goes with its client when both are killed
    // below.
    const Pose pose = taken->GetNode().WorldPose();
    const float scale = taken->GetNode().LossyScale().x;

    // Saved as it stands, it comes back in a new session.
    EXPECT_GT(host.Find<tooling::SessionStore>()->SaveSessionData(true), 0);
    sim.Run(0.5s);
    EXPECT_TRUE(Contains(WriteJson(sim.LastSave("studio", "tools")), MediaNodeSpawnItem::kTemplate));
    // Killed instead of leaving by the watch, since a master who leaves saves once more. What
    // comes back has to come from the save made above.
    for (Client* client : {&user, &host}) client->Kill();
    // The relay keeps an emptied room for a while, and with it the things in it. The wait lets
    // that room go before the host enters again.
    sim.Run(30s);
    Client& again = sim.Enter("host", "Studio");
    ASSERT_TRUE(sim.RunUntil([&] { return again.FindAll<MediaNodeSpawnItem>().size() == 1; }));
    const Ref<MediaNodeSpawnItem> back = again.Find<MediaNodeSpawnItem>();
    EXPECT_LT(Distance(back->GetNode().Position(), pose.position), 0.01f);
    EXPECT_LT(Distance(back->GetNode().Forward(), pose.Forward()), 0.01f);
    EXPECT_NEAR(back->GetNode().LossyScale().x, scale, 1e-3f);
    EXPECT_EQ(back->mediaNodeUid, uid);
    ASSERT_TRUE(sim.RunUntil([&] { return bool(back->Get<TempMediaDisplay>()->Texture()); }, 10s));

    // At the limit of two, a grab only sounds; and a video gives nothing.
    Client& other = sim.Enter("user", "Studio");
    OpenTheStand(sim, again);
    GrabTile(again, *ShownTiles(again).at(1));
    ASSERT_TRUE(Held(again));
    PutDown(again, again.At("Head").PointToWorld({-0.3f, 0, 0.6f}));
    ASSERT_TRUE(sim.RunUntil([&] { return other.FindAll<MediaNodeSpawnItem>().size() == 2; }));
    // Counts sounds from here to the end of the test. The restored picture and the one just put
    // down make two, so the next grab is the first over the limit.
    Ear ear(again);
    GrabTile(again, *ShownTiles(again).at(3));
    sim.Run(1s);
    EXPECT_EQ(ear.heard[model::SystemSoundsEnum::LimitReached], 1);
    EXPECT_EQ(again.FindAll<MediaNodeSpawnItem>().size(), 2u);
    again.LetGo(Button::Grip);
    again.RestHand();

    // Deleted from its menu, it goes for both.
    const Ref<widgets::MenuView> menu = back->GetNode().GetInChildren<widgets::MenuView>(scene::Search::All);
    ASSERT_TRUE(menu);
    again.StandBefore(back->GetNode(), 1);
    again.PointAt(back->GetNode().Position());
    again.Press(Button::Secondary);
    again.Wait(0.2f);
    again.LetGo(Button::Secondary);
    again.Wait(0.6f);
    again.RestHand();
    const Ref<Node> remove = menu->GetNode().Find("Items/Delete");
    ASSERT_TRUE(menu->Visible() && remove && remove->IsActive()) << "the menu is open";
    again.Poke(*remove);
    EXPECT_TRUE(sim.RunUntil([&] {
        return again.FindAll<MediaNodeSpawnItem>().size() == 1 && other.FindAll<MediaNodeSpawnItem>().size() == 1;
    }));
    // A reference turns empty once its object is destroyed, so this shows the item is gone and not
    // merely hidden.
    EXPECT_FALSE(back);

    // One picture is left, below the limit of two, so the limit cannot be why the video gives
    // nothing. The count of sounds staying at 1 confirms it.
    OpenTheStand(sim, again, "Videos");
    const Ref<media::MediaNodeElement> video = ShownTiles(again).at(0);
    ASSERT_EQ(video->MediaNode()->MediaType, model::MediaType::Video);
    GrabTile(again, *video);
    sim.Run(1s);
    EXPECT_EQ(again.FindAll<MediaNodeSpawnItem>().size(), 1u);
    EXPECT_EQ(ear.heard[model::SystemSoundsEnum::LimitReached], 1);
}

}  // namespace
}  // namespace atrium::test
