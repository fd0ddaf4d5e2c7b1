#include "tests/journeys/desktop/RealApps.h"

#include <fmt/core.h>

#include <cstdlib>
#include <random>
#include <thread>

#include "platform/base/Text.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Screen.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/point/Beams.h"
#include "platform/xr/Input.h"
#include "platform/xr/SimulatedHeadset.h"
#include "platform/xr/Tracking.h"
#include "tests/journeys/desktop/Desks.h"
#include "tools/room_tools/tiles/WorkspaceTile.h"

namespace atrium::test {
namespace {

using namespace std::chrono_literals;

xr::Key KeyNamed(const std::string& name) {
    if (name == "ctrl") return xr::Key::LeftControl;
    if (name == "shift") return xr::Key::LeftShift;
    if (name.size() == 1 && std::islower(name[0])) return xr::Key(int(xr::Key::A) + (name[0] - 'a'));
    throw std::invalid_argument("No key " + name);
}

xr::MouseButton ButtonNumbered(int button) {
    return button == 1 ? xr::MouseButton::Left : xr::MouseButton::Right;
}

}  // namespace

RealServer::RealServer() {
    InstallDemoSite(_data / "server");
    _settings = _data / "server/client-settings.json";
}

void RealServer::Start() {
    const auto start = [this](int port) {
        _process = std::make_unique<Process>(std::vector<std::string>{
            BuiltProgram("atrium-server"), "--data", _data / "server", "--port", std::to_string(port)});
        try {
            _process->AwaitLine("ready ");
            return true;
        } catch (const std::runtime_error&) {
            _process.reset();
            return false;
        }
    };
    if (_port != 0) {
        if (!start(_port)) throw std::runtime_error(fmt::format("The server did not come back on port {}", _port));
        return;
    }
    // The server takes the port and the next one; a free pair is found by trying.
    std::mt19937 random{std::random_device()()};
    for (int attempt = 0; attempt < 20 && _port == 0; ++attempt) {
        int port = std::uniform_int_distribution(20000, 60000)(random);
        if (start(port)) _port = port;
    }
    if (_port == 0) throw std::runtime_error("The server found no free ports");
}

void RealServer::Kill() {
    if (_process) _earlier += _process->Output();
    _process.reset();
}

std::vector<std::string> ErrorsIn(const std::string& log) {
    std::vector<std::string> errors;
    for (std::string_view line : Split(log, "\n")) {
        if (line.starts_with("[error]") || line.starts_with("[assert]") || line.starts_with("[exception]") ||
            Contains(line, "Sanitizer") || Contains(line, "runtime error:"))
            errors.emplace_back(line);
    }
    return errors;
}

RealApp::RealApp(const RealServer& server, const Path& profiles, std::string profile)
    : _server(server), _profiles(profiles), _profile(std::move(profile)) {}

void RealApp::Start() {
    Kill();
    std::vector<std::string> command{BuiltProgram("atrium"), "--data", _profiles, "--profile", _profile};
    command.insert(command.end(), arguments.begin(), arguments.end());
    // The apps draw on the CPU. At the operator's "Low" level, without shadows or smoothed edges, a frame takes about
    // a third less, and nothing that the journeys look for is lost.
    _process = std::make_unique<Process>(
        std::move(command),
        std::vector<std::string>{"DISPLAY=" + display.Name(), "ATRIUM_SETTINGS=" + _server.SettingsFile().string(),
                                 "XR_RUNTIME_JSON=/nonexistent/runtime.json", "ATRIUM_RENDER_QUALITY=Low"});
    _seen = 0;
}

void RealApp::Kill() {
    if (_process) _earlier += _process->Output();
    _process.reset();
}

std::string RealApp::Await(std::string_view text, Seconds limit) {
    for (auto end = std::chrono::steady_clock::now() + limit;; std::this_thread::sleep_for(50ms)) {
        bool isLastLook = !IsRunning() || std::chrono::steady_clock::now() > end;
        const std::string output = _output();
        size_t at = output.find(text, _seen), stop = output.find('\n', at);
        if (stop != std::string::npos) {
            size_t start = output.rfind('\n', at);
            start = start == std::string::npos ? 0 : start + 1;
            _seen = stop + 1;
            return output.substr(start, stop - start);
        }
        if (isLastLook) {
            if (const char* folder = std::getenv("ATRIUM_TEST_PICTURES"))
                display.Shot().Write(Path(folder) / (_profile + "-waited.ppm"));
            throw std::runtime_error(fmt::format("{} waited in vain for '{}'. After what it awaited last:\n{}",
                                                 _profile, text, output.substr(std::min(_seen, output.size()))));
        }
    }
}

bool RealApp::HasAfterLast(std::string_view text, std::string_view mark) const {
    const std::string output = _output();
    const size_t at = output.rfind(mark);
    return output.find(text, at == std::string::npos ? 0 : at) != std::string::npos;
}

size_t RealApp::TimesSaid(std::string_view text) const {
    const std::string output = Output();
    size_t count = 0;
    for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) ++count;
    return count;
}

