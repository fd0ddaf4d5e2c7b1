// Models of the catalogue, placed for everyone in a room.

#include <gtest/gtest.h>

#include <set>

#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/graphics/Lighting.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/graphics/Texture.h"
#include "platform/relay/Client.h"
#include "platform/relay/RelayEvents.h"
#include "platform/scene/Scenes.h"
#include "server/backend/Storage.h"
#include "tests/harness/Simulation.h"
#include "tests/stage/Process.h"
#include "world/assets/AssetBase.h"
#include "world/assets/ModelAssetDatabase.h"

namespace atrium::test {
namespace {

using scene::Node;

/// Stands in for the book that a model is pulled from: whoever pulls one has it placed for all, newcomers too.
class BookStandIn : public scene::Component {
public:
    static constexpr uint8_t kPull = 230;

    // Raises the event for whichever client is current, so the caller selects one with Use()
    // first. The sender is among the receivers and places its own copy through _onEvent too.
    static void Pull(const std::string& id) {
        relay::Client::Current().Raise(kPull, Value::Array{id},
                                       {.receivers = relay::Receivers::All, .caching = relay::Caching::ForTheRoom});
    }

private:
    void OnCreate() override { relay::RelayEvents::Current().OnEvent.Add(this, &BookStandIn::_onEvent); }

    void _onEvent(const relay::RoomEvent& event) {
        if (event.code == kPull) _place(event.data.At(0).AsText());
    }

