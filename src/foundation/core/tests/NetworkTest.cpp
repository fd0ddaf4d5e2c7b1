/*
 * Runs the time sync, web, ping and UDP discovery code against a virtual network driven by the
 * stage's clock, so timeouts and retries follow stage time. The fixture sets up a time server and
 * a web server whose handlers read its fields at every request, so a test changes the next answer
 * by assigning to timeAnswer or body. The attached device records what was sent, and the tests
 * check that record as well as the results.
 */
#include <gmock/gmock.h>

#include "foundation/core/network/NetworkUtil.h"
#include "foundation/core/network/UDPDiscoveryClient.h"
#include "foundation/core/network/UDPDiscoveryServer.h"
#include "foundation/core/network/Web.h"
#include "foundation/core/time/TimeSyncService.h"
#include "tests/network/VirtualNetwork.h"
#include "tests/stage/Stage.h"

namespace atrium::core {

namespace {

using namespace test;

struct NetworkTest : testing::Test {
    // The network needs stage.clock, so it is built here, once all members exist. Being declared
    // first, it is also destroyed after the stage.
    NetworkTest() {
        network = std::make_unique<VirtualNetwork>(stage.clock, 1);
        device = &network->Attach();
        network->ServeUdp("time.test", 123, [this](const net::Datagram&) { return timeAnswer; });
        network->ServeHttp("web.test", [this](const net::Request& request) {
            return request.url.ends_with("missing") ? net::Response{404} : net::Response{200, body};
        });
    }

