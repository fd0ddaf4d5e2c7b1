/*
 * Tests the billboard at two levels. The first test calls BillboardManager's static functions
 * directly, with fixed data and a fixed time. The second runs two simulated clients in one studio
 * and checks that page turns and the choice of a set reach both, and that the choice outlasts the
 * session. StoreNews has to put the configuration in place before the clients join, and AwaitBoard
 * then polls until a board shows the expected set.
 */
#include <gtest/gtest.h>

#include "platform/base/Json.h"
#include "tools/content/billboard/BillboardManager.h"
#include "tools/room_tools/tests/InTheStudio.h"
#include "world/interaction/buttons/Button.h"
#include "world/tooling/save/SessionStore.h"

namespace atrium::test {
namespace {

using content::BillboardManager;
using model::BillboardItem;
using model::BillboardSet;

TEST(Billboard, HashesFiltersAndLinksAsEveryClientMust) {
    EXPECT_EQ(BillboardManager::Hash(""), BillboardManager::kEmptyIdHash);
    EXPECT_EQ(BillboardManager::Hash("news"), BillboardManager::Hash(std::string("news")));
    EXPECT_NE(BillboardManager::Hash("news"), BillboardManager::Hash("nwes"));
    // Code units past the basic plane count as two, and a code unit 0 ends the text.
    EXPECT_NE(BillboardManager::Hash("a\xF0\x9F\x98\x80"), BillboardManager::Hash("a"));
    // The length is given explicitly because a plain literal would already end at the zero. This
    // way all five characters reach Hash, and the cut after "ab" is its own doing.
    EXPECT_EQ(BillboardManager::Hash(std::string_view("ab\0cd", 5)), BillboardManager::Hash("ab"));

    // A fixed time keeps the cases independent of the day the test runs. Start and expiry have
    // some tolerance: one hour early or late is kept, three hours is not. The exact limit between
    // them is not pinned down. Dates that cannot be parsed do not hide an item.
    const DateTime now = DateTime::FromCivil(2027, 3, 1, 12);
    const auto at = [&](double hours) { return now.AddSeconds(hours * 3600).Format("yyyy-MM-dd HH:mm:ss"); };
    const struct {
        BillboardItem item;
        bool kept;
    } cases[] = {
        {{.id = "plain"}, true},
        {{.id = "off", .enabled = false}, false},
        {{.id = "soon", .startDate = at(1)}, true},
        {{.id = "later", .startDate = at(3)}, false},
        {{.id = "just over", .expiryDate = at(-1)}, true},
        {{.id = "over", .expiryDate = at(-3)}, false},
        {{.id = "odd dates", .startDate = "next week", .expiryDate = "long ago"}, true},
    };
    std::vector<BillboardItem> items;
    std::vector<std::string> kept;
    for (const auto& each : cases) {
        items.push_back(each.item);
        if (each.kept) kept.push_back(each.item.id);
    }
    std::vector<std::string> got;
    for (const BillboardItem& item : BillboardManager::FilterItems(items, now)) got.push_back(item.id);
    // Comparing whole vectors also checks that filtering keeps the items' order.
    EXPECT_EQ(got, kept);

    const std::vector<BillboardSet> sets{{.id = "empty"},
                                         {.id = "other", .targetBillboards = {"empty"}, .items = {{.id = "x"}}},
                                         {.id = "empty", .items = {{.id = "late"}}}};
    // The first set matches by id but has no slides, so it is passed over. The second names
    // "empty" as a target and has one, so it wins over the third, which matches by id but comes
    // later.
    EXPECT_EQ(BillboardManager::FindSet(sets, "empty")->id, "other") << "the first set with slides, by a target";
    EXPECT_EQ(BillboardManager::FindSet(sets, "none"), nullptr);

    for (const char* web : {"http://atrium.example", "HTTPS://atrium.example/a?b=c"})
        EXPECT_TRUE(BillboardManager::IsWebAddress(web)) << web;
    // The scheme must be http or https, in upper or lower case, and a space rules an address out
    // even after a valid scheme.
    for (const char* other : {"", "file:///etc/passwd", "javascript:alert(1)", "atrium.example", "https://a b",
                              "ftp://atrium.example", "--help"})
        EXPECT_FALSE(BillboardManager::IsWebAddress(other)) << other;
}

/// A set of five slides of which one ended three hours ago; the second has a link.
void StoreNews(Simulation& sim) {
    const DateTime now = sim.clock->UtcNow();
    std::vector<BillboardItem> items;
    for (int i = 0; i < 5; ++i) {
        items.push_back({.id = fmt::format("slide {}", i),
                         .imageUrl = "/GlobalResources/Tools/images/Coast.jpg",
                         .heading = fmt::format("Slide {}", i)});
    }
    items[1].url = "https://atrium.example/guide";
    // Slide 3 is well past the expiry tolerance, so slides 0, 1, 2 and 4 remain. That is why the
    // test waits for four, and why the link of slide 1 is on page 1.
    items[3].expiryDate = now.AddSeconds(-3 * 3600).Format("yyyy-MM-dd HH:mm:ss");
    const std::vector<BillboardSet> sets{{.id = "news", .autoplay = 10, .items = items}};
    sim.Store("/GlobalResources/Tools/config/billboards.json", AsBytes(WriteJson(ToValue(sets))));
}

Ref<BillboardManager> AwaitBoard(Simulation& sim, Client& client, const std::string& id, size_t slides) {
    Ref<BillboardManager> board;
    const bool found = sim.RunUntil(
        [&] {
            board = client.Find<BillboardManager>();
            return board && client.Ask([&] {
                return board->billboardId == id && board->Shown() && board->Shown()->items.size() == slides;
            });
        },
        20s);
    // After a timeout `board` may still hold a board with the wrong set, so the result depends on
    // `found`. The empty Ref then makes the caller's assertion fail.
    return found ? board : Ref<BillboardManager>();
}

int Page(Client& client, const Ref<BillboardManager>& board) {
    return client.Ask([&] { return board->CurrentPage(); });
}

bool LinkShown(Client& client, const Ref<BillboardManager>& board) {
    return client.Ask([&] { return board->browserButton->GetNode().IsActive(); });
}

TEST(Billboard, PagesTogetherAndKeepsTheSetThatIsChosenWithTheRoom) {
    Simulation sim;
    StoreNews(sim);
    Client &a = JoinStudio(sim, "host"), &b = JoinStudio(sim, "user");
    const Ref<BillboardManager> mine = AwaitBoard(sim, a, "news", 4), theirs = AwaitBoard(sim, b, "news", 4);
    ASSERT_TRUE(mine && theirs);
    EXPECT_EQ(Page(a, mine), 0);
    EXPECT_FALSE(LinkShown(a, mine));

    // The master pages by itself every ten seconds, and the others follow.
    ASSERT_TRUE(sim.RunUntil([&] { return Page(a, mine) == 1 && Page(b, theirs) == 1; }, 12s));
    EXPECT_TRUE(LinkShown(a, mine)) << "only the slide with a link has the button";
    EXPECT_TRUE(LinkShown(b, theirs));

    // B pages on; A sees that page.
    scene::Node& next = theirs->nextButton->GetNode();
    b.StandBefore(next, 0.4f);
    b.Poke(next);
    // Five seconds is half the autoplay interval, so the poke, rather than the timer, should be
    // what turns the page.
    ASSERT_TRUE(sim.RunUntil([&] { return Page(b, theirs) == 2 && Page(a, mine) == 2; }, 5s));
    EXPECT_FALSE(LinkShown(a, mine));
    EXPECT_TRUE(b.Ask([&] { return relay::View::Of(*theirs)->AmOwner(); }));
    // A received page that the set does not have changes nothing.
    a.Ask([&] {
        // The hash is that of the set on show, so the message is accepted as meant for it and the
        // page alone is wrong: the four slides have pages 0 to 3.
        Value::Array values;
        relay::StreamWriter writer(values);
        writer.Write(mine->IdHash(), 9);
        mine->ReadStream(*std::make_unique<relay::StreamReader>(Value(values)), {});
    });
    EXPECT_EQ(Page(a, mine), 2);

    // A shows the studio's own notes from the selection panel: both see them.
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            return a.Ask(
                [&] { return mine->GetNode().GetInChildren<content::BillboardSelection>()->Buttons().size() >= 3; });
        },
        10s));
    // The wait above comes first because `at` needs the "studio-notes" entry to exist already.
    const Ref<interaction::Button> notes = a.Ask(
        [&] { return mine->GetNode().GetInChildren<content::BillboardSelection>()->Buttons().at("studio-notes"); });
    a.StandBefore(notes->GetNode(), 0.4f);
    a.Poke(notes->GetNode());
    ASSERT_TRUE(AwaitBoard(sim, a, "studio-notes", 2));
    ASSERT_TRUE(AwaitBoard(sim, b, "studio-notes", 2));

    // Kept with the room: the next session shows them again.
    a.Use();
    EXPECT_GT(a.Find<tooling::SessionStore>()->SaveSessionData(true), 0);
    sim.Run(0.3s);
    // Both clients leave, so nobody in the room can pass the choice on to the next host. It has to
    // come from the saved session; otherwise the board would start with "news" again.
    for (Client* client : {&a, &b}) client->Ask([] { return relay::Client::Current().LeaveRoom(false); });
    sim.Run(0.5s);
    Client& back = JoinStudio(sim, "host");
    EXPECT_TRUE(AwaitBoard(sim, back, "studio-notes", 2));
}

}  // namespace
}  // namespace atrium::test
