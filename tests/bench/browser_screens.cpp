// The web faces of screens: the main thread's time with two pages of the system's browser on screens, one of them
// scrolling; the main thread's share of a streamed frame's JPEG work; and how long a change of the host's page takes
// to reach the other user's screen in the harness, with a round trip of 20 ms.

#include <dlfcn.h>
#include <httplib.h>
#include <turbojpeg.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

#include "foundation/model/media/MediaNode.h"
#include "people/voice/handler/DissonanceHandler.h"
#include "platform/base/App.h"
#include "platform/base/Clock.h"
#include "platform/base/Jobs.h"
#include "platform/base/Slot.h"
#include "platform/base/Text.h"
#include "platform/browser/Browser.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Texture.h"
#include "platform/scene/Node.h"
#include "tests/bench/support/Bench.h"
#include "tests/harness/Simulation.h"
#include "tests/stage/TemporaryFolder.h"
#include "tools/media/mirrors/WebStream.h"
#include "tools/media/streaming/StreamFrames.h"
#include "tools/media/webdisplay/WebDisplay.h"
#include "tools/media/webdisplay/WebDisplayStream.h"
#include "tools/media/webdisplay/WebFaces.h"
#include "tools/media/webview/WebViewManager.h"

using namespace atrium;
using namespace std::chrono_literals;

namespace {

/// The processor time spent in the JPEG library's encoding and decoding calls, on the main thread and on others.
struct JpegWork {
    std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<int64_t> mainNanoseconds = 0, otherNanoseconds = 0;
    std::atomic<int> calls = 0;
};
JpegWork jpegWork;  // NOLINT(*-non-const-global-variables): the library's calls come from anywhere

/// Times a call of the library's on the thread that makes it.
class TimedJpegCall {
public:
    TimedJpegCall() : _start(ThreadNanoseconds()) {}
    ~TimedJpegCall() {
        const int64_t spent = ThreadNanoseconds() - _start;
        (std::this_thread::get_id() == jpegWork.mainThread ? jpegWork.mainNanoseconds : jpegWork.otherNanoseconds) +=
            spent;
        ++jpegWork.calls;
    }

private:
    static int64_t ThreadNanoseconds() {
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
    }
    int64_t _start;
};

template <typename Function>
Function* Real(const char* name) {
    auto* found = reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
    if (!found) throw std::runtime_error(std::string("The JPEG library has no ") + name);
    return found;
}

}  // namespace

// The program's own definitions of the library's encoder and decoder come before the library's, for every caller in
// it: they time the call and make it.
extern "C" int tjCompress2(tjhandle handle, const unsigned char* source, int width, int pitch, int height,
                           int pixelFormat, unsigned char** file, unsigned long* fileSize, int subsampling, int quality,
                           int flags) {
    static auto* const real = Real<decltype(tjCompress2)>("tjCompress2");
    TimedJpegCall timed;
    return real(handle, source, width, pitch, height, pixelFormat, file, fileSize, subsampling, quality, flags);
}

extern "C" int tjDecompress2(tjhandle handle, const unsigned char* file, unsigned long fileSize, unsigned char* into,
                             int width, int pitch, int height, int pixelFormat, int flags) {
    static auto* const real = Real<decltype(tjDecompress2)>("tjDecompress2");
    TimedJpegCall timed;
    return real(handle, file, fileSize, into, width, pitch, height, pixelFormat, flags);
}

namespace {

constexpr double kFrameSeconds = 1.0 / 72;

double ThreadSeconds() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
}

/// Bands of colour down a long page; the second page scrolls through them by itself.
std::string Bands(bool scrolls) {
    std::string page = "<html><body style=\"margin:0\">";
    for (int band = 0; band < 60; ++band)
        page += fmt::format("<div style=\"height:120px;background:hsl({},60%,55%);font-size:48px\">Band {}</div>",
                            band * 37 % 360, band);
    if (scrolls) page += "<script>setInterval(() => scrollBy(0, 4), 16)</script>";
    return page + "</body></html>";
}

/// An app in real time, at 72 frames a second; its clock moves with the wall's.
struct RealTimeApp {
    RealTimeApp() { Provide<browser::IBrowser>(browser::MakeSystemBrowser()); }

