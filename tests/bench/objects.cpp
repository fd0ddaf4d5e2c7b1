// Fifty networked balls in flight on the client that owns them: what one physics step costs there, against bare
// Bullet stepping the same fifty bodies. A step is timed from the start of the physics hooks to the end of the
// simulation's own phase, with the contacts told.

#include <btBulletDynamicsCommon.h>
#include <time.h>

#include <deque>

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
// The step is shared by the app's fixed delta, the virtual clock and bare Bullet, so that both
// sides simulate the same span.
constexpr float kStep = 0.02f, kBallRadius = 0.11f;
/// A throw flies for about 1.6 s; each ball is thrown again before it lands.
constexpr int kStepsPerThrow = 60;
// Thrown again after 60 steps, 1.2 s, a ball is still in the air. All balls get the same velocity,
// so the grid keeps its spacing in flight.
constexpr Vec3 kThrow{0.4f, 8, 0.3f};

// CPU time of the calling thread alone: waiting, and work on other threads, do not count.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// A grid of ten by five, 1.2 m apart and centred on the origin. Ball 0 starts at x -5.4, z -2.4;
// ball 37 at x 3, z 1.2; ball 49 at x 5.4, z 2.4.
Vec3 StartOf(int ball) {
    return {float(ball % 10) * 1.2f - 5.4f, 1.5f, float(ball / 10) * 1.2f - 2.4f};
}

/// One client alone in a room of a real relay, owning the balls that it spawned.
class Owner : public server::IAdmission {
public:
    // The order matters: the relay is served before the client connects, the login is entered
    // before the relay can ask for it, and frames run between connecting, creating the room and
    // spawning, since messages move only when Step pumps the network.
    Owner() {
        network.ServeRelay("relay.test", relay);
        app.emplace(AppOptions{.clock = clock, .dataFolder = folder.Get(), .inlineJobs = true, .printLog = false});
        Time::SetFixedDelta(kStep);
        network.Attach();
        session::RestoreState::Current().isSpawningFinished = true;
        session::RestoreState::Current().isThreeDItemSpawningFinished = true;
        widgets::Register();
        objects::Register();
        objects::PhysicCompanions::Current().autoEnablePhysics = [] { return true; };
        physics::AddBoxCollider(scene::Node::Create("Floor"), {200, 1, 200}, {0, -0.5f, 0});
        logins[relay::TokenId(relay::LoginKey("owner"))] = {"owner", relay::LoginKey("owner")};
        relay::Client::Current().settings = {.server = "relay.test:1", .token = "owner"};
        relay::Client::Current().Connect();
        Run(10);
        relay::Client::Current().CreateRoom("room");
        Run(10);
        for (int i = 0; i < kBalls; ++i) {
            balls.push_back(relay::Views::Current()
                                .Spawn(objects::kPhysicsBallTemplate, {StartOf(i)})
                                ->Get<objects::PhysicObject>());
        }
        Run(25);
        // Added last, so stepSeconds stays 0 during the setup. The first hook notes the time and
        // the second takes the difference, both within one app step.
        App::Current().On(Phase::Start).Add(&timer, [this] { started = ThreadSeconds(); });
        App::Current().On(Phase::Physics).Add(&timer, [this] { stepSeconds = ThreadSeconds() - started; });
    }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) Step();
    }
    /// A frame of one physics step; gives the seconds of that step.
    double Step() {
        // The count also runs during the setup: its first throw finds no balls, and the 45 frames
        // there end before the second is due. Throwing happens before the app steps, hence outside
        // the timed span.
        if (frame++ % kStepsPerThrow == 0) Throw();
        clock->Advance(kStep);
        network.Pump();
        app->Step();
        return stepSeconds;
    }
    void Throw() {
        for (const Ref<objects::PhysicObject>& ball : balls) {
            if (!ball) continue;
            // Kinematic is switched off before the velocity is set, as the ball is to be moved by
            // the simulation from here on.
            ball->SetKinematicState(false);
            ball->ActivatePhysics();
            ball->Rigidbody()->SetVelocity(kThrow);
        }
    }
    // Counts balls that still exist, belong to this client and are not kinematic. Height is not
    // looked at.
    int InFlight() const {
        int flying = 0;
        for (const Ref<objects::PhysicObject>& ball : balls)
            flying += ball && ball->IsMine() && !ball->Rigidbody()->IsKinematic();
        return flying;
    }

private:
    // A token that was not entered in logins makes at() throw.
    std::optional<server::RelayLogin> FindLogin(const std::string& tokenId) override { return logins.at(tokenId); }
    server::Access Admit(const std::string&, const std::string&) override { return server::Access::Host; }
    void OnRoomsChanged(const std::vector<server::RoomReport>&) override {}

    // Members are destroyed from the last to the first: the balls' references go before the app,
    // the app before the network and the relay, and the relay before the logins that it looks up
    // through FindLogin.
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    test::TemporaryFolder folder;
    std::map<std::string, server::RelayLogin> logins;
    server::Relay relay{*this};
    test::VirtualNetwork network{clock, 1};
    // Optional, because the constructor serves the relay before it makes the app.
    std::optional<App> app;
    std::vector<Ref<objects::PhysicObject>> balls;
    Object timer;
    double started = 0, stepSeconds = 0;
    int frame = 0;
};

/// The same fifty spheres on the same floor, thrown the same way.
struct BareBullet {
    BareBullet() {
        world.setGravity({0, -9.81, 0});
        Add(0, floor, {0, -0.5f, 0});
        for (int i = 0; i < kBalls; ++i) Add(1, ball, StartOf(i));
    }
    // A mass of 0 makes a static body, which needs no inertia. The body is moved before it joins
    // the world, so that its broadphase box is built in the right place, and deactivation is off
    // so that no ball drops out of the work.
    btRigidBody& Add(double mass, btCollisionShape& shape, Vec3 position) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        btRigidBody& body = bodies.emplace_back(mass, nullptr, &shape, inertia);
        body.translate({position.x, position.y, position.z});
        body.setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(&body);
        return body;
    }
    double Step() {
        if (frame++ % kStepsPerThrow == 0) {
            // Body 0 is the floor, so throwing starts at 1.
            for (size_t i = 1; i < bodies.size(); ++i) bodies[i].setLinearVelocity({kThrow.x, kThrow.y, kThrow.z});
        }
        const double start = ThreadSeconds();
        // With 0 substeps allowed, Bullet makes one step of exactly kStep instead of dividing the
        // time into its own fixed steps.
        world.stepSimulation(kStep, 0);
        return ThreadSeconds() - start;
    }

    btBoxShape floor{{100, 0.5, 100}};
    btSphereShape ball{kBallRadius};
    // A deque, since the world keeps pointers to the bodies and emplace_back must not move them.
    // Declared before the world, the bodies also outlive it.
    std::deque<btRigidBody> bodies;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    int frame = 0;
};

}  // namespace

int main() {
    Owner owner;
    BareBullet bare;
    owner.Throw();
    owner.Run(5);
    // A shortfall is only told on stderr; the ratio is still reported.
    if (owner.InFlight() != kBalls) std::fprintf(stderr, "only %d of %d balls fly\n", owner.InFlight(), kBalls);
    const std::vector<double> steps =
        bench::SteadyFrames(2, [&](size_t which) { return which == 0 ? owner.Step() : bare.Step(); });
    // The owner's step over bare Bullet's: 2 would mean that the hooks and the networking double
    // the cost.
    bench::Report("objects.step_ratio", steps[0] / steps[1], "x");
}
