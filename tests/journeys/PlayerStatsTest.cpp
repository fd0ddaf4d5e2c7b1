/*
 * Checks the player statistics in two ways: a record filled straight from an array of values, and
 * records that travel through a simulated room. In the room, client B publishes its record and
 * client A's listing collects it. Both of A's reports rest on that one published record, so the
 * order of the steps matters.
 */
#include <gtest/gtest.h>

#include "app/room_flow/stats/PlayerStats.h"
#include "platform/base/Text.h"
#include "platform/relay/Client.h"
#include "tests/harness/Simulation.h"

namespace atrium::test {
namespace {

using room_flow::PhotonPlayerStats;
using room_flow::PhotonPlayerStatsListing;
using room_flow::PhotonPlayerStatsObject;

TEST(PlayerStats, AShortRecordFillsWhatItHoldsAndTheListingReadsEveryPublishedOne) {
    PhotonPlayerStatsObject record;
    record.AppVersion = "kept";
    // Ten values are given, ending with TrafficOut. A field that the array does not reach, such as
    // AppVersion, must keep what it held before.
    record.SetData({int64_t(7), int64_t(30), int64_t(72), int64_t(2), "CH", "Bern", int64_t(1), int64_t(2), int64_t(3),
                    int64_t(4)});
    EXPECT_EQ(record.Id, 7);
    EXPECT_EQ(record.City, "Bern");
    EXPECT_EQ(record.TrafficOut, 4);
    EXPECT_EQ(record.AppVersion, "kept");

    Simulation sim;
    Client &a = sim.Enter("host", "Studio"), &b = sim.Enter("user", "Studio");
    b.Ask([] {
        // These 2,560,000 bytes are the input for the 1000 expected of TrafficIn, on B's own
        // record and later in A's listing.
        relay::Client::Current().traffic.bytesIn = 2'560'000;
        scene::FindFirst<PhotonPlayerStats>()->_updateStats();
        return true;
    });
    const PhotonPlayerStatsObject mine = b.Find<PhotonPlayerStats>()->stats;
    EXPECT_EQ(mine.TrafficIn, 1000);
    EXPECT_EQ(mine.TotalTraffic, mine.TrafficIn + mine.TrafficOut);
    EXPECT_GT(mine.Battery, 0);
    EXPECT_EQ(mine.Cpu, 50);
    // Gives B's record time to reach A. A itself is not told to publish, so the session counts two
    // players but lists one record.
    sim.Run(1s);
    const auto session = a.Ask([] { return scene::FindFirst<PhotonPlayerStatsListing>()->_reportStats(); });
    EXPECT_EQ(session.PlayerCountSession, 2);
    ASSERT_EQ(session.PlayerStatsList.size(), 1u) << "Only B published one";
    EXPECT_EQ(session.PlayerStatsList[0].TrafficIn, 1000);
    EXPECT_EQ(session.PlayerStatsList[0].Id, mine.Id);

    // A listing made with a remote log at hand gives it the room's name, its company and the record.
    const auto handedOver = a.Ask([] {
        const Ref<PhotonPlayerStatsListing> listing = scene::FindFirst<PhotonPlayerStatsListing>();
        listing->_statsListingAPI = std::make_unique<room_flow::PhotonPlayerStatsListingAPI>();
        listing->_reportStats();
        const room_flow::PhotonPlayerStatsListingAPI& api = *listing->_statsListingAPI;
        return std::tuple(api.RoomName(), api.Company(), api.Json(), api.Timestamp());
    });
    EXPECT_EQ(std::get<0>(handedOver), "studio");
    EXPECT_FALSE(std::get<1>(handedOver).empty());
    EXPECT_TRUE(Contains(std::get<2>(handedOver), "\"PlayerStatsList\""));
    EXPECT_GT(std::get<3>(handedOver), 0);
}

}  // namespace
}  // namespace atrium::test
