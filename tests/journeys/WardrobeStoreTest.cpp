// The editor's store and wardrobe beside the lobby: goods laid out on racks one by one, taken into the inventory by
// their labels, tried on, and the look saved when the user leaves the wardrobe.

#include <gtest/gtest.h>

#include "foundation/core/signals/Signals.h"
#include "foundation/model/notices/SystemSoundsEnum.h"
#include "foundation/view/analytics/Analytics.h"
#include "foundation/view/analytics/Destinations.h"
#include "people/avatar/spawn/AvatarMirror.h"
#include "people/avatar_api/goods/Inventory.h"
#include "people/avatar_api/goods/VirtualGoods.h"
#include "people/editor/look/JsonHandler.h"
#include "people/editor/styles/StyleObjectHandler.h"
#include "people/editor/styles/StyleObjectListHandler.h"
#include "people/editor/ui/ErrorHandler.h"
#include "people/editor/wardrobe/VirtualGoodInfo.h"
#include "people/editor/wardrobe/VirtualGoodManager.h"
#include "people/editor/wardrobe/VirtualGoodSpawner.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/grab/Grabber.h"
#include "platform/toolkit/grab/Interactable.h"
#include "platform/toolkit/rig/Rig.h"
#include "tests/harness/Simulation.h"

namespace atrium::test {
namespace {

using editor::VirtualGoodBase;
using editor::VirtualGoodInfo;
using editor::VirtualGoodSpawner;
using model::StyleObjectCategory;

/// Keeps the events that the app reports.
struct Reported : view::AnalyticsWrapperBase {
    std::shared_ptr<std::vector<std::string>> events = std::make_shared<std::vector<std::string>>();
    void TrackEvent(const view::EventQueueItem& event, const view::QueueItem&) override {
        events->push_back(event.Category + "/" + event.Action + "/" + event.Label);
    }
    void TrackPageview(const view::PageQueueItem&, const view::QueueItem&) override {}
    void TrackScreenview(const view::ScreenQueueItem&, const view::QueueItem&) override {}
};

class Wardrobe : public testing::Test {
protected:
    Client& Arrive() {
        Client& host = sim.LogIn("host");
        EXPECT_TRUE(sim.RunUntil(
            [&] {
                return host.Ask([] {
                    return scene::FindScene("Store") && scene::FindScene("Wardrobe") &&
                           editor::JsonHandler::Instance() &&
                           editor::JsonHandler::Instance()->currentAvatarObj.name == "Hana";
                });
            },
            30s));
        auto reported = std::make_shared<Reported>();
        events = reported->events;
        host.Ask([&] { view::Analytics::Instance()->analyticsWrappers.push_back(reported); });
        host.Ask([&] {
            core::Signals::Add(model::PLAY_SYSTEM_SOUND, [this](const std::string&, const std::any& sound) {
                sounds.push_back(std::any_cast<model::SystemSoundsEnum>(sound));
            });
        });
        return host;
    }
    Ref<VirtualGoodSpawner> Rack(Client& client, std::string_view zone, StyleObjectCategory category) {
        return client.Ask([&] {
            for (const Ref<VirtualGoodSpawner>& rack : scene::FindAll<VirtualGoodSpawner>()) {
                if (rack->category == category && rack->GetNode().Path().starts_with(zone)) return rack;
            }
            return Ref<VirtualGoodSpawner>();
        });
    }
    std::vector<Ref<VirtualGoodBase>> Goods(Client& client, const Ref<VirtualGoodSpawner>& rack) {
        return client.Ask([&] { return rack->SpawnedGoods(); });
    }
    /// Where a zone of the mirror avatar's head is, for a hand that brings a good to it.
    Vec3 HeadZone(Client& client, std::string_view zone) {
        return client.Ask([&] { return scene::FindNode("AvatarEditor")->FindDeep(zone)->Position(); });
    }
    /// Takes a good by hand and lets it go at a zone of the mirror avatar's head.
    void DropOnHead(Client& client, const Ref<VirtualGoodBase>& good, std::string_view zone) {
        // The hand goes to the model that the good shows.
        const Ref<scene::Node> model = client.Ask([&] { return good->SpawnedModel(); });
        ASSERT_TRUE(model);
        client.StandBefore(*model, 0.5f);
        ASSERT_TRUE(client.Grab(*model));
        client.MoveHandBy(HeadZone(client, zone) - client.Ask([&] { return good->GetNode().Position(); }));
        client.Release();
        client.RestHand();
        sim.Run(300ms);
    }
    bool Reports(std::string_view event) const {
        return std::ranges::any_of(*events, [&](const std::string& each) { return each.starts_with(event); });
    }

