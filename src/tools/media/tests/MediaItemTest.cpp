// Pictures that users take from the media list into the room: how they find their node, what they save, the limit,
// and their removal.

#include <gtest/gtest.h>

#include "foundation/model/wire/Vocabulary.h"
#include "platform/base/Json.h"
#include "platform/graphics/Texture.h"
#include "platform/relay/RelayEvents.h"
#include "platform/scene/Resources.h"
#include "tools/media/pictures/TempMediaDisplay.h"
#include "tools/media/spawn/MediaNodeManager.h"
#include "tools/media/spawn/MediaNodeSpawnItem.h"
#include "tools/media/tests/AtTheMediaList.h"
#include "world/room/parenting/VRParentContainer.h"
#include "world/tooling/ToolManager.h"
#include "world/tooling/save/SessionStore.h"

namespace atrium::test {
namespace {

using media::MediaNodeSpawnItem;
using media::TempMediaDisplay;
using model::MediaType;
using scene::Node;
using tooling::ToolManager;

/// Asks the master for a picture with that configuration, as a restore does, and waits for it on this client.
Ref<MediaNodeSpawnItem> Spawn(Simulation& sim, Client& user, Value::Array config, Vec3 at = {0.5f, 1.3f, -1.5f}) {
    user.Use();
    // The snapshot uses Search::All while the poll below uses the default search, so an item that
    // was already there but hidden from the default search is not taken for the new one.
    const std::vector<Ref<MediaNodeSpawnItem>> before = user.FindAll<MediaNodeSpawnItem>(scene::Search::All);
    // The request carries no handle to the item it makes, so the new one is known only by its
    // absence from the snapshot above.
    ToolManager::SpawnViaMaster({.tool = MediaNodeSpawnItem::kTemplate,
                                 .position = {at.x, at.y, at.z},
                                 .senderId = 1,
                                 .config = std::move(config)});
    // Stays empty when nothing new turns up within five seconds, so callers check the result
    // before they use it. If one poll finds several new items, the last one wins.
    Ref<MediaNodeSpawnItem> made;
    sim.RunUntil(
        [&] {
            for (const auto& each : user.FindAll<MediaNodeSpawnItem>()) {
                if (std::ranges::find(before, each) == before.end()) made = each;
            }
            return bool(made);
        },
        5s);
    return made;
}

// Each case sends a configuration list and reads back what the item would save. The places in the
// list are the media type, the node as JSON, the scale and the uid.
TEST(MediaItem, FindsItsNodeByUidByFileNameOrKeepsTheOneItCameWith) {
    Simulation sim;
    Client& host = JoinStudio(sim, "host");
    const model::MediaContainer pictures = WorkspaceImages(sim, host);
    const model::MediaNode& known = *pictures.MediaNodes.at(2);
    const std::string uid = known.Uid;
    ASSERT_EQ(uid.size(), 35u);
    // Copies the known record by way of a Value, so that a change made for one case leaves the
    // record from the workspace as it was for the comparisons below.
    const auto json = [&](auto change) {
        model::ImageNode node;
        ReadValue(ToValue(known), node);
        change(node);
        return ToJson(node);
    };
    const std::string withUid = json([](model::ImageNode&) {});
    // Only the file path still carries the uid here. The stale name is deliberate: if the item
    // merely showed the JSON it was given, the check of the file name further down would fail.
    const std::string namedByUid = json([&](model::ImageNode& node) {
        node.Uid.clear();
        node.FilePath = "Workspaces/studio/images/" + uid + ".jpg";
        node.FileName = "stale name.jpg";
    });
    // The file name is still that of the known picture, so this case also shows that a matching
    // FileName alone does not find a node.
    const std::string unknown = json([](model::ImageNode& node) {
        node.Uid.clear();
        node.FilePath = "Workspaces/studio/images/gone.jpg";
    });
    EXPECT_TRUE(Contains(withUid, "\"MediaType\":1")) << "enumerations as numbers";

    // An empty savedJson stands for an empty Value in the second place, not for an empty string.
    struct Case {
        const char* what;
        Value::Array config;
        std::string savedJson, savedUid;
        float scale;
        bool showsKnown;
    };
    // Lists may be shorter than four entries: {1, withUid} has no scale and is saved as {1, empty,
    // 1, uid}. A scale of -2 is likewise saved as 1, while 0.5 is kept.
    const Case cases[] = {
        {"a node with its uid is fetched again", {1, withUid}, "", uid, 1, true},
        {"a node found by its file name", {1, namedByUid}, "", uid, 1, true},
        {"a node that is not found is kept", {1, unknown}, unknown, "", 1, false},
        {"a restored item by its uid, at its scale", {1, Value(), 0.5, uid}, "", uid, 0.5f, true},
        {"a scale of 0 or less is no scale", {1, Value(), -2, uid}, "", uid, 1, true},
        {"an unknown uid",
         {1, Value(), 1, "00000000000000000000000000000000000"},
         "",
         "00000000000000000000000000000000000",
         1,
         false},
    };
    for (const Case& each : cases) {
        const Ref<MediaNodeSpawnItem> item = Spawn(sim, host, each.config);
        ASSERT_TRUE(item) << each.what;
        // Spawn returns as soon as the item exists. The node is looked up after that, so the saved
        // values are read only once this second has passed.
        sim.Run(1s);
        const Value saved = item->GetConfig();
        // Four entries are saved even for the cases that came with two.
        ASSERT_EQ(saved.Size(), 4u) << each.what;
        EXPECT_EQ(saved.At(0), Value(1)) << each.what;
        // A node that was found is saved by its uid alone and read afresh next time. One that was
        // not found keeps its JSON word for word, with an empty uid, so that nothing is lost.
        EXPECT_EQ(saved.At(1), each.savedJson.empty() ? Value() : Value(each.savedJson)) << each.what;
        EXPECT_NEAR(saved.At(2).ToDouble(), each.scale, 1e-5) << each.what;
        EXPECT_EQ(saved.At(3), Value(each.savedUid)) << each.what;
        const auto& shown = item->ShownNode();
        // No node at all and a node with another uid both count as not showing the known one.
        EXPECT_EQ(shown && shown->Uid == uid, each.showsKnown) << each.what;
        if (each.showsKnown) EXPECT_EQ(shown->FileName, known.FileName) << "the current record: " << each.what;
        item->GetNode().Destroy();
    }
    // Numbers out of all bounds are no type and no scale.
    const Ref<MediaNodeSpawnItem> wild = Spawn(sim, host, {1e300, Value(), 1e300, uid});
    ASSERT_TRUE(wild);
    // 1e300 fits neither an integer nor a float, so the type falls back to 0 and the scale to 1.
    // Both are read without a wait, as they are settled by the time Spawn returns.
    EXPECT_EQ(wild->GetConfig().At(0), Value(0));
    EXPECT_EQ(wild->GetConfig().At(2).ToDouble(), 1);
    wild->GetNode().Destroy();

    // Without a node the item shows that it has none.
    const Ref<MediaNodeSpawnItem> lost = Spawn(sim, host, {1, Value(), 1, "00000000000000000000000000000000000"});
    sim.Run(1s);
    EXPECT_EQ(lost->Get<TempMediaDisplay>()->Texture(), lost->notFoundTexture);
    // Without this check the comparison above would also pass if both textures were null.
    EXPECT_TRUE(lost->notFoundTexture);

    // A configuration that is no list leaves it as it was made.
    host.Use();
    // Spawns past the ToolManager, because only the raw spawn data can hold a string where the
    // item looks for its configuration list.
    relay::Views::Current().SpawnForRoom(MediaNodeSpawnItem::kTemplate, {},
                                         Value::Array{1, false, false, "not a list"});
    sim.Run(0.5s);
    EXPECT_TRUE(host.log.Has("A media item came without its configuration"));
}

// Fills the room to the limit through the master, then tries the hand: once at the limit with a
// picture, once below it with a video.
TEST(MediaItem, AGrabOnlySoundsAtTheLimitAndAVideoTileGivesNothing) {
    Simulation sim;
    Client& host = JoinStudio(sim, "host");
    const std::string uid = WorkspaceImages(sim, host).MediaNodes.at(0)->Uid;
    // The row runs along x from -2.5 for the first to 2.25 for the twentieth, at z = 1, away from
    // the stand at z = -1.5 where the hand will work.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(Spawn(sim, host, {1, Value(), 1, uid}, {0.25f * float(i - 10), 2.5f, 1}));
    EXPECT_EQ(host.Ask(media::MediaNodeManager::MediaNodeCount), 20);
    EXPECT_EQ(host.Ask(media::MediaNodeManager::MediaNodeLimit), 20);

    const Ref<media::CoverflowSpawner> spawner = AddStand(host, {0, 1, -1.5f});
    OpenList(sim, host, *spawner);
    Ear ear(host);
    GrabTile(host, *ShownTiles(host).at(1));
    sim.Run(1s);
    EXPECT_EQ(ear.heard[model::SystemSoundsEnum::LimitReached], 1);
    EXPECT_EQ(host.FindAll<MediaNodeSpawnItem>().size(), 20u);
    // The grip is opened and the hand put back so that the second grab starts afresh instead of
    // continuing this one.
    host.LetGo(Button::Grip);
    host.RestHand();

    // One less, and a picture comes; but never a video.
    host.FindAll<MediaNodeSpawnItem>().front()->Delete();
    sim.Run(1s);
    spawner->ShowMediaList(media::CoverflowSpawnerType::AllStorageVideos);
    // The picture tiles of the first list may still be there, so it is not enough to wait for
    // tiles: the first one has to be a video and ready to be touched.
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            const auto& tiles = TheList(host)->ElementList();
            return !tiles.empty() && tiles[0]->MediaNode()->MediaType == MediaType::Video && tiles[0]->IsInteractable();
        },
        10s));
    const Ref<media::MediaNodeElement> video = ShownTiles(host).at(0);
    GrabTile(host, *video);
    sim.Run(1s);
    // The highlight proves that the hand did reach the tile, so the unchanged count of 19 below is
    // a refusal and not a missed grab.
    EXPECT_TRUE(video->HasHighlight());
    EXPECT_EQ(host.FindAll<MediaNodeSpawnItem>().size(), 19u);
    // Still the one sound from the first grab: a video tile is refused silently.
    EXPECT_EQ(ear.heard[model::SystemSoundsEnum::LimitReached], 1);
}