    /// The main thread's processor time of each frame, in seconds.
    std::vector<double> Run(double seconds) {
        std::vector<double> frames;
        for (double run = 0; run < seconds; run += kFrameSeconds) frames.push_back(Frame());
        return frames;
    }

    /// One frame when it is due; the main thread's processor time of it.
    double Frame() {
        due += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(kFrameSeconds));
        // A frame that came late is not followed by a burst that catches up.
        due = std::max(due, std::chrono::steady_clock::now() - std::chrono::milliseconds(50));
        std::this_thread::sleep_until(due);
        clock->Advance(kFrameSeconds);
        const double start = ThreadSeconds();
        app.Step();
        return ThreadSeconds() - start;
    }

    test::TemporaryFolder folder;
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    App app{{.clock = clock, .dataFolder = folder.Get(), .printLog = false}};
    std::chrono::steady_clock::time_point due = std::chrono::steady_clock::now();
};

double Median(std::vector<double> values) {
    std::ranges::sort(values);
    return values.empty() ? 0 : values[values.size() / 2];
}

void MainThread() {
    if (std::system("command -v chromium >/dev/null") != 0) return;
    httplib::Server site;
    site.Get("/still", [](const auto&, auto& out) { out.set_content(Bands(false), "text/html"); });
    site.Get("/scrolling", [](const auto&, auto& out) { out.set_content(Bands(true), "text/html"); });
    const int port = site.bind_to_any_port("127.0.0.1");
    std::jthread serving([&] { site.listen_after_bind(); });

    RealTimeApp real;
    media::RegisterWebDisplays();
    voice::DissonanceHandler::isRunning() = true;
    media::WebViewManager::IsInitialized() = true;
    scene::Node& eye = scene::Node::Create("Camera");
    eye.tag = "MainCamera";
    eye.SetLocalPosition({0, 1, -2});
    eye.Add<graphics::Camera>();
    std::vector<media::WebDisplay*> faces;
    for (auto [x, path] : {std::pair(-0.5f, "/still"), {0.5f, "/scrolling"}}) {
        scene::Node& screen = scene::Node::Create("Screen");
        screen.SetLocalPosition({x, 1, 0});
        media::WebDisplay& face = media::AddWebDisplayFace(screen, {0.9f, 0.5f});
        face.Init(
            std::make_shared<model::WebNode>(fmt::format("http://127.0.0.1:{}{}", port, path), model::MediaType::Web));
        faces.push_back(&face);
    }
    const auto drawn = [&] {
        return std::ranges::all_of(
            faces, [](media::WebDisplay* face) { return face->Page() && face->Page()->Picture()->Width() > 1; });
    };
    for (int second = 0; second < 60 && !drawn(); ++second) real.Run(1);
    real.Run(3);
    // The mean over some seconds: the lowest of shorter runs would keep a spell in which the browser sent no frame.
    const std::vector<double> frames = real.Run(8);
    double sum = 0;
    for (double frame : frames) sum += frame;
    bench::Report("browser.main_thread_ms", 1e3 * sum / double(frames.size()), "ms");
    for (media::WebDisplay* face : faces) face->Hide();
    real.Run(0.5);
    site.stop();
}

/// A frame's JPEG work as a stream does it: the page's shared frame encoded for the upload, the download decoded; the
/// pixels that the viewer's texture gives back go to the next decode, as its reader hands them on.
Task<size_t> EncodeAndDecode(std::shared_ptr<const ByteView> frame, int width, int height,
                             std::shared_ptr<Bytes> spent) {
    const std::shared_ptr<Bytes> jpeg =
        co_await media::EncodeStreamFrame(std::move(frame), width, height, media::WebDisplayStream::jpegQuality);
    const auto decoded = co_await media::DecodeStreamFrame(std::string(AsText(*jpeg)), std::move(*spent));
    *spent = std::move(decoded->image.pixels);
    co_return spent->size();
}

