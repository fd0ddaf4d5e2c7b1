// What the avatar back end gives a user: the look at login, its upgrade, the store's inventory and the presets.

#include <gtest/gtest.h>

#include "foundation/core/signals/Signals.h"
#include "foundation/model/avatar/AvatarCatalogue.h"
#include "foundation/model/notices/SystemSoundsEnum.h"
#include "foundation/model/wire/Vocabulary.h"
#include "people/avatar_api/api/AvatarApiFacade.h"
#include "people/avatar_api/goods/Inventory.h"
#include "people/avatar_api/goods/VirtualGoods.h"
#include "people/avatar_api/styles/AssetHandler.h"
#include "platform/base/Json.h"
#include "platform/relay/Client.h"
#include "tests/harness/Simulation.h"

namespace atrium::test {
namespace {

using avatar_api::AvatarApiFacade;
using avatar_api::Inventory;
using avatar_api::VirtualGoods;

/// The look that the client has published to the room, once it has one.
std::optional<model::AvatarLook> Published(Simulation& sim, Client& client) {
    // Stays empty if nothing arrives within the 10 simulated seconds. The result of the wait is
    // not checked here, so callers see a timeout as an empty optional, and their `.value()` then
    // throws and ends the test.
    std::optional<model::AvatarLook> look;
    sim.RunUntil(
        [&] {
            const Value& cfg =
                client.Ask([] { return relay::Client::Current().Me().Property(model::player_key::kAvatarLook); });
            // A property that holds no text counts as not yet published, so the wait goes on.
            if (cfg.Is(Value::Kind::Text)) look = FromJson<model::AvatarLook>(cfg.AsText());
            return look.has_value();
        },
        10s);
    return look;
}

// Boils each avatar or list request down to one string, such as "GET /avatar/current", that tests
// can compare whole. A header of exactly "Bearer " adds " (no token)", so a call sent without its
// token no longer equals the plain string.
std::vector<std::string> AvatarCalls(const Client& client) {
    std::vector<std::string> calls;
    for (const net::Request& request : client.Requests("http://atrium.test/")) {
        const std::string path = request.url.substr(std::string("http://atrium.test").size());
        if (path.starts_with("/avatar") || path.starts_with("/lists"))
            calls.push_back(request.method + " " + path +
                            (request.headers.Get("Authorization") == "Bearer " ? " (no token)" : ""));
    }
    return calls;
}

TEST(AvatarGoods, TheLoginPublishesTheStoredLookFetchedWithItsToken) {
    Simulation sim;
    Client& host = sim.LogIn("host");
    const model::AvatarLook look = Published(sim, host).value();
    EXPECT_EQ(look.name, "Hana");
    EXPECT_EQ(look.head.hairElements.hairString, model::CatalogueIdOf(model::CatalogueHaircuts(), "Haircut_Bob"));
    EXPECT_EQ(look.head.accessoriesList.value().shade.n,
              model::CatalogueIdOf(model::CatalogueShades(), "Shades_Round"));
    EXPECT_EQ(look.body.cloth.value().n, model::kDefaultShirt);

    const std::vector<std::string> calls = AvatarCalls(host);
    // Stops the test here if calls are lacking, since the next check reads the first element.
    ASSERT_GE(calls.size(), 3u);
    // Only the presets have a fixed place. The other two calls are looked for anywhere in the
    // list, so their order may change.
    EXPECT_EQ(calls[0], "GET /avatar/presets");
    EXPECT_NE(std::ranges::find(calls, "GET /avatar/current"), calls.end());
    EXPECT_NE(std::ranges::find(calls, "GET /lists/user/inventory"), calls.end());
    // The presets are fetched before the login too, and the server gives them to anyone; the rest needs the token.
    for (const net::Request& request : host.Requests("http://atrium.test/avatar")) {
        if (request.url.find("/avatar/presets") != std::string::npos) continue;
        // "Bearer " alone is 7 characters, so a length above 10 asks for a token of at least 4.
        EXPECT_TRUE(request.headers.Get("Authorization").starts_with("Bearer ") &&
                    request.headers.Get("Authorization").size() > 10)
            << request.url;
    }
    // Nothing is awaited between the look and this count, so the inventory must be loaded by the
    // time the look is seen.
    EXPECT_EQ(host.Ask([] { return Inventory::GetItems()->size(); }), 6u);
}

TEST(AvatarGoods, AnOlderLookIsUpgradedAndStillWearsItsHat) {
    Simulation sim;
    Client& vera = sim.LogIn("veteran");
    const model::AvatarLook look = Published(sim, vera).value();
    EXPECT_EQ(look.editorVersion, "0.98.5");
    EXPECT_EQ(look.body.cloth.value().n, "1_ZA_T_Shirt/ZA_T_Shirt_Default");
    EXPECT_EQ(look.body.cloth.value().shaderElements.shaderColorElements.at(0).c, "#888A8D01");
    const std::string hat = model::CatalogueIdOf(model::CatalogueHats(), "hat_Beanie");
    EXPECT_EQ(look.head.accessoriesList.value().hat.n, hat);
    // An id that survives the upgrade could still name nothing, so it is also resolved to the
    // model that is worn.
    const auto worn =
        vera.Ask([&] { return avatar_api::AssetHandler::ParseAccessory(look.head.accessoriesList.value().hat); });
    ASSERT_TRUE(worn);
    EXPECT_EQ(worn->modelPath, "Hat_Beanie");
}

TEST(AvatarGoods, AUserWithoutALookWearsTheRandomPreset) {
    Simulation sim;
    Client& umar = sim.LogIn("user");
    const model::AvatarLook look = Published(sim, umar).value();
    EXPECT_EQ(look.name, "Mei");  // the demo's random preset
}

}  // namespace
}  // namespace atrium::test
