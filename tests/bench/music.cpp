// The studio's double deck streaming a radio to two speakers, as the app plays it, on a clock that keeps to the wall's:
// the main thread's time per frame, and what the playing allocates on every thread.

#include <algorithm>
#include <chrono>
#include <thread>

#include "foundation/session/RestoreState.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Speakers.h"
#include "platform/base/App.h"
#include "platform/base/Clock.h"
#include "platform/net/Http.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scenes.h"
#include "platform/video/Radio.h"
#include "tests/bench/support/Bench.h"
#include "tests/bench/support/Streaming.h"
#include "tests/stage/TemporaryFolder.h"
#include "tools/room_tools/music/MusicStationController.h"
#include "tools/room_tools/music/MusicTemplates.h"

using namespace atrium;

namespace {

constexpr double kFrameSeconds = 1.0 / 90;
constexpr const char* kAddress = "https://demo/radio.ogg";

// Makes a stereo sine in Ogg Vorbis. The samples are interleaved, left then right, so i / 2 gives
// both channels the same value. A step of 0.03 radians a sample at 44100 Hz is a tone of about 210
// Hz, and 40 seconds take 3,528,000 floats.
std::string Programme(float seconds) {
    std::vector<float> samples(size_t(seconds * 44100) * 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.3f * std::sin(float(i / 2) * 0.03f);
    const Bytes ogg = audio::AudioClip::FromSamples("Radio", std::move(samples), 44100, 2)->ToOggVorbis();
    return std::string(ogg.begin(), ogg.end());
}

}  // namespace

int main() {
    test::TemporaryFolder folder;
    auto clock = std::make_shared<VirtualClock>();
    App app({.clock = clock, .dataFolder = folder.Get(), .printLog = false});
    Provide<net::IHttp>(std::make_shared<bench::OneFile>(Programme(40), true));
    Provide<audio::ISpeakers>(std::make_shared<bench::Sink>());
    session::RestoreState::Current().isSpawningFinished = true;

    // The speakers first: the station takes those that it finds.
    for (const float x : {-1.f, 1.f}) {
        scene::Build("Speaker", room_tools::BuildMusicSpeaker, {.pose = Pose{{x, 0, 2}, Euler(0, 180, 0)}});
    }
    // The scene's own list, as the workspace has none here.
    const auto fill = [](scene::Node& root) {
        // The only track, which SelectSong(0) picks below.
        root.Get<room_tools::MusicStationController>()->trackList.PlaylistItems = {
            {.item = {.Name = "Radio", .StreamUrl = kAddress}}};
    };
    auto& station =
        *scene::Build("Deck", [](scene::Node& root) { room_tools::BuildMusicStation(root, 2); }, {.prepare = fill})
             .Get<room_tools::MusicStationController>();
    // An absolute deadline, moved on by one frame at each wait. A frame that overruns shortens the
    // next sleep instead of delaying all later ones, so the virtual clock, advanced by the same
    // amount, does not drift behind the wall's.
    auto due = std::chrono::steady_clock::now();
    const auto wait = [&] {
        due += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(kFrameSeconds));
        std::this_thread::sleep_until(due);
        clock->Advance(kFrameSeconds);
    };
    // Ten frames for the speakers and the deck to start before a song is asked for.
    for (int i = 0; i < 10; ++i) {
        wait();
        app.Step();
    }
    station.SelectSong(0);
    const Ref<video::RadioPlayer> radio = station.GetRadioPlayer();
    // Gives the stream at most 900 frames, ten seconds, to start. The loop ends early once the
    // station has stopped attempting and the radio sounds.
    for (int i = 0; i < 900 && (station.IsAttempting() || !radio->IsAudioPlaying()); ++i) {
        wait();
        app.Step();
    }
    if (!radio->IsAudioPlaying()) {
        std::fprintf(stderr, "The stream did not start\n");
        return 1;
    }

    // Ten seconds of streaming, each frame timed on the main thread.
    std::vector<double> frames;
    // Read after the start-up, so that connecting and the first buffers stay out of the count.
    const int64_t allocatedBefore = bench::AllocationsOnAllThreads();
    for (int i = 0; i < int(10 / kFrameSeconds); ++i) {
        wait();
        // The sleep in wait() lies outside the timed span; only the app's step is measured.
        const double start = bench::ThreadSeconds();
        app.Step();
        frames.push_back(bench::ThreadSeconds() - start);
    }
    const int64_t allocated = bench::AllocationsOnAllThreads() - allocatedBefore;
    // A stream that broke off midway would leave cheap, silent frames in the figures, so the run
    // then fails without reporting.
    if (!radio->IsAudioPlaying() || !station.IsPlaying()) {
        std::fprintf(stderr, "The stream stopped\n");
        return 1;
    }
    int speakers = 0;
    for (const Ref<video::Loudspeaker>& speaker : scene::FindAll<video::Loudspeaker>())
        speakers += speaker->Get<audio::AudioSource>()->IsPlaying();
    // Both speakers must sound, as with one silent the figures would cover less work than the
    // benchmark names.
    if (speakers != 2) {
        std::fprintf(stderr, "%d speakers play\n", speakers);
        return 1;
    }
    std::ranges::sort(frames);
    // With 900 sorted frames, these are the entries at 450, the median, and 810, the 90th
    // percentile.
    bench::Report("music.main_thread_ms", 1e3 * frames[frames.size() / 2], "ms");
    bench::Report("music.main_thread_ms_p90", 1e3 * frames[frames.size() * 9 / 10], "ms");
    bench::Report("music.allocations_per_frame", double(allocated) / double(frames.size()), "per frame");
}