TEST(MediaItem, ADeletedPictureGoesForEverybodyWithTheThingsThatHangOnIt) {
    Simulation sim;
    Client &host = JoinStudio(sim, "host"), &user = JoinStudio(sim, "user");
    const std::string uid = WorkspaceImages(sim, host).MediaNodes.at(0)->Uid;
    const Ref<MediaNodeSpawnItem> board = Spawn(sim, user, {1, Value(), 2, uid});
    const Ref<MediaNodeSpawnItem> pinned = Spawn(sim, user, {1, Value(), 0.5, uid}, {1.3f, 1.3f, -1.5f});
    ASSERT_TRUE(board && pinned);
    // The user carries the board, and so owns it; the pinned picture hangs on it.
    ASSERT_TRUE(user.Grab(board->GetNode()));
    user.MoveHandBy({0.1f, 0, 0});
    user.Release();
    // The link is made directly on the container, so the test does not depend on how a picture is
    // dropped on another.
    pinned->Require<room::VRParentContainer>()->AddParent(board->GetNode());
    sim.Run(1s);
    ASSERT_EQ(pinned->GetNode().Parent(), &board->GetNode());
    EXPECT_TRUE(user.Ask([&] { return board->Get<relay::View>()->AmOwner(); }));
    // The host has to know both items first, or the wait for an empty room below could succeed
    // before they ever arrived there.
    ASSERT_TRUE(sim.RunUntil([&] { return host.FindAll<MediaNodeSpawnItem>().size() == 2; }));

    user.Use();
    // Only the board is deleted. The pinned picture has to go because it is the board's child.
    board->Delete();
    EXPECT_TRUE(sim.RunUntil([&] {
        // Search::All makes sure that an item which was only switched off does not pass for a
        // removed one.
        return host.FindAll<MediaNodeSpawnItem>(scene::Search::All).empty() &&
               user.FindAll<MediaNodeSpawnItem>(scene::Search::All).empty();
    }));
    EXPECT_EQ(host.Ask(media::MediaNodeManager::MediaNodeCount), 0);
}