    Simulation sim;
    std::shared_ptr<std::vector<std::string>> events;
    std::vector<model::SystemSoundsEnum> sounds;
};

TEST_F(Wardrobe, TheStoreLaysOutGoodsOneByOneTakesThemInByTheirLabelsAndPutsTheSavedLookBack) {
    Client& host = Arrive();
    const Ref<VirtualGoodSpawner> hats = Rack(host, "Store", StyleObjectCategory::HeadWear);
    ASSERT_TRUE(hats);
    host.StandAt(host.At("StoreZone").Position());

    // One good a frame at most, from the rack's corner along three columns 0.2 apart.
    size_t most = 0, last = 0;
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            const size_t now = Goods(host, hats).size();
            most = std::max(most, now - last);
            last = now;
            return now >= 7;
        },
        20s));
    EXPECT_EQ(most, 1u);
    const std::vector<Ref<VirtualGoodBase>> goods = Goods(host, hats);
    const auto label = [&](size_t i) {
        return host.Ask([&] { return goods[i]->GetNode().GetInChildren<VirtualGoodInfo>(); });
    };
    for (size_t i = 0; i < 6; ++i) {
        const Vec3 at = host.Ask([&] { return hats->GetNode().PointToLocal(goods[i]->StartPosition()); });
        EXPECT_NEAR(at.x, -0.2f * float(i % 3), 1e-3f) << i;
        EXPECT_NEAR(at.y, 0.2f * float(i / 3), 1e-3f) << i;
    }
    ASSERT_TRUE(sim.RunUntil([&] { return hats->SpawnRun().IsDone(); }, 20s));

    // Four hats go in, each label turning once the back end has confirmed; the fifth is refused.
    for (size_t i = 0; i < 5; ++i) {
        const Ref<VirtualGoodInfo> info = label(i);
        ASSERT_EQ(host.Ask([&] { return info->State(); }), VirtualGoodInfo::StateEnum::Buy) << i;
        // The label was made with the good, before its product came: the panel tells of the product all the same.
        EXPECT_NE(host.Ask([&] { return info->infoPanelText->text; }).find("<b>" + host.Ask([&] {
            return goods[i]->shopProduct->name;
        }) + "</b>"),
                  std::string::npos)
            << i;
        host.StandBefore(info->GetNode(), 0.45f);
        host.Poke(*host.Ask([&] { return info->addLabel; }));
        if (i < 4) {
            EXPECT_TRUE(sim.RunUntil(
                [&] { return host.Ask([&] { return info->State() == VirtualGoodInfo::StateEnum::InInventory; }); },
                10s))
                << i;
            EXPECT_TRUE(host.Ask([&] { return info->inLabel->IsActiveSelf() && !info->addLabel->IsActiveSelf(); }));
        } else {
            EXPECT_TRUE(sim.RunUntil([&] { return !sounds.empty(); }, 10s));
            sim.Run(500ms);
            EXPECT_EQ(host.Ask([&] { return info->State(); }), VirtualGoodInfo::StateEnum::Buy);
        }
    }
    EXPECT_EQ(sounds, std::vector{model::SystemSoundsEnum::StoreLimitReached});
    const std::string firstHat = host.Ask([&] { return goods[0]->shopProduct->uid; });
    EXPECT_TRUE(host.Ask([&] { return avatar_api::Inventory::Contains(firstHat); }));

    // A hat let go on the mirror avatar's head is tried on: the style goes on, the good leaves its rack.
    DropOnHead(host, goods[1], "HatDropZone");
    EXPECT_FALSE(host.Ask([&] { return goods[1]->GetNode().IsActiveSelf(); }));
    EXPECT_NE(host.Ask([] { return editor::StyleObjectHandler::Instance()->GetCurrentHeadwear(); }), nullptr);
    // The current look is the one worn now.
    EXPECT_FALSE(host.Ask([] {
                         const auto& worn = editor::JsonHandler::Instance()->currentAvatarObj.head.accessoriesList;
                         return worn ? worn->hat.packageUid : "";
                     })
                     .empty());
    EXPECT_TRUE(sim.RunUntil([&] { return Reports("store/store-product-tryout/HeadWear:"); }, 10s));

    // Walking out puts the saved look back: no hat.
    host.StandAt(host.At("AvatarEditor").Position());
    EXPECT_TRUE(sim.RunUntil(
        [&] { return host.Ask([] { return !editor::StyleObjectHandler::Instance()->GetCurrentHeadwear(); }); }, 10s));
    EXPECT_TRUE(host.Ask([&] { return hats->SpawnedGoods().empty(); }));
}

/// The haircuts of the host's inventory on the wardrobe's rack, once all are laid out.
std::vector<Ref<VirtualGoodBase>> LaidOut(Simulation& sim, Client& host, const Ref<VirtualGoodSpawner>& rack,
                                          size_t count) {
    EXPECT_TRUE(sim.RunUntil(
        [&] { return host.Ask([&] { return rack->SpawnedGoods().size() == count && rack->SpawnRun().IsDone(); }); },
        20s));
    return host.Ask([&] { return rack->SpawnedGoods(); });
}

