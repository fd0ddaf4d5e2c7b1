#include <fmt/core.h>

#include <cmath>
#include <filesystem>
#include <future>

#include "demo/ClockFrames.h"
#include "demo/Demo.h"
#include "demo/Paintings.h"
#include "platform/video/Writer.h"

namespace atrium::demo {
namespace {

// WAV files are RIFF files: nested, named chunks of little-endian numbers.

std::string Words(std::initializer_list<uint32_t> words) {
    std::string bytes;
    for (uint32_t word : words) bytes += {char(word), char(word >> 8), char(word >> 16), char(word >> 24)};
    return bytes;
}

std::string Chunk(std::string_view name, std::string_view body) {
    return std::string(name) + Words({uint32_t(body.size())}) + std::string(body) + std::string(body.size() % 2, '\0');
}

/// A slow arpeggio on a chord, given in semitones above middle C.
std::string Tune(std::initializer_list<int> chord) {
    constexpr uint32_t kRate = 22050, kNotes = 16, kNoteSamples = kRate / 2;
    std::string samples;
    for (uint32_t i = 0; i < kNotes * kNoteSamples; ++i) {
        double time = double(i % kNoteSamples) / kRate,
               pitch = 261.63 * std::exp2(chord.begin()[i / kNoteSamples % chord.size()] / 12.0);
        auto sample =
            int16_t(8000 * std::sin(2 * kPi * pitch * time) * std::min(1.0, time * 100) * std::pow(1 - 2 * time, 2));
        samples += {char(sample), char(sample >> 8)};
    }
    return Chunk("RIFF",
                 "WAVE" + Chunk("fmt ", Words({1 << 16 | 1, kRate, kRate * 2, 16 << 16 | 2})) + Chunk("data", samples));
}

struct Picture {
    const char* owner;
    const char* name;
    int width, height;
    bool isArcade;
};

/// Landscape, portrait and square, each name once, spread over the sources that the media lists filter by.
constexpr Picture kPictures[] = {
    {"/Workspaces/studio", "Hills", 1280, 720, false},
    {"/Workspaces/studio", "Harbour", 1280, 720, false},
    {"/Workspaces/studio", "Cloister", 1280, 720, true},
    {"/Workspaces/studio", "Tower", 720, 1280, false},
    {"/Workspaces/studio", "Doorway", 720, 1280, true},
    {"/Workspaces/studio", "Pond", 960, 960, false},
    {"/Workspaces/studio", "Courtyard", 960, 960, true},
    {"/Workspaces/studio", "Dunes", 1600, 900, false},
    {"/Workspaces/studio/users/host", "Meadow", 1280, 720, false},
    {"/Workspaces/studio/users/host", "Cypress", 720, 1280, false},
    {"/Workspaces/studio/users/user", "Lakeside", 1280, 720, false},
    {"/Workspaces/studio/users/user", "Orchard", 960, 960, false},
    {"/Teams/atrium", "Ridge", 1280, 720, false},
    {"/Teams/atrium", "Gallery", 1280, 720, true},
    {"/Teams/atrium", "Lighthouse", 720, 1280, false},
    {"/Teams/atrium", "Garden", 960, 960, false},
    {"/GlobalResources/Tools", "Coast", 1280, 720, false},
    {"/GlobalResources/Tools", "Stairs", 720, 1280, true},
    {"/GlobalResources/Tools", "Window", 960, 960, true},
    {"/GlobalResources/Tools", "Plaza", 1920, 1080, true},
};

/// A dark blue-green, lighter towards the top.
graphics::Image Dusk(int width, int height) {
    graphics::Image image = graphics::Image::Filled(width, height, kBlack);
    for (int y = 0; y < height; ++y) {
        Color color = Lerp(Color::Rgb(0x0B1A1E), Color::Rgb(0x1F4A52), float(y) / float(height));
        for (int x = 0; x < width; ++x) image.Set(x, y, color);
    }
    return image;
}

/// Runs on a thread of its own.
std::future<void> Start(std::function<void()> work) {
    return std::async(std::launch::async, std::move(work));
}

/// A video of the storage, with its poster unless that is null. Written to a file first: the writer needs a path.
void PutVideo(const Shelf& shelf, const std::string& path, const video::VideoRecipe& recipe,
              const ClockFrames* poster) {
    Path file = shelf.root.parent_path() / ("writing " + Path(path).filename().string());
    video::WriteVideo(file, recipe);
    shelf.Put(path, ReadFile(file).value());
    std::filesystem::remove(file);
    if (poster) shelf.Put(Path(path).replace_extension(".jpg").string(), poster->Poster().EncodeJpeg(85));
}

/// Each on a thread of its own, as they take a while.
void StartVideos(const Shelf& shelf, std::vector<std::future<void>>& work) {
    // A minute of a clock, with its ticks and without.
    for (bool withSound : {true, false}) {
        work.push_back(Start([shelf, withSound] {
            ClockFrames clock(640, 360, 30, Dusk(640, 360), 0, 200, false);
            PutVideo(shelf,
                     withSound ? "/Workspaces/studio/videos/Clock.mp4" : "/Workspaces/studio/videos/Silent Clock.mp4",
                     {.width = 640,
                      .height = 360,
                      .seconds = 60,
                      .withSound = withSound,
                      .paint = clock,
                      .sound = &ClockSound},
                     withSound ? &clock : nullptr);
        }));
    }
    // The clips of the lounge screen's three zones, each on a colour of its own: which one plays shows at a glance.
    const std::pair<const char*, uint32_t> zones[] = {
        {"Synchronised", 0x0F4F4F}, {"Individual", 0x5A3E12}, {"Group", 0x4E2A1E}};
    for (const auto& [name, colour] : zones) {
        work.push_back(Start([shelf, name, colour] {
            graphics::Image scenery = graphics::Image::Filled(480, 270, Color::Rgb(colour));
            ClockFrames clock(480, 270, 30, scenery, 0, 150, false);
            PutVideo(shelf, fmt::format("/Workspaces/studio/videos/Zones/{}.mp4", name),
                     {.width = 480, .height = 270, .seconds = 20, .paint = clock, .sound = &ClockSound}, &clock);
        }));
    }
    // A valley in full size, the camera passing along it.
    work.push_back(Start([shelf] {
        constexpr int kWidth = 1920, kHeight = 1080, kSeconds = 30, kPan = 2;
        ClockFrames valley(kWidth, kHeight, 30, PaintLandscape(7, kWidth + kPan * 30 * kSeconds, kHeight), kPan, 240,
                           true);
        PutVideo(shelf, "/GlobalResources/Tools/videos/Valley.mp4",
                 {.width = kWidth, .height = kHeight, .seconds = kSeconds, .paint = valley, .sound = &ClockSound},
                 &valley);
    }));
    // Only the start of a file, which breaks off in its index: no player can read it.
    work.push_back(Start([shelf] {
        Path file = shelf.root.parent_path() / "writing Broken.mp4";
        ClockFrames plain(160, 90, 30, Dusk(160, 90), 0, 50, false);
        video::WriteVideo(file, {.width = 160, .height = 90, .seconds = 10, .paint = plain, .sound = &ClockSound});
        Bytes start = ReadFile(file).value();
        std::filesystem::remove(file);
        start.resize(std::min<size_t>(start.size(), 1500));
        shelf.Put("/Workspaces/studio/videos/Broken.mp4", start);
        shelf.Put("/Workspaces/studio/videos/Broken.jpg", PaintLandscape(3, 640, 360).EncodeJpeg(85));
    }));
}

}  // namespace

void MakeMedia(const Shelf& shelf) {
    std::vector<std::future<void>> work;
    StartVideos(shelf, work);
    uint64_t seed = 10;
    for (const Picture& picture : kPictures) {
        work.push_back(Start([shelf, picture, seed = ++seed] {
            graphics::Image image = picture.isArcade ? PaintArcade(seed, picture.width, picture.height)
                                                     : PaintLandscape(seed, picture.width, picture.height);
            shelf.Put(fmt::format("{}/images/{}.jpg", picture.owner, picture.name), image.EncodeJpeg(88));
        }));
    }
    // What two users took in the studio.
    for (auto [user, taken] : {std::pair{"host", "20260112-093015"},
                               {"host", "20260112-101540"},
                               {"user", "20260113-144402"},
                               {"user", "20260113-151127"}}) {
        work.push_back(Start([shelf, user, taken, seed = ++seed] {
            shelf.Put(fmt::format("/Workspaces/studio/users/{}/screenshots/{}-{:016x}.jpg", user, taken, seed * 7919),
                      PaintArcade(seed, 1280, 720).EncodeJpeg(85));
        }));
    }

    for (int page = 1; page <= 3; ++page) {
        shelf.Put(fmt::format("/Workspaces/studio/slideshows/A Day/{}.jpg", page),
                  PaintLandscape(0, 480, 270, float(page) / 4).EncodeJpeg(90));
    }
    shelf.Put("/GlobalResources/Tools/music/Morning.wav", AsBytes(Tune({0, 4, 7, 11, 12, 11, 7, 4})));
    shelf.Put("/GlobalResources/Tools/music/Evening.wav", AsBytes(Tune({-3, 0, 4, 7, 9, 7, 4, 0})));
    for (auto& done : work) done.get();
}

}  // namespace atrium::demo