Seconds RealApp::FrameTime() const {
    const std::string output = _output();
    const size_t at = output.rfind("Current FPS: ");
    const double rate = at == std::string::npos ? 0 : std::atof(output.c_str() + at + 13);
    return Seconds(rate > 0 ? 1 / rate : 0.25);
}

Seconds RealApp::WalkingTime(float metres) const {
    // The desktop walks 2.2 m a second, and a frame that comes later than a third of a second walks only that long.
    constexpr double kPace = 2.2;
    constexpr Seconds kLongestStride(1.0 / 3);
    const Seconds frame = FrameTime();
    const double share = frame > kLongestStride ? kLongestStride / frame : 1;
    return Seconds(metres / kPace / share);
}

void RealApp::Press(Vec2 pixel, int button) {
    display.MoveMouse(pixel);
    // The hand follows the cursor over a few frames before it reaches out.
    std::this_thread::sleep_for(std::max(Seconds(0.4), 3 * FrameTime()));
    display.PressButton(button);
    std::this_thread::sleep_for(std::max(Seconds(0.3), 2 * FrameTime()));
    display.ReleaseButton(button);
    std::this_thread::sleep_for(std::max(Seconds(0.4), 3 * FrameTime()));
}

Picture RealApp::AwaitStill(Vec2 from, Vec2 to, Seconds limit) {
    // Two pictures in a row may fall within one slow frame: the box must stay as it is for a few frames.
    Picture first = display.Shot();
    auto since = std::chrono::steady_clock::now();
    return display.AwaitShot(
        [&](const Picture& picture) {
            const auto now = std::chrono::steady_clock::now();
            if (picture.DistanceTo(first, from, to) >= 1) {
                first = picture, since = now;
                return false;
            }
            return now - since >= std::max(Seconds(1), 4 * FrameTime());
        },
        limit);
}

Picture::Change RealApp::WalkUntil(const std::string& key, RealApp& watcher, const Picture& before, Vec2 from, Vec2 to,
                                   const std::function<bool(const Picture::Change&)>& passes) {
    Picture::Change seen;
    const auto judge = [&](const Picture& shot) {
        seen = shot.ChangeFrom(before, from, to);
        return passes(seen);
    };
    for (int step = 0; step < 40; ++step) {
        // A step is a few frames long at most, and goes no further than half a metre or so at a few frames a second.
        display.Hold(key, std::chrono::milliseconds(150));
        // It has been seen once the walker's frames have shown it, the pose has come over the relay, and the
        // watcher's frames have played it back; or it goes too short a way to be seen.
        const Seconds latency = std::max(Seconds(3), 6 * (FrameTime() + watcher.FrameTime()));
        if (judge(watcher.display.AwaitShot(judge, latency))) return seen;
    }
    return seen;
}

Vec2 BothHands::PixelOf(std::string_view path) {
    return _twin.Ask([&] { return test::PixelOf(_twin.At(path)); });
}

