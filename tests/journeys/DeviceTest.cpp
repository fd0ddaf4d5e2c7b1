// What a headset tells the back end of itself, and what the status bar tells its user.

#include <gmock/gmock.h>

#include "platform/base/Json.h"
#include "platform/graphics/Screen.h"
#include "tests/harness/Simulation.h"
#include "world/widgets/status/StatusBar.h"

namespace atrium::test {
namespace {

/// The cookie of each request that names one, in order.
std::vector<std::string> Cookies(const Client& client) {
    std::vector<std::string> cookies;
    for (const net::Request& request : client.Requests("POST http://atrium.test/")) {
        // The plain text search comes before the parsing, so a body without the word is passed
        // over unparsed. A cookie sent twice is listed twice.
        if (request.body.find("devicecookie") == std::string::npos) continue;
        cookies.push_back(ParseJson(request.body)["devicecookie"].AsText());
    }
    return cookies;
}

TEST(Device, AHeadsetIsNamedByItsModelKeepsItsCookieAndItsStatusBarFollowsBatteryAndNetwork) {
    Simulation sim;
    const ClientOptions android{.system = OperatingSystem::Android};
    Client& arrived = sim.Arrive("user", android);
    Ref<widgets::BatteryStateUi> battery = arrived.Find<widgets::BatteryStateUi>();
    Ref<widgets::WifiInfoStrengthUi> wifi = arrived.Find<widgets::WifiInfoStrengthUi>();
    ASSERT_TRUE(battery && wifi);
    EXPECT_NEAR(battery->bar->fillAmount, 0.8f, 1e-4f);
    EXPECT_TRUE(wifi->connected->IsEnabled());
    // Both changes go in before the one run, so the same 12 s must serve the battery bar and the
    // network sign. The tolerance of 1e-4 is tight enough to tell 0.78 from the 0.8 seen before.
    arrived.Headset().battery.level = 0.78f;
    arrived.device->cutOff = true;
    sim.Run(12s);
    EXPECT_NEAR(battery->bar->fillAmount, 0.78f, 1e-4f);
    EXPECT_FALSE(wifi->connected->IsEnabled());
    arrived.device->cutOff = false;

    Client& user = sim.LogIn("user", android);
    std::vector<net::Request> logins = user.Requests("POST http://atrium.test/app/auth");
    // Exactly one login is expected, and the assertion also guards the index below.
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(ParseJson(logins[0].body)["deviceType"].AsText(), "Meta Quest 3");
    std::vector<std::string> cookies = Cookies(user);
    ASSERT_FALSE(cookies.empty());
    // The expression must match the whole string, so 63 or 65 digits, or a capital letter, would
    // fail.
    EXPECT_THAT(cookies[0], testing::MatchesRegex("[0-9a-f]{64}"));
    EXPECT_FLOAT_EQ(user.Ask([] { return graphics::RenderQuality::Current().renderScale; }), 1.2f);

    Client& again = sim.Launch("user", android);
    // The wait's result is not looked at here: the assertion after it reports a timeout and keeps
    // the index off an empty list.
    sim.RunUntil([&] { return !Cookies(again).empty(); });
    ASSERT_FALSE(Cookies(again).empty());
    EXPECT_EQ(Cookies(again)[0], cookies[0]);
}

}  // namespace
}  // namespace atrium::test
