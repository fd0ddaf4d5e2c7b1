#pragma once

#include <gtest/gtest.h>

#include "platform/base/Text.h"
#include "platform/base/Wait.h"
#include "platform/physics/Physics.h"
#include "tests/stage/Stage.h"
#include "world/room/parenting/Parentable.h"

#define EXPECT_CLOSE(a, b, tolerance) EXPECT_LT(Distance(a, b), tolerance) << FormatVector(a)

namespace atrium::objects {

using namespace test;
using scene::Node;

/// A canvas page that is shown and hidden by hand.
class Page : public scene::Component, public room::ICanvasItem {
public:
    bool visible = true;
    Event<> shown, hidden;
    bool IsVisible() const override { return visible; }
    Event<>& OnCanvasItemShow() override { return shown; }
    Event<>& OnCanvasItemHide() override { return hidden; }
};

/// A bare stage with a floor whose top is at a height of 0, and physics steps of 0.02 s.
struct PhysicsStage : ::testing::Test {
    PhysicsStage() {
        Time::SetFixedDelta(0.02f);
        stage.frameSeconds = 0.02;
    }
    void Steps(int count) {
        stage.Await([](int steps) -> Task<> { co_await PhysicsSteps(steps); }(count));
    }
    static Node& NodeAt(Vec3 position, std::string name = "Thing") {
        Node& node = Node::Create(std::move(name));
        node.SetPosition(position);
        return node;
    }
    static physics::Body& AddBall(Vec3 position, float radius = 0.1f, std::string name = "Ball") {
        return physics::AddSphereCollider(NodeAt(position, std::move(name)), radius).GetNode().Add<physics::Body>();
    }
    static physics::BoxCollider& AddGround() {
        return physics::AddBoxCollider(NodeAt({0, -0.5f, 0}, "Ground"), {100, 1, 100});
    }

    Stage stage;
};

}  // namespace atrium::objects
