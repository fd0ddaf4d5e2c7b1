/*
 * Checks how media nodes are written and read, how the loosely shaped file records of the back end
 * become nodes of a definite kind with a full path, and how a picture is tiled on a plane. Records
 * go through Converted, which parses the JSON and returns the node made from it.
 */
#include <gtest/gtest.h>

#include "foundation/model/media/MediaContainer.h"
#include "foundation/model/media/MediaDisplayHelper.h"
#include "foundation/model/media/ThreeDGroup.h"
#include "foundation/model/user/LoggedInIds.h"
#include "platform/base/Json.h"
#include "tests/stage/Stage.h"

namespace atrium::model {
namespace {

using namespace test;

std::shared_ptr<MediaNode> Converted(std::string_view json) {
    return FromJson<ZarnPictureInformationDataObject>(json).ToMediaNode();
}

TEST(MediaNode, IsWrittenAsItsActualKindWithNullForUnsetTexts) {
    auto image = std::make_shared<ImageNode>("a.png", FileLocation::Local);
    // The title is set to prove its absence: the expected JSON below has no key for it.
    image->title = "never written";
    const std::string json = ToJson(MediaContainer{{image}});
    // The container holds base pointers, yet the image's own width and height are written.
    EXPECT_EQ(json, R"({"MediaNodes":[{"Uid":null,"FileName":null,"FilePath":"a.png","FullFilePath":null,)"
                    R"("ThumbPath":null,"FullThumbPath":null,"MediaType":1,"FileLocation":1,"FileSize":0,)"
                    R"("LastModified":0,"ImageWidth":0.0,"ImageHeight":0.0}]})");
    EXPECT_EQ(FromJson<MediaContainer>(json).MediaNodes.at(0)->FilePath, "a.png");
    // The kind is already set by the type, without a key in the JSON.
    EXPECT_EQ(FromJson<VideoNode>("{}").MediaType, MediaType::Video);
}

TEST(MediaNode, TakesItsUidFromAFileNameOfTheRightLength) {
    // 35 characters is the length of a uid; folder and extension are cut off before the length is
    // judged.
    const std::string uid(35, 'u');
    EXPECT_EQ(ImageNode("/Teams/t.1/" + uid + ".jpg").TryGetUid(), uid);
    EXPECT_EQ(ImageNode(uid).TryGetUid(), uid);
    EXPECT_FALSE(ImageNode("/Teams/abc.jpg").TryGetUid());
    EXPECT_FALSE(ImageNode().TryGetUid());
}

TEST(FileRecord, BecomesTheKindAndPlaceThatItDescribes) {
    Stage stage;
    // Nobody is logged in yet, so no folder can be named and the full path stays empty.
    EXPECT_EQ(Converted(R"({"path":"p"})")->FullFilePath, "");
    LoggedInIds::Current() = {"t", "w"};
    // `type` outranks `mime`, as the geoAsset with an image mime shows, and a PDF counts as an
    // image. A given full path is used as it is, with "fullPath" before "fullpath"; otherwise
    // `source` picks the folder, by default the workspace's. The first mime keeps a literal
    // backslash after parsing and must still be understood.
    const std::tuple<const char*, MediaType, const char*> cases[] = {
        {R"({"path":"p","mime":"video\\/mp4","uri":"u","source":"team"})", MediaType::Video, "/Teams/t/p"},
        {R"({"path":"p","mime":"text/plain","source":"globalResources"})", MediaType::Text, "/GlobalResources/Tools/p"},
        {R"({"path":"p","mime":"application/pdf"})", MediaType::Image, "/Workspaces/w/p"},
        {R"({"path":"p","mime":"image/png","type":"geoAsset","fullpath":"/a"})", MediaType::Symbol, "/a"},
        {R"({"path":"p","type":"location","fullPath":"/B","fullpath":"/a"})", MediaType::Location, "/B"},
        {R"({"path":"p","type":"sceneAsset"})", MediaType::Scene, "/Workspaces/w/p"},
    };
    for (const auto& [json, kind, fullPath] : cases) {
        const auto node = Converted(json);
        EXPECT_EQ(std::tuple(node->MediaType, node->FilePath, node->FullFilePath), std::tuple(kind, "p", fullPath))
            << json;
    }
    // The full poster path goes before both the thumb's address and the short poster path.
    EXPECT_EQ(Converted(R"({"thumbUri":"t","posterPath":"p","fullPosterPath":"/f"})")->ThumbPath, "/f");
}

TEST(ThreeDNode, PicksThePlatformsBuildAndSurvivesJson) {
    Stage stage;
    // Android has a complete entry, iOS a flag without an entry, and macOS an entry without flag
    // or size.
    const auto converted = Converted(R"({"type":"ThreeDNode","fullPath":"/plain","filesize":1,"lastModified":2,
        "source":"team","isBundle":true,"hasAndroid":true,"hasIOS":true,"textures":[{"fullPath":"abc","lastModified":5}],
        "android":{"path":"t/a.bundle","fileSize":10,"lastModified":20},"macOS":{"path":"m","lastModified":30}})");
    const Value written = ToValue(converted);
    // The cache file's name starts with the texture's stamp, 5.
    EXPECT_TRUE(written["textures"].At(0)["cacheFile"].AsText().ends_with("/fileCache/5_kAFQmDzST7DWlj99KOF-cg=="));

