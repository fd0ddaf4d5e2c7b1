// The working day's steps at the wormhole: the gate at the studio's side wall leads to the workshop, and back.
#include <algorithm>
#include <thread>

#include "platform/relay/Client.h"
#include "platform/relay/Room.h"
#include "tests/journeys/desktop/Desks.h"

namespace atrium::test {

using namespace std::chrono_literals;

namespace {

constexpr const char* kTravel = "Wormhole studio-workshop/Visual/Stand/Card/Travel";

std::string RoomOf(const Client& client) {
    return client.Ask([] {
        relay::Client& link = relay::Client::Current();
        return link.InRoom() ? link.CurrentRoom()->Name() : std::string();
    });
}

/// The host presses "Travel" on the card of the gate before it, and arrives in the workspace beyond.
void Travel(WorkingDay& day, const std::string& to) {
    Client& twin = day.hostTwin;
    RealApp& host = day.desks.host;
    day.hands.MoveMouse(kOverhead);
    TurnToward(day.hands, twin, twin.Ask([&] { return Puppet::MiddleOf(twin.At(kTravel)); }));
    LookAsTheTwinDoes(host, twin);
    const Vec2 travel = twin.Ask([&] { return PixelOf(twin.At(kTravel)); });
    host.AwaitStill(travel - Vec2(24, 14), travel + Vec2(24, 14));
    day.hands.Click(travel, kAway);
    ASSERT_TRUE(day.desks.sim.RunUntil([&] { return RoomOf(twin) == to; }, 60s)) << RoomOf(twin);
    day.desks.sim.AwaitRoom(twin);
    host.Await("Spawn at geolocation");
    host.Await("Workspace load finished");
    host.Await("Fade to Off done");
    // It arrives where its twin does: what the twin tells of its screen fits it again once it looks the same way.
    LookAsTheTwinDoes(host, twin);
    day.hands.MoveMouse(kAway);
}

/// What the room's master says when somebody leaves: only the master says it.
constexpr std::string_view kLeft = "Player left room";

}  // namespace

void GoThroughTheWormholeAndBack(WorkingDay& day) {
    Client& twin = day.hostTwin;
    RealApp& host = day.desks.host;
    // The gate at (-7.3, 0, 1.6) faces the room; its area lies 0.8 m before it. Nobody else stands there.
    constexpr Vec3 kBeforeTheGate{-6.4f, 0, 1.6f}, kIntoTheRoom{-2, 1.6f, 6};
    TeleportToward(host, day.hands, twin, kBeforeTheGate);
    ASSERT_LT(Distance(FeetOf(twin), kBeforeTheGate), 0.3f) << "The teleport to the gate landed elsewhere";

    std::vector<std::pair<const RealApp*, size_t>> others;
    for (const RealApp* app : day.apps) {
        if (app != &host) others.emplace_back(app, app->TimesSaid(kLeft));
    }
    ASSERT_NO_FATAL_FAILURE(Travel(day, "workshop"));
    // The one of the others who is the room's master now says that the host has gone.
    const auto seen = [&] {
        return std::ranges::any_of(others,
                                   [](const auto& other) { return other.first->TimesSaid(kLeft) > other.second; });
    };
    for (auto end = std::chrono::steady_clock::now() + 2min; !seen() && std::chrono::steady_clock::now() < end;)
        std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(seen()) << "Nobody in the studio saw the host go";
    // It arrives before the workshop's end of the gate, as the twin does, and sees the workshop as the twin does.
    constexpr Vec2 kFrom{160, 40}, kTo{1120, 260};
    EXPECT_LT(host.AwaitStill(kFrom, kTo).DistanceTo(PictureOf(twin), kFrom, kTo), 10)
        << "The host does not see the workshop";
    ASSERT_NO_FATAL_FAILURE(Travel(day, "studio"));
    // The web corner's stand rises beside the gate's end, a metre or so off on the right: where the mouse is out of
    // the way, the hand rests against it, and a press of the watch's face went nowhere. The host looks past it, into
    // the room.
    day.hands.MoveMouse(kOverhead);
    TurnToward(day.hands, twin, kIntoTheRoom);
    LookAsTheTwinDoes(host, twin);
    day.hands.MoveMouse(kAway);
}

}  // namespace atrium::test
