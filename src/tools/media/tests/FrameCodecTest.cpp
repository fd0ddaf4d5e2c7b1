/*
 * Follows a shared page's picture from the sender to the viewer: it is cut into chunks with a
 * header, put together again, unpacked if need be and decoded into a texture. The first tests call
 * each stage by itself, with hand-made messages for what a peer might get wrong. The fixture then
 * joins an encoder to a decoder through the encoder's event, with no network between them, and the
 * remaining tests run time forward to see what is sent and shown. Decoding happens on a worker, so
 * a texture is read only after the stage has run.
 */
#include <gtest/gtest.h>

#include "platform/browser/StandIn.h"
#include "platform/browser/WebSurface.h"
#include "platform/graphics/Texture.h"
#include "tests/stage/Stage.h"
#include "tools/media/webview/WebViewDecoder.h"
#include "tools/media/webview/WebViewEncoder.h"

namespace atrium::media {
namespace {

using namespace test;
using Chunk = WebViewFrameChunk;

// JPEG loses detail, so the tests on decoded colours compare with a threshold and not for
// equality.
Bytes Jpeg(int width, int height, Color color) {
    return graphics::Image::Filled(width, height, color).EncodeJpeg(90);
}

/// A message as a peer might write it, whatever it says.
Bytes Message(int32_t label, int32_t id, int32_t total, int32_t offset, ByteView payload = {}) {
    // Cut writes a proper header, of which only the header is kept. It is given at least one byte
    // to cut, because total may be zero or negative here.
    Bytes message = Chunk::Cut(Bytes(size_t(std::max(total, 1))), id, false, label)[0];
    message.resize(Chunk::kHeaderSize);
    // Overwrites the total at bytes 8 to 11 and the offset at bytes 12 to 15, lowest byte first.
    // The cast to unsigned lets negative values through: -5 becomes FB FF FF FF.
    for (auto [at, value] : {std::pair{8, total}, {12, offset}}) {
        for (int byte = 0; byte < 4; ++byte) message[size_t(at + byte)] = uint8_t(uint32_t(value) >> (8 * byte));
    }
    message.insert(message.end(), payload.begin(), payload.end());
    return message;
}

// The number of pieces is length / 8096 + 1, rounded down before the addition. 20000 gives 2 + 1
// with 3808 bytes in the last; 8096 gives 1 + 1, the last being empty; 1 gives a single piece.
TEST(FrameChunks, APictureGoesInPiecesOf8096BytesAndOneMore) {
    struct Case {
        size_t length;
        std::vector<size_t> payloads;
    };
    for (const Case& test : {Case{20000, {8096, 8096, 3808}}, Case{8096, {8096, 0}}, Case{1, {1}}}) {
        Bytes picture(test.length);
        for (size_t i = 0; i < picture.size(); ++i) picture[i] = uint8_t(i * 7);
        std::vector<Bytes> messages = Chunk::Cut(picture, 1024, true);
        ASSERT_EQ(messages.size(), test.payloads.size()) << test.length;
        for (size_t k = 0; k < messages.size(); ++k) {
            // 8113 is the 17 bytes of the header and a full payload of 8096.
            EXPECT_LE(messages[k].size(), 8113u);
            std::optional<Chunk> chunk = Chunk::Read(messages[k]);
            ASSERT_TRUE(chunk);
            EXPECT_EQ(chunk->label, 1001);
            EXPECT_EQ(chunk->frameId, 1024);
            EXPECT_EQ(chunk->totalLength, int32_t(test.length));
            // For the picture of exactly 8096 bytes the empty last piece has an offset equal to
            // the total length.
            EXPECT_EQ(chunk->offset, int32_t(k * 8096));
            EXPECT_TRUE(chunk->isGzip);
            EXPECT_EQ(chunk->payload.size(), test.payloads[k]);
        }
    }
    // The second piece is taken because its offset is not zero. In hex the numbers are 1001 = 3E9,
    // 20000 = 4E20 and 8096 = 1FA0.
    Bytes first = Chunk::Cut(Bytes(20000), 3, false)[1];
    EXPECT_EQ((std::vector<uint8_t>(first.begin(), first.begin() + 17)),
              (std::vector<uint8_t>{0xE9, 3, 0, 0, 3, 0, 0, 0, 0x20, 0x4E, 0, 0, 0xA0, 0x1F, 0, 0, 0}))
        << "little-endian: 1001, the id, 20000, 8096, no gzip";
}

TEST(FrameChunks, APictureComesTogetherInAnyOrderAndWhatDoesNotFitIsDropped) {
    Bytes picture = Jpeg(64, 48, kRed);
    // Cut at 100 bytes and not at 8096, so that even this small JPEG makes several pieces.
    std::vector<Bytes> messages = Chunk::Cut(picture, 7, false, 1001, 100);
    WebViewFrameAssembly assembly;
    // Goes from the last piece down to the second and holds back the first, so the picture stays
    // incomplete through all the checks that follow.
    for (size_t k = messages.size() - 1; k > 0; --k) EXPECT_FALSE(assembly.Take(messages[k], true));
    EXPECT_FALSE(assembly.Take(Message(2001, 7, int32_t(picture.size()), 0, picture), true)) << "another label";
    EXPECT_FALSE(assembly.Take(ByteView(messages[0]).first(16), true)) << "shorter than the header";
    // A peer's lengths are checked before anything is kept for them.
    for (auto [total, offset] : {std::pair{0, 0},
                                 {-5, 0},
                                 {Chunk::kMaxLength + 1, 0},
                                 {int32_t(picture.size()), -1},
                                 {int32_t(picture.size()), int32_t(picture.size())}}) {
        EXPECT_FALSE(assembly.Take(Message(1001, 7, total, offset, ByteView(picture).first(1)), true));
        // Each message breaks one bound: a total of zero, below zero or above the limit, or an
        // offset before the start or at the end. The picture under way must not be given up for
        // them.
        EXPECT_EQ(assembly.FrameId(), 7);
    }
    // The missing piece completes the picture, which also shows that the refused messages did not
    // disturb the pieces already held.
    std::optional<WebViewFrameAssembly::Picture> whole = assembly.Take(messages[0], true);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->bytes, picture);
    std::string why;
    std::optional<graphics::Image> image = DecodeWebViewFrame(*whole, why);
    ASSERT_TRUE(image) << why;
    EXPECT_EQ(image->width, 64);

