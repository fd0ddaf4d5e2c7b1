// A photo of a furnished room with the hand-held camera: the main thread's longest frame, a 90th of a second apart,
// from the press until the JPEG has gone to the back end; the camera has warmed its path up before.

#include "platform/graphics/Camera.h"

#include <chrono>
#include <thread>

#include "app/scenes/Register.h"
#include "foundation/api/ApiV2.h"
#include "foundation/session/SessionManager.h"
#include "platform/base/App.h"
#include "platform/base/Clock.h"
#include "platform/base/Slot.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/net/Http.h"
#include "tests/bench/support/Bench.h"
#include "tests/stage/TemporaryFolder.h"
#include "tools/room_tools/camera/CameraTemplates.h"
#include "tools/room_tools/camera/VirtualCamera.h"

using namespace atrium;
namespace theme = graphics::theme;

namespace {

constexpr int kRounds = 3;
constexpr double kFrameSeconds = 1.0 / 90;

/// Takes uploads, and counts them.
class BackEnd final : public net::IHttp {
public:
    int uploads = 0;

    Task<net::Response> Send(net::Request request) override {
        if (request.url.find("/screenshot/upload") != std::string::npos) ++uploads;
        co_return net::Response{200, R"({"statusCode":200,"data":{}})"};
    }
};

/// A floor, walls, a table with chairs and a row of shelves: something for the lens to draw.
void Furnish(scene::Node& room) {
    theme::AddBlock(room, "Floor", {10, 0.1f, 10}, theme::Floorboards(), {0, -0.05f, 0});
    for (const float side : {-1.f, 1.f}) {
        theme::AddBlock(room, "Wall", {0.1f, 3, 10}, theme::Matte(theme::kWall), {side * 5, 1.5f, 0});
        theme::AddBlock(room, "Wall", {10, 3, 0.1f}, theme::Matte(theme::kWall), {0, 1.5f, side * 5});
    }
    theme::AddTable(room.AddChild("Table", {0, 0, 2.5f}), {}, 0, {1.6f, 0.74f, 0.8f});
    for (int i = 0; i < 24; ++i) {
        const float x = -3 + 0.25f * float(i);
        theme::AddBlock(room, "Book", {0.2f, 0.3f + 0.02f * float(i % 4), 0.25f},
                        theme::Matte(i % 2 ? theme::kTeal : theme::kAmber), {x, 1.2f, 4.6f});
    }
}

/// Steps the app at 90 frames a second of the machine's time until `done`, at most `seconds`: its longest frame.
template <class Done>
double Run(App& app, VirtualClock& clock, double seconds, Done done) {
    double longest = 0;
    auto due = std::chrono::steady_clock::now();
    for (int frame = 0; frame < int(seconds / kFrameSeconds) && !done(); ++frame) {
        due += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(kFrameSeconds));
        std::this_thread::sleep_until(due);
        clock.Advance(kFrameSeconds);
        const auto start = std::chrono::steady_clock::now();
        app.Step();
        longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return longest;
}

double LongestFrameOfAPhoto() {
    test::TemporaryFolder folder;
    auto clock = std::make_shared<VirtualClock>();
    App app({.clock = clock, .dataFolder = folder.Get(), .printLog = false});
    auto backEnd = std::make_shared<BackEnd>();
    Provide<net::IHttp>(backEnd);
    scenes::Register();
    session::SessionManager::Current().AccountObject =
        model::AccountObject{.room = "bench", .credentials = {"bench", "bench"}};
    api::ApiV2::Current() = std::make_shared<api::ApiV2>();
    Furnish(scene::Node::Create("Room"));
    scene::Node& eye = scene::Node::Create("Eye");
    eye.SetLocalPosition({0, 1.6f, -1});
    eye.tag = "MainCamera";
    eye.Add<graphics::Camera>();
    scene::Node& tool = scene::Node::Create("Camera");
    tool.SetLocalPosition({0, 1.4f, 0});
    room_tools::BuildRoomCamera(tool);
    const Ref<room_tools::VirtualCamera> camera = tool.Get<room_tools::VirtualCamera>();
    // The warm-up's render, read-back and JPEG, then a second to settle.
    Run(app, *clock, 30, [&] {
        const auto* capture = dynamic_cast<const room_tools::SnapshotCapture*>(camera->Capture().get());
        return capture && !capture->JpegData().empty();
    });
    Run(app, *clock, 1, [] { return false; });
    camera->uploadScreenshot = true;
    camera->MakePhoto();
    const double longest = Run(app, *clock, 10, [&] { return backEnd->uploads > 0; });
    if (backEnd->uploads == 0) throw std::runtime_error("The photo was not uploaded");
    return longest;
}

}  // namespace

int main() {
    // A busy spell of the machine lengthens a frame: the lowest of several rounds counts.
    double best = 1e9;
    for (int round = 0; round < kRounds; ++round) best = std::min(best, LongestFrameOfAPhoto());
    bench::Report("camera.snapshot_main_ms", best * 1e3, "ms");
}
