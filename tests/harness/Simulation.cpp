/*
 * Runs the back end, a time service and the relay in process and steps the launched clients
 * against them on one virtual clock. Launch gives a client settings that name these hosts; its
 * HTTP requests arrive at _answer, which passes them to the back end unless intercept replies
 * first. Run and RunUntil move time through Step, which advances clock, network and clients in a
 * fixed order. The Edit functions rewrite the site file that the back end was opened on, in a
 * temporary folder.
 */
#include "tests/harness/Simulation.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/base/Json.h"
#include "platform/base/Settings.h"
#include "server/backend/ClientSettings.h"
#include "server/backend/TimeServer.h"
#include "tests/stage/Process.h"

namespace atrium::test {
namespace {

namespace fs = std::filesystem;

constexpr uint16_t kTimePort = 123;

Value& EntryOf(Value::Map& site, const std::string& list, const std::string& id) {
    for (Value& entry : site[list].EditArray()) {
        if (entry["id"] == Value(id)) return entry;
    }
    throw std::invalid_argument(fmt::format("The site's {} hold no '{}'", list, id));
}

/// The part of a file that an answer sends.
std::string ReadPart(const server::Reply& reply) {
    // Opened at its end, so that tellg() gives the size, or -1 when the file could not be opened.
    std::ifstream file(reply.file, std::ios::binary | std::ios::ate);
    auto size = int64_t(file.tellg());
    if (size < 0)
        throw std::runtime_error("The back end answered with a file that is not there: " + reply.file.string());
    int64_t offset = std::min(reply.offset, size);
    // A negative length means the rest of the file. Of 100 bytes, offset 90 with length 20 gives
    // the last 10; offset 150 is first cut to 100 and gives none.
    std::string part(size_t(reply.length < 0 ? size - offset : std::min(reply.length, size - offset)), '\0');
    file.seekg(std::streamoff(offset)).read(part.data(), std::streamsize(part.size()));
    return part;
}

}  // namespace

// The demo site must lie in the folder before the back end opens it, and the relay is built on the
// back end, so these steps keep their order.
Simulation::Simulation(uint64_t seed) : network(clock, seed), _seed(seed) {
    InstallDemoSite(_folder / "server");
    _backend = std::make_unique<server::Backend>(
        server::BackendOptions{_folder / "server/site.json", _folder / "server", clock, Durability::Cached});
    _backend->SetBaseUrl(fmt::format("http://{}", kBackendHost));
    _relay = std::make_unique<server::Relay>(*_backend);

    network.ServeHttp(kBackendHost, [this](const net::Request& request) { return _answer(request); });
    network.ServeUdp(kBackendHost, kTimePort, [this](const net::Datagram& request) {
        return server::AnswerTimeRequest(request.data, clock->UtcNow());
    });
    network.ServeRelay(kRelayHost, *_relay);
}

Simulation::~Simulation() {
    for (auto& client : _clients) client->Kill();
}

// The old client of this profile is killed before the new one opens the same data folder. It stays
// in the list, so references to it remain good, though Use() throws on it.
Client& Simulation::Launch(const std::string& profile, ClientOptions options) {
    for (auto& client : _clients) {
        if (client->Profile() == profile) client->Kill();
    }
    return *_clients.emplace_back(std::make_unique<Client>(*this, profile, _appOptions(profile, options), options));
}

std::vector<Client*> Simulation::Clients() const {
    std::vector<Client*> clients;
    for (const auto& client : _clients) clients.push_back(client.get());
    return clients;
}

AppOptions Simulation::_appOptions(const std::string& profile, const ClientOptions& options) {
    Value settings =
        server::ClientSettings(*Site(), fmt::format("http://{}", kBackendHost), fmt::format("{}:8081", kRelayHost),
                               fmt::format("{}:{}", kBackendHost, kTimePort));
    // Each launch, a restart too, gets its own seed: with seed 1 the first client has 1000 and the
    // second 1001.
    AppOptions app{.clock = options.clock ? options.clock : clock,
                   .seed = _seed * 1000 + _clients.size(),
                   .dataFolder = _folder / "profiles" / profile,
                   .arguments = options.arguments,
                   .environment = options.environment,
                   .system = options.system,
                   .isDebugBuild = options.isDebugBuild,
                   .inlineJobs = !options.workerThreads,
                   .printLog = false};
    settings = server::Overlaid(settings, options.settings);
    for (const auto& [name, value] : settings.AsMap())
        app.environment.emplace_back(SettingVariable(name), value.AsText());
    return app;
}

net::Response Simulation::_answer(const net::Request& request) {
    if (std::optional<net::Response> answer = intercept ? intercept(request) : std::nullopt) return *answer;
    server::Reply reply = _backend->Handle(request, "10.0.0.0");
    net::Response response{reply.status, reply.file.empty() ? reply.body : ReadPart(reply)};
    response.headers = reply.headers;
    response.headers.Set("Content-Type", reply.contentType);
    // Set before the HEAD branch empties the body, so that HEAD reports the length that GET would
    // send.
    response.headers.Set("Content-Length", std::to_string(response.body.size()));
    if (request.method == "HEAD") response.body.clear();
    return response;
}

void Simulation::Step(int frames) {
    App* current = App::Find();
    while (frames-- > 0) {
        clock->Advance(frameSeconds);
        network.Pump();
        // A launch while the clients step would change the vector under this loop; onFrame runs
        // after it.
        for (auto& client : _clients) client->_step();
        if (onFrame) onFrame();
    }
    if (current) current->MakeCurrent();
}

// Rounds to whole frames: at 0.02 seconds each, half a second is 25 frames and 5 ms is none.
void Simulation::Run(Duration duration) {
    Step(int(std::lround(duration.count() / frameSeconds)));
}

// The condition is looked at before the first step and again after the last one, ahead of the time
// check, so one that comes true on the final frame counts. A limit of zero asks once, without a
// step.
bool Simulation::RunUntil(const std::function<bool()>& condition, Duration limit) {
    for (double end = clock->Seconds() + limit.count(); !condition(); Step()) {
        if (clock->Seconds() >= end) return false;
    }
    return true;
}

void Simulation::EditSite(const std::function<void(Value::Map&)>& edit) {
    Path file = _folder / "server/site.json";
    Value site = ParseJson(ReadTextFile(file).value());
    edit(site.EditMap());
    std::string text = WriteJson(site);
    server::Site::Parse(text);  // a test's own mistake should throw, not be logged and ignored

    // The file system's clock is too coarse to tell two quick edits apart.
    auto before = fs::last_write_time(file);
    WriteFile(file, AsBytes(text));
    // Counts on from the old stamp and not from the present: three quick edits leave the file
    // three seconds ahead of where it was.
    fs::last_write_time(file, before + 1s);
}

void Simulation::EditEntry(const std::string& list, const std::string& id, const Value::Map& changes) {
    EditSite([&](Value::Map& site) { EntryOf(site, list, id) = server::Overlaid(EntryOf(site, list, id), changes); });
}

void Simulation::EditConfig(const std::string& workspaceId, const Value::Map& changes) {
    EditSite([&](Value::Map& site) {
        Value& config = EntryOf(site, "workspaces", workspaceId).EditMap()["config"];
        config = server::Overlaid(config, changes);
    });
}

void Simulation::EditSystem(const Value::Map& changes) {
    EditSite([&](Value::Map& site) { site["system"] = server::Overlaid(site["system"], changes); });
}

void Simulation::Store(std::string_view storagePath, ByteView bytes) {
    server::Storage(_folder / "server/storage", {}, Durability::Cached).Write(storagePath, bytes);
}

std::string Simulation::PinOf(const std::string& userId) {
    const server::Site::User* user = Site()->FindUser(userId);
    if (!user) throw std::invalid_argument("The site has no user " + userId);
    return user->pin;
}

Value Simulation::LastSave(const std::string& workspaceId, const std::string& kind) {
    return server::Database(_folder / "server/atrium.sqlite", Durability::Cached).LastSave(workspaceId, kind);
}

}  // namespace atrium::test
