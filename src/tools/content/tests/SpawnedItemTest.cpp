/*
 * Runs spawned 3D items through a simulated room of several clients and checks that each of them
 * ends up with the same item. Spawn creates an item on one client from a config array, Placed
 * waits for a client's own copy of it, and the checks then read that copy's colour, scale or
 * presence. A call that goes through a Current() lookup needs its client selected first, by Use or
 * inside Ask, and changes made on one client need simulated time before another can see them. Two
 * tests need no room and use a bare Stage instead, for the item count and for measuring bounds.
 */
#include <gtest/gtest.h>

#include "foundation/core/colliders/TagComponent.h"
#include "foundation/session/RestoreState.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/relay/View.h"
#include "tests/stage/Stage.h"
#include "tools/content/items/CoverflowManager.h"
#include "tools/content/items/SpawnedItem.h"
#include "tools/room_tools/tests/InTheStudio.h"
#include "world/assets/AssetBase.h"
#include "world/assets/ModelAssetDatabase.h"
#include "world/objects/bounds/DynamicBoundsData.h"
#include "world/tooling/ToolManager.h"
#include "world/tooling/save/SessionStore.h"
#include "world/widgets/menu/MenuViewItem.h"

namespace atrium::test {
namespace {

using content::ModelSpawnedItem;
using scene::Node;
using tooling::ToolManager;

/// As the lobby leaves it: with the workspace's 3D catalogue.
Client& Enter(Simulation& sim, const std::string& user) {
    // The client is put in use before the catalogue is requested, because
    // ModelAssetDatabase::Current() is resolved for the client in use. Awaiting the load here lets
    // VaseId search a filled catalogue straight away.
    Client& client = JoinStudio(sim, user);
    client.Use();
    sim.Await(assets::ModelAssetDatabase::Current().LoadCatalog("studio"));
    return client;
}

/// The catalogue id of the studio's vase.
std::string VaseId(Client& client) {
    // Entries without an asset are skipped before their url is read. With no match the result is
    // an empty string, which would otherwise only show up later as a spawn with no asset name.
    return client.Ask([] {
        for (const auto& entry : assets::ModelAssetDatabase::Current().GetByType(model::MediaType::Model))
            if (entry->Asset && entry->Asset->assetUrl.url.ends_with("Vase.glb")) return entry->Uid;
        return std::string();
    });
}

// Waits up to five simulated seconds, and for the instantiated model as well as the item, since
// the renderers are read afterwards. The outcome of the wait is not returned: a client that never
// received an item gives a null Ref, so assert it before use.
Ref<ModelSpawnedItem> Placed(Simulation& sim, Client& client) {
    sim.RunUntil([&] { return client.Find<ModelSpawnedItem>() && client.Find<ModelSpawnedItem>()->IsInstantiated(); },
                 5s);
    return client.Find<ModelSpawnedItem>();
}

// Reads the override in the property block of the first renderer rather than the shared material.
// The item needs at least one renderer, so call it only after Placed.
Color Shown(const ModelSpawnedItem& item) {
    return item.GetObjectRenderers().front()->GetPropertyBlock(0).GetColor("_BaseColor");
}

// The config holds four entries in order: asset and prefab name joined by "::", scale, an entry
// left null here, and colour index, where -1 means no colour. The same order comes back from
// GetConfig.
Ref<Node> Spawn(Client& host, const std::string& id, Value::Array config, Vec3 position) {
    host.Use();
    return ToolManager::ParseSpawnData(
        {.tool = ModelSpawnedItem::kTemplate, .position = {position.x, position.y, position.z}, .config = config});
}

TEST(SpawnedItems, AreColouredAndScaledForEverybodyAndComeBackFromTheSave) {
    Simulation sim;
    Client &host = Enter(sim, "host"), &user = Enter(sim, "user");
    const std::string vase = VaseId(host);
    ASSERT_FALSE(vase.empty());
    // The offset keeps the item clear of the opening itself, which is where the bin test carries
    // items to get rid of them.
    const Vec3 place = host.At("Opening").Position() + Vec3(1.2f, 0.8f, 0);
    Spawn(host, vase, {vase + "::", 1.0, Value(), -1}, place);
    // The host spawned it but the user's copy is awaited, so this also proves that the spawn
    // reached the other client.
    const Ref<ModelSpawnedItem> mine = Placed(sim, user);
    ASSERT_TRUE(mine);
    EXPECT_LT(Distance(user.Ask([&] { return mine->GetNode().Position(); }), place), 0.01f);

    user.Use();
    mine->SetOrResetColor(2);
    sim.Run(0.5s);
    const Ref<ModelSpawnedItem> seen = Placed(sim, host);
    // The expected colour is taken from the item's own button, so the test holds when the palette
    // changes.
    const Color swatch = seen->colorButtons[2].color;
    EXPECT_EQ(seen->activeColor, 2);
    EXPECT_NEAR(Shown(*seen).r, swatch.r, 1e-3f);
    // A peer's index outside the swatches changes nothing, nor does a scale step that does not exist.
    user.Use();
    // These calls go through the view directly and so pass by SetOrResetColor; the range check has
    // to be in the code that receives them.
    for (const int bad : {6, 99, -7}) mine->GetView()->Call(relay::Target::AllViaServer, "SetColor", bad);
    mine->GetView()->Call(relay::Target::AllViaServer, "OnScaleButtonClicked", 4);
    sim.Run(0.5s);
    EXPECT_EQ(seen->activeColor, 2);
    EXPECT_TRUE(host.log.Has("A colour 99 was ignored"));

    // The scale button opens its submenu; its third entry halves the model for everybody, and shows as chosen.
    scene::Node* scaleButton = user.Ask([&] { return &mine->scaleButton->GetNode(); });
    user.StandBefore(*scaleButton, 0.35f);
    user.Poke(*scaleButton);
    sim.Run(1s);
    // The index is zero-based, so at(2) is the third entry. The items are looked up on the user's
    // copy because that is the menu being poked.
    const Ref<widgets::MenuViewItem> half =
        user.Ask([&] { return scaleButton->GetAllInChildren<widgets::MenuViewItem>(scene::Search::All).at(2); });
    ASSERT_TRUE(user.Ask([&] { return half->GetNode().IsActive(); })) << "The submenu opened";
    user.Poke(half->GetNode());
    sim.Run(0.5s);
    EXPECT_NEAR(host.Ask([&] { return seen->GetNode().LocalScale().x; }), 0.5f, 1e-4f);
    // ScaleIndex is one past the entry just chosen, 3 after at(2). The next test passes this value
    // to OnScaleButtonClicked to move on to the following step.
    EXPECT_EQ(seen->ScaleIndex(), 3);
    EXPECT_EQ(user.Ask([&] { return half->CurrentState(); }), widgets::MenuViewItem::StateEnum::Selected);

    // This client joins after the colour and scale were changed, so it was not there to receive
    // the original calls.
    Client& newcomer = Enter(sim, "owner");
    const Ref<ModelSpawnedItem> late = Placed(sim, newcomer);
    ASSERT_TRUE(late);
    // Placed waits for the model only; the colour arrives separately and needs this extra time.
    sim.Run(0.5s);
    EXPECT_EQ(late->activeColor, 2) << "The master tells a newcomer the colour";
    EXPECT_NEAR(Shown(*late).r, swatch.r, 1e-3f);

    host.Use();
    // Spawned with scale 1.0 and colour -1, the item now has to report 0.5 and 2, while the name
    // and the null entry stay as they were given.
    const Value saved = seen->GetConfig();
    EXPECT_EQ(saved.AsArray()[0].AsText(), vase + "::");
    EXPECT_NEAR(saved.AsArray()[1].ToDouble(), 0.5, 1e-4);
    EXPECT_TRUE(saved.AsArray()[2].IsNull());
    EXPECT_EQ(saved.AsArray()[3].ToDouble(), 2);
    EXPECT_GT(host.Find<tooling::SessionStore>()->SaveSessionData(true), 0);
    sim.Run(0.3s);
    // Everyone leaves, so the item found after the host returns has to come from the saved session
    // and not from a client still in the room.
    for (Client* client : {&host, &user, &newcomer})
        client->Ask([] { return relay::Client::Current().LeaveRoom(false); });
    sim.Run(0.5s);

    Client& back = Enter(sim, "host");
    const Ref<ModelSpawnedItem> restored = Placed(sim, back);
    ASSERT_TRUE(restored);
    sim.Run(0.5s);
    EXPECT_EQ(restored->activeColor, 2);
    EXPECT_NEAR(back.Ask([&] { return restored->GetNode().LocalScale().x; }), 0.5f, 1e-4f);
}

TEST(SpawnedItems, ReadTheirConfigurationAndFallBackWithoutTheirAsset) {
    Simulation sim;
    Client& host = Enter(sim, "host");
    const Vec3 place = host.At("Opening").Position() + Vec3(1.2f, 0.8f, 0);
    // Each entry tries one fallback: an asset that does not exist, a scale of 0 and a colour index
    // of 9. The item must still count as instantiated, or Placed would run into its time limit.
    Spawn(host, "", {"no-such-asset::thing", 0, Value(), 9}, place);
    const Ref<ModelSpawnedItem> item = Placed(sim, host);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->bundleName, "no-such-asset");
    EXPECT_EQ(item->prefabName, "thing");
    EXPECT_NEAR(host.Ask([&] { return item->GetNode().LocalScale().x; }), 0.1f, 1e-5f) << "Scale 0 reads as 0.1";
    EXPECT_TRUE(item->SpawnedAsset()->name.starts_with("SpawnedItemFallback"));
    EXPECT_EQ(item->activeColor, -1) << "A saved colour outside the swatches is none";

