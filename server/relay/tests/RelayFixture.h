#pragma once

#include <gmock/gmock.h>

#include <mutex>

#include "platform/net/tests/SelfSigned.h"
#include "platform/relay/Client.h"
#include "platform/relay/Views.h"
#include "server/relay/RelayServer.h"
#include "tests/network/VirtualNetwork.h"
#include "tests/stage/Stage.h"

namespace atrium::test {

using namespace relay;
using testing::ElementsAre;
using testing::IsEmpty;

/// Knows the users "ada", "bob", "cy" and "dee", whose tokens are their names. Ada hosts; only she may enter "Vault".
class Doorman final : public server::IAdmission {
public:
    std::optional<server::RelayLogin> FindLogin(const std::string& tokenId) override;
    server::Access Admit(const std::string& tokenId, const std::string& roomName) override;
    void OnRoomsChanged(const std::vector<server::RoomReport>& rooms) override;

    /// "Studio: ada(host)(master) bob".
    std::string LastReport() const;

private:
    mutable std::mutex _mutex;
    std::string _report;
};

/// Stands on each view of the template "Box", whose child "Lid" has a view too.
class Probe final : public scene::Component, public IObserved {
public:
    Ref<View> view;
    /// "TEXT from ACTOR" for each call of "Say".
    std::vector<std::string> heard;
    Value::Array dataAtCreation;
    float level = 0;
    int writes = 0, reads = 0;

private:
    void OnCreate() override;
    void OnStart() override;
    void WriteStream(StreamWriter& stream) override;
    void ReadStream(StreamReader& stream, const MessageInfo& info) override;
    void _say(const std::string& text, const MessageInfo& info);
};

/// One app with its client. `->` makes it the current app.
class Person {
public:
    Person(const std::string& name, std::shared_ptr<IClock> clock);

    Client* operator->();
    Views& GetViews();
    /// Empty when there is no such view.
    Ref<Probe> Find(int viewId);
    /// What was raised since the last call, in words.
    std::vector<std::string> TakeNews() { return std::exchange(_news, {}); }

    std::vector<RoomEvent> events;
    int marksSeen = 0;
    bool isFrozen = false;
    /// Only in memory.
    Device* device = nullptr;
    LogWatch log;

private:
    std::vector<std::string> _news;

public:
    App app;
};

enum class Carrier { Memory, Udp, WebSocket, SecureWebSocket };
ATRIUM_ENUM_NAMES(Carrier, Memory, Udp, WebSocket, SecureWebSocket)

/// A relay and its clients: in memory on a virtual clock, or on loopback in real time.
class RelayFixture : public testing::Test {
protected:
    static constexpr int kSceneView = 7;

    void Start(Carrier carrier, server::RelayLimits limits = {});

    /// With a probe on `kSceneView`.
    Person& Add(const std::string& name);
    Person& Connect(Person& person);
    /// Adds, connects, and creates or joins "Studio" with `options`.
    Person& Enter(const std::string& name);
    /// Waits for the answer to a join, and gives the news of it.
    std::vector<std::string> Outcome(Person& person);

    bool RunUntil(const std::function<bool()>& condition, Duration limit = 60s);
    void Run(Duration duration);
    /// Runs until all that the people in the room have sent so far has reached all of them.
    void Settle();
    void ForgetNews();

    Doorman doorman;
    RoomOptions options;
    std::shared_ptr<VirtualClock> virtualClock = std::make_shared<VirtualClock>();
    VirtualNetwork network{virtualClock, 1};
    std::optional<server::Relay> inMemory;

private:
    void _step();

    Carrier _carrier = Carrier::Memory;
    std::shared_ptr<IClock> _clock;
    SelfSigned _tls;
    std::optional<server::RelayServer> _server;
    std::deque<Person> _people;
};

/// What must hold on every transport.
class RelayContract : public RelayFixture, public testing::WithParamInterface<Carrier> {
    void SetUp() override { Start(GetParam()); }
};

/// What needs control over time or the network.
class RelayInMemory : public RelayFixture {
    void SetUp() override { Start(Carrier::Memory); }
};

}  // namespace atrium::test
