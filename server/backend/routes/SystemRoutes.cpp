// What the server tells every app, with or without a login.

#include "platform/base/Json.h"
#include "server/backend/Call.h"

namespace atrium::server {
namespace {

Reply GetTime(Call& call) {
    // Read once, so that all fields describe the same moment, even around midnight.
    DateTime now = call.clock.UtcNow();
    return Value::Map{{"time", now.UnixSeconds()}, {"date", now.ToIso()},         {"dayShort", now.Format("ddd")},
                      {"day", now.Format("dddd")}, {"month", now.Format("MMMM")}, {"timezone", "UTC"}};
}

/// Stands in for a geolocation service: everyone is where the server is, unless the site says otherwise.
Reply GetGeolocation(Call& call) {
    // These are the defaults; what the site sets for geolocation is laid over them.
    Value here = Value::Map{{"status", "success"}, {"offset", call.clock.ZoneOffset()}, {"query", call.address}};
    return Reply::Plain(WriteJson(Overlaid(here, call.site.system.geolocation)), "application/json");
}

// Gives each entry a tile that carries the pin and device of the entry's user along with the
// workspace it leads to.
Reply PublicTiles(const Call& call, const std::vector<Site::PublicEntry>& entries) {
    Value::Array tiles;
    for (const Site::PublicEntry& entry : entries) {
        // Every entry has to name a user of the site, since the result is used without a test.
        const Site::User& visitor = *call.site.FindUser(entry.user);
        // The entry's own tile is laid over these values, so a key set there takes the place of
        // the derived one.
        tiles.push_back(Overlaid(
            Value::Map{{"loginPin", visitor.pin}, {"deviceHash", visitor.device}, {"workspace", entry.workspace}},
            entry.tile));
    }
    return tiles;
}

// Region and protocol are defaults that the site's network settings can replace.
Reply GetNetworkConfig(Call& call) {
    return Overlaid(Value::Map{{"region", "eu"}, {"protocol", "udp"}}, call.site.system.network);
}

// Answers on two paths, so a change here shows on both.
Reply GetVersion(Call& call) {
    return Value::Map{{"MinimumVersion", call.site.system.minimumVersion}};
}

}  // namespace

Routes SystemRoutes() {
    using enum Route::Needs;
    // Only "/json" does without the app token. The trial and city routes share PublicTiles and
    // differ just in the list they pass.
    return {
        {"GET", "/datetime", AppToken, GetTime},
        {"GET", "/json", Nothing, GetGeolocation},
        {"GET", "/app/system", AppToken, GetVersion},
        {"GET", "/app/system/version", AppToken, GetVersion},
        {"GET", "/app/system/status", AppToken, [](Call& call) -> Reply { return call.site.system.status; }},
        {"GET", "/app/system/logging", AppToken,
         [](Call& call) -> Reply { return Overlaid(Value::Map(), call.site.system.logging); }},
        {"GET", "/app/system/network-config", AppToken, GetNetworkConfig},
        {"GET", "/app/system/trial", AppToken, [](Call& call) { return PublicTiles(call, call.site.trials); }},
        {"GET", "/app/system/city", AppToken, [](Call& call) { return PublicTiles(call, call.site.cities); }},
    };
}

}  // namespace atrium::server