TEST_F(Wardrobe, TheRacksHoldTheInventoryAGoodFliesBackTheMirrorTurnsAndLeavingSaves) {
    Client& host = Arrive();
    // A second haircut joins the one in the inventory, as the store's label would add it.
    const std::string worn = host.Ask([] { return editor::StyleObjectHandler::Instance()->GetCurrentHaircut()->uid; });
    host.Ask([&] {
        const auto haircuts =
            *avatar_api::VirtualGoods::GetProductsByCategory(std::make_unique<std::string>("Haircut").get());
        for (const auto& product : haircuts) {
            if (product->virtualGood->variantUid == worn || avatar_api::Inventory::Contains(product->uid)) continue;
            sim.Await(avatar_api::Inventory::AddItem(product->uid));
            break;
        }
    });
    const Ref<VirtualGoodSpawner> haircuts = Rack(host, "Wardrobe", StyleObjectCategory::Haircut);
    host.StandAt(host.At("WardrobeZone").Position());
    const size_t owned = host.Ask([] {
        size_t count = 0;
        for (const auto& entry : *avatar_api::Inventory::GetItems()) {
            const auto product = avatar_api::VirtualGoods::GetProductById(entry.uid);
            count += product && product->virtualGood->category == "Haircut";
        }
        return count;
    });
    ASSERT_GE(owned, 2u);
    const std::vector<Ref<VirtualGoodBase>> goods = LaidOut(sim, host, haircuts, owned);
    // What the avatar wears is not on the rack.
    const auto shown = [&](const Ref<VirtualGoodBase>& good) {
        return host.Ask([&] { return good->GetNode().IsActiveSelf(); });
    };
    const auto isWorn = [&](const Ref<VirtualGoodBase>& good) {
        return host.Ask([&] {
            const auto worn = editor::StyleObjectHandler::Instance()->GetCurrentHaircut();
            return worn && good->productVariant()->uid == worn->uid;
        });
    };
    Ref<VirtualGoodBase> first, other;
    for (const Ref<VirtualGoodBase>& good : goods) {
        EXPECT_EQ(shown(good), !isWorn(good));
        (isWorn(good) ? first : other) = good;
    }
    ASSERT_TRUE(first && other);

    // Wearing the other haircut, let go on the head, brings the first back to its place.
    DropOnHead(host, other, "HaircutDropZone");
    EXPECT_TRUE(sim.RunUntil([&] { return shown(first) && !shown(other); }, 2s));
    EXPECT_TRUE(host.Ask([&] { return Near(first->GetNode().Position(), first->StartPosition()); }));
    EXPECT_TRUE(sim.RunUntil([&] { return Reports("wardrobe/wardrobe-product-tryout/Haircut:"); }, 10s));

    // A grip at the back of the head takes that very good into the hand, and no other is made.
    const size_t made = host.Ask([] { return scene::FindAll<VirtualGoodBase>(scene::Search::All).size(); });
    host.MoveHandTo(HeadZone(host, "HaircutPullZone"));
    sim.Run(100ms);
    host.Press(Button::Grip);
    sim.Run(200ms);
    EXPECT_TRUE(host.Ask([&] {
        const Ref<toolkit::Grabber> grabber = toolkit::Rig::OnHand<toolkit::Grabber>(Side::Right);
        return grabber->Grabbed() == other->GetNode().Get<toolkit::Interactable>();
    }));
    EXPECT_FALSE(host.Ask([] { return bool(editor::StyleObjectHandler::Instance()->GetCurrentHaircut()); }));
    EXPECT_EQ(host.Ask([] { return scene::FindAll<VirtualGoodBase>(scene::Search::All).size(); }), made);
    host.MoveHandBy({0.4f, -0.3f, 0});
    host.LetGo(Button::Grip);
    host.RestHand();
    sim.Run(300ms);

    // A haircut that no rack holds comes off the head as a good made afresh: just the one, in the hand.
    host.Ask([&] {
        for (const auto& package : editor::StyleObjectListHandler::Instance()->haircutList->packageList) {
            if (!package->defaultVariant || package->file.empty()) continue;
            if (package->uid == other->modelPackage()->uid || package->uid == first->modelPackage()->uid) continue;
            editor::StyleObjectHandler::Instance()->ApplyStyle(package, package->defaultVariant);
            break;
        }
    });
    sim.Run(300ms);
    host.MoveHandTo(HeadZone(host, "HaircutPullZone"));
    sim.Run(100ms);
    host.Press(Button::Grip);
    sim.Run(500ms);
    EXPECT_EQ(host.Ask([] { return scene::FindAll<VirtualGoodBase>(scene::Search::All).size(); }), made + 1);
    EXPECT_TRUE(host.Ask([&] {
        const Ref<toolkit::Grabber> grabber = toolkit::Rig::OnHand<toolkit::Grabber>(Side::Right);
        return grabber->Grabbed() && grabber->Grabbed()->GetNode().name.find("(Clone)") != std::string::npos &&
               !grabber->Grabbed()->GetNode().GetInParents<VirtualGoodSpawner>(scene::Search::All);
    }));
    EXPECT_FALSE(host.Ask([] { return bool(editor::StyleObjectHandler::Instance()->GetCurrentHaircut()); }));
    host.MoveHandBy({0.4f, -0.3f, 0});
    host.LetGo(Button::Grip);
    host.RestHand();

    // A good left a metre away waits a minute, then flies back in 3 s.
    const Ref<scene::Node> firstModel = host.Ask([&] { return first->SpawnedModel(); });
    ASSERT_TRUE(firstModel);
    host.StandBefore(*firstModel, 0.5f);
    ASSERT_TRUE(host.Grab(*firstModel));
    host.MoveHandBy({0, 0, -1});
    host.Release();
    const Vec3 home = host.Ask([&] { return first->StartPosition(); });
    const auto away = [&] { return host.Ask([&] { return glm::distance(first->GetNode().Position(), home); }); };
    ASSERT_GT(away(), 0.5f);
    sim.Run(58s);
    EXPECT_GT(away(), 0.5f);
    sim.Run(2s + 3s + 200ms);
    EXPECT_LT(away(), 0.01f);

    // Behind the mirror's mark the mirror turns round within half a second; in front it turns back.
    const Ref<scene::Node> mark = host.FindNode("Wardrobe/MirrorPose");
    const Ref<avatar::AvatarMirror> mirror = host.Find<avatar::AvatarMirror>(scene::Search::All);
    const auto facing = [&] {
        return host.Ask([&] { return glm::dot(mirror->GetNode().Forward(), mark->Forward()); });
    };
    host.StandAt(host.Ask([&] { return mark->PointToWorld({0, 0, 0.8f}); }));
    EXPECT_TRUE(sim.RunUntil([&] { return facing() < -0.99f; }, 600ms));
    host.StandAt(host.Ask([&] { return mark->PointToWorld({0, 0, -0.8f}); }));
    EXPECT_TRUE(sim.RunUntil([&] { return facing() > 0.99f; }, 600ms));

    // Leaving saves the look and its preview.
    const size_t stored = host.Requests("PUT http://atrium.test/avatar/current").size();
    host.StandAt(host.At("AvatarEditor").Position());
    EXPECT_TRUE(sim.RunUntil([&] { return Reports("wardrobe/wardrobe-save-current/current"); }, 10s));
    EXPECT_EQ(host.Requests("PUT http://atrium.test/avatar/current").size(), stored + 1);
    EXPECT_TRUE(sim.RunUntil([&] { return !host.Requests("POST http://atrium.test/avatar/current").empty(); }, 5s));
}