void BothHands::MoveMouse(Vec2 pixel) {
    _app.display.MoveMouse(pixel);
    _twin.Ask([&] { MoveCursorTo(pixel); });
    Wait(0.4s);
}

// The hand takes hold over several frames: a press has their time, even at a few frames a second.
void BothHands::PressButton(int button) {
    _app.display.PressButton(button);
    _twin.Ask([&] { xr::Input::Current().FeedButton(ButtonNumbered(button), true); });
    Wait(1s);
}

void BothHands::ReleaseButton(int button) {
    _app.display.ReleaseButton(button);
    _twin.Ask([&] { xr::Input::Current().FeedButton(ButtonNumbered(button), false); });
    Wait(1s);
}

void BothHands::Press(Vec2 pixel, int button) {
    MoveMouse(pixel);
    PressButton(button);
    ReleaseButton(button);
}

void BothHands::Click(Vec2 pixel, Vec2 away) {
    // Each event is seen in its order and where it came, however few frames there are.
    _app.display.MoveMouse(pixel);
    _app.display.PressButton(1);
    std::this_thread::sleep_for(0.2s);
    _app.display.ReleaseButton(1);
    std::this_thread::sleep_for(std::max(Seconds(0.5), 2 * _app.FrameTime()));
    _app.display.MoveMouse(away);
    for (auto [at, down] : {std::pair(pixel, true), {pixel, false}, {away, false}}) {
        _twin.Ask([&] {
            MoveCursorTo(at);
            if (at == pixel) xr::Input::Current().FeedButton(xr::MouseButton::Left, down);
        });
        _sim.Run(0.5s);
    }
    // Whatever the click opens comes to the twin.
    _sim.Run(1.5s);
}

void BothHands::Look(Vec2 pixels) {
    PressButton(3);
    // The app holds the pointer from the frame after the press, and takes in what the mouse moves from then on.
    _app.display.MoveMouseBy(pixels);
    _twin.Ask([&] {
        xr::Input& input = xr::Input::Current();
        input.FeedMouse(input.MousePosition(), {pixels.x, -pixels.y});
    });
    Wait(0.4s);
    ReleaseButton(3);
}

void BothHands::Wheel(int notches) {
    _app.display.Wheel(notches);
    _twin.Ask([&] { xr::Input::Current().FeedWheel(float(notches)); });
    Wait(0.4s);
}

void BothHands::KeyDown(const std::string& key) {
    _app.display.KeyDown(key);
    _twin.Ask([&] { xr::Input::Current().FeedKey(KeyNamed(key), true); });
    Wait(0.4s);
}

void BothHands::KeyUp(const std::string& key) {
    _app.display.KeyUp(key);
    _twin.Ask([&] { xr::Input::Current().FeedKey(KeyNamed(key), false); });
    Wait(0.4s);
}

void BothHands::Tap(const std::string& key) {
    KeyDown(key);
    KeyUp(key);
}

void BothHands::Wait(Seconds seconds) {
    // The real app has the time of a few of its frames, however slowly they come. It goes on while the twin's frames
    // are worked out, so that time counts.
    const auto until = std::chrono::steady_clock::now() + std::max(seconds, 4 * _app.FrameTime());
    _sim.Run(seconds);
    std::this_thread::sleep_until(until);
}

void MoveCursorTo(Vec2 pixel) {
    // The screen's y goes up, and a display's down.
    xr::Input& input = xr::Input::Current();
    const Vec2 to{pixel.x, float(graphics::Screen::Current().height) - pixel.y};
    input.FeedMouse(to, to - input.MousePosition());
}

void ClickOnTwin(Simulation& sim, Client& twin, Vec2 pixel) {
    twin.Ask([&] { MoveCursorTo(pixel); });
    sim.Run(0.4s);
    for (bool down : {true, false}) {
        twin.Ask([&] { xr::Input::Current().FeedButton(xr::MouseButton::Left, down); });
        sim.Run(0.4s);
    }
}