    EXPECT_FALSE(assembly.Take(messages[0], true)) << "the same piece again overshoots the picture";
    WebViewFrameAssembly late;
    // Starts at the third piece, like a viewer who missed the first two. The pieces of id 8 then
    // begin a new picture, and nothing of id 7 may count towards it.
    for (size_t k = 2; k < messages.size(); ++k) EXPECT_FALSE(late.Take(messages[k], true));
    std::vector<Bytes> next = Chunk::Cut(picture, 8, false, 1001, 100);
    for (size_t k = 0; k + 1 < next.size(); ++k) EXPECT_FALSE(late.Take(next[k], true));
    EXPECT_TRUE(late.Take(next.back(), true)) << "one who comes in the middle of a picture takes the next whole";
    // False tells Take that the decoder is busy; it then returns nothing even for a piece that
    // completes its picture.
    EXPECT_FALSE(late.Take(Chunk::Cut(picture, 9, false)[0], false)) << "complete while another is decoded";
}

TEST(FrameChunks, APictureThatIsNoneOrTooLargeIsDropped) {
    Bytes broken = Jpeg(64, 48, kRed);
    // Half the data still begins like a JPEG, so it is the decoding that has to fail.
    broken.resize(broken.size() / 2);
    struct Case {
        const char* what;
        WebViewFrameAssembly::Picture picture;
        std::string why;
    };
    // The first case packs one byte more than the limit. Zeros pack very small, so the limit has
    // to hold for the unpacked size. The size bound refuses 8 x 8 itself, while the 16 x 16
    // picture at the end passes.
    const Case cases[] = {
        {"a gzip that unpacks to more than 32 MiB",
         {.bytes = Gzip(Bytes(size_t(Chunk::kMaxLength) + 1)), .isGzip = true},
         "larger than 32 MiB"},
        {"no gzip", {.bytes = Jpeg(64, 48, kRed), .isGzip = true}, "does not unpack"},
        {"no JPEG", {.bytes = graphics::Image::Filled(64, 48, kRed).EncodePng()}, "no JPEG"},
        {"a broken JPEG", {.bytes = broken}, ""},
        {"eight pixels wide", {.bytes = Jpeg(8, 8, kRed)}, "texture is smaller than 8 x 8, wrong data"},
    };
    for (const Case& test : cases) {
        std::string why;
        EXPECT_FALSE(DecodeWebViewFrame(test.picture, why)) << test.what;
        EXPECT_NE(why.find(test.why), std::string::npos) << test.what << ": " << why;
    }
    // The counterpart to the cases above: a good JPEG in a gzip is accepted, so the flag alone
    // does not cause a refusal.
    std::string why;
    EXPECT_TRUE(DecodeWebViewFrame({.bytes = Gzip(Jpeg(16, 16, kRed)), .isGzip = true}, why)) << why;
}

/// A page to share, an encoder, and a decoder that hears it directly.
class Codec : public testing::Test {
protected:
    Codec() {
        Provide<browser::IBrowser>(std::make_shared<browser::StandInBrowser>());
        scene::Node& panel = scene::Node::Create("Panel");
        surface = browser::AddWebSurface(panel, "Page", {0.4f, 0.3f});
        // With 100 pixels to the unit, a surface of 0.4 x 0.3 gives a page of 40 x 30 pixels.
        surface->resolution = 100;
        encoder = panel.Add<WebViewEncoder>();
        decoder = scene::Node::Create("Viewer").Add<WebViewDecoder>();
        // Each message is noted before it is handed on. The result of Read is used unchecked, so
        // whatever the encoder raises must have a readable header.
        encoder->OnDataByteReadyEvent.Add([this](ByteView message) {
            sizes.push_back(message.size());
            ids.push_back(Chunk::Read(message)->frameId);
            decoder->Action_ProcessImageData(message);
        });
        decoder->OnReceivedTexture2D.Add([this](const auto&) { ++shown; });
        stage.Step();
        surface->Page()->LoadHtml("<body style='background:#00ff00'></body>");
    }

