/*
 * Runs several apps in one process against a real relay, over a virtual network and on one shared
 * virtual clock. `Join` makes an app, connects it and brings it into the room, and `Run` advances
 * the clock, the network and the apps frame by frame. Only one app is current at a time, so code
 * that reads a `Current()` needs the right guest's `Use()` first. `Run` leaves the guest that
 * joined last as the current one.
 */
#pragma once

#include <gtest/gtest.h>

#include <list>

#include "foundation/session/RestoreState.h"
#include "platform/relay/Client.h"
#include "platform/relay/Login.h"
#include "platform/relay/Views.h"
#include "platform/scene/Resources.h"
#include "server/relay/Relay.h"
#include "tests/network/VirtualNetwork.h"
#include "tests/stage/Stage.h"

namespace atrium::test {

/// Bare apps in one room of a real relay.
class Party : public testing::Test, server::IAdmission {
protected:
    struct Guest {
        explicit Guest(AppOptions options) : app(std::move(options)) {}

        /// Makes this app the current one.
        relay::Client& Use() {
            app.MakeCurrent();
            return relay::Client::Current();
        }
        /// A component of the object with that view id.
        template <class T>
        T& At(int viewId) {
            Use();
            // Also finds components on nodes below the view's. The view and the component must
            // both exist, as neither result is tested.
            return *relay::View::Find(viewId)->GetNode().GetInChildren<T>();
        }
        scene::Node& NodeAt(int viewId) { return At<relay::View>(viewId).GetNode(); }

        // Declared before `app`, so it is destroyed after it.
        LogWatch log;
        App app;
        Device* device = nullptr;
        // A frozen app gets no frames, while the clock and the network go on.
        bool frozen = false;
    };

    Party() { _network.ServeRelay("relay.test", _relay); }
    ~Party() override {
        // The last guest goes first, and each app is the current one while it is torn down.
        for (; !_guests.empty(); _guests.pop_back()) _guests.back().Use();
    }

    /// Runs in each new app, before it connects.
    virtual void Furnish() {}

    Guest& Join(OperatingSystem system = OperatingSystem::Android) {
        // Guests are named "1", "2" and so on in the order of joining; the tests count on actor
        // numbers that match.
        const std::string name = std::to_string(_guests.size() + 1);
        Guest& guest = _guests.emplace_back(AppOptions{.clock = _clock,
                                                       .seed = _guests.size(),
                                                       .dataFolder = _folder / name,
                                                       .system = system,
                                                       .inlineJobs = true,
                                                       .printLog = false});
        guest.log.Watch(name);
        guest.device = &_network.Attach();
        // Marks the restore as finished. Without the second flag, `PhotonSyncFloatObservable`
        // would drop every value it receives.
        session::RestoreState::Current().isSpawningFinished = true;
        session::RestoreState::Current().isThreeDItemSpawningFinished = true;
        Furnish();

        // Entered before `Connect`, since `FindLogin` uses `at`, which throws for an unknown
        // token.
        _logins[relay::TokenId(relay::LoginKey(name))] = {name, relay::LoginKey(name)};
        guest.Use().settings = {.server = "relay.test:1", .token = name};
        guest.Use().Connect();
        Run(0.2s);
        _guests.size() == 1
            ? guest.Use().CreateRoom("room", {.playerTtlMilliseconds = 120'000, .properties = {{"SMCL", uint8_t(0)}}})
            : guest.Use().JoinRoom("room");
        Run(0.2s);
        EXPECT_TRUE(guest.Use().InRoom());
        return guest;
    }

    /// Gives the id of the new object's view.
    int Spawn(Guest& guest, const std::string& name, Vec3 position = {}, Value::Array data = {}) {
        guest.Use();
        const int id = relay::Views::Current().Spawn(name, {position}, std::move(data))->Get<relay::View>()->Id();
        // Gives the other guests time to create the object before a test looks for it there.
        Run(0.3s);
        return id;
    }

    void Run(Duration duration) {
        // Half a frame of tolerance absorbs rounding: 0.1 s makes five frames of 0.02 s, whatever
        // tiny rest the subtractions leave.
        for (double left = duration.count(); left > kFrame / 2; left -= kFrame) {
            _clock->Advance(kFrame);
            // The network goes before the apps, so what an app sends in its step waits for a later
            // pump.
            _network.Pump();
            for (Guest& guest : _guests) {
                guest.Use();
                if (!guest.frozen) guest.app.Step();
            }
        }
    }

private:
    static constexpr double kFrame = 0.02;

    std::optional<server::RelayLogin> FindLogin(const std::string& tokenId) override { return _logins.at(tokenId); }
    server::Access Admit(const std::string&, const std::string&) override { return server::Access::Host; }
    void OnRoomsChanged(const std::vector<server::RoomReport>&) override {}

    // The order of these members matters: the network is built from the clock and serves the
    // relay, and members are destroyed in reverse.
    std::shared_ptr<VirtualClock> _clock = std::make_shared<VirtualClock>();
    TemporaryFolder _folder;
    std::map<std::string, server::RelayLogin> _logins;
    server::Relay _relay{*this};
    VirtualNetwork _network{_clock, 1};
    std::list<Guest> _guests;
};

}  // namespace atrium::test
