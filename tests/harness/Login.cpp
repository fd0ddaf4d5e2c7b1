// The way in, as a user takes it.
#include "app/lobby/pin_pad/PinInput.h"
#include "foundation/session/LocationLoading.h"
#include "foundation/session/LoginState.h"
#include "foundation/view/fader/OculusSceneFader.h"
#include "platform/relay/Client.h"
#include "tests/harness/Simulation.h"
#include "tools/room_tools/tiles/WorkspaceTile.h"

namespace atrium::test {

using room_tools::WorkspaceTile;
using session::LoginState;

namespace {

// Makes the client current first, so that a condition may read that app's statics;
// Simulation::Step puts the current app back when it is done, so this holds for the whole wait.
// The 60 seconds are the virtual clock's.
void Await(Simulation& simulation, Client& client, const char* what, const std::function<bool()>& condition) {
    client.Use();
    if (simulation.RunUntil(condition, 60s)) return;
    throw std::runtime_error(fmt::format("{} waited in vain for {}", client.Profile(), what));
}

bool IsViewClear() {
    return view::OculusSceneFader::Instance() && view::OculusSceneFader::Instance()->Visibility() == 1;
}

// InRoom() comes first, as CurrentRoom() is dereferenced right after it. A joined room is not
// enough: the location must be loaded and the fader fully clear.
bool IsInside() {
    const relay::Client& link = relay::Client::Current();
    return link.InRoom() && link.CurrentRoom()->IsOpen() && link.IsDispatching() &&
           session::LocationLoading::Current().LocationLoadFinished && IsViewClear();
}

}  // namespace

Client& Simulation::Arrive(const std::string& profile, ClientOptions options) {
    Client& client = Launch(profile, std::move(options));
    // Qualified, since inside Simulation the member template Await hides the free function.
    test::Await(*this, client, "the lobby", [&] {
        return client.Find<lobby::PinInput>() && IsViewClear() && !LoginState::Current().IsJoinProtected;
    });
    return client;
}

Client& Simulation::LogIn(const std::string& userId, ClientOptions options) {
    Client& client = Arrive(userId, std::move(options));
    if (!LoginState::IsLoggedIn()) client.Type(PinOf(userId));
    // The pad is hidden by now, not gone: Arrive has already found it, and the condition reads its
    // flag.
    test::Await(*this, client, "the listing",
                [&] { return client.Find<WorkspaceTile>() && !client.Find<lobby::PinInput>()->isVisible; });
    return client;
}

Client& Simulation::Enter(const std::string& userId, const std::string& workspaceTitle, ClientOptions options) {
    Client& client = LogIn(userId, std::move(options));
    client.PokeTile(workspaceTitle);
    AwaitRoom(client);
    return client;
}

void Simulation::AwaitRoom(Client& client) {
    test::Await(*this, client, "the room", IsInside);
}

// Titles must match exactly, and of several tiles with one title the first found is pressed. The
// loop ends with that press, so no tile is read after the listing may have changed.
void Client::PokeTile(std::string_view workspaceTitle) {
    for (const Ref<WorkspaceTile>& tile : FindAll<WorkspaceTile>()) {
        if (tile->Workspace().config.title != workspaceTitle) continue;
        StandBefore(tile->GetNode(), 0.7f);
        return Poke(tile->GetNode());
    }
    throw std::runtime_error(fmt::format("{} has no tile \"{}\"", _profile, workspaceTitle));
}

}  // namespace atrium::test