TEST(MediaItem, APictureThatHangsOnAnotherComesBackOnItInTheNextSession) {
    Simulation sim;
    // A pointer, because the host joins a second time below and the name then has to refer to the
    // client of the new session.
    Client* host = &JoinStudio(sim, "host");
    const std::string uid = WorkspaceImages(sim, *host).MediaNodes.at(0)->Uid;
    const Ref<MediaNodeSpawnItem> board = Spawn(sim, *host, {1, Value(), 2, uid});
    // The board has scale 2, so a world scale of 0.5 means a local scale of 0.25 once this picture
    // hangs on it.
    const Ref<MediaNodeSpawnItem> pinned = Spawn(sim, *host, {1, Value(), 0.5, uid}, {0.55f, 1.3f, -1.52f});
    pinned->Require<room::VRParentContainer>()->AddParent(board->GetNode());
    sim.Run(1s);
    ASSERT_EQ(pinned->GetNode().Parent(), &board->GetNode());
    // Copied by value, since the item itself does not outlive the session.
    const Pose local = pinned->GetNode().LocalPose();
    EXPECT_GT(host->Find<tooling::SessionStore>()->SaveSessionData(true), 0);
    sim.Run(0.5s);
    relay::Client::Current().LeaveRoom(false);
    sim.Run(0.5s);

    host = &JoinStudio(sim, "host");
    ASSERT_TRUE(sim.RunUntil([&] { return host->FindAll<MediaNodeSpawnItem>().size() == 2; }));
    // The items can be back before they are linked, so the parent gets a wait of its own. It has
    // to be a media item, not just some node.
    ASSERT_TRUE(sim.RunUntil([&] {
        return std::ranges::any_of(host->FindAll<MediaNodeSpawnItem>(), [](const auto& item) {
            // The word template is needed because the type of item is only known when this generic
            // lambda is instantiated.
            return item->GetNode().Parent() && item->GetNode().Parent()->template Get<MediaNodeSpawnItem>();
        });
    }));
    for (const auto& item : host->FindAll<MediaNodeSpawnItem>()) {
        // Skips the board, which hangs on nothing. The wait above found at least one item with a
        // parent, so the checks below do run.
        if (!item->GetNode().Parent()) continue;
        EXPECT_LT(Distance(item->GetNode().LocalPosition(), local.position), 1e-3f);
        // Restoring 0.5 as the local scale under the board of scale 2 would give 1 here.
        EXPECT_NEAR(item->GetNode().LossyScale().x, 0.5f, 1e-3f);
        EXPECT_EQ(item->mediaNodeUid, uid);
    }
}

}  // namespace
}  // namespace atrium::test
