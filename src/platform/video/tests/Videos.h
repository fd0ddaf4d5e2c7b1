/*
 * Writes short clips, keeps their bytes in an in-memory server and gives the tests a stage to run
 * movies on. As the number of a frame can be read back from the texture, a test can compare the
 * frame that is shown with the one that the movie claims. The Videos constructor provides the
 * server and fills it before a test makes its movie.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "platform/base/Slot.h"
#include "platform/graphics/Texture.h"
#include "platform/net/Http.h"
#include "platform/video/FrameCode.h"
#include "platform/video/Movie.h"
#include "platform/video/Writer.h"
#include "tests/stage/Stage.h"

// What the tests of videos share: a made clip whose frames show their code, and a web server of files.
namespace atrium::video {

using namespace std::chrono_literals;

inline constexpr int kWidth = 160;
// No multiple of 16 on purpose of the checks on frame size: the decoded frame has 96 rows, six
// more than the picture.
inline constexpr int kHeight = 90;

/// Each frame shows its code in its lowest rows.
inline void PaintCode(int64_t frame, std::span<uint8_t> rgba) {
    // Rows run from the top here, so the lowest come last; in a texture the same band begins at
    // row 0.
    const size_t row = kWidth * 4;
    for (int y = kHeight - FrameCodeRows(kHeight); y < kHeight; ++y)
        PaintFrameCodeRow(frame, rgba.subspan(y * row, row));
}

// Takes the size of the picture, not of the texture, which may have more rows.
inline int64_t ReadIndex(const graphics::Texture& picture) {
    return ReadFrameCode(picture, kWidth, kHeight);
}

/// A web server of files that serves ranges and downloads, and keeps the requests.
class Files final : public net::IHttp {
public:
    std::map<std::string, Bytes> files;
    /// Never answered.
    std::set<std::string> silent;
    std::vector<net::Request> requests;

    Task<net::Response> Send(net::Request request) override {
        // Kept before the first wait, so that requests which fail or are never answered count too.
        requests.push_back(request);
        co_await Frames(1);
        if (silent.contains(request.url)) co_await Until([] { return false; });
        auto found = files.find(request.url);
        if (found == files.end()) co_return net::Response{.status = 404};
        const Bytes& file = found->second;
        size_t first = 0, last = 0;
        // Both ends must be given: "bytes=100-" yields one number and is answered with the whole
        // file.
        if (std::sscanf(request.headers.Get("Range").c_str(), "bytes=%zu-%zu", &first, &last) != 2) {
            // As every port does, a download goes to its file.
            if (!request.downloadTo.empty()) WriteFile(request.downloadTo, file);
            co_return net::Response{.status = 200,
                                    .body = request.downloadTo.empty() ? std::string(file.begin(), file.end()) : ""};
        }
        // Also catches an empty file, for which size() - 1 below would wrap around.
        if (first >= file.size()) co_return net::Response{.status = 416};
        // Asked for bytes 0 to 1048575 of a file of 5000, it sends 0 to 4999 and says "bytes
        // 0-4999/5000".
        last = std::min(last, file.size() - 1);
        net::Response response{.status = 206, .body = std::string(file.begin() + first, file.begin() + last + 1)};
        response.headers.Set("Content-Range", fmt::format("bytes {}-{}/{}", first, last, file.size()));
        co_return response;
    }
};

class Videos : public testing::Test {
public:
    Videos() {
        Provide<net::IHttp>(files);
        Path path = stage.folder / "clock.mp4";
        WriteVideo(path, {.width = kWidth,
                          .height = kHeight,
                          .frameRate = 30,
                          .seconds = 4,
                          .paint = &PaintCode,
                          .sound = [](int64_t first, std::span<float> stereo) {
                              for (size_t i = 0; i < stereo.size(); ++i) {
                                  // The phase comes from the sample's place in the clip, so the
                                  // tone runs on without a break from one call to the next.
                                  stereo[i] = 0.5f * std::sin(float(first + int64_t(i / 2)) * 0.05f);
                              }
                          }});
        files->files["https://site/clock.mp4"] = *ReadFile(path);
        files->files["https://site/broken.mp4"] = Bytes(5000, 7);
        WriteVideo(path, {.width = kWidth, .height = kHeight, .seconds = 2, .withSound = false, .paint = &PaintCode});
        files->files["https://site/silent.mp4"] = *ReadFile(path);
        // It breaks off within its index.
        files->files["https://site/cut.mp4"] = files->files["https://site/silent.mp4"];
        files->files["https://site/cut.mp4"].resize(600);
    }

    /// Runs until the movie tells of the event.
    bool RunUntil(Movie& movie, MovieEvent wanted, test::Duration limit = 10s) {
        // Starts afresh with each call, so an event told earlier does not count. The callback
        // refers to this variable; the listener, declared after it, is destroyed before it.
        bool told = false;
        Object listener;
        movie.OnEvent.Add(&listener, [&](MovieEvent event) { told = told || event == wanted; });
        return stage.RunUntil(
            [&] {
                // The stage does not drive a bare movie, so each check moves it on by one frame's
                // time.
                movie.Update(float(stage.frameSeconds));
                return told;
            },
            limit);
    }

    test::Stage stage;
    std::shared_ptr<Files> files = std::make_shared<Files>();
};

}  // namespace atrium::video
