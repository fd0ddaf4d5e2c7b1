#pragma once

#include <optional>

#include "app/scenes/Register.h"
#include "platform/scene/Scenes.h"
#include "tests/network/VirtualNetwork.h"
#include "tests/puppet/Puppet.h"
#include "tests/stage/Stage.h"

namespace atrium::tour {

/// One user in the developer hall, on a network of its own.
struct DeveloperHall {
    DeveloperHall() {
        scenes::Register();
        stage.Await(scene::LoadScene("Developer")->done);
        user.Step(3);
    }

    // The network outlives the stage, and is there before the user.
    std::optional<test::VirtualNetwork> network;
    test::Stage stage;
    test::Puppet user{(network.emplace(stage.clock, 1).Attach(), [this] { stage.Step(); })};
};

}  // namespace atrium::tour
