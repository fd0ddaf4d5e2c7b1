// Physics objects as the other clients see them: what following fifty balls in flight costs a non-owner's main
// thread per ball, what one ball in flight and one at rest send, and what fifty resting balls allocate per frame.

#include <algorithm>

#include "foundation/session/RestoreState.h"
#include "platform/base/App.h"
#include "platform/physics/Body.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/Client.h"
#include "platform/relay/Login.h"
#include "platform/relay/Views.h"
#include "server/relay/Relay.h"
#include "tests/bench/support/Bench.h"
#include "tests/network/VirtualNetwork.h"
#include "tests/stage/TemporaryFolder.h"
#include "world/objects/Register.h"
#include "world/objects/physics/PhysicObject.h"
#include "world/objects/physics/PhysicsTemplate.h"
#include "world/widgets/Register.h"

using namespace atrium;

namespace {

constexpr int kBalls = 50;
constexpr float kStep = 0.02f;
constexpr int kStepsPerThrow = 60;
constexpr Vec3 kThrow{0.4f, 8, 0.3f};

Vec3 StartOf(int ball) {
    return {float(ball % 10) * 1.2f - 5.4f, 1.5f, float(ball / 10) * 1.2f - 2.4f};
}

double Median(std::vector<double> values) {
    std::ranges::sort(values);
    return values.empty() ? 0 : values[values.size() / 2];
}

/// An owner and a follower in one room of a real relay; the owner spawned the balls.
class Room : public server::IAdmission {
public:
    Room() {
        network.ServeRelay("relay.test", relay);
        for (const char* name : {"owner", "follower"}) {
            App& app =
                apps
                    .emplace_back(std::make_unique<App>(AppOptions{
                        .clock = clock, .dataFolder = folder.Get() / name, .inlineJobs = true, .printLog = false}))
                    .operator*();
            app.MakeCurrent();
            Time::SetFixedDelta(kStep);
            network.Attach();
            session::RestoreState::Current().isSpawningFinished = true;
            session::RestoreState::Current().isThreeDItemSpawningFinished = true;
            widgets::Register();
            objects::Register();
            objects::PhysicCompanions::Current().autoEnablePhysics = [] { return true; };
            physics::AddBoxCollider(scene::Node::Create("Floor"), {200, 1, 200}, {0, -0.5f, 0});
            logins[relay::TokenId(relay::LoginKey(name))] = {name, relay::LoginKey(name)};
            relay::Client::Current().settings = {.server = "relay.test:1", .token = name};
            relay::Client::Current().Connect();
            Run(10);
            Use(apps.size() - 1);
            apps.size() == 1 ? relay::Client::Current().CreateRoom("room") : relay::Client::Current().JoinRoom("room");
            Run(10);
        }
        Run(50);
    }

    void SpawnBalls() {
        Use(0);
        for (int i = 0; i < kBalls; ++i) {
            balls.push_back(relay::Views::Current()
                                .Spawn(objects::kPhysicsBallTemplate, {StartOf(i)})
                                ->Get<objects::PhysicObject>());
        }
        Run(50);
    }

    void Use(size_t app) { apps[app]->MakeCurrent(); }
    /// One frame of both apps; gives the follower's main-thread seconds.
    double Step() {
        clock->Advance(kStep);
        network.Pump();
        double seconds = 0;
        for (size_t i = 0; i < apps.size(); ++i) {
            Use(i);
            const double start = bench::ThreadSeconds();
            apps[i]->Step();
            seconds = bench::ThreadSeconds() - start;
        }
        return seconds;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) Step();
    }
    /// Throws the first `count` balls and holds the others still.
    void Throw(int count) {
        Use(0);
        for (int i = 0; i < kBalls; ++i) {
            const Ref<objects::PhysicObject>& ball = balls[i];
            if (i >= count) {
                ball->SetKinematicState(true);
                continue;
            }
            ball->SetKinematicState(false);
            ball->ActivatePhysics();
            ball->Rigidbody()->SetVelocity(kThrow);
        }
    }
    /// The owner's bits sent a second, over that many frames.
    double KilobitsPerSecond(int frames, int flying) {
        Use(0);
        relay::Client::Current().traffic = {};
        for (int i = 0; i < frames; ++i) {
            if (flying > 0 && i % kStepsPerThrow == 0) Throw(flying);
            Step();
        }
        Use(0);
        return double(relay::Client::Current().traffic.bytesOut) * 8 / 1000 / (frames * kStep);
    }

private:
    std::optional<server::RelayLogin> FindLogin(const std::string& tokenId) override { return logins.at(tokenId); }
    server::Access Admit(const std::string&, const std::string&) override { return server::Access::Host; }
    void OnRoomsChanged(const std::vector<server::RoomReport>&) override {}

    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    test::TemporaryFolder folder;
    std::map<std::string, server::RelayLogin> logins;
    server::Relay relay{*this};
    test::VirtualNetwork network{clock, 1};
    std::vector<std::unique_ptr<App>> apps;
    std::vector<Ref<objects::PhysicObject>> balls;
};

}  // namespace

int main() {
    Room room;
    // What the room itself sends and allocates, before there are balls.
    const double roomKilobits = room.KilobitsPerSecond(250, 0);
    const int64_t roomAllocations = bench::CountAllocations([&] { room.Run(100); });

    // At rest, the balls send nothing and allocate nothing, on either side.
    room.SpawnBalls();
    room.Throw(0);
    room.Run(100);
    const double atRest = room.KilobitsPerSecond(250, 0);
    const int64_t allocations = bench::CountAllocations([&] { room.Run(100); });
    bench::Report("objects.idle_allocations", double(allocations - roomAllocations) / 100, "per frame");
    bench::Report("objects.kbit_per_body_at_rest", std::max(0.0, atRest - roomKilobits) / kBalls, "kbit/s");

    // The stream of one ball in flight, with everything else still.
    bench::Report("objects.kbit_per_body", room.KilobitsPerSecond(600, 1) - atRest, "kbit/s");

    // The follower's frame with all fifty in flight against its frame with all of them still.
    std::vector<double> resting, flying;
    room.Throw(0);
    room.Run(50);
    for (int i = 0; i < 600; ++i) resting.push_back(room.Step());
    for (int i = 0; i < 600; ++i) {
        if (i % kStepsPerThrow == 0) room.Throw(kBalls);
        flying.push_back(room.Step());
    }
    bench::Report("objects.follower_us", std::max(0.0, Median(flying) - Median(resting)) * 1e6 / kBalls, "us");
}
