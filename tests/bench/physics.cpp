#include "platform/physics/Physics.h"

#include <btBulletDynamicsCommon.h>

#include "platform/base/App.h"
#include "platform/graphics/Shapes.h"
#include "tests/bench/support/Bench.h"

namespace atrium::physics {
namespace {

using scene::Node;

constexpr float kStep = 0.02f, kSide = 0.3f;
constexpr int kRounds = 7, kStepsPerRound = 100;
/// Not timed: in these, a new world builds its shapes and its search trees.
constexpr int kSettlingSteps = 3;

/// An app whose every frame is one physics step, with a floor.
struct Yard {
    Yard() {
        Time::SetFixedDelta(kStep);
        AddBoxCollider(Node::Create("Floor"), {200, 1, 200}, {0, -0.5f, 0});
    }
    void Step() {
        clock->Advance(kStep);
        app.Step();
    }

    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    App app{{.clock = clock, .inlineJobs = true}};
};

Vec3 StartOf(int body) {
    return {float(body % 5) * 0.6f, 0.5f + float(body / 25) * 0.6f, float(body / 5 % 5) * 0.6f};
}

Vec3 SpinOf(int body) {
    return {3 * std::sin(body), 2, 3 * std::cos(body * 3)};
}

Node& NodeAt(Vec3 position) {
    Node& node = Node::Create("Thing");
    node.SetPosition(position);
    return node;
}

/// The time of a step in a round of them, in a new world.
template <class World>
double RoundSeconds(auto... arguments) {
    World world(arguments...);
    for (int step = 0; step < kSettlingSteps; ++step) world.Step();
    return bench::MedianSeconds(1,
                                [&] {
                                    for (int step = 0; step < kStepsPerRound; ++step) world.Step();
                                }) /
           kStepsPerRound;
}

/// The median time of a step over several rounds, each in a new world. Nothing is let fall asleep.
template <class World>
double SecondsPerStep(auto... arguments) {
    std::vector<double> rounds;
    for (int round = 0; round < kRounds; ++round) rounds.push_back(RoundSeconds<World>(arguments...));
    std::ranges::sort(rounds);
    return rounds[kRounds / 2];
}

/// How much longer a step of one world takes than a step of another: the median of the rounds' own ratios. Each
/// round times both, one after the other, so that a spell in which the machine runs slower falls on both alike.
double StepRatio(const std::function<double()>& first, const std::function<double()>& second) {
    std::vector<double> ratios;
    for (int round = 0; round < kRounds; ++round) ratios.push_back(first() / second());
    std::ranges::sort(ratios);
    return ratios[kRounds / 2];
}

struct Ours : Yard {
    Ours(int moving, int resting) {
        for (int i = 0; i < resting; ++i) AddBoxCollider(NodeAt({10 + i % 45, 0.5f, i / 45}), Vec3(0.5f));
        for (int i = 0; i < moving; ++i) {
            Body& body = AddBoxCollider(NodeAt(StartOf(i)), Vec3(kSide)).GetNode().Add<Body>();
            body.SetAngularVelocity(SpinOf(i));
            body.sleepThreshold = 0;
        }
    }
};

struct BareBullet {
    explicit BareBullet(int moving) {
        world.setGravity({0, -9.81, 0});
        Add(0, floor, {0, -0.5f, 0});
        for (int i = 0; i < moving; ++i) {
            btRigidBody& body = Add(1, box, StartOf(i));
            body.setAngularVelocity({SpinOf(i).x, SpinOf(i).y, SpinOf(i).z});
            body.setActivationState(DISABLE_DEACTIVATION);
        }
    }
    btRigidBody& Add(double mass, btCollisionShape& shape, Vec3 position) {
        btVector3 inertia;
        shape.calculateLocalInertia(mass, inertia);
        btRigidBody& body = bodies.emplace_back(mass, nullptr, &shape, inertia);
        body.translate({position.x, position.y, position.z});
        body.setFriction(std::sqrt(Surface().dynamicFriction));
        world.addRigidBody(&body);
        return body;
    }
    void Step() { world.stepSimulation(kStep, 0); }

    btBoxShape floor{{100, 0.5, 100}}, box{{kSide / 2, kSide / 2, kSide / 2}};
    std::deque<btRigidBody> bodies;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

/// What the eraser does: all strokes' colliders go off and on again in each step.
struct Erasing : Ours {
    Erasing() : Ours(1, 0) {
        for (int i = 0; i < 600; ++i) {
            strokes.push_back(AddMeshCollider(NodeAt({5 + i % 25, 2, i / 25}), graphics::shapes::Torus(0.2f, 0.01f)));
        }
    }
    void Step() {
        for (bool enabled : {false, true}) {
            for (const Ref<Collider>& stroke : strokes) stroke->SetEnabled(enabled);
            Raycast({{0, 2, 0}, kRight});
        }
        Yard::Step();
    }

    std::vector<Ref<Collider>> strokes;
};

int64_t QueryAllocations() {
    Ours yard(25, 200);
    Node& mover = NodeAt({1, 3, 1});
    Body& body = AddKinematicBody(mover);
    auto& sphere = AddSphereCollider(mover, 0.2f);
    auto& ring = AddMeshCollider(NodeAt({1, 2, 1}), graphics::shapes::Torus(0.3f, 0.1f));
    auto& hull = AddMeshCollider(NodeAt({1, 1.5f, 1}), graphics::shapes::Cone(0.5f, 0.3f), true);
    std::array<Hit, 64> hits;
    std::array<Ref<Collider>, 16> found;
    const Ray down{{1.3f, 5, 1}, -kUp};
    const std::vector<RayQuery> batch(hits.size(), {down});
    auto ask = [&] {
        mover.SetPosition({2.1f - mover.Position().x, 3, 1});
        Raycast(down);
        RaycastAll(down, hits);
        RaycastBatch(batch, hits);
        ring.Raycast(down, 10);
        SphereCast(down, 0.1f);
        body.Sweep(-kUp, 10);
        Overlap(Sphere{{1, 2, 1}, 1}, found);
        Overlap(Box{{1, 2, 1}, Vec3(1)}, found);
        Overlap(Capsule{{1, 0, 1}, {1, 3, 1}, 0.3f}, found);
        hull.ClosestPoint({});
        ComputePenetration(sphere, {{1, 1.5f, 1}}, hull, hull.GetNode().WorldPose());
        ring.WorldBounds();
    };
    ask();
    return bench::CountAllocations(ask);
}

}  // namespace
}  // namespace atrium::physics

int main() {
    using namespace atrium::physics;
    using atrium::bench::Report;
    Report("physics.step_ratio",
           StepRatio([] { return RoundSeconds<Ours>(200, 0); }, [] { return RoundSeconds<BareBullet>(200); }), "x");
    Report("physics.static_ratio",
           StepRatio([] { return RoundSeconds<Ours>(10, 2000); }, [] { return RoundSeconds<Ours>(10, 200); }), "x");
    Report("physics.query_allocations", double(QueryAllocations()), "allocations");
    Report("physics.idle_frame", SecondsPerStep<Ours>(0, 2000) * 1e6, "us");
    Report("physics.eraser_step", SecondsPerStep<Erasing>() * 1e6, "us");
}