    /// 10:15:42.750 on the first day of 2026.
    static Bytes TimeAnswer() {
        // Forty zero bytes plus the eight of the stamp make the 48 bytes of an NTP packet, with
        // the stamp in the place of the transmit time.
        Bytes answer(40);
        // The upper 32 bits count seconds from 1900, hence the number added to Unix time. The
        // lower 32 bits are a binary fraction: 3u << 30 is 0.75 of 2^32, which gives the .750. The
        // loop below writes the highest byte first.
        uint64_t stamp =
            uint64_t(DateTime::FromCivil(2026, 1, 1, 10, 15, 42).UnixSeconds() + 2'208'988'800) << 32 | 3u << 30;
        for (int shift = 56; shift >= 0; shift -= 8) answer.push_back(uint8_t(stamp >> shift));
        return answer;
    }

    std::unique_ptr<VirtualNetwork> network;
    std::optional<Bytes> timeAnswer = TimeAnswer();
    std::string body = R"({"status":"success","country":"Austria","offset":7200,"query":"203.0.113.7"})";
    Stage stage{{.environment = {{"ATRIUM_NTP_HOST", "time.test"}, {"ATRIUM_GEOLOCATION_URL", "http://web.test"}}}};
    Device* device;
};

TEST_F(NetworkTest, TimeComesFromTheServerAndTheZoneFromTheAddress) {
    TimeSyncService time;
    EXPECT_EQ(time.UtcTime(), Time::UtcNow());
    stage.Await(time.FetchAsync());
    EXPECT_EQ(time.UtcTime().Format("yyyy HH:mm:ss.fff"), "2026 10:15:42.750");
    // 60.1 s after 10:15:42.750 it is 10:16:42.850 UTC, and the offset of 7200 s makes that
    // 12:16:42 local time.
    stage.Run(60.1s);
    EXPECT_EQ(time.LocalTime().Format("HH:mm:ss"), "12:16:42");
    EXPECT_EQ(time.Data().Country, "Austria");
    EXPECT_EQ(time.Data().Ip, "203.0.113.7");
    EXPECT_EQ(time.Data().Query, "203.0.113.7");

    // The second fetch asks for the time again but reuses the location, so there are two datagrams
    // and still one web request.
    stage.Await(time.FetchAsync());
    EXPECT_EQ(device->requests.size(), 1u);
    EXPECT_EQ(device->datagrams.size(), 2u);
}

TEST_F(NetworkTest, BadAnswersLeaveTheDevicesClock) {
    body = R"({"status":"fail","message":"private range"})";
    TimeSyncService time;
    // One byte too short, full length with a zero stamp, and no answer at all.
    for (const std::optional<Bytes>& answer :
         {std::optional(Bytes(47, 1)), std::optional(Bytes(48)), std::optional<Bytes>()}) {
        timeAnswer = answer;
        stage.Await(time.FetchAsync(), 3.2s);
        EXPECT_NEAR(time.UtcTime() - Time::UtcNow(), 0, 0.001);
        EXPECT_FALSE(time.HasData());
        EXPECT_EQ(time.Data().Message, "private range");
    }
    EXPECT_EQ(device->requests.size(), 3u) << "a failure is not cached";
}

TEST_F(NetworkTest, WebGivesNothingForEveryKindOfFailure) {
    EXPECT_TRUE(stage.Await(Web::FileExists("http://web.test/file")));
    EXPECT_FALSE(stage.Await(Web::FileExists("http://web.test/missing")));
    EXPECT_FALSE(stage.Await(Web::GetContent("http://nowhere.test/")));
    EXPECT_EQ(stage.Await(Web::GetJsonMapped<IpApiServiceDataObject>("http://web.test/"))->country, "Austria");
    body = "{";
    EXPECT_FALSE(stage.Await(Web::GetJsonMapped<IpApiServiceDataObject>("http://web.test/")));
    EXPECT_FALSE(stage.Await(Web::GetTexture("http://web.test/")));
    // Four of the calls above fail but two errors are expected, so not every failure may log one.
    EXPECT_EQ(stage.log.Errors().size(), 2u);

    // The delay keeps the answer outstanding, so the read can end within one step only through the
    // cancel, and it must end empty instead of throwing.
    device->delay = 10;
    CancelSource source;
    auto read = Web::GetContent("http://web.test/", {.token = source.Token()});
    source.Cancel();
    stage.Step();
    EXPECT_FALSE(read.Result());
}

TEST_F(NetworkTest, PingNeedsAnAddressOrAUrl) {
    int failures = 0;
    EXPECT_TRUE(stage.Await(Ping::Send("udp://web.test", 1500)));
    EXPECT_FALSE(stage.Await(Ping::Send("web.test", 1500, {}, [&] { ++failures; })));
    network->SetDown("web.test", true);
    EXPECT_FALSE(stage.Await(Ping::Send("http://web.test", 1500, {}, [&] { ++failures; })));
    // Both failing pings carry the callback, yet it runs once: a false result does not imply that
    // it was called.
    EXPECT_EQ(failures, 1);
}

TEST_F(NetworkTest, LonelyClientAsksElevenTimesAndCloses) {
    auto& client = scene::Node::Create("Client").Add<UDPDiscoveryClient>();
    std::string last;
    client.OnMessage.Add([&](const std::string& message) { last = message; });
    client.Run();
    // The client gives up between 43.5 and 44.5 s, which fits eleven waits of 4 s: the first
    // request and ten retries.
    stage.Run(43.5s);
    EXPECT_TRUE(client.Running());
    stage.Run(1s);
    EXPECT_FALSE(client.Running());
    EXPECT_EQ(last, "Ended requests after 10 retries. Num servers found: 0");
    ASSERT_EQ(device->datagrams.size(), 11u);
    EXPECT_EQ(device->datagrams[0].sender, (net::Endpoint{"10.0.0.255", 8888}));
}

TEST_F(NetworkTest, ServerAnswersOnlyItsOwnAppAndOnlyTheSender) {
    auto& server = scene::Node::Create("Server").Add<UDPDiscoveryServer>();
    server.configSo.appId = "app";
    server.Run();
    auto socket = Port<net::IUdp>().Open({.port = 8887});
    // Another app, a missing address, an empty text and an unreadable address get no answer, so
    // the socket receives exactly one. It arrives at the socket that asked, whatever address the
    // request names.
    for (const char* request : {"other:10.0.0.1", "app", "", "app:nonsense", "app:203.0.113.9"}) {
        socket->Send({device->address, 8888}, AsBytes(request));
    }
    stage.Run(1s);
    EXPECT_EQ(AsText(socket->Poll().value().data), "app:room1:" + device->address + ":7777");
    EXPECT_FALSE(socket->Poll());

    auto& second = server.GetNode().Add<UDPDiscoveryServer>();
    int errors = 0;
    second.OnError.Add([&] { ++errors; });
    // The first server is still running, so the second one has to report one error and stay
    // stopped.
    second.Run();
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(second.Running());
}

}  // namespace

}  // namespace atrium::core
