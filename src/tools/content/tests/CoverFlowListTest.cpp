/*
 * Checks a content list end to end: its configuration's trip through the saved array, a shelf-made
 * list shared between clients, a list made from asset groups, and the paths given to a scene
 * group's cover. The shared tests run a Simulation that several Clients join, so the order of
 * touches and waits is part of what is tested. State is read on a chosen client, inside Ask or
 * after Use, and then compared with another client's copy. A client that touches the list becomes
 * its owner, and the others are expected to show its open state and scroll value.
 */
#include <gtest/gtest.h>

#include "foundation/core/flow_list/FlowList.h"
#include "foundation/model/media/MediaNode.h"
#include "foundation/model/media/ThreeDGroup.h"
#include "foundation/model/user/LoggedInIds.h"
#include "platform/relay/View.h"
#include "tests/stage/Stage.h"
#include "tools/content/items/CoverflowManager.h"
#include "tools/content/items/SpawnedItem.h"
#include "tools/content/list/CoverFlowBook.h"
#include "tools/content/list/CoverFlowList.h"
#include "tools/content/list/CoverFlowListElement.h"
#include "tools/content/list/CoverFlowSync.h"
#include "tools/room_tools/tests/InTheStudio.h"
#include "world/assets/AssetBase.h"
#include "world/assets/ModelAssetDatabase.h"
#include "world/tooling/ToolManager.h"

