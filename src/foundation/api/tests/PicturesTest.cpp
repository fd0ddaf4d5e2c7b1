#include "foundation/api/harness/APIV2Test.h"
#include "foundation/api/pictures/ZarnPictureInformationProvider.h"
#include "foundation/api/tests/ScriptedBackEnd.h"
#include "platform/base/Random.h"

namespace atrium::api {
namespace {

using namespace test;
using graphics::Image;
using enum ImageCompressionEnum;

/// Noise, so that the file is large enough to be cached.
std::string Png(int width, int height) {
    Image image = Image::Filled(width, height, kWhite);
    Random random(1);
    for (uint8_t& byte : image.pixels) byte = uint8_t(random.Next());
    return std::string(AsText(image.EncodePng()));
}

/// One block of 6 x 6 texels in a single colour.
std::string RedAstc() {
    return std::string(
        AsText(*FromHex("13aba15c060601060000060000010000"
                        "fcfdffffffffffffffff00000000ffff")));
}

class Pictures : public GatewayTest {
protected:
    auto Load(std::string path, ImageCompressionEnum compression = none, std::string stamp = "1", int width = 0) {
        return stage.Await(ApiV2::GetStorageImage(path, width, compression, stamp));
    }
};

TEST_F(Pictures, StoragePathsStayOneParameter) {
    backEnd->Answer("", 200, RedAstc());
    EXPECT_EQ(Load("Workspaces/w/a&b #1+%.jpg", astc, "1", 240)->GetPixel(3, 3), kRed);
    EXPECT_EQ(backEnd->TakeCalls(),
              "GET /app/storage/image?path=/Workspaces/w/a%26b%20%231%2B%25.jpg&compression=astc&width=240");
    EXPECT_EQ(backEnd->requests.back().headers.Get("AppAuthorization"), "app-token");

    Load("http://files.test/Teams/t/a.png");
    EXPECT_FALSE(Load(""));
    EXPECT_EQ(backEnd->TakeCalls(), "GET /app/storage/image?path=//Teams/t/a.png");

    stage.Await(ZarnPictureInformationProvider::GetTexture("http://api.test.elsewhere/a.png", false, "0"));
    EXPECT_FALSE(backEnd->requests.back().headers.Has("AppAuthorization"));
}

TEST_F(Pictures, AreCachedByAddressAndStampAndADamagedCopyIsReplaced) {
    const auto cached = [&] {
        return std::vector<Path>(std::filesystem::directory_iterator(stage.folder / "ImageCache"), {});
    };
    const auto downloads = [&](const char* stamp) {
        EXPECT_EQ(Load("/a.png", none, stamp)->Width(), 30);
        stage.Step(3);
        return !backEnd->TakeCalls().empty();
    };
    backEnd->Answer("", 200, Png(30, 20));
    EXPECT_TRUE(downloads("1"));
    EXPECT_FALSE(downloads("1"));

    WriteFile(cached().at(0), Bytes(600, 'x'));
    EXPECT_TRUE(downloads("1"));
    EXPECT_FALSE(downloads("1"));

    EXPECT_TRUE(downloads("/../../2"));
    EXPECT_EQ(cached().size(), 2u);
}

TEST_F(Pictures, BadAnswersGiveNothingAndLeaveNothing) {
    const net::Response answers[] = {
        {404, Png(30, 20)},
        {200, ""},
        {200, std::string(3000, 'x')},
        {200, RedAstc().substr(0, 20)},
        {.failure = net::Failure::Interrupted},
    };
    for (const net::Response& answer : answers) {
        backEnd->answers[""] = answer;
        EXPECT_FALSE(Load("/a.png") || Load("/a.png", astc));
    }
    EXPECT_TRUE(stage.log.Has("invalid astc texture. size: 2") && stage.log.Has("ASTC Texture loading failed. "));
    EXPECT_TRUE(std::filesystem::is_empty(stage.folder / "ImageCache"));
}

TEST_F(Pictures, TenLoadAtOnce) {
    backEnd->delay = 1;
    backEnd->requests.clear();
    for (int i = 0; i < 25; ++i) ApiV2::GetStorageImage(std::to_string(i), 0, none, "0");
    for (const size_t started : {10, 20, 25}) {
        stage.Run(500ms);
        EXPECT_EQ(backEnd->requests.size(), started);
        stage.Run(600ms);
    }
}

TEST_F(Pictures, ALocalNodeLearnsItsSize) {
    const auto node = std::make_shared<model::ImageNode>(stage.folder / "a.png", model::FileLocation::Local);
    EXPECT_THROW(stage.Await(ToTexture(node, onSuccess)), std::runtime_error);
    WriteFile(node->FilePath, AsBytes(Png(3, 2)));
    stage.Await(ToTexture(node, onSuccess));
    EXPECT_EQ(std::tuple(told, node->ImageWidth, node->ImageHeight), std::tuple("ok;", 3.f, 2.f));
}

TEST_F(Pictures, TheHarnessShowsAndUploadsAScreenshotWithoutLoggingItsToken) {
    backEnd->Succeed("/auth/token", R"({"token":"s3cret","name":"Ada"})");
    backEnd->Succeed("/storage/screenshots", R"({"files":[{"path":"/shot.png"}]})");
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
    EXPECT_EQ(ToBytes(net::ParseMultipartBody(upload).value().at(1).content),
              Image::Decode(AsBytes(Png(8, 4))).EncodeJpeg(75));
}

}  // namespace
}  // namespace atrium::api
