#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/harness/Simulation.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/loading/DisplayLoadingIndicator.h"
#include "tools/display/managers/MediaManager.h"
#include "tools/display/managers/PlaybackManager.h"
#include "tools/display/panel/DisplayUIController.h"
#include "world/interaction/buttons/ButtonBase.h"

namespace atrium::test {

using namespace std::chrono_literals;

/// Users who come into the studio and watch one of its screens from a few steps back, and what it shows them.
class AtAScreen : public testing::Test {
protected:
    AtAScreen(const char* screen, float distance) : _screen(screen), _distance(distance) {}

    Client& Come(const std::string& user) {
        Client& client = sim.Enter(user, "Studio");
        client.device->delay = 0.01;
        Watch(client);
        sim.Run(1s);
        clients.push_back(&client);
        return client;
    }
    /// Back where all of the screen is in view.
    void Watch(Client& client) const { client.StandBefore(client.At(_screen), _distance); }

    Ref<display::DisplayFacade> Screen(const Client& client) const {
        return client.Ask([&] { return client.At(_screen).Get<display::DisplayFacade>(); });
    }
    Ref<display::DisplayUIController> Panel(const Client& client) const {
        return client.Ask([&] { return Screen(client)->GetNode().GetInChildren<display::DisplayUIController>(); });
    }
    float TimeOf(const Client& client) const {
        return client.Ask([&] { return Screen(client)->GetPlaybackManager()->CurrentTime(); });
    }
    bool Plays(const Client& client) const {
        return client.Ask([&] { return Screen(client)->GetPlaybackManager()->IsPlaying(); });
    }
    /// The screen's loading sign shows.
    bool Waits(const Client& client) const {
        return client.Ask([&] { return Screen(client)->mediaManager->loadingIndicator->IsVisible(); });
    }
    display::VideoSyncState Gate(const Client& client) const {
        return client.Ask([&] { return Screen(client)->videoSyncState(); });
    }
    /// The largest difference of the others' pictures from the first one's.
    float Spread() const {
        float spread = 0;
        for (Client* client : clients) spread = std::max(spread, std::abs(TimeOf(*client) - TimeOf(*clients[0])));
        return spread;
    }
    /// Walks up to a button and presses it with a finger.
    void Press(Client& client, const Ref<interaction::ButtonBase>& button) {
        const Ref<scene::Node> node = client.Ask([&] { return Ref<scene::Node>(&button->GetNode()); });
        client.StandBefore(*node, 0.4f);
        client.Poke(*node);
        sim.Run(0.5s);
    }

    Simulation sim;
    std::vector<Client*> clients;

private:
    const char* _screen;
    float _distance;
};

}  // namespace atrium::test
