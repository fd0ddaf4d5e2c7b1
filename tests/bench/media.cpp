// The media list of 200 pictures as a user opens it: the main thread's longest frame, a 90th of a second apart, from
// the press until the thumbnails of the tiles in view have come and shown; the first time, when the pool of tiles
// grows, and again.

#include <chrono>
#include <thread>

#include "app/scenes/Register.h"
#include "foundation/api/ApiV2.h"
#include "foundation/session/SessionManager.h"
#include "platform/base/App.h"
#include "platform/base/Clock.h"
#include "platform/base/Json.h"
#include "platform/base/Slot.h"
#include "platform/graphics/Image.h"
#include "platform/net/Http.h"
#include "tests/bench/support/Bench.h"
#include "tests/stage/TemporaryFolder.h"
#include "tools/media/list/CoverflowSpawner.h"
#include "tools/media/list/MediaList.h"
#include "tools/media/list/MediaListPrefab.h"
#include "tools/media/list/MediaNodeElement.h"

using namespace atrium;

namespace {

constexpr int kPictures = 200, kRounds = 3;
constexpr double kFrameSeconds = 1.0 / 90, kAnswerSeconds = 0.05;

/// The back end's list of pictures, and their thumbnails of three shapes, made beforehand: answering costs nothing.
class Storage final : public net::IHttp {
public:
    Storage() {
        Value::Array records;
        for (int i = 0; i < kPictures; ++i) {
            const std::string path = fmt::format("Workspaces/bench/images/{:03}.jpg", i);
            records.push_back(Value::Map{{"uid", fmt::format("{:035}", i)},
                                         {"type", "image"},
                                         {"name", fmt::format("Picture {:03}.jpg", i)},
                                         {"path", path},
                                         {"fullPath", path},
                                         {"thumbUri", path},
                                         {"mime", "image/jpeg"},
                                         {"filesize", 100000},
                                         {"lastModified", 1700000000}});
        }
        _list = WriteJson(
            Value::Map{{"statusCode", 200}, {"data", Value::Map{{"option", "all"}, {"ImageNodes", records}}}});
        for (const auto& [width, height] : {std::pair(240, 160), std::pair(240, 320), std::pair(240, 240)})
            _thumbnails.push_back(std::string(AsText(graphics::Image::Filled(width, height, kWhite).EncodeAstc())));
    }

    Task<net::Response> Send(net::Request request) override {
        const bool isList = request.url.find("/images/get/") != std::string::npos;
        const std::string body = isList ? _list : _thumbnails[_answered++ % _thumbnails.size()];
        co_await Seconds(kAnswerSeconds);
        co_return net::Response{200, body};
    }

private:
    std::string _list;
    std::vector<std::string> _thumbnails;
    size_t _answered = 0;
};

bool ShowsThumbnails(const media::MediaList& list) {
    if (int(list.ElementList().size()) < kPictures) return false;
    for (const auto& tile : list.ElementList()) {
        if (tile->GetNode().IsActive() && !tile->quad->GetPropertyBlock().GetTexture("_MainTex")) return false;
    }
    return true;
}

struct Opening {
    double first = 0, again = 0;
};

/// The longest frames of a first opening and of a second, each until the thumbnails show.
Opening Open() {
    test::TemporaryFolder folder;
    auto clock = std::make_shared<VirtualClock>();
    App app({.clock = clock, .dataFolder = folder.Get(), .printLog = false});
    Provide<net::IHttp>(std::make_shared<Storage>());
    scenes::Register();
    session::SessionManager::Current().AccountObject =
        model::AccountObject{.room = "bench", .credentials = {"bench", "bench"}};
    api::ApiV2::Current() = std::make_shared<api::ApiV2>();
    scene::Node& stand = scene::Node::Create("Stand");
    media::CoverflowSpawner& spawner = media::AddCoverflowSpawner(stand);
    // The list is made, and put away, before anybody opens it.
    for (int frame = 0; frame < int(3 / kFrameSeconds); ++frame) {
        clock->Advance(kFrameSeconds);
        app.Step();
    }

    const auto longestFrame = [&] {
        spawner.ShowMediaList(media::CoverflowSpawnerType::GenericStorageImages, {}, "images");
        const Ref<media::MediaList> list = media::CoverflowSpawner::SharedList();
        double longest = 0;
        auto due = std::chrono::steady_clock::now();
        for (int frame = 0; frame < int(10 / kFrameSeconds) && !ShowsThumbnails(*list); ++frame) {
            due += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(kFrameSeconds));
            std::this_thread::sleep_until(due);
            clock->Advance(kFrameSeconds);
            const auto start = std::chrono::steady_clock::now();
            app.Step();
            longest =
                std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        if (!ShowsThumbnails(*list)) {
            int active = 0, textured = 0;
            for (const auto& tile : list->ElementList()) {
                active += tile->GetNode().IsActive();
                textured += bool(tile->Texture());
            }
            fmt::print(stderr, "tiles {} active {} textured {}\n", list->ElementList().size(), active, textured);
            throw std::runtime_error("The thumbnails did not come");
        }
        return longest;
    };
    Opening opening;
    opening.first = longestFrame();
    spawner.HideMediaList();
    app.Step();
    opening.again = longestFrame();
    return opening;
}

}  // namespace

int main() {
    // A busy spell of the machine lengthens a frame: the lowest of several rounds counts.
    Opening best{1e9, 1e9};
    for (int round = 0; round < kRounds; ++round) {
        const Opening opening = Open();
        best.first = std::min(best.first, opening.first);
        best.again = std::min(best.again, opening.again);
    }
    bench::Report("media.list_open_ms", best.first * 1e3, "ms");
    bench::Report("media.list_reopen_ms", best.again * 1e3, "ms");
}
