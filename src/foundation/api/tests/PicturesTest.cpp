/*
 * Follows pictures from the storage request through decoding, compression and the disk cache to
 * the finished texture, including answers and cached copies that are no pictures. Png and RedAstc
 * make the files that the scripted back end serves, and Load fetches them through ApiV2. Whether a
 * picture came from the cache is read from the record of requests: TakeCalls empties it, so a load
 * that leaves it empty was not a download. The graphics context is shared by the process, which
 * makes the test without ASTC depend on running before the context exists.
 */
#include "foundation/api/harness/APIV2Test.h"
#include "foundation/api/pictures/ZarnPictureInformationProvider.h"
#include "foundation/api/tests/ScriptedBackEnd.h"
#include "platform/base/Random.h"
#include "platform/graphics/Rendering.h"

namespace atrium::api {
namespace {

using namespace test;
using graphics::Image;
using enum ImageCompressionEnum;

/// Noise, so that the file is large enough to be cached.
std::string Png(int width, int height) {
    Image image = Image::Filled(width, height, kWhite);
    // The fixed seed gives the same file for the same size, so the harness test can compare an
    // upload with a second Png(8, 4).
    Random random(1);
    for (uint8_t& byte : image.pixels) byte = uint8_t(random.Next());
    return std::string(AsText(image.EncodePng()));
}

/// All red, in blocks of one colour.
std::string RedAstc(int blockWidth = 6, int blockHeight = 6, int width = 6, int height = 6) {
    graphics::Blocks blocks{width, height, blockWidth, blockHeight};
    const Bytes red = *FromHex("fcfdffffffffffffffff00000000ffff");
    // An ASTC block takes 16 bytes whatever area it covers. A picture of 30 x 20 in blocks of 6 x
    // 5 needs 5 x 4 = 20 of them, 320 bytes.
    for (size_t i = 0; i < graphics::Blocks::SizeOf(width, height, blockWidth, blockHeight); i += red.size())
        blocks.data.insert(blocks.data.end(), red.begin(), red.end());
    return std::string(AsText(blocks.WriteAstc()));
}

class Pictures : public GatewayTest {
protected:
    // The order differs from GetStorageImage, where the width comes second. Here it is last,
    // because few tests set it.
    auto Load(std::string path, ImageCompressionEnum compression = none, std::string stamp = "1", int width = 0) {
        return stage.Await(ApiV2::GetStorageImage(path, width, compression, stamp));
    }
};

TEST_F(Pictures, StoragePathsStayOneParameter) {
    backEnd->Answer("", 200, RedAstc());
    // Unescaped, the & would begin a new parameter and the # would cut off the rest of the query.
    // Slashes stay as they are, and a missing leading one is added.
    EXPECT_EQ(Load("Workspaces/w/a&b #1+%.jpg", astc, "1", 240)->GetPixel(3, 3), kRed);
    EXPECT_EQ(backEnd->TakeCalls(),
              "GET /app/storage/image?path=/Workspaces/w/a%26b%20%231%2B%25.jpg&compression=astc&width=240");
    EXPECT_EQ(backEnd->requests.back().headers.Get("AppAuthorization"), "app-token");

    // Of a full address only the path is sent, and a width of -1 is left out of the query.
    Load("http://files.test/Teams/t/a.png");
    EXPECT_FALSE(Load(""));
    Load("/c.png", none, "1", -1);
    EXPECT_EQ(backEnd->TakeCalls(), "GET /app/storage/image?path=//Teams/t/a.png\nGET /app/storage/image?path=/c.png");

    stage.Await(ZarnPictureInformationProvider::GetTexture("http://api.test.elsewhere/a.png", false, "0"));
    EXPECT_FALSE(backEnd->requests.back().headers.Has("AppAuthorization"));
    EXPECT_EQ(backEnd->requests.back().maxRedirects, 10);
}

TEST_F(Pictures, StayCompressedAsTheyCameOrWhenTheirSidesArePowersOfTwo) {
    backEnd->TakeCalls();
    // One side that is no power of two is enough to stay uncompressed; a side of 1 counts as a
    // power of two.
    for (auto [width, height, compressed] : {std::tuple(300, 200, false), {256, 128, true}, {1, 256, true}}) {
        backEnd->Answer("", 200, Png(width, height));
        for (int copy = 0; copy < 2; ++copy) {
            const auto texture = Load(fmt::format("/{}x{}.png", width, height));
            EXPECT_EQ(std::tuple(texture->Width(), texture->IsCompressed()), std::tuple(width, compressed));
            EXPECT_TRUE(texture->name.starts_with("TexCache: http://api.test/app/storage/image?path="));
            EXPECT_GT(texture->MipCount(), 1);
            stage.Step(3);
        }
        EXPECT_EQ(backEnd->TakeCalls(), fmt::format("GET /app/storage/image?path=/{}x{}.png", width, height))
            << "the second comes from the cache";
    }

    // The file's blocks as they are, for every size that ASTC has.
    for (auto [blockWidth, blockHeight] : {std::pair(8, 8), {6, 5}, {12, 12}}) {
        backEnd->Answer("", 200, RedAstc(blockWidth, blockHeight, 30, 20));
        const auto texture = Load("/a.jpg", astc);
        const graphics::Blocks blocks = texture->ToBlocks();
        // The picture keeps its 30 x 20 pixels even where the blocks reach beyond it: 8 x 8 blocks
        // cover 32 x 24. There is one mip level, because the file brings only one.
        EXPECT_EQ(std::tuple(blocks.blockWidth, blocks.blockHeight, blocks.width, texture->MipCount()),
                  std::tuple(blockWidth, blockHeight, 30, 1));
        EXPECT_EQ(texture->GetPixel(29, 19), kRed);
    }
    // The whole file would hold 17500 blocks, 280000 bytes, and is cut to 1000. The log names the
    // sides, so these are checked before the length of the data.
    backEnd->Answer("", 200, RedAstc(4, 4, 70000, 4).substr(0, 1000));
    EXPECT_FALSE(Load("/a.jpg", astc));
    EXPECT_TRUE(
        stage.log.Has("ASTC Texture loading failed. A picture of 70000 x 4 pixels is not within 1 to 8192 a "
                      "side\nImageFiles.cpp:"));
}

/// Mesa's renderer has ASTC, unless it is told otherwise before the process makes its context.
TEST_F(Pictures, AreDecodedOnceWhereTheGpuLacksAstc) {
    setenv("MESA_EXTENSION_OVERRIDE", "-GL_KHR_texture_compression_astc_ldr -GL_KHR_texture_compression_astc_sliced_3d",
           1);
    // The variable stays set for the rest of the process, so a context made later in it lacks ASTC
    // as well.
    if (graphics::Context().takesAstc) GTEST_SKIP() << "the process made its context with ASTC before";
    backEnd->Answer("", 200, RedAstc(6, 5, 30, 20));
    const auto texture = Load("/a.jpg", astc);
    EXPECT_FALSE(texture->IsCompressed());
    EXPECT_EQ(texture->GetPixel(29, 19), kRed);
    // The same size is compressed in the test above; without ASTC it stays as decoded.
    backEnd->Answer("", 200, Png(256, 128));
    EXPECT_FALSE(Load("/b.png")->IsCompressed());
}

TEST_F(Pictures, AreCachedByAddressAndStampAndADamagedCopyIsReplaced) {
    // Lists the folder anew at each call, in no particular order, so at(0) is sure to be the
    // wanted copy only while there is a single file.
    const auto cached = [&] {
        return std::vector<Path>(std::filesystem::directory_iterator(stage.folder / "ImageCache"), {});
    };
    // Tells whether this load reached the back end. TakeCalls also empties the record, so the next
    // call answers for itself.
    const auto downloads = [&](const char* stamp) {
        EXPECT_EQ(Load("/a.png", none, stamp)->Width(), 30);
        stage.Step(3);
        return !backEnd->TakeCalls().empty();
    };
    backEnd->Answer("", 200, Png(30, 20));
    EXPECT_TRUE(downloads("1"));
    EXPECT_FALSE(downloads("1"));

    // A copy too small to be a picture counts as missing, and one that is no picture is replaced too.
    for (size_t damaged : {512, 513}) {
        // The two sizes lie on either side of the limit: 512 bytes are still too few, 513 are read
        // and turn out to be no picture.
        WriteFile(cached().at(0), Bytes(damaged, 'x'));
        EXPECT_TRUE(downloads("1"));
        EXPECT_FALSE(downloads("1"));
    }

    // Slashes and dots in a stamp must not lead out of the folder: the new copy lies beside the
    // one for stamp 1, which makes two.
    EXPECT_TRUE(downloads("/../../2"));
    EXPECT_EQ(cached().size(), 2u);
}

TEST_F(Pictures, BadAnswersGiveNothingAndLeaveNothing) {
    // The 404 carries a valid picture, so the status alone must rule it out. The ASTC file is cut
    // after its 16-byte header and 4 bytes of its only block.
    const net::Response answers[] = {
        {404, Png(30, 20)},
        {200, ""},
        {200, std::string(3000, 'x')},
        {200, RedAstc().substr(0, 20)},
        {.failure = net::Failure::Interrupted},
    };
    for (const net::Response& answer : answers) {
        backEnd->answers[""] = answer;
        // The second load runs because the first gives nothing, so both ways of decoding meet
        // every answer.
        EXPECT_FALSE(Load("/a.png") || Load("/a.png", astc));
    }
    EXPECT_TRUE(stage.log.Has("invalid astc texture. size: 2") && stage.log.Has("ASTC Texture loading failed. "));
    EXPECT_TRUE(std::filesystem::is_empty(stage.folder / "ImageCache"));
}

TEST_F(Pictures, TenLoadAtOnceAndEachKeepsItsPlaceAMomentPastItsAnswer) {
    backEnd->delay = 1;
    // Drops the requests made at start-up, which would otherwise count as pictures.
    backEnd->requests.clear();
    for (int i = 0; i < 25; ++i) ApiV2::GetStorageImage(std::to_string(i), 0, none, "0");
    // Each answer comes after a second; its place is free 80 ms later.
    const double start = stage.clock->Seconds();
    // The first ten answers come at 1.0 and free their places at 1.08, so 1.05 still shows 10. The
    // next ten are answered at about 2.08 and hold their places until about 2.16, so 2.13 still
    // shows 20.
    for (const auto [at, started] :
         {std::pair(0.5, 10u), std::pair(1.05, 10u), std::pair(1.6, 20u), std::pair(2.13, 20u), std::pair(2.7, 25u)}) {
        // Runs up to a moment counted from the start, so that small overshoots do not add up.
        stage.Run(std::chrono::duration<double>(start + at - stage.clock->Seconds()));
        EXPECT_EQ(backEnd->requests.size(), started) << at << " s";
    }
}

TEST_F(Pictures, ALocalNodeLearnsItsSize) {
    const auto node = std::make_shared<model::ImageNode>(stage.folder / "a.png", model::FileLocation::Local);
    // The file does not exist yet. The same node loads once it does, so a failure is not
    // remembered.
    EXPECT_THROW(stage.Await(ToTexture(node)), std::runtime_error);
    WriteFile(node->FilePath, AsBytes(Png(3, 2)));
    EXPECT_TRUE(stage.Await(ToTexture(node)));
    EXPECT_EQ(std::tuple(node->ImageWidth, node->ImageHeight), std::tuple(3.f, 2.f));
}

TEST_F(Pictures, TheHarnessShowsAndUploadsAScreenshotWithoutLoggingItsToken) {
    backEnd->Succeed("/auth/token", R"({"token":"s3cret","name":"Ada"})");
    backEnd->Succeed("/storage/screenshots", R"({"files":[{"path":"/shot.png"}]})");
    // The harness shows the picture in the body although the status is 404, whereas
    // GetStorageImage gives nothing for such an answer.
    backEnd->Answer("/storage/image", 404, Png(8, 4));
    scene::Node& node = scene::Node::Create("Harness");
    auto& test = node.Add<harness::APIV2Test>();
    test.apiBaseUrl = ScriptedBackEnd::kUrl;
    test.quad = node.Add<graphics::MeshRenderer>();

    ASSERT_TRUE(stage.RunUntil([&] { return stage.log.Has("TEST success!"); }));
    EXPECT_EQ(test.quad->GetPropertyBlock().GetTexture("_MainTex")->Width(), 8);
    EXPECT_FALSE(stage.log.Has("s3cret"));
    const net::Request& upload = backEnd->requests.back();
    EXPECT_EQ(upload.headers.Get("Authorization"), "Bearer s3cret");
    // The second part of the upload holds the file. It must equal the shown picture encoded as
    // JPEG at quality 75, byte for byte.
    EXPECT_EQ(ToBytes(net::ParseMultipartBody(upload).value().at(1).content),
              Image::Decode(AsBytes(Png(8, 4))).EncodeJpeg(75));
}

}  // namespace
}  // namespace atrium::api