    const auto node = FromJson<ThreeDNode>(WriteJson(written));
    const auto facts = [&](const char* platform) {
        return fmt::format("{} {} {}", node.GetUrl(platform), node.GetFileSize(platform),
                           node.GetLastModified(platform));
    };
    EXPECT_EQ(facts("Android"), "/Teams/t/a.bundle 10 20");
    // The flag alone is not enough: without an entry, all three facts come from the plain file.
    EXPECT_EQ(facts("iOS"), "/plain 1 2");
    // Each fact falls back by itself: the date 30 is the entry's own, address and size are the
    // plain file's.
    EXPECT_EQ(facts("StandaloneOSX"), "/plain 1 30");
}

TEST(MediaDisplayHelper, FitsAndFills) {
    const auto tiling = [](Vec2 texture, Vec2 plane, FillModeEnum mode) {
        const auto [x, y, left, bottom] =
            MediaDisplayHelper::CalculateTiling(texture.x, texture.y, plane.x, plane.y, mode);
        return fmt::format("{:.4} {:.4} {:.4} {:.4}", x, y, left, bottom);
    };
    // 1920 / 1080 is 1.778, the ratio of the texture to the square plane.
    EXPECT_EQ(tiling({1920, 1080}, {1, 1}, FillModeEnum::Fill), "1.778 1 0 0");
    EXPECT_EQ(tiling({1920, 1080}, {1, 1}, FillModeEnum::Fit), "1 0.5625 0 0");
    // 0.5625 / 1.778 is 0.3164, and half of the remaining 0.6836 is the offset 0.3418, which
    // centres the picture.
    EXPECT_EQ(tiling({1080, 1920}, {16, 9}, FillModeEnum::Fill), "1 0.3164 0 0.3418");
    // The inverse ratio, 1.778 / 0.5625 = 3.16, now goes to x, without an offset.
    EXPECT_EQ(tiling({1080, 1920}, {16, 9}, FillModeEnum::Fit), "3.16 1 0 0");
    EXPECT_EQ(tiling({1600, 900}, {16, 9}, FillModeEnum::Fill), "1 1 0 0") << "Equal ratios take the second half";
    EXPECT_EQ(MediaDisplayHelper::CalculateAspectRatio(2000, 1000).OffsetY, -0.5f);
    // A square gives 1 for both offsets, with a positive sign.
    const auto square = MediaDisplayHelper::CalculateAspectRatio(1000, 1000);
    EXPECT_EQ(square.OffsetX, 1);
    EXPECT_EQ(square.OffsetY, 1);
}

}  // namespace
}  // namespace atrium::model
