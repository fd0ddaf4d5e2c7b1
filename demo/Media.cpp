#include <fmt/core.h>

#include <cmath>

#include "demo/Demo.h"
#include "demo/Paintings.h"

namespace atrium::demo {
namespace {

// WAV and AVI are both RIFF files: nested, named chunks of little-endian numbers.

std::string Words(std::initializer_list<uint32_t> words) {
    std::string bytes;
    for (uint32_t word : words) bytes += {char(word), char(word >> 8), char(word >> 16), char(word >> 24)};
    return bytes;
}

std::string Chunk(std::string_view name, std::string_view body) {
    return std::string(name) + Words({uint32_t(body.size())}) + std::string(body) + std::string(body.size() % 2, '\0');
}

/// Two seconds of the sun crossing a landscape, as Motion JPEG.
std::string SunriseVideo(uint64_t seed) {
    constexpr uint32_t kWidth = 192, kHeight = 108, kRate = 8, kFrames = 16;
    std::string frames;
    for (uint32_t frame = 0; frame < kFrames; ++frame) {
        frames += Chunk("00dc", AsText(PaintLandscape(seed, kWidth, kHeight, float(frame) / kFrames).EncodeJpeg()));
    }
    std::string file =
        Chunk("avih", Words({1'000'000 / kRate, 0, 0, 0, kFrames, 0, 1, 0, kWidth, kHeight, 0, 0, 0, 0}));
    std::string stream =
        Chunk("strh", "vidsMJPG" + Words({0, 0, 0, 1, kRate, 0, kFrames, 0, 0, 0, 0, kHeight << 16 | kWidth}));
    std::string format = Chunk("strf", Words({40, kWidth, kHeight, 24 << 16 | 1}) + "MJPG" + Words({0, 0, 0, 0, 0}));
    return Chunk("RIFF", "AVI " + Chunk("LIST", "hdrl" + file + Chunk("LIST", "strl" + stream + format)) +
                             Chunk("LIST", "movi" + frames));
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

}  // namespace

void MakeMedia(const Shelf& shelf) {
    // One of each kind for every source that the media lists can filter by.
    constexpr const char* kOwners[] = {"/Workspaces/studio", "/Workspaces/studio/users/host",
                                       "/Workspaces/studio/users/user", "/Teams/atrium", "/GlobalResources/Tools"};
    uint64_t seed = 10;
    for (std::string owner : kOwners) {
        shelf.Put(owner + "/images/Hills.jpg", PaintLandscape(++seed, 480, 270).EncodeJpeg(90));
        shelf.Put(owner + "/screenshots/Arcade.jpg", PaintArcade(++seed, 480, 270).EncodeJpeg(90));
        shelf.Put(owner + "/videos/Sunrise.avi", AsBytes(SunriseVideo(++seed)));
        shelf.Put(owner + "/videos/Sunrise.jpg", PaintLandscape(seed, 192, 108).EncodeJpeg(90));
    }
    for (int page = 1; page <= 3; ++page) {
        shelf.Put(fmt::format("/Workspaces/studio/slideshows/A Day/{}.jpg", page),
                  PaintLandscape(0, 480, 270, float(page) / 4).EncodeJpeg(90));
    }
    shelf.Put("/GlobalResources/Tools/music/Morning.wav", AsBytes(Tune({0, 4, 7, 11, 12, 11, 7, 4})));
    shelf.Put("/GlobalResources/Tools/music/Evening.wav", AsBytes(Tune({-3, 0, 4, 7, 9, 7, 4, 0})));
}

}  // namespace atrium::demo
