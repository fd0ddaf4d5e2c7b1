/*
 * Sends JPEG frames through StreamWriter to a simulated back end, fetches them with StreamReader,
 * and then checks when a WebStream viewer downloads at all. The fixture logs a client in and hooks
 * into its requests, where it counts uploads and downloads and can refuse an upload. Tests compare
 * these counts with what was shown, since a needless download would not be visible in the picture.
 * The sampled hash is checked by itself at the end.
 */
#include <gmock/gmock.h>

#include "foundation/api/ApiV2.h"
#include "foundation/api/IConnectivity.h"
#include "foundation/core/encryption/AES.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/model/media/MediaNode.h"
#include "foundation/model/user/LoggedInIds.h"
#include "foundation/session/SessionManager.h"
#include "platform/base/Text.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture.h"
#include "tests/harness/Simulation.h"
#include "tools/media/mirrors/WebStream.h"
#include "tools/media/streaming/StreamReader.h"
#include "tools/media/streaming/StreamWriter.h"
#include "tools/media/webdisplay/WebDisplayStream.h"
#include "tools/media/webdisplay/WebFaces.h"

namespace atrium::media {
namespace {

using namespace test;
using graphics::Image;
using graphics::Texture;

// Stands in for the platform's answer, so that the API code finds itself online.
struct Online : api::IConnectivity {
    bool IsConnected() override { return true; }
};

/// One client of the real back end, logged in to the studio, outside its room.
class Streams : public testing::Test {
protected:
    Streams() {
        // An empty result lets the request go on to the simulated server. Counting comes before
        // the refusal, so a refused upload counts too.
        sim.intercept = [this](const net::Request& request) -> std::optional<net::Response> {
            if (Contains(request.url, "/browser/stream")) ++uploads;
            if (Contains(request.url, "/streams/")) ++downloads;
            if (refusal && Contains(request.url, "/browser/stream")) return net::Response{refusal, "Too large"};
            return {};
        };
        // The scene has no content, so nothing but the test itself makes requests for streams.
        client = &sim.Launch("host", {.scene = "Bare", .prepare = [] {
                                          scene::RegisterScene("Bare", [](scene::Node&) {});
                                          RegisterWebDisplays();
                                      }});
        client->Use();
        Provide<api::IConnectivity>(std::make_shared<Online>());
        api::ApiV2::Current() = std::make_shared<api::ApiV2>();
        sim.Run(0.3s);
        // The login has to be through before the tests send anything. The workspace set next must
        // be the one in Address, or the readers would look in another directory than the writer
        // fills.
        sim.Await(api::Gateway().AuthUser("host", core::AES().EncryptString(sim.PinOf("host")), "PC", false, {}, {}));
        model::LoggedInIds::Current().LoggedInWorkspaceId = "studio";
        session::SessionManager::Current().AccountObject.emplace().room = "studio";
    }

    /// Uploads a frame under the name, and says how it ended.
    std::string Upload(const std::string& name, Bytes jpeg) {
        // The outcome stays "nothing" if neither callback is called, which no test accepts.
        std::string outcome = "nothing";
        StreamWriter writer(WebDisplayStream::UploadDirectory, name);
        sim.Await(writer.UploadData(
            std::move(jpeg), [&] { outcome = "uploaded"; },
            [&](const std::string& error) { outcome = "error: " + error; }));
        return outcome;
    }
    /// What a download of the name gives: the texture, or null.
    std::shared_ptr<Texture> Download(StreamReader& reader) {
        // The outer optional tells whether an answer came, the inner pointer whether it was a
        // picture. Running out of the 20 s also gives null, so the failure tests look at the log
        // where the reason matters.
        std::optional<std::shared_ptr<Texture>> result;
        reader.DownloadTexture([&](const std::shared_ptr<Texture>& texture) { result = texture; },
                               [&] { result = nullptr; });
        sim.RunUntil([&] { return result.has_value(); }, 20s);
        return result.value_or(nullptr);
    }
    static std::string Address(const std::string& name) {
        return model::AppConfig::StorageUrl() + "/Workspaces/studio/streams/" + name;
    }
    static Bytes Frame(int width, int height, Color color) { return Image::Filled(width, height, color).EncodeJpeg(); }