namespace atrium::test {
namespace {

using content::CoverFlowList;
using content::CoverFlowListElement;
using model::MediaType;
using scene::Node;

/// The list of a shelf's toggle, not the 3D display's scenes.
Ref<CoverFlowList> Typed(const Client& client, MediaType type) {
    // The type is optional, so a list made from groups alone matches none and is passed over.
    // Without a match the result is an empty Ref, which lets a caller poll until the list appears.
    for (const Ref<CoverFlowList>& list : client.FindAll<CoverFlowList>())
        if (client.Ask([&] { return list->Config().type == type; })) return list;
    return {};
}

TEST(CoverFlowList, ConfigurationsKeepTheirTypeSourceAndFilterThroughTheSave) {
    const content::CoverFlowConfig typed{.type = MediaType::AvatarAsset,
                                         .source = 64,
                                         .filter = "store:Haircut",
                                         .isGrabbable = true,
                                         .isVertical = true};
    const Value::Array saved = CoverFlowList::GetDataObject(typed);
    ASSERT_EQ(saved.size(), CoverFlowList::kConfigSize);
    const content::CoverFlowConfig back = CoverFlowList::GetData({1, false, false, saved});
    EXPECT_EQ(back.type, MediaType::AvatarAsset);
    EXPECT_EQ(back.source, 64);
    EXPECT_EQ(back.filter, "store:Haircut");
    // hasCover is not set in the input, and neither is displayId below, so these lines also hold
    // the defaults of true and -1 through the round trip.
    EXPECT_TRUE(back.isGrabbable && back.isVertical && back.hasCover);
    EXPECT_EQ(back.displayId, -1);
    // What a peer may send: missing or wrongly typed entries read as their defaults.
    const content::CoverFlowConfig odd = CoverFlowList::GetData({1, false, false, Value::Array{"x", 1e300, 7}});
    EXPECT_FALSE(odd.type);
    EXPECT_FALSE(odd.source);
    EXPECT_TRUE(odd.filter.empty() && odd.groups.empty());
}

// Follows one list through a single run: made by a touch, filled, opened, scrolled, taken over,
// joined late, dragged, timed out and closed by hand. The steps build on each other, so moving one
// changes what the later ones start from.
TEST(CoverFlowList, ATouchedShelfBringsABookOfSymbolGroupsThatOthersSeeToo) {
    Simulation sim;
    Client &host = JoinStudioWithCatalogue(sim, "host"), &user = JoinStudioWithCatalogue(sim, "user");
    Node& toggle = host.At("CoverFlowShelf/Symbols");
    host.StandBefore(toggle, 0.5f);
    host.Touch(toggle);
    ASSERT_TRUE(sim.RunUntil([&] { return bool(Typed(host, MediaType::Symbol)); }, 2s));
    const Ref<CoverFlowList> mine = Typed(host, MediaType::Symbol);
    sim.Run(0.3s);
    EXPECT_TRUE(mine->ElementList().empty()) << "It fills after half a second";
    host.RestHand(Side::Right);
    // With the 0.3 s before it, at least 0.8 s have gone by, which is past the half second the
    // list waits before it makes its elements.
    sim.Run(0.5s);
    // The expected count comes from the host's own database, so the catalogue can change without
    // the test. Asserting that it is above zero keeps an empty catalogue from passing as 0 == 0.
    const size_t groups =
        host.Ask([] { return assets::ModelAssetDatabase::Current().GetGroupsByType("symbols").size(); });
    ASSERT_GT(groups, 0u);
    EXPECT_EQ(mine->ElementList().size(), groups);
    EXPECT_TRUE(mine->Sync()->IsOwner()) << "The one who asked owns it";

    const Ref<CoverFlowList> theirs = Typed(user, MediaType::Symbol);
    ASSERT_TRUE(theirs);
    const auto isOpen = [](Client& client, const Ref<CoverFlowList>& list) {
        return client.Ask([&] { return list->GetNode().GetInChildren<content::CoverFlowBook>()->IsOpen(); });
    };
    EXPECT_FALSE(isOpen(host, mine)) << "It comes closed";
    EXPECT_FALSE(host.Ask([&] { return mine->GetNode().Find("Scaler")->IsActiveSelf(); }));
    EXPECT_FALSE(host.Ask([&] { return mine->GetNode().Find("Scrollbar")->IsActiveSelf(); }));
    Node& openButton = *mine->GetNode().Find("Book/OpenClose");
    host.StandBefore(openButton, 0.45f);
    host.Poke(openButton);
    // The opening ends between 0.5 s and 1 s after the poke: at the first check the book still
    // counts as closed, after another half second it is open on both clients.
    sim.Run(0.5s);
    EXPECT_FALSE(isOpen(host, mine)) << "Its covers turn before the elements spread";
    sim.Run(0.5s);
    EXPECT_TRUE(isOpen(host, mine));
    EXPECT_TRUE(isOpen(user, theirs));
    const auto controlsShown = [](Client& client, const Ref<CoverFlowList>& list) {
        return client.Ask([&] { return list->GetNode().Find("Scrollbar")->IsActiveSelf(); });
    };
    EXPECT_TRUE(controlsShown(user, theirs)) << "The scroll controls show while it is open";
    EXPECT_FALSE(user.Ask([&] { return theirs->GetNode().Find("Book/OpenClose")->IsActiveSelf(); }));
    ASSERT_EQ(theirs->ElementList().size(), groups);
    // Picks the first element whose node is active. The result is empty if there is none, and the
    // calls below use it without a check, so the list must be open and filled by then.
    const auto shown = [](const Ref<CoverFlowList>& list) {
        for (const auto& element : list->ElementList())
            if (element->GetNode().IsActive()) return element;
        return Ref<CoverFlowListElement>();
    };
    EXPECT_EQ(shown(theirs)->Message(), CoverFlowListElement::kTouchToLoad);
    EXPECT_NE(shown(mine)->Message(), CoverFlowListElement::kTouchToLoad);

    // The owner scrolls, the others follow; one who touches an element takes the list over and loads its previews.
    host.Use();
    // Set straight on the owner's FlowList, so the value has to travel through the list's
    // synchronisation to reach the other client.
    mine->Get<core::FlowList>()->SetValue(0.8f);
    sim.Run(0.3s);
    EXPECT_NEAR(user.Ask([&] { return theirs->Get<core::FlowList>()->GetValue(); }), 0.8f, 1e-4f);
    user.Use();
    // Ownership moves with this touch. The scroll value is checked again afterwards, because the
    // new owner has to carry on from 0.8 instead of sending out a value of its own.
    shown(theirs)->OnTouchedCallback({});
    sim.Run(0.5s);
    EXPECT_TRUE(user.Ask([&] { return theirs->Sync()->IsOwner(); }));
    EXPECT_NE(shown(theirs)->Message(), CoverFlowListElement::kTouchToLoad);
    EXPECT_NEAR(user.Ask([&] { return theirs->Get<core::FlowList>()->GetValue(); }), 0.8f, 1e-4f);

    host.Use();
    const Value saved = mine->GetConfig();
    EXPECT_EQ(saved.AsArray()[CoverFlowList::kTypeIndex].ToDouble(), int(MediaType::Symbol))
        << "A saved typed list comes back typed";

    // Joins after the opening and the scrolling, so what it shows cannot come from having seen
    // those events; the state has to reach it on joining.
    Client& newcomer = JoinStudioWithCatalogue(sim, "owner");
    const Ref<CoverFlowList> late = Typed(newcomer, MediaType::Symbol);
    ASSERT_TRUE(late);
    sim.Run(0.5s);
    EXPECT_TRUE(isOpen(newcomer, late)) << "A newcomer gets the open book";
    EXPECT_NEAR(newcomer.Ask([&] { return late->Get<core::FlowList>()->GetValue(); }), 0.8f, 1e-4f);
    EXPECT_LT(Distance(newcomer.Ask([&] { return late->GetNode().Position(); }),
                       host.Ask([&] { return mine->GetNode().Position(); })),
              0.01f);
    // A hand that comes into the touch bar already pressing takes the list over, and the others follow it.
    Node& touchBar = *mine->GetNode().Find("TouchBar");
    host.StandBefore(touchBar, 0.45f);
    host.Press(Button::Trigger);
    host.MoveFingertipTo(touchBar.Position());
    // The drag of 0.02 follows the bar's own right axis, so it works whichever way the list faces.
    // The check asks for a change of more than 0.01 from 0.8, in either direction.
    host.MoveHandBy(host.Ask([&] { return touchBar.Right(); }) * 0.02f);
    sim.Run(0.5s);
    EXPECT_TRUE(host.Ask([&] { return mine->Sync()->IsOwner(); }));
    const float dragged = host.Ask([&] { return mine->Get<core::FlowList>()->GetValue(); });
    EXPECT_GT(std::abs(dragged - 0.8f), 0.01f);
    EXPECT_NEAR(user.Ask([&] { return theirs->Get<core::FlowList>()->GetValue(); }), dragged, 1e-4f);
    host.LetGo(Button::Trigger);
    host.RestHand(Side::Right);
    sim.Run(5s);
    // After the release the value may no longer be the one read during the drag, so the two
    // clients are compared with each other and not with that reading.
    EXPECT_NEAR(user.Ask([&] { return theirs->Get<core::FlowList>()->GetValue(); }),
                host.Ask([&] { return mine->Get<core::FlowList>()->GetValue(); }), 1e-4f);

    // A second beyond the minute, and with the hand already put away, so that nothing counts as
    // use in between.
    sim.Run(61s);
    for (auto [client, list] : {std::pair(&host, mine), std::pair(&user, theirs), std::pair(&newcomer, late)})
        EXPECT_FALSE(isOpen(*client, list)) << "A minute without use closes it for all";
    EXPECT_FALSE(controlsShown(user, theirs));

    // Opened again, the close button inside its front cover closes it for all.
    host.StandBefore(openButton, 0.45f);
    host.Poke(openButton);
    sim.Run(1s);
    ASSERT_TRUE(isOpen(user, theirs));
    Node& closeButton = *mine->GetNode().Find("Book/PageFront/Leaf/Inside/Close");
    host.StandBefore(closeButton, 0.45f);
    host.Poke(closeButton);
    sim.Run(1s);
    EXPECT_FALSE(isOpen(host, mine));
    EXPECT_FALSE(isOpen(user, theirs));
}

// A list made from groups takes its elements from the bundles those groups name, not from a media
// type. It is opened and its preview measured before an element is grabbed twice with the limit at
// one.
TEST(CoverFlowList, AGroupListsTheSymbolsOfItsBundleAndStopsAtTheLimit) {
    Simulation sim;
    Client& host = JoinStudioWithCatalogue(sim, "host");
    const std::string group = host.Ask([] {
        const auto groups = assets::ModelAssetDatabase::Current().GetGroupsByType("symbols");
        return groups.empty() ? std::string() : groups.front()->uid;
    });
    ASSERT_FALSE(group.empty());
    Node& shelf = host.At("CoverFlowShelf");
    const Vec3 place = shelf.Position() + shelf.Up() * 1.4f - shelf.Forward() * 0.4f;
    host.Use();
    // The spawn data is filled in by hand here instead of by a shelf. The sender is the current
    // relay client's actor number, so host.Use() has to come first for it to be the host's.
    tooling::ToolManager::ParseSpawnData(
        {.tool = CoverFlowList::kTemplate,
         .position = {place.x, place.y, place.z},
         .senderId = uint8_t(relay::Client::Current().Me().ActorNumber()),
         .config = CoverFlowList::GetDataObject({.groups = {group, "no-such-group"}, .isGrabbable = true})});
    sim.Run(2s);
    Ref<CoverFlowList> list;
    // The unknown group stays in the configuration, so the list can be recognised by its two
    // groups. The log line about the unknown one is checked later, after the list has filled.
    for (const Ref<CoverFlowList>& each : host.FindAll<CoverFlowList>())
        if (host.Ask([&] { return each->Config().groups.size() == 2; })) list = each;
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->ElementList().empty()) << "A group list waits 2.5 s";
    sim.Run(2s);
    EXPECT_TRUE(host.log.Has("Group not found: no-such-group"));
    std::vector<std::string> names;
    for (const auto& item : list->Items()) names.push_back(item.prefab);
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(std::ranges::count(names, "furniture/chair.prefab"), 1);

