// The store's goods in a book: a user who walks into the store finds its haircuts as a list, and a tile's try button
// dresses the avatar.

#include <gtest/gtest.h>

#include "foundation/model/media/MediaNode.h"
#include "people/avatar_api/goods/Inventory.h"
#include "people/avatar_api/goods/VirtualGoods.h"
#include "people/editor/look/JsonHandler.h"
#include "people/editor/styles/StyleObjectHandler.h"
#include "platform/scene/Scenes.h"
#include "tests/harness/Simulation.h"
#include "tools/content/list/AvatarAssetLoader.h"
#include "tools/content/list/CoverFlowList.h"
#include "tools/content/list/CoverFlowListElement.h"
#include "tools/content/list/CoverFlowSync.h"

namespace atrium::test {
namespace {

using content::CoverFlowList;

TEST(GoodsBook, TheStoresHaircutsComeAsABookWhoseTilesDressTheAvatar) {
    Simulation sim;
    Client& host = sim.LogIn("host");
    // The order of the conditions matters: the handler's instance is tested before its avatar is
    // read, as it may not be there in the first polls.
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            return host.Ask([] {
                return scene::FindScene("Store") && editor::JsonHandler::Instance() &&
                       editor::JsonHandler::Instance()->currentAvatarObj.name == "Hana";
            });
        },
        30s));
    EXPECT_FALSE(host.Find<CoverFlowList>()) << "Only inside the store";
    host.StandAt(host.At("StoreZone").Position());
    Ref<CoverFlowList> book;
    // The book is looked up anew in each poll, and its elements are awaited separately, since a
    // book can be found while its list is still empty.
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            book = host.Find<CoverFlowList>();
            return book && host.Ask([&] { return !book->ElementList().empty(); });
        },
        20s));
    EXPECT_EQ(host.Ask([&] { return book->Title(); }), "Hair cuts");
    EXPECT_EQ(host.Ask([&] { return book->CoverFront(); }), CoverFlowList::kHaircutCoverFront);
    EXPECT_EQ(host.Ask([&] { return book->Config().filter; }), "Store:Haircut");
    // A change of the inventory, a purchase say, brings the book anew, and only one.
    const Ref<CoverFlowList> first = book;
    // The comma and 0 give the lambda a value to return once the event has been raised.
    host.Ask([] { return avatar_api::Inventory::OnUpdate()(), 0; });
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            book = host.Find<CoverFlowList>();
            // Nothing reassigns the copy in first, so it turns false only when the old book is
            // destroyed. Without that condition the old book, still filled, could end the wait at
            // once.
            return !first && book && host.Ask([&] { return !book->ElementList().empty(); });
        },
        20s));
    // The extra second gives a surplus second book time to turn up before the count.
    sim.Run(1s);
    EXPECT_EQ(host.FindAll<CoverFlowList>().size(), 1u);
    // The book is opened before the search for a tile, which accepts only active ones that have a
    // button.
    host.Ask([&] { return book->Sync()->SendOpenState(true), 0; });
    Ref<content::CoverFlowListAvatarAssetItem> tile;
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            tile = host.Ask([&] {
                for (const auto& item : book->GetNode().GetAllInChildren<content::CoverFlowListAvatarAssetItem>())
                    if (item->Button() && item->GetNode().IsActive()) return item;
                // An empty reference means no tile is ready yet, and keeps the wait going.
                return Ref<content::CoverFlowListAvatarAssetItem>();
            });
            return bool(tile);
        },
        5s));
    EXPECT_FALSE(host.Ask([&] { return tile->wardrobeTryButton->IsActiveSelf(); })) << "The store's buttons show";
    const std::string product = host.Ask([&] { return tile->ProductId(); });
    // The package of the cut that the avatar wears.
    const auto haircut = [&] {
        // Generated afresh on each call, so it can be polled for the change. With an empty
        // packageUid the hairString stands in for it.
        return host.Ask([] {
            const model::HairElements hair =
                editor::JsonHandler::Instance()->GenerateAvatarObj(false, std::nullopt).head.hairElements;
            return hair.packageUid.empty() ? hair.hairString : hair.packageUid;
        });
    };
    const std::string before = haircut();
    const std::string offered = host.Ask([&] {
        const auto good = avatar_api::VirtualGoods::GetProductById(product)->virtualGood;
        // The loaded package's uid comes first, and the good's own packageUid serves when no
        // package is there.
        return good->package ? good->package->uid : good->packageUid;
    });
    // Were the two equal, the wait after the poke would succeed without the button having done
    // anything.
    ASSERT_NE(before, offered) << "Hana wears another cut at first";

    host.StandBefore(*tile->storeTryButton, 0.45f);
    host.Poke(*host.Ask([&] { return tile->storeTryButton->Find("Cap"); }));
    EXPECT_TRUE(sim.RunUntil([&] { return haircut() == offered; }, 5s)) << product;

    host.StandAt(host.At("AvatarEditor").Position());
    // The reference itself is watched, with no new lookup, so this waits for that very book to be
    // destroyed.
    EXPECT_TRUE(sim.RunUntil([&] { return !book; }, 5s)) << "Leaving the store closes its book";
}

}  // namespace
}  // namespace atrium::test