/// The main thread's processor time in the JPEG library's encoding and decoding calls, for each frame of a 1344 by
/// 756 page that a stream encodes and decodes while the app runs: that is the whole of a stream's work on pixels.
void StreamEncode() {
    RealTimeApp real;
    const int width = 1344, height = 756;
    struct Frame {
        Bytes pixels;
        ByteView view;
    };
    auto page = std::make_shared<Frame>();
    page->pixels.resize(size_t(width) * height * 4);
    for (size_t i = 0; i < page->pixels.size(); ++i) page->pixels[i] = uint8_t((i * 7) ^ (i >> 11));
    page->view = page->pixels;

    real.Run(1);
    constexpr int kFrames = 20;
    jpegWork.mainThread = std::this_thread::get_id();
    const int64_t mainBefore = jpegWork.mainNanoseconds, othersBefore = jpegWork.otherNanoseconds;
    const int callsBefore = jpegWork.calls;
    auto givenBack = std::make_shared<Bytes>();
    for (int frame = 0; frame < kFrames; ++frame) {
        Task<size_t> work = EncodeAndDecode({page, &page->view}, width, height, givenBack);
        while (work.IsRunning()) real.Run(kFrameSeconds / 2);
        if (work.Result() != page->pixels.size()) throw std::runtime_error("A streamed frame came back wrong");
    }
    if (jpegWork.calls - callsBefore < 2 * kFrames || jpegWork.otherNanoseconds == othersBefore)
        throw std::runtime_error("The JPEG library's calls were not seen");
    bench::Report("browser.stream_encode_main_ms", double(jpegWork.mainNanoseconds - mainBefore) / 1e6 / kFrames, "ms");
}

/// From a change of the host's page to the other's texture, in the harness.
void FrameLatency() {
    constexpr const char* kPanel = "Web/A web page on a screen/";
    test::Simulation sim;
    sim.EditSite([](Value::Map& site) {
        site["locations"].EditMap()["studio"].EditMap()["variant"].EditMap()["Scenes"] = Value::Array{"Developer"};
    });
    sim.intercept = [](const net::Request& request) -> std::optional<net::Response> {
        if (Contains(request.url, "/startscreen.html")) return net::Response{200, Bands(false)};
        return {};
    };
    test::Client &a = sim.Enter("host", "Studio"), &b = sim.Enter("user", "Studio");
    for (test::Client* client : {&a, &b}) client->device->delay = 0.01;
    const auto press = [&](test::Client& client, const std::string& path) {
        client.StandBefore(client.At(path), 0.45f);
        client.Poke(client.At(path));
        sim.Run(0.3s);
    };
    const auto hostPage = [&] {
        return a.Ask([&] {
            browser::IWebPage* page = a.At("Web/Screen/WebDisplay").Get<media::WebDisplay>()->Page();
            return page ? media::WebDisplayStream::ComputeSampledHash(page->Picture()->Pixels()) : 0u;
        });
    };
    const auto viewerPage = [&] {
        return b.Ask([&] {
            auto shown = b.At("Web/Screen/WebStream").Get<media::WebStream>()->ShownTexture();
            return shown ? media::WebDisplayStream::ComputeSampledHash(shown->Pixels()) : 0u;
        });
    };
    press(a, std::string(kPanel) + "Web");
    sim.RunUntil([&] { return hostPage() != 0; }, 10s);
    b.StandBefore(b.At("Web/Screen"), 1.6f);
    press(a, std::string(kPanel) + "Stream");
    sim.RunUntil([&] { return viewerPage() != 0; }, 10s);
    a.StandBefore(a.At("Web/Screen"), 1.6f);
    a.PointAt(a.At("Web/Screen/WebDisplay").Position());

    std::vector<double> latencies;
    for (int change = 0; change < 8; ++change) {
        sim.Run(2s);
        const uint32_t before = hostPage(), seen = viewerPage();
        a.FlickStick({0, -1});
        if (!sim.RunUntil([&] { return hostPage() != before; }, 2s)) continue;
        const double changed = sim.clock->Seconds();
        if (sim.RunUntil([&] { return viewerPage() != seen; }, 5s)) latencies.push_back(sim.clock->Seconds() - changed);
    }
    bench::Report("browser.frame_latency_ms", 1e3 * Median(latencies), "ms");
}

}  // namespace

int main(int count, char** arguments) {
    // "main" alone measures only the first, as for a profiler.
    if (count > 1 && std::string_view(arguments[1]) == "main") return MainThread(), 0;
    MainThread();
    StreamEncode();
    FrameLatency();
}
