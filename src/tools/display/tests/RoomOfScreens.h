#pragma once

#include <gmock/gmock.h>

#include "tools/display/tests/ScreenOnClient.h"

namespace atrium::display::fixture {

using namespace std::chrono_literals;

/// Users in the studio, each with the same screen. The first to come is the room's master.
class RoomOfScreens : public testing::Test {
protected:
    static constexpr const char* kPoster = "poster.jpg";

    /// A user comes into the room and finds the screen there.
    Screen& Arrive(const std::string& user, const std::function<void(Screen&)>& prepare = {}) {
        test::Client& client = test::JoinStudio(sim, user);
        client.Use();
        session::SessionManager::Current().AccountObject->videodisplayposter = kPoster;
        screens.push_back(std::make_unique<Screen>(client));
        if (prepare) prepare(*screens.back());
        sim.Run(0.5s);
        return *screens.back();
    }
    /// Until every screen's picture is within `tolerance` of the first's.
    bool Together(float tolerance = 0.1f, test::Duration limit = 10s) {
        return sim.RunUntil([&] { return Spread() <= tolerance; }, limit);
    }
    /// The largest difference of the pictures' times from the first screen's.
    float Spread() const {
        float spread = 0;
        for (const auto& screen : screens) spread = std::max(spread, std::abs(screen->Time() - screens[0]->Time()));
        return spread;
    }

    test::Simulation sim;
    std::vector<std::unique_ptr<Screen>> screens;
};

}  // namespace atrium::display::fixture
