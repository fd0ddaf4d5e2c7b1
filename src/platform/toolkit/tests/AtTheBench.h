#pragma once

#include <gtest/gtest.h>

#include "platform/base/Text.h"
#include "platform/graphics/Renderer.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/Playground.h"
#include "platform/toolkit/grab/Grabber.h"
#include "tests/puppet/Puppet.h"
#include "tests/stage/Stage.h"

#define EXPECT_WITHIN(a, b, distance) EXPECT_LE(Distance(a, b), distance) << FormatVector(a) << FormatVector(b)

namespace atrium::toolkit {

using namespace test;

/// The first node of that name or path in the playground.
inline Node& The(std::string_view path) {
    return *scene::FindNode(path, scene::Search::All);
}

inline bool IsLampOn() {
    return !The("Switch/Lamp").Get<graphics::Renderer>()->SharedMaterial()->GetShader().isLit;
}

/// Someone in a headset, at the playground's bench.
class AtTheBench : public testing::Test {
protected:
    AtTheBench() {
        scene::Build("Scene", BuildPlaygroundScene);
        user.Wait(0.2f);
        user.StandAt({0, 0, -0.7f});
    }
    ~AtTheBench() override { EXPECT_EQ(stage.log.Errors(), std::vector<std::string>()); }

    /// For a test's notes; it outlasts the events of the app's end.
    std::string events;
    Stage stage;
    Puppet user{[this] { stage.Step(); }};
};

}  // namespace atrium::toolkit
