#pragma once

// The developer hall with one user in it, whose hand pushes and points at its exhibits.

#include <string>

#include "app/scenes/Register.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/scene/Scenes.h"
#include "tests/puppet/Puppet.h"
#include "tests/stage/Stage.h"

namespace atrium::scenes {

struct Hall {
    Hall() {
        Register();
        stage.Await(scene::LoadScene("Developer")->done);
        user.Step(3);
    }

    /// A button of an exhibit's panel, pushed with the fingertip.
    void Poke(const std::string& path) {
        stage.app.MakeCurrent();
        Ref<scene::Node> button = scene::FindNode(path);
        user.StandBefore(*button, 0.45f);
        user.Poke(*button);
    }
    /// A button of a flat panel, pointed at and clicked.
    void Click(const std::string& path) {
        stage.app.MakeCurrent();
        Vec3 at = scene::FindNode(path)->Position();
        user.StandAt(at - kForward * 0.9f - Vec3{0, 1.2f, 0});
        user.PointAndClick(at);
    }
    std::string Text(const std::string& path) const {
        return scene::FindNode(path)->Get<graphics::TextRenderer>()->text;
    }

    atrium::test::Stage stage;
    atrium::test::Puppet user{[this] { stage.Step(); }};
};

}  // namespace atrium::scenes
