#pragma once

#include <gtest/gtest.h>

#include "platform/base/Text.h"
#include "platform/graphics/Mesh.h"
#include "platform/physics/Physics.h"
#include "tests/stage/Stage.h"

#define EXPECT_CLOSE(a, b, tolerance) EXPECT_LT(Distance(a, b), tolerance) << FormatVector(a)

namespace atrium::physics {

using namespace test;
using scene::Node;

inline Node& NodeAt(Vec3 position, std::string name = "Thing") {
    Node& node = Node::Create(std::move(name));
    node.SetPosition(position);
    return node;
}

/// Its top is at a height of 0.
inline BoxCollider& AddGround() {
    return AddBoxCollider(NodeAt({0, -0.5f, 0}, "Ground"), {100, 1, 100});
}

inline Body& AddBall(Vec3 position, float radius = 0.1f) {
    return AddSphereCollider(NodeAt(position, "Ball"), radius).GetNode().Add<Body>();
}

/// A groove along z, with its bottom at the origin and its rims at (±1, 1).
inline std::shared_ptr<graphics::Mesh> Groove() {
    auto mesh = std::make_shared<graphics::Mesh>();
    mesh->positions = {{-1, 1, -1}, {-1, 1, 1}, {0, 0, -1}, {0, 0, 1}, {1, 1, -1}, {1, 1, 1}};
    mesh->indices = {0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4};
    return mesh;
}

/// Writes down what it hears: "+Name" for an enter and "-Name" for an exit.
class Witness : public scene::Component, public ITriggerListener, public IContactListener {
public:
    std::string Take() { return std::exchange(_heard, {}); }

    int stays = 0;
    Contact contact;

private:
    void OnTriggerEnter(Collider& other) override { _heard += "+" + other.GetNode().name; }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider& other) override { _heard += "-" + other.GetNode().name; }
    void OnContactEnter(const Contact& begun) override {
        contact = begun;
        OnTriggerEnter(*begun.other);
    }
    void OnContactExit(const Contact& ended) override { OnTriggerExit(*ended.other); }

    std::string _heard;
};

}  // namespace atrium::physics