TEST_F(Wardrobe, ARefusedSaveAlertsAndReportsNothingAndTheStoreIsNeverSavedOnFocusLoss) {
    Client& host = Arrive();
    sim.intercept = [](const net::Request& request) -> std::optional<net::Response> {
        if (request.method == "PUT" && request.url.ends_with("/avatar/current")) return net::Response{500, "{}"};
        return std::nullopt;
    };
    const size_t pictures = host.Requests("POST http://atrium.test/avatar/current").size();
    host.StandAt(host.At("WardrobeZone").Position());
    sim.Run(1s);
    host.StandAt(host.At("AvatarEditor").Position());
    EXPECT_TRUE(sim.RunUntil(
        [&] {
            return host.Ask([] {
                const Ref<editor::ErrorHandler> alerts = editor::ErrorHandler::Instance();
                return alerts->IsShown() && alerts->alertText->text == "Could not upload current config";
            });
        },
        10s));
    sim.Run(2s);
    EXPECT_EQ(host.Requests("POST http://atrium.test/avatar/current").size(), pictures);
    EXPECT_FALSE(Reports("wardrobe/wardrobe-save-current"));

    // In the store a look being tried on is not the user's: taking the headset off saves nothing.
    sim.intercept = nullptr;
    host.StandAt(host.At("StoreZone").Position());
    sim.Run(1s);
    const size_t stored = host.Requests("PUT http://atrium.test/avatar/current").size();
    host.TakeOffHeadset();
    sim.Run(2s);
    host.PutOnHeadset();
    EXPECT_EQ(host.Requests("PUT http://atrium.test/avatar/current").size(), stored);
}
}  // namespace
}  // namespace atrium::test