    host.Use();
    // Without a "::" separator the whole text becomes the prefab name and the bundle name is
    // cleared, so nothing of "no-such-asset" may remain.
    item->SetConfig({"only-a-name"});
    EXPECT_TRUE(item->bundleName.empty());
    EXPECT_EQ(item->prefabName, "only-a-name");
    // Five presses without a submenu.
    std::vector<float> scales;
    for (int press = 0; press < 5; ++press) {
        // Each press passes in the index left by the one before, so the loop walks the steps by
        // itself. The scale passes through 1 twice, before and after 2, and then shrinks to 0.5
        // and 0.25.
        item->OnScaleButtonClicked(item->ScaleIndex());
        scales.push_back(item->GetNode().LocalScale().x);
    }
    EXPECT_EQ(scales, (std::vector<float>{1, 2, 1, 0.5f, 0.25f}));
}

TEST(CoverflowManager, CountsFromTheAppsStartOnceEachAfreshForANewManagerAndNothingOnceDisposed) {
    Stage stage;
    using content::CoverflowManager;
    auto& item = Node::Create("First").Add<ModelSpawnedItem>();
    EXPECT_EQ(CoverflowManager::Count(), 1) << "counted before any manager exists";
    // Adding the component has already counted this item, so registering it again must leave the
    // count at 1.
    CoverflowManager::RegisterItem(item);
    EXPECT_EQ(CoverflowManager::Count(), 1);
    // The first item still exists here, yet the count drops from 1 to 0: a new manager does not
    // take over items counted before it.
    auto& symbols = Node::Create("Managers").Add<content::SymbolLimitManager>();
    EXPECT_EQ(CoverflowManager::Count(), 0) << "a new manager starts afresh";
    EXPECT_EQ(content::SymbolLimitManager::Instance(), Ref(&symbols));
    EXPECT_EQ(symbols.CurrentLimit, 100);
    symbols.Dispose();
    EXPECT_FALSE(content::SymbolLimitManager::Instance());
    Node::Create("Second").Add<ModelSpawnedItem>();
    EXPECT_EQ(CoverflowManager::Count(), 0) << "nothing is counted once disposed";
}

TEST(SpawnedItems, DeletedGoForEverybodyAndLeaveTheCount) {
    Simulation sim;
    Client &host = Enter(sim, "host"), &user = Enter(sim, "user");
    const std::string vase = VaseId(host);
    Spawn(host, vase, {vase + "::", 1.0, Value(), -1}, host.At("Opening").Position() + Vec3(1.2f, 0.8f, 0));
    const Ref<ModelSpawnedItem> mine = Placed(sim, user);
    ASSERT_TRUE(mine);
    // The user presses delete on an item the host spawned, so removal is not reserved to whoever
    // created it.
    Node& remove = mine->deleteButton->GetNode();
    user.StandBefore(remove, 0.4f);
    user.Poke(remove);
    user.Wait(0.6f);
    sim.Run(0.5s);
    EXPECT_TRUE(host.FindAll<ModelSpawnedItem>().empty());
    EXPECT_TRUE(user.FindAll<ModelSpawnedItem>().empty());
    EXPECT_EQ(host.Ask([] { return content::CoverflowManager::Count(); }), 0);
}

TEST(SpawnedItems, ThatGoWhileARestoreWaitsForThemStillEndIt) {
    Simulation sim;
    Client &host = Enter(sim, "host"), &user = Enter(sim, "user");
    const std::string vase = VaseId(host);
    // Puts the user in the middle of a restore before the spawn, so that the item arrives while
    // the restore is still waiting for items.
    user.Ask([] {
        auto& state = session::RestoreState::Current();
        state.isSpawningFinished = state.isThreeDItemSpawningFinished = false;
        return 0;
    });
    Spawn(host, vase, {vase + "::", 1.0, Value(), -1}, host.At("Opening").Position() + Vec3(1.2f, 0.8f, 0));
    // The deletion must not start until the user lists the item as pending; otherwise the test
    // would not cover an item that vanishes during the wait.
    ASSERT_TRUE(sim.RunUntil([&] { return user.Ask([] { return !ModelSpawnedItem::PendingItems().empty(); }); }, 2s));
    host.Use();
    host.Find<ModelSpawnedItem>()->ReceiveDelete();
    sim.Run(0.3s);
    EXPECT_TRUE(user.FindAll<ModelSpawnedItem>().empty());
    EXPECT_TRUE(user.Ask([] { return session::RestoreState::Current().isThreeDItemSpawningFinished; }))
        << "The last pending item went, and with it the wait";
}

TEST(SpawnedItems, ThrownIntoTheBinGoUnlessTheyAreIndestructible) {
    Simulation sim;
    Client &host = Enter(sim, "host"), &user = Enter(sim, "user");
    const std::string vase = VaseId(host);
    const Vec3 opening = host.At("Opening").Position();
    // The order matters: the ordinary item goes first and leaves the room empty, so the second
    // round finds and counts only its own item. The other way round, the surviving item would
    // still be there.
    for (const bool indestructible : {false, true}) {
        SCOPED_TRACE(indestructible);
        Spawn(host, vase, {vase + "::", 0.5, Value(), -1}, opening + Vec3(1.2f, 0.8f, 0));
        const Ref<ModelSpawnedItem> item = Placed(sim, host);
        ASSERT_TRUE(item);
        if (indestructible)
            host.Ask([&] { return item->GetNode().Add<core::TagComponent>().AddTag("Indestructible"), 0; });
        host.StandBefore(item->GetNode(), 0.4f);
        host.Carry(item->GetNode(), opening);
        sim.Run(1s);
        EXPECT_EQ(host.FindAll<ModelSpawnedItem>().size(), indestructible ? 1u : 0u);
        EXPECT_EQ(user.FindAll<ModelSpawnedItem>().size(), indestructible ? 1u : 0u);
    }
}

TEST(SpawnedItems, RenderersThatAModelMarksAsNoPartOfItsBoxAreLeftOutOfIt) {
    Stage stage;
    Node& model = Node::Create("Model");
    const auto material = graphics::theme::Matte(graphics::theme::kSteel);
    graphics::theme::AddBlock(model, "Body", Vec3(1), material, {});
    Node& helper = model.AddChild("Helper", {5, 0, 0});
    graphics::theme::AddBlock(helper, "Plane", Vec3(1), material, {});
    // The two unit blocks have centres 5 apart, so the box spans 5 plus half a block at either
    // end, which makes 6. With the helper left out only the body's 1 remains.
    EXPECT_NEAR(assets::MeasureRenderers(model).size.x, 6, 1e-4f);
    // The marker sits on the parent node and the renderer below it, so it has to apply to
    // everything under the marked node.
    helper.Add<content::IgnoreBoundCalculation>();
    stage.Step();
    EXPECT_NEAR(assets::MeasureRenderers(model).size.x, 1, 1e-4f);
    objects::DynamicBoundsData data;
    EXPECT_NEAR(data.CalculateAxisAlignedBounds(model).size.x, 1, 1e-4f);
}

}  // namespace
}  // namespace atrium::test