    // The book is opened because the search below accepts active elements with a preview. The
    // comma gives the lambda the int 0 as its result, whatever the call itself returns.
    host.Ask([&] { return list->Sync()->SendOpenState(true), 0; });
    Ref<CoverFlowListElement> shown;
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            for (const auto& element : list->ElementList())
                if (element->GetNode().IsActive() && element->HasPreview()) shown = element;
            return bool(shown);
        },
        5s));
    // The preview fits its element by the asset's own box, and is centred on it.
    const auto [largest, offset] = host.Ask([&] {
        // Box and distance are measured in world units and divided by the element's world scale,
        // which makes them comparable with blockSize. The longest side must come within 2 % of
        // blockSize, and the centre may be off by less than 5 % of it.
        const Bounds box = assets::MeasureRenderers(*shown->primitivePreview);
        const float scale = shown->GetNode().LossyScale().x;
        return std::pair{std::max({box.size.x, box.size.y, box.size.z}) / scale,
                         Distance(box.center, shown->GetNode().Position()) / scale};
    });
    EXPECT_NEAR(largest, shown->blockSize, shown->blockSize * 0.02f);
    EXPECT_LT(offset, shown->blockSize * 0.05f);
    Ear ear(host);
    host.Use();
    // The limit belongs to the instance of the client in use, hence the Use before it. One item is
    // allowed: the first grab brings the count to 1, and the second finds it there already and
    // yields just the sound.
    content::SymbolLimitManager::Instance()->CurrentLimit = 1;
    host.StandBefore(shown->GetNode(), 0.45f);
    ASSERT_TRUE(host.Grab(shown->GetNode()));
    sim.Run(1s);
    host.LetGo(Button::Grip);
    host.RestHand(Side::Right);
    sim.Run(0.5s);
    ASSERT_EQ(host.FindAll<content::SymbolSpawnedItem>().size(), 1u);
    EXPECT_EQ(host.Find<content::SymbolSpawnedItem>()->bundleName, shown->itemObjectData.sourceNode->Uid);
    host.Grab(shown->GetNode());
    sim.Run(1s);
    host.LetGo(Button::Grip);
    EXPECT_EQ(host.FindAll<content::SymbolSpawnedItem>().size(), 1u) << "At the limit nothing more is taken";
    EXPECT_EQ(ear.heard[model::SystemSoundsEnum::LimitReached], 1);
}