    // Takes the id by value: the coroutine goes on after _onEvent has returned, when a reference
    // into the event's data could dangle.
    Task<> _place(std::string id) {
        Ref<assets::AssetBase> asset = co_await assets::ModelAssetDatabase::Current().GetAssetById(id);
        // An id that yields no asset places nothing. The copies become children of this node,
        // which is where the test counts them.
        if (asset) asset->Instantiate("", {.parent = GetNode()});
    }
};

/// Before the room, so that it hears what was pulled before its user came.
Client& EnterWithABook(Simulation& sim, const std::string& userId) {
    Client& client = sim.LogIn(userId);
    client.Ask([] {
        Node& book = Node::Create("Pulled models");
        // Entering the room loads another scene, which the node has to outlive to go on hearing
        // pulls.
        scene::KeepAcrossLoads(book);
        return &book.Add<BookStandIn>();
    });
    client.PokeTile("Studio");
    sim.AwaitRoom(client);
    return client;
}

TEST(ModelsTogether, EachClientImportsAPulledModelOnceAndSeesItScaledTexturedAndUnlit) {
    Simulation sim;
    const std::string vase = "/GlobalResources/Tools/threed/models/Samples/Vase.glb";
    // Stored before anyone enters, so that the factor 2 is there when the vase is imported; the
    // width of 0.68 checked below depends on it.
    sim.Store(vase + ".json", AsBytes(R"({"meta": {"preScaleFactor": 2, "scaleFactor": 1}})"));
    Client &host = EnterWithABook(sim, "host"), &user = EnterWithABook(sim, "user");

    // Put into the team's storage after both came: neither catalogue has it, and each asks for it by its id.
    const std::string lamp = "/Teams/atrium/threed/models/Lamps/Desk lamp.glb";
    const Path made = BuiltProgram("../demo-site/storage/Connectors/shop/threed/models/Lamps/Desk lamp.glb");
    sim.Store(lamp, ReadFile(made).value());
    // Makes the host the current client, in whose name Pull raises the events.
    host.Use();
    // The vase is pulled twice on purpose: four pulls give four copies from three files, and each
    // file may be fetched just once per client.
    for (const std::string& path : {vase, vase, std::string("/Teams/atrium/threed/models/Cards/Card.obj"), lamp})
        BookStandIn::Pull(server::UidOf(path));
    sim.Run(3s);
    Client& late = EnterWithABook(sim, "owner");
    sim.Run(3s);

    for (Client* client : {&host, &user, &late}) {
        SCOPED_TRACE(client->Profile());
        for (const char* file : {"/Vase.glb", "/Card.obj", "/Desk lamp.glb"}) {
            // The ending is compared because the vase's settings lie at "/Vase.glb.json", which
            // also contains the file's name.
            EXPECT_EQ(std::ranges::count_if(client->Requests(file), [&](auto& r) { return r.url.ends_with(file); }), 1)
                << file;
        }
        const auto copies = client->Ask([] { return scene::FindNode("Pulled models")->Children(); });
        ASSERT_EQ(copies.size(), 4u);
        // The copies are read outside Ask from here on, so their client has to be the current one.
        client->Use();
        // A multiset, since the two vases may bear the same name and a set would then hold three.
        std::multiset<std::string> names;
        for (const Ref<Node>& copy : copies) {
            names.insert(copy->name);
            if (Contains(copy->name, "Vase")) EXPECT_NEAR(assets::MeasureRenderers(*copy).size.x, 0.68f, 0.01f);
            if (Contains(copy->name, "lamp")) {
                Ref<graphics::Light> bulb = copy->GetInChildren<graphics::Light>(scene::Search::All);
                EXPECT_TRUE(bulb && !bulb->IsEnabled()) << "its light is off";
            }
            if (Contains(copy->name, "Card"))
                EXPECT_EQ(copy->GetInChildren<graphics::Renderer>()->SharedMaterial()->MainTexture()->Width(), 64);
        }
        EXPECT_EQ(names.size(), 4u) << fmt::format("{}", fmt::join(names, ", "));
        EXPECT_EQ(client->log.Errors(), std::vector<std::string>());
    }
    // The lamp accounts for this one request, as it was stored after these two had come. The late
    // client entered afterwards and is left out.
    for (Client* client : {&host, &user}) EXPECT_EQ(client->Requests("/threed/items").size(), 1u) << client->Profile();
}

TEST(ModelsTogether, TheDeveloperHallPlacesTheCataloguesModelsAndSymbolsInTurn) {
    Simulation sim;
    Client& tester = sim.Enter("tester", "Solo");
    tester.Ask([] { return scene::LoadScene("Developer"); });
    ASSERT_TRUE(sim.RunUntil([&] { return bool(tester.FindNode("Bundles and models/Model")); }));
    const Ref<Node> spot = tester.FindNode("Exhibits/Bundles/Pedestal/Model spot"),
                    model = tester.At("Bundles and models/Model");
    ASSERT_TRUE(spot);
    tester.StandBefore(*model);

    // Maps the first line of the status to the name of the placed copy, or to the whole status if
    // nothing was placed.
    std::map<std::string, std::string> shown;
    // Each press shows the next of the catalogue's models, until the three kinds have come.
    const auto allShown = [&] {
        return shown.contains("Broken.fbx") && shown.contains("Vase.glb") && shown.contains("furniture.bundle");
    };
    // The limit of 30 presses ends the loop even if one of the three never comes; the checks below
    // then fail.
    for (int press = 0; press < 30 && !allShown(); ++press) {
        tester.Poke(*model);
        tester.Wait(3);
        const std::string status = tester.Ask(
            [] { return scene::FindNode("Bundles and models/Status")->Get<graphics::TextRenderer>()->text; });
        const auto copies = tester.Ask([&] { return spot->Children(); });
        // For "Broken.fbx\n\nAn error..." the key is "Broken.fbx" and, with no copy, the value is
        // the full text. For the vase the value is "Vase.glb(Clone)". A status without a line
        // break is its own key, as substr then takes all of it.
        shown[status.substr(0, status.find('\n'))] = copies.empty() ? status : copies.at(0)->name;
        // A copy also needs a measurable height, over 0.01, so an empty node does not pass for a
        // model.
        if (!copies.empty()) EXPECT_GT(tester.Ask([&] { return assets::MeasureRenderers(*copies[0]).size.y; }), 0.01f);
    }
    // For a model that never came, the index operator adds an empty text, so the comparison fails
    // with a message and the test runs on.
    EXPECT_EQ(shown["Broken.fbx"], "Broken.fbx\n\nAn error occurred while loading your Model");
    EXPECT_EQ(shown["Vase.glb"], "Vase.glb(Clone)");
    EXPECT_TRUE(shown["furniture.bundle"].ends_with("(Clone)")) << shown["furniture.bundle"];
    // Each copy went when the next came, so the symbols' bundle has been closed and opened again from the cache.
    EXPECT_EQ(tester.Requests("furniture.bundle").size(), 1u);
}

}  // namespace
}  // namespace atrium::test
