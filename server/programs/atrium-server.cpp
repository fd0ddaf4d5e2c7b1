// The back end, the room service and a time server in one program.

#include <fmt/core.h>

#include <csignal>
#include <map>

#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "server/backend/ClientSettings.h"
#include "server/backend/HttpServer.h"
#include "server/backend/TimeServer.h"
#include "server/relay/RelayServer.h"

namespace atrium::server {
namespace {

constexpr const char* kUsage = R"(usage: atrium-server --data DIR [options]
  --data DIR           holds site.json, the storage folder and the database
  --port N             HTTP and time; the room service takes N + 1 (default 8080; 0 takes free ones)
  --address IP         where to listen (default 127.0.0.1)
  --name HOST          how apps reach this machine (default: the address)
  --certificate FILE   with --key FILE: serve HTTPS and secure WebSockets
)";

constexpr unsigned char kDemoSite[] = {
#embed "../../demo/site.json"
};

using Options = std::map<std::string, std::string>;

// Reads pairs of name and value. The map starts with every known name, so a name it lacks is an
// unknown option. That, or a name without a value, gives an empty result, and main prints the
// usage.
std::optional<Options> ReadOptions(std::span<char*> arguments) {
    Options options{{"--data", ""}, {"--port", "8080"},    {"--address", "127.0.0.1"},
                    {"--name", ""}, {"--certificate", ""}, {"--key", ""}};
    for (; !arguments.empty(); arguments = arguments.subspan(2)) {
        if (arguments.size() < 2 || !options.contains(arguments[0])) return {};
        options[arguments[0]] = arguments[1];
    }
    // Text that is no number becomes -1, which as unsigned is 4294967295 and fails the same test
    // as a port too high. 65535 is refused because the room service needs the port after it.
    if (options["--data"].empty() || unsigned(ParseInt(options["--port"]).value_or(-1)) > 65534) return {};
    return options;
}

// Throws if the site shares secrets with the demo site built into the program. Serve uses it for
// addresses outside 127.x.
void RefuseDemoSecrets(const Site& site) {
    if (site.SharesSecretsWith(Site::Parse(AsText(kDemoSite)))) {
        throw ValueError(
            "it holds secrets of the demo, which are public: change the passphrase, the app token and all PINs, "
            "passwords and codes, or listen on 127.0.0.1");
    }
}

void Serve(Options options) {
    // Blocked before any thread starts, so that only the wait at the end receives them.
    sigset_t endings;
    sigemptyset(&endings);
    for (int signal : {SIGINT, SIGTERM}) sigaddset(&endings, signal);
    pthread_sigmask(SIG_BLOCK, &endings, nullptr);
    // Writing to a socket that the client has closed then returns an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    const Path data = options["--data"], certificate = options["--certificate"], key = options["--key"];
    const std::string address = options["--address"], name = options["--name"].empty() ? address : options["--name"];
    const auto port = uint16_t(*ParseInt(options["--port"]));

    Backend backend({.siteFile = data / "site.json",
                     .dataFolder = data,
                     .checkSite = address.starts_with("127.") ? SiteFile::Check() : RefuseDemoSecrets});
    HttpServer http(backend, {address, port, certificate, key});
    TimeServer time(address, port);
    // Port 8080 gives 8081 here, but 0 must stay 0 to ask for a free port.
    RelayServer relay(backend, {address, uint16_t(port == 0 ? 0 : port + 1), certificate, key});

    auto host = [&](uint16_t number) { return fmt::format("{}:{}", name, number); };
    // Asks the servers for their ports, since with 0 the real numbers exist only once they listen.
    std::string baseUrl = (certificate.empty() ? "http://" : "https://") + host(http.Port());
    backend.SetBaseUrl(baseUrl);
    Value settings = ClientSettings(*backend.CurrentSite(), baseUrl, host(relay.Port()), host(time.Port()));
    WriteFile(data / "client-settings.json", AsBytes(WriteJson(settings, JsonLayout::Indented)));
    // Printed last, so whoever waits for this line finds the servers up and the settings file
    // written. The flush matters when the output is a pipe, which is buffered.
    fmt::print("ready {}\n", baseUrl);
    std::fflush(stdout);

    int received = 0;
    // Blocks until SIGINT or SIGTERM. On return the servers are destroyed before the back end they
    // refer to.
    sigwait(&endings, &received);
}

}  // namespace
}  // namespace atrium::server

int main(int count, char** arguments) {
    using namespace atrium::server;
    // Skips the program's name. The exit code is 2 for wrong options and 1 for a failure while
    // serving.
    std::optional<Options> options = ReadOptions(std::span(arguments, count).subspan(1));
    if (!options) {
        fmt::print(stderr, "{}", kUsage);
        return 2;
    }
    try {
        Serve(*options);
    } catch (const std::exception& error) {
        fmt::print(stderr, "atrium-server: {}\n", error.what());
        return 1;
    }
}
