#pragma once

#include "server/backend/Backend.h"
#include "server/relay/Relay.h"
#include "tests/harness/Client.h"
#include "tests/stage/Stage.h"

namespace atrium::test {

/// The real servers with the demo site, and any number of whole clients, on one virtual clock and an in-memory
/// network. The same seed gives the same run. Nothing is drawn unless a picture is asked for.
class Simulation {
public:
    // The hosts of `network`. All HTTP goes to the first.
    static constexpr const char* kBackendHost = "atrium.test";
    static constexpr const char* kRelayHost = "relay.atrium.test";

    explicit Simulation(uint64_t seed = 1);
    ~Simulation();

    /// Starts the app on a profile. A profile keeps its files, so a second call is a restart: it kills the first.
    /// Clients stay at their address until the simulation ends.
    Client& Launch(const std::string& profile, ClientOptions options = {});
    /// All that were launched, in order, the killed ones too.
    std::vector<Client*> Clients() const;

    // The way in. Each leaves its client the current app, and throws when it does not get there.
    /// Launches, and waits until the lobby can be used.
    Client& Arrive(const std::string& profile, ClientOptions options = {});
    /// On the profile of the user's id: types the PIN unless a login is stored, and waits for the listing.
    Client& LogIn(const std::string& userId, ClientOptions options = {});
    Client& Enter(const std::string& userId, const std::string& workspaceTitle, ClientOptions options = {});
    /// Until the location has faded in.
    void AwaitRoom(Client& client);

    /// Moves the clock by a frame and steps every client; the app that was current stays so.
    void Step(int frames = 1);
    void Run(Duration duration);
    /// False when the time ran out first.
    bool RunUntil(const std::function<bool()>& condition, Duration limit = 30s);
    template <class T>
    T Await(Task<T> task, Duration limit = 60s) {
        RunUntil([&] { return task.IsDone(); }, limit);
        return task.Result();
    }

    /// Changes the site file, as its operator would: `site` is the whole JSON.
    void EditSite(const std::function<void(Value::Map& site)>& edit);
    /// Changes the entry with that id in one of the site's lists: `EditEntry("users", "host", {{"pin", "9876"}})`.
    void EditEntry(const std::string& list, const std::string& id, const Value::Map& changes);
    void EditConfig(const std::string& workspaceId, const Value::Map& changes);
    /// Changes entries of the site's "system": "status", "legals", "logging" and so on.
    void EditSystem(const Value::Map& changes);
    /// Adds or replaces a file of the storage folder.
    void Store(std::string_view storagePath, ByteView bytes);

    server::Relay& RelayService() { return *_relay; }
    std::shared_ptr<const server::Site> Site() { return _backend->CurrentSite(); }
    std::string PinOf(const std::string& userId);
    /// The room's last answered save of a kind ("tools", "toolconfig", ...); null when there is none.
    Value LastSave(const std::string& workspaceId, const std::string& kind);

    double frameSeconds = 0.02;
    const std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    VirtualNetwork network;
    /// When set, runs after each frame, once every client has stepped.
    std::function<void()> onFrame;
    /// When set, sees each request to the back end first, and may answer in its place.
    std::function<std::optional<net::Response>(const net::Request&)> intercept;

private:
    friend class Client;

    net::Response _answer(const net::Request& request);
    AppOptions _appOptions(const std::string& profile, const ClientOptions& options);

    uint64_t _seed;
    TemporaryFolder _folder;
    std::unique_ptr<server::Backend> _backend;
    std::unique_ptr<server::Relay> _relay;
    std::vector<std::unique_ptr<Client>> _clients;
};

}  // namespace atrium::test