    Simulation sim;
    Client* client = nullptr;
    int refusal = 0, uploads = 0, downloads = 0;
};

TEST_F(Streams, AFrameGoesUpAndComesDownIntoOneTextureForEachSize) {
    ASSERT_EQ(Upload("7_webstream.jpg", Frame(64, 36, kRed)), "uploaded");
    StreamReader reader(Address("7_webstream.jpg"));
    const std::shared_ptr<Texture> first = Download(reader);
    ASSERT_TRUE(first);
    EXPECT_EQ(std::pair(first->Width(), first->Height()), std::pair(64, 36));
    // JPEG loses some colour, so the pixel is compared with a margin.
    EXPECT_GT(first->GetPixel(3, 3).r, 0.9f);

    ASSERT_EQ(Upload("7_webstream.jpg", Frame(64, 36, kBlue)), "uploaded");
    // A frame of the same size is written into the texture that is already there: the pointer
    // stays and its pixels turn blue, so a material that holds it needs no update.
    EXPECT_EQ(Download(reader), first);
    EXPECT_GT(first->GetPixel(3, 3).b, 0.9f);
    ASSERT_EQ(Upload("7_webstream.jpg", Frame(32, 32, kGreen)), "uploaded");
    const std::shared_ptr<Texture> resized = Download(reader);
    ASSERT_TRUE(resized && resized != first);
    // Two downloads at 64x36 made one texture; only the change to 32x32 made another.
    EXPECT_EQ(client->log.Count("[StreamReader] Created new texture 64x36"), 1);
    EXPECT_EQ(client->log.Count("[StreamReader] Created new texture 32x32"), 1);
}

TEST_F(Streams, WhatGoesWrongEndsInTheFailureWithItsReason) {
    // The server refuses: no viewer may hear of the frame.
    refusal = 413;
    EXPECT_THAT(Upload("7_webstream.jpg", Frame(8, 8, kRed)), testing::StartsWith("error: 413"));
    refusal = 0;
    // An empty frame and a missing workspace fail before a request is sent, which is why the count
    // below stays at the one refused upload.
    EXPECT_EQ(Upload("7_webstream.jpg", {}), "error: null or empty data");
    model::LoggedInIds::Current().LoggedInWorkspaceId.clear();
    EXPECT_EQ(Upload("7_webstream.jpg", Frame(8, 8, kRed)), "error: no workspace id");
    EXPECT_EQ(uploads, 1);

    StreamReader missing(Address("none.jpg"));
    EXPECT_FALSE(Download(missing));
    EXPECT_TRUE(client->log.Has("[StreamReader] Download error: HttpStatus"));
    // An answer without a body and a body that is no picture both arrive as successful downloads,
    // so the reader itself has to turn them into failures.
    sim.Store("/Workspaces/studio/streams/empty.jpg", {});
    StreamReader empty(Address("empty.jpg"));
    EXPECT_FALSE(Download(empty));
    EXPECT_TRUE(client->log.Has("[StreamReader] Download returned null/empty result from"));
    sim.Store("/Workspaces/studio/streams/broken.jpg", AsBytes("not a picture"));
    StreamReader broken(Address("broken.jpg"));
    EXPECT_FALSE(Download(broken));
    StreamReader nowhere("");
    EXPECT_FALSE(Download(nowhere));
}

TEST_F(Streams, AViewerDownloadsOnlyInViewAndOnceMoreForAnAnnouncementThatCameMeanwhile) {
    ASSERT_EQ(Upload("7_webstream.jpg", Frame(64, 36, kRed)), "uploaded");
    auto& camera = scene::Node::Create("Camera").Add<graphics::Camera>();
    // The viewer judges its view by the camera with this tag. From z = -2 a screen at 0 is in
    // front of it and one at -10 behind it.
    camera.GetNode().tag = "MainCamera";
    camera.GetNode().SetLocalPosition({0, 0, -2});
    scene::Node& screen = scene::Node::Create("Screen");
    WebStream& viewer = AddWebStreamFace(screen, {0.8f, 0.45f});

    // A peer's node that leads elsewhere in the storage makes no reader.
    for (const char* path : {"0:../avatars/x.jpg", "0:a/b.jpg", "0:%2e%2e.jpg", "0:x.jpg?y", "0:x\\y.jpg"}) {
        viewer.Init(std::make_shared<model::WebNode>(path, model::MediaType::WebStream));
        EXPECT_FALSE(viewer.Reader()) << path;
    }
    viewer.Init(std::make_shared<model::WebNode>("0:7_webstream.jpg", model::MediaType::WebStream));
    ASSERT_TRUE(viewer.Reader());
    ASSERT_TRUE(sim.RunUntil([&] { return viewer.ShownTexture() && !viewer.IsReading(); }));
    EXPECT_EQ(downloads, 1);

    // Out of view, announcements bring nothing; back in view, the latest frame comes at once.
    screen.SetLocalPosition({0, 0, -10});
    // Gives the viewer time to notice that it is out of view before the announcements come.
    sim.Run(0.3s);
    for (int i = 0; i < 3; ++i) viewer.UpdateStream();
    sim.Run(0.5s);
    EXPECT_EQ(downloads, 1);
    screen.SetLocalPosition({0, 0, 0});
    sim.Run(0.3s);
    // Three missed announcements make one download, from 1 to 2, as only the latest frame is of
    // use.
    EXPECT_EQ(downloads, 2);

    // Several announcements during a download: one more download once it is over, with the frame after them.
    ASSERT_TRUE(sim.RunUntil([&] { return !viewer.IsReading(); }));
    viewer.UpdateStream();
    // The rest of the case means nothing unless a download is under way here.
    ASSERT_TRUE(viewer.IsReading());
    ASSERT_EQ(Upload("7_webstream.jpg", Frame(64, 36, kBlue)), "uploaded");
    viewer.UpdateStream();
    viewer.UpdateStream();
    // The third download is the one just begun, the fourth stands for both announcements together.
    // The extra half second would bring a fifth to light.
    ASSERT_TRUE(sim.RunUntil([&] { return downloads == 4 && !viewer.IsReading(); }));
    sim.Run(0.5s);
    EXPECT_EQ(downloads, 4);
    EXPECT_GT(viewer.ShownTexture()->GetPixel(3, 3).b, 0.9f);

    // Hidden, a frame that arrives is dropped and the screen stays empty.
    viewer.UpdateStream({}, true);
    // Hiding comes straight after the announcement, so the frame has no time to arrive first.
    viewer.Hide();
    sim.Run(0.5s);
    EXPECT_FALSE(viewer.ShownTexture());
    EXPECT_FALSE(viewer.target->IsEnabled());
}

// For 256,000 bytes the step is 256,000 / 256 = 1000: a change at 1001 goes unnoticed and one at
// 1000 does not. In 100 bytes even the last one counts. No bytes at all give 0.
TEST(StreamHash, SamplesAboutEveryTwoHundredAndFiftySixthByte) {
    EXPECT_EQ(WebDisplayStream::ComputeSampledHash({}), 0u);
    Bytes small(100, 7), large(256 * 1000, 7);
    const uint32_t smallHash = WebDisplayStream::ComputeSampledHash(small);
    small[99] = 8;
    EXPECT_NE(WebDisplayStream::ComputeSampledHash(small), smallHash);
    const uint32_t largeHash = WebDisplayStream::ComputeSampledHash(large);
    large[1001] = 8;
    EXPECT_EQ(WebDisplayStream::ComputeSampledHash(large), largeHash);
    large[1000] = 8;
    EXPECT_NE(WebDisplayStream::ComputeSampledHash(large), largeHash);
}

}  // namespace
}  // namespace atrium::media