TEST(CoverFlowList, ASceneGroupsCoverIsAFullPathARelativeOneInItsOwnersStorageOrAnAddressOnTheWeb) {
    Stage stage;
    // Relative covers are joined to a folder named after these ids, so they are set before any
    // node is made: c.jpg of a workspace group becomes /Workspaces/studio/c.jpg.
    model::LoggedInIds::Current() = {.LoggedInTeamId = "crew", .LoggedInWorkspaceId = "studio"};
    const auto group = [](std::string source, model::ThreeDGroup::Images images) {
        return model::ThreeDGroup{.uid = "g", .type = "scenes", .title = "Plaza", .source = source, .images = images};
    };
    // The cases in turn: relative paths go under their owner's folder; a full path wins over a
    // relative one, while the small cover of the same group is resolved by itself; globalResources
    // with a relative cover gives no path at all; and web addresses go into the full-path fields,
    // leave the others empty and make the location Web.
    const struct {
        model::ThreeDGroup group;
        std::string file, fullFile, thumb, fullThumb;
        model::FileLocation location;
    } cases[] = {
        {group("workspace", {.coverFront = "c.jpg", .coverFrontSmall = "s.jpg"}), "/Workspaces/studio/c.jpg", "",
         "/Workspaces/studio/s.jpg", "", model::FileLocation::Remote},
        {group("team", {.coverFront = "c.jpg", .coverFrontFullPath = "/T/c.jpg", .coverFrontSmall = "s.jpg"}),
         "/T/c.jpg", "", "/Teams/crew/s.jpg", "", model::FileLocation::Remote},
        {group("globalResources", {.coverFront = "c.jpg"}), "", "", "", "", model::FileLocation::Remote},
        {group("workspace", {.coverFrontFullPath = "https://x/c.jpg", .coverFrontSmallFullPath = "https://x/s.jpg"}),
         "", "https://x/c.jpg", "", "https://x/s.jpg", model::FileLocation::Web},
    };
    for (const auto& each : cases) {
        const auto node = CoverFlowList::SceneNode(each.group);
        EXPECT_EQ(node->FilePath, each.file);
        EXPECT_EQ(node->FullFilePath, each.fullFile);
        EXPECT_EQ(node->ThumbPath, each.thumb);
        EXPECT_EQ(node->FullThumbPath, each.fullThumb);
        EXPECT_EQ(node->FileLocation, each.location);
        EXPECT_EQ(node->MediaType, MediaType::Scene);
        EXPECT_EQ(node->title, "Plaza");
    }
}

}  // namespace
}  // namespace atrium::test
