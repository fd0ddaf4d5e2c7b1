// The app, on the real clock, network, headset and sound card.

#include <fmt/core.h>

#include <cstdlib>
#include <map>
#include <random>
#include <span>

#include "app/scenes/Launch.h"
#include "platform/audio/Microphone.h"
#include "platform/audio/Speakers.h"
#include "platform/base/App.h"
#include "platform/base/Files.h"
#include "platform/base/Settings.h"
#include "platform/browser/Browser.h"
#include "platform/net/Network.h"
#include "platform/relay/transport/Transport.h"
#include "platform/video/Stream.h"
#include "platform/xr/Viewer.h"

namespace atrium::scenes {
namespace {

constexpr const char* kUsage = R"(usage: atrium [options] [the app's own options, which have a single dash]
  --profile NAME      each profile is a device of its own (default "default")
  --data DIR          where the profiles are kept (default ~/.local/share/atrium)
  --scene NAME        open that scene instead of starting up: "Developer"
  --microphone FILE   speak a WAV file over and over, instead of listening
  --window WxH        the window's size (default 1280x720)
)";

struct CommandLine {
    // The keys double as the list of options that are accepted, and the values are their defaults.
    std::map<std::string, std::string> options{
        {"--profile", "default"}, {"--data", ""}, {"--scene", ""}, {"--microphone", ""}, {"--window", "1280x720"}};
    std::vector<std::string> appArguments;
};

// Returns nothing for an unknown option or one without a value, and main then prints the usage.
// Arguments that do not begin with two dashes are passed to the app in their order.
std::optional<CommandLine> ReadCommandLine(std::span<char*> arguments) {
    CommandLine line;
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string argument = arguments[i];
        if (!argument.starts_with("--")) {
            line.appArguments.push_back(argument);
        } else if (line.options.contains(argument) && ++i < arguments.size()) {
            line.options[argument] = arguments[i];
        } else {
            return {};
        }
    }
    return line;
}

AppOptions OptionsFor(CommandLine& line, char** environment) {
    // Two draws fill the upper and lower halves of the 64-bit seed.
    AppOptions options{.seed = uint64_t(std::random_device()()) << 32 | std::random_device()(),
                       .arguments = line.appArguments};
    for (; *environment; ++environment) {
        // Splits at the first equals sign: "A=b=c" gives "A" and "b=c". Without a sign the whole
        // entry is the name, and the min keeps the start of the value within the string, which
        // makes it empty.
        std::string_view entry = *environment, name = entry.substr(0, entry.find('='));
        options.environment.emplace_back(name, entry.substr(std::min(name.size() + 1, entry.size())));
    }
    const char* home = std::getenv("HOME");
    Path profiles =
        line.options["--data"].empty() ? Path(home ? home : ".") / ".local/share/atrium" : Path(line.options["--data"]);
    // The profile's name comes from the command line, so the join may refuse it; that ends the
    // program with a message.
    std::optional<Path> folder = SafeJoin(profiles, line.options["--profile"]);
    if (!folder) throw std::invalid_argument("That cannot be the name of a profile");
    options.dataFolder = *folder;
    return options;
}

std::shared_ptr<audio::IMicrophone> OpenMicrophone(const Path& file) {
    if (file.empty()) return audio::OpenSystemMicrophone();
    std::optional<Bytes> sound = ReadFile(file);
    if (!sound) throw std::invalid_argument("Cannot read " + file.string());
    // The last argument makes the clip start over at its end.
    return audio::MakeClipMicrophone(*audio::AudioClip::Decode(file, *sound), true);
}

xr::Viewer::Options WindowFor(CommandLine& line) {
    xr::Viewer::Options window{
        .title = line.options["--profile"] == "default" ? "Atrium" : "Atrium: " + line.options["--profile"]};
    // Both numbers must be read: "1280" gives one and is refused, as is "0x720" for its width of
    // 0. Each number takes at most five digits.
    if (std::sscanf(line.options["--window"].c_str(), "%5dx%5d", &window.width, &window.height) != 2 ||
        window.width < 1 || window.height < 1) {
        throw std::invalid_argument("A window's size is written like 1280x720");
    }
    return window;
}

void Run(CommandLine line, char** environment) {
    // Built first and so destroyed last, after the viewer. The services are provided before
    // Launch, so that the scene it opens finds them.
    App app(OptionsFor(line, environment));
    net::ProvideSystemNetwork();
    Provide<relay::ITransport>(relay::MakeSystemTransport(Setting("trustedCertificates")));
    Provide<audio::ISpeakers>(audio::OpenSystemSpeakers());
    Provide<audio::IMicrophone>(OpenMicrophone(line.options["--microphone"]));
    Provide<IUrlOpener>(std::make_shared<SystemUrlOpener>());
    Provide<video::IVideoDecoders>(video::MakeSystemDecoders());
    Provide<browser::IBrowser>(browser::MakeSystemBrowser(Setting("browserPath")));
    xr::Viewer viewer(WindowFor(line));

    Launch(line.options["--scene"]);
    while (!app.HasQuit()) viewer.RunFrame();
}

}  // namespace
}  // namespace atrium::scenes

int main(int count, char** arguments, char** environment) {
    using namespace atrium::scenes;
    // Skips the program's own name.
    std::optional<CommandLine> line = ReadCommandLine(std::span(arguments, count).subspan(1));
    if (!line) {
        fmt::print(stderr, "{}", kUsage);
        return 2;
    }
    try {
        Run(*line, environment);
    } catch (const std::exception& error) {
        fmt::print(stderr, "atrium: {}\n", error.what());
        return 1;
    }
}