void TurnTwinToward(Simulation& sim, Client& twin, Vec3 point) {
    const Vec2 pixels = DragToLookAt(twin, point);
    const auto feed = [&](const std::function<void(xr::Input&)>& what) {
        twin.Ask([&] { what(xr::Input::Current()); });
        sim.Run(0.4s);
    };
    feed([](xr::Input& input) { input.FeedButton(xr::MouseButton::Right, true); });
    feed([&](xr::Input& input) { input.FeedMouse(input.MousePosition(), {pixels.x, -pixels.y}); });
    feed([](xr::Input& input) { input.FeedButton(xr::MouseButton::Right, false); });
}

void TeleportTwinToward(Simulation& sim, Client& twin, Vec3 spot) {
    TurnTwinToward(sim, twin, spot);
    twin.Ask([&] {
        xr::Input& input = xr::Input::Current();
        const Vec3 screen = graphics::Camera::Main()->WorldToScreen(spot);
        input.FeedMouse({screen.x, screen.y}, Vec2(screen.x, screen.y) - input.MousePosition());
        input.FeedKey(xr::Key::T, true);
    });
    sim.RunUntil(
        [&] {
            return twin.Ask([&] {
                return std::ranges::any_of(scene::FindAll<toolkit::ArcBeam>(), [&](const Ref<toolkit::ArcBeam>& arc) {
                    return arc->IsValid() && Distance(arc->DestinationHit().point, spot) < 0.3f;
                });
            });
        },
        5s);
    twin.Ask([] { xr::Input::Current().FeedKey(xr::Key::T, false); });
    sim.Run(1s);
}

Client& LaunchTwin(Simulation& sim, const std::string& profile) {
    return sim.Arrive(profile, {.prepare = [] {
                          xr::DeviceFacts facts = xr::DeviceProfile("Desktop");
                          facts.screenWidth = facts.eyeWidth = 1280;
                          facts.screenHeight = facts.eyeHeight = 720;
                          xr::PlugIn(std::make_shared<xr::SimulatedHeadset>(std::move(facts)));
                      }});
}

Client& TwinInTheStudio(Simulation& sim, const std::string& profile) {
    Client& twin = LaunchTwin(sim, profile);
    twin.Type(sim.PinOf(profile));
    if (!sim.RunUntil([&] { return bool(twin.Find<room_tools::WorkspaceTile>()); }))
        throw std::runtime_error(profile + " never saw the listing");
    sim.Run(2s);
    for (const auto& tile : twin.FindAll<room_tools::WorkspaceTile>()) {
        if (tile->Workspace().config.title == "Studio")
            ClickOnTwin(sim, twin, PixelOf(*tile->GetNode().Find("Trigger Join/Enter")));
    }
    sim.AwaitRoom(twin);
    return twin;
}

Vec2 PixelOf(const scene::Node& node) {
    // The screen's y goes up, and a display's down.
    const Vec3 point = graphics::Camera::Main()->WorldToScreen(Puppet::MiddleOf(node));
    return {point.x, float(graphics::Screen::Current().height) - point.y};
}

}  // namespace atrium::test

namespace atrium::test {

std::pair<Vec2, Vec2> ScreenBox(const scene::Node& node) {
    std::optional<std::pair<Vec2, Vec2>> box;
    for (const Ref<physics::Collider>& collider : node.GetAllInChildren<physics::Collider>()) {
        const Bounds bounds = collider->WorldBounds();
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 point =
                bounds.center + bounds.size / 2.f * Vec3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
            const Vec3 screen = graphics::Camera::Main()->WorldToScreen(point);
            const Vec2 pixel{screen.x, float(graphics::Screen::Current().height) - screen.y};
            box = box ? std::pair(glm::min(box->first, pixel), glm::max(box->second, pixel)) : std::pair(pixel, pixel);
        }
    }
    if (!box) throw std::runtime_error("No collider at or below " + node.name);
    return *box;
}

}  // namespace atrium::test
