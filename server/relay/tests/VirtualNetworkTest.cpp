// The rest of the network that the relay's tests run on: other modules' tests rely on it too.

#include "platform/net/Network.h"
#include "server/relay/tests/RelayFixture.h"

namespace atrium::test {
namespace {

using namespace net;

class InMemory : public testing::Test {
protected:
    // Declared first because the network and the app are both built on it. Sharing one clock keeps
    // network delays and the app's timers in step.
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    VirtualNetwork network{clock, 1};
    App app{{.clock = clock, .printLog = false}};
    Device& device = network.Attach();

    void RunASecond() {
        // 50 steps of 0.02 make one second of virtual time. The clock moves before each step, so
        // the app sees the new time.
        for (int i = 0; i < 50; ++i) {
            clock->Advance(0.02);
            app.Step();
        }
    }
    // Runs a full second whatever the task does, so it suits only tasks that end within that time,
    // such as the waits of 0.5 used below.
    template <class T>
    T Await(Task<T> task) {
        RunASecond();
        return task.Result();
    }
};

TEST_F(InMemory, HttpAndPingsNoticeOutages) {
    network.ServeHttp("api", [](const Request& request) { return Response{200, request.body}; });
    auto post = [&](const char* url) { return Await(Send({"POST", url, {}, "hi"})); };
    // Resolved before the outage, so that the later ping tests the host itself and not the name
    // lookup.
    std::string address = Await(Port<INetwork>().Resolve("api")).at(0);
    EXPECT_EQ(post("https://api/x").body, "hi");
    EXPECT_EQ(post("https://other/x").failure, Failure::UnknownHost);
    EXPECT_TRUE(Await(Port<INetwork>().Ping(address, 0.5)));

    network.SetDown("api", true);
    EXPECT_EQ(post("https://api/x").failure, Failure::Unreachable);
    EXPECT_FALSE(Await(Port<INetwork>().Ping(address, 0.5)));
    // All three posts count, including the two that failed. The lookup and the pings do not.
    EXPECT_EQ(device.requests.size(), 3u);
}

TEST_F(InMemory, DatagramsAndWebSocketsGoBothWays) {
    network.ServeUdp("time", 123, [](const Datagram& datagram) { return datagram.data; });
    auto asker = Port<IUdp>().Open({.allowBroadcast = true}), listener = Port<IUdp>().Open({8888});
    asker->Send({network.AddHost("time"), 123}, Bytes{1});
    asker->Send({kBroadcastAddress, 8888}, Bytes{2});
    EXPECT_EQ(Await(Receive(asker, 0.5)).value().data, Bytes{1});
    // The broadcast comes back to a socket on the sending device itself. The wait on the line
    // above has given it time to arrive.
    EXPECT_EQ(listener->Poll().value().sender, (Endpoint{device.address, asker->LocalPort()}));

    std::shared_ptr<WebSocketPeer> agent;
    network.ServeWebSocket("agent", [&](auto peer) { agent = peer; });
    auto socket = Port<IWebSockets>().Open("ws://agent:7000");
    std::string heard;
    socket->OnMessage.Add([&](const WebSocket::Message& message) { heard += message.data; });
    socket->OnClosed.Add([&](const std::string& error) { heard += " closed" + error; });
    // Sent before the socket has had a step in which to connect, so the message must be held until
    // it opens.
    socket->Send({"hello"});
    RunASecond();
    agent->send(agent->received.at(0));
    agent->close();
    RunASecond();
    // The order shows that the echo arrives before the close, and the missing suffix that a normal
    // close reports an empty error.
    EXPECT_EQ(heard, "hello closed");
}

}  // namespace
}  // namespace atrium::test