    // Declared first, so the stage exists before the constructor's body creates nodes on it.
    Stage stage;
    Ref<browser::WebSurface> surface;
    Ref<WebViewEncoder> encoder;
    Ref<WebViewDecoder> decoder;
    std::vector<size_t> sizes;
    std::vector<int32_t> ids;
    int shown = 0;
};

TEST_F(Codec, ThePageGoesOutTwentyTimesASecondAtMostAndComesBackOnAWorker) {
    stage.Run(1s);
    ASSERT_TRUE(decoder->ReceivedTexture());
    EXPECT_EQ(decoder->ReceivedTexture()->name, "WebViewStreamTexture");
    EXPECT_EQ(decoder->ReceivedTexture()->Width(), 40);
    EXPECT_GT(decoder->ReceivedTexture()->GetPixel(20, 15).g, 0.9f);
    // One second at 20 pictures a second allows 20 at most. The lower bound is loose, because the
    // encoder waits for one picture to finish before it takes the next.
    EXPECT_LE(shown, 20);
    EXPECT_GE(shown, 5) << "one picture at a time, each 50 ms after it was asked for";
    EXPECT_TRUE(std::ranges::all_of(sizes, [](size_t size) { return size <= 8113; }));

    surface->Resize({0.8f, 0.3f});
    // 0.8 units at 100 pixels each make the expected width of 80.
    stage.Run(0.3s);
    EXPECT_EQ(decoder->ReceivedTexture()->Width(), 80) << "each capture takes the page's size of its time";
}

TEST_F(Codec, IdsWrapAndNothingGoesWithoutARateOrACapture) {
    encoder->maxID = 2;
    stage.Run(1.5s);
    ASSERT_GE(ids.size(), 5u);
    // maxID is itself used as an id, so the ids run 0, 1, 2 and start over. There is one entry for
    // each message, so the sequence also needs each small picture to fit in a single piece.
    EXPECT_EQ((std::vector<int32_t>(ids.begin(), ids.begin() + 5)), (std::vector<int32_t>{0, 1, 2, 0, 1}));

    // The order matters: each step first undoes what the one before it changed, so that just one
    // reason holds the stream back at a time.
    const std::function<void()> stops[] = {[&] { encoder->StreamFPS = 0; },
                                           [&] {
                                               encoder->StreamFPS = 20;
                                               encoder->captureMode = WebViewEncoder::CaptureMode::MainCamera;
                                           },
                                           [&] {
                                               encoder->captureMode = WebViewEncoder::CaptureMode::RenderCamera;
                                               encoder->SetEnabled(false);
                                           }};
    for (const auto& stop : stops) {
        stop();
        // Lets a picture that was already under way go out before the messages are counted.
        stage.Run(0.2s);
        size_t sent = ids.size();
        stage.Run(0.5s);
        EXPECT_EQ(ids.size(), sent);
    }
}

TEST_F(Codec, AViewerDropsAWrongPictureAndShowsTheNext) {
    // With the encoder off, the decoder hears only the messages made here by hand.
    encoder->SetEnabled(false);
    stage.Step();
    for (const Bytes& message : Chunk::Cut(Jpeg(8, 8, kRed), 1, false)) decoder->Action_ProcessImageData(message);
    stage.Run(0.1s);
    EXPECT_TRUE(stage.log.Has("texture is smaller than 8 x 8, wrong data"));
    // A failed picture must leave the decoder ready again, or the good one that follows would be
    // dropped as well.
    EXPECT_TRUE(decoder->ReadyToGetFrame());
    for (const Bytes& message : Chunk::Cut(Jpeg(32, 16, kBlue), 2, false)) decoder->Action_ProcessImageData(message);
    stage.Run(0.1s);
    ASSERT_TRUE(decoder->ReceivedTexture());
    EXPECT_GT(decoder->ReceivedTexture()->GetPixel(5, 5).b, 0.9f);
    decoder->SetEnabled(false);
    for (const Bytes& message : Chunk::Cut(Jpeg(32, 16, kRed), 3, false)) decoder->Action_ProcessImageData(message);
    stage.Run(0.1s);
    EXPECT_GT(decoder->ReceivedTexture()->GetPixel(5, 5).b, 0.9f) << "a viewer that is off shows nothing new";
}

}  // namespace
}  // namespace atrium::media
