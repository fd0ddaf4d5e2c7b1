/*
 * Builds one app on a device of the virtual network and lets a test drive it and look into it.
 * ClientApp is constructed before Puppet and the rest of Client, so the log watch, the device and
 * the services are in place when the first scene launches. Calls that read scenes go through
 * Use(), which makes this app the current one. Kill() drops the app but keeps the Client, so its
 * device, log and sounds can still be read.
 */
#include "tests/harness/Client.h"

#include <algorithm>

#include "app/scenes/Launch.h"
#include "platform/audio/AudioClip.h"
#include "platform/base/Text.h"
#include "platform/base/ThreadTime.h"
#include "platform/browser/StandIn.h"
#include "platform/graphics/Rendering.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/video/StandIn.h"
#include "tests/harness/Simulation.h"

namespace atrium::test {
namespace {

// The first look gives 0, the second 0.001, the fourth 0.003, however long the work between them
// took.
class CountedWork final : public IWorkClock {
public:
    double Seconds() override { return _looks++ * 0.001; }

private:
    double _looks = 0;
};

}  // namespace

ClientApp::ClientApp(VirtualNetwork& network, const std::string& profile, AppOptions appOptions,
                     const ClientOptions& options)
    : _instance(std::make_unique<App>(std::move(appOptions))) {
    log.Watch(profile);
    for (const std::string& part : options.expectedExceptions) log.ExpectException(part);
    device = &network.Attach();
    if (options.realVideos) {
        Provide<video::IVideoDecoders>(video::MakeSystemDecoders());
    } else {
        Provide<video::IVideoDecoders>(std::make_shared<video::StandInDecoders>());
    }
    if (options.realBrowser) {
        Provide<browser::IBrowser>(browser::MakeSystemBrowser());
    } else {
        Provide<browser::IBrowser>(std::make_shared<browser::StandInBrowser>());
    }
    if (options.countedWork) Provide<IWorkClock>(std::make_shared<CountedWork>());
    if (options.prepare) options.prepare();
}

// _profile may take the string by move, because the bases are initialised first and ClientApp has
// read it by then. A puppet's gesture steps the whole simulation, so the other clients move on
// with it.
Client::Client(Simulation& simulation, std::string profile, AppOptions appOptions, const ClientOptions& options)
    : ClientApp(simulation.network, profile, std::move(appOptions), options),
      Puppet([&simulation] { simulation.Step(); }),
      _profile(std::move(profile)) {
    // Subscribed ahead of Launch, so that clips which the first scene starts at once are noted
    // too.
    audio::Output::Current().OnClipStarted.Add(
        [this](audio::AudioSource&, const audio::AudioClip& clip) { sounds.push_back(clip.name); });
    scenes::Launch(options.scene);
}

App& Client::Use() const {
    if (!_instance) throw std::logic_error(_profile + " was killed");
    _instance->MakeCurrent();
    return *_instance;
}

Ref<scene::Node> Client::FindNode(std::string_view path, scene::Search search) const {
    Use();
    return scene::FindNode(path, search);
}

scene::Node& Client::At(std::string_view path) const {
    Ref<scene::Node> node = FindNode(path);
    if (!node) throw std::invalid_argument(fmt::format("{} has no active node {}", _profile, path));
    return *node;
}

bool Client::Shows(std::string_view text) const {
    return std::ranges::any_of(FindAll<graphics::TextRenderer>(),
                               [&](const auto& label) { return label->IsEnabled() && Contains(label->text, text); });
}

// Reads the device alone, without Use(), so it also answers for a killed client.
std::vector<net::Request> Client::Requests(std::string_view part) const {
    // Waits ask for them every frame, among thousands: one line is written over for each, not a new one made.
    std::vector<net::Request> found;
    std::string line;
    for (const net::Request& request : device->requests) {
        line.assign(request.method).append(" ").append(request.url);
        if (Contains(line, part)) found.push_back(request);
    }
    return found;
}

audio::LoopbackSpeakers& Client::Listen() {
    Use();
    auto speakers = std::make_shared<audio::LoopbackSpeakers>();
    Provide<audio::ISpeakers>(speakers);
    return *speakers;
}

graphics::Image Client::Screenshot(int width, int height) const {
    Use();
    return graphics::Screenshot(*graphics::Camera::Main(), width, height);
}

void Client::Screenshot(const Path& png) const {
    WriteFile(png, Screenshot().EncodePng());
}

// The line is cut before the app is destroyed, so that nothing sent during its teardown gets out.
// A second call finds no app and changes nothing.
void Client::Kill() {
    device->cutOff = true;
    _instance.reset();
}

// A killed or frozen client skips the frame and keeps its old lastFrameSeconds.
void Client::_step() {
    if (!_instance || frozen) return;
    const double start = ThreadProcessorSeconds();
    _instance->Step();
    lastFrameSeconds = ThreadProcessorSeconds() - start;
}

}  // namespace atrium::test
