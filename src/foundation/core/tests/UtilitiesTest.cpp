/*
 * Checks small independent helpers, one or two tests for each: JSON, dates, command line,
 * encryption, ids, layout, pools, parameters, image encoding, hot keys, bundles and the Android
 * manifest. Most compare a result with a value worked out by hand, often chosen right at a limit.
 * Tests of code that reads the clock, the environment, the log or services create a Stage first,
 * and components set up on nodes then work as it steps.
 */
#include <gmock/gmock.h>

#include "foundation/core/android/ManifestUtil.h"
#include "foundation/core/bundles/AssetBundleDefinition.h"
#include "foundation/core/bundles/AssetBundleUtils.h"
#include "foundation/core/encryption/AES.h"
#include "foundation/core/input/HotKeyEvent.h"
#include "foundation/core/json/JsonConverters.h"
#include "foundation/core/layout/GridUtil.h"
#include "foundation/core/layout/TextureTilingCalculator.h"
#include "foundation/core/materials/Encoder.h"
#include "foundation/core/parameters/Parameters.h"
#include "foundation/core/pools/SimpleGameObjectPool.h"
#include "foundation/core/scene_tools/CommandLineEvent.h"
#include "foundation/core/util/DateTimeUtil.h"
#include "foundation/core/util/DebugUtil.h"
#include "foundation/core/util/StringUtil.h"
#include "platform/bundles/Packer.h"
#include "platform/graphics/Register.h"
#include "platform/graphics/Texture.h"
#include "platform/net/Http.h"
#include "platform/xr/Input.h"
#include "tests/stage/Stage.h"

namespace atrium::core {

namespace {

using namespace test;
using testing::HasSubstr;

struct Saved {
    std::vector<Vec3> points;
    float scale = 1.23456f;
    ATRIUM_RECORD(points, scale)
};

TEST(JsonConverters, CutOnlyVectorsTowardsZero) {
    Saved saved{{{1.23456f, -0.00004f, -1.23456f}, {1e6f, 0, 0}}};
    // Vectors are cut to four decimals, not rounded: 1.23456 becomes 1.2345 where rounding would
    // give 1.2346, and -0.00004 becomes 0.0 without a sign. The plain float keeps all its digits.
    EXPECT_EQ(JsonHelper::JsonSerializer.Serialize(saved),
              R"({"points":[{"x":1.2345,"y":0.0,"z":-1.2345},{"x":1000000.0,"y":0.0,"z":0.0}],"scale":1.23456})");
    // The clone has to equal its source, although the serializer above cuts the same points.
    EXPECT_EQ(ObjectExtensions::CloneObjectJson(saved).points, saved.points);
    EXPECT_EQ(ColorConverter::ReadJson(ColorConverter(1).Apply(ToValue(Color{0.55f, 1, 0, 1}))).r, 0.5f);
    EXPECT_THROW(Vector3Converter::ReadJson({}), ValueError);
    // A negative number of decimals turns the cutting off.
    EXPECT_EQ(Vector3Converter(-1).Serialize(Vec3{1.23456f, 0, 0}), R"({"x":1.23456,"y":0.0,"z":0.0})");
    // With no decimals, -1.9 becomes -1; rounding down would give -2.
    EXPECT_EQ(Vector3Converter::ReadJson(Vector3Converter(0).WriteJson({1.9f, -1.9f, 3})), (Vec3{1, -1, 3}));
    EXPECT_EQ((SimpleVector3{1.5f, -2, 0}.ToString()), "( 1.5, -2, 0 )");
    EXPECT_EQ((SimpleColor{1, 0.5f, 0, 1}.ToString()), "(1,0.5,0,1)");
    EXPECT_TRUE(Vector3Converter::CanConvert(ToValue(SimpleVector3{1, 2, 3})));
    EXPECT_TRUE(Vector3Converter::CanConvert(Vec3{1, 2, 3}));
    // Three numbers named x, y and z are enough to convert, whatever type they came from; a colour
    // has none of them.
    EXPECT_FALSE(Vector3Converter::CanConvert(ToValue(SimpleColor{1, 2, 3, 4})));
    // The text lists scale before points, the reverse of their declaration.
    EXPECT_THAT(DebugUtil::GetObjectFieldsAndValuesAsString(saved), HasSubstr("Saved:\nscale: 1.23456\npoints: "));
}

TEST(DateTimeUtil, MillisecondsAndSpansRoundTrip) {
    const DateTime date = DateTimeUtil::GetUtcDateTimeFromUtcTotalMilliseconds(1500);
    EXPECT_DOUBLE_EQ(DateTimeUtil::GetUtcTotalMillisecondsFromUtcDateTime(date), 1500);
    // The span is the first date minus the second, in seconds, and a default DateTime is the Unix
    // epoch: 1500 ms give 1.5, or -1.5 the other way round.
    EXPECT_DOUBLE_EQ(DateTimeUtil::GetTimeSpan(date, DateTime()).count(), 1.5);
    EXPECT_DOUBLE_EQ(DateTimeUtil::GetTimeSpan(DateTime(), date).count(), -1.5);
}

TEST(CommandLine, OptionsMatchInAnyCaseAndTakeWhatFollows) {
    Stage stage({.arguments = {"-LOGIN", "-workspace", "7", "-login", "2", "-streamingClient"}});
    // The first match wins, and whatever follows it is taken as its value, even another option;
    // the later "2" is not reached.
    EXPECT_EQ(CommandLineManager::GetCommandLineParameter("-login"), "-workspace");
    // Last on the line, so nothing follows and the value is empty.
    EXPECT_EQ(CommandLineManager::GetCommandLineParameter("-streamingclient"), "");
    EXPECT_FALSE(CommandLineManager::Has("-dc"));

    int reports = 0;
    auto& event = scene::Node::Create("Option").Add<CommandLineEvent>([&](CommandLineEvent& made) {
        made.parameterName = "-login";
        made.startPhase = CommandLineEvent::SequenceEnum::OnEnable;
        made.onParameterFound.Add([&] { ++reports; });
    });
    event.SetEnabled(false);
    event.SetEnabled(true);
    // One report comes from the first enabling when the component is added, the other from
    // switching it off and on.
    EXPECT_EQ(reports, 2);
}

TEST(AES, SpeaksTheBackEndsCipher) {
    Stage stage({.environment = {{"ATRIUM_PASSPHRASE", "0123456789abcdef"}}});
    // The fixed text pins down key, mode and padding together: a change to any of them would make
    // texts from the other side unreadable.
    EXPECT_EQ(AES().EncryptString("1234"), "TF9IZSL1n0x/L9zqvMqlbQ==");
    // Letters outside ASCII do not survive; ä comes back as one question mark.
    EXPECT_EQ(AES().DecryptString(AES().EncryptString("Bär")), "B?r");
    // The first is not valid Base64, the second decodes to 15 bytes and so to no whole block of
    // 16, and the third is a whole block made with a different phrase.
    for (const char* bad : {"abc", "AAAAAAAAAAAAAAAAAAAA", "TF9IZSL1n0x/L9zqvMqlbQ=="}) {
        EXPECT_THROW(AES("another phrase").DecryptString(bad), ValueError) << bad;
    }
    EXPECT_EQ(EncryptionConfig::EncryptionPhrase(), "0123456789abcdef");
    EXPECT_EQ(MD5::EncryptString("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // A digest cannot be turned back, so this throws for a well formed one too.
    EXPECT_THROW(MD5::DecryptString("900150983cd24fb0d6963f7d28e17f72"), std::logic_error);
}

TEST(Utilities, IdsAndNames) {
    Stage stage;
    // 1'700'000'000 is 6553f100 in hexadecimal, the first group of the id. The clock has to be set
    // before the id is made.
    stage.clock->start = DateTime::FromUnixSeconds(1'700'000'000);
    EXPECT_THAT(UuidUtil::GetUuid(), testing::MatchesRegex("6553f100(-[0-9a-f]{4}){3}-[0-9a-f]{12}"));
    EXPECT_EQ(StringUtil::GetUid(65).size(), 65u);
    EXPECT_THROW(StringUtil::RandomStringToo(37), std::out_of_range);
    // The version is padded to two digits.
    EXPECT_EQ((AssetBundleDefinition{"rooms", 3, -1, true, true, true}.BundleName()), "rooms_v03");
}

TEST(Layout, GroupsStartNewRowsAndPicturesStayCentred) {
    GridUtil grid(1, 1, 0, 0, 0.5f);
    // Bending works on the default positions, so it is refused until they have been calculated.
    EXPECT_THROW(grid.CalculateBendPositions(1, 90, GridUtilBendDirection::X), std::logic_error);
    grid.CalculateDefaultPositions({0, 0, 1}, 3, GridUtilDirection::X, GridUtilAxis::X);
    // The third item belongs to group 1 and starts a new row although three fit in one. The row
    // lies one cell and the group gap lower, 1 + 0.5 = 1.5, and x is centred on the two items of
    // the first row.
    EXPECT_EQ(grid.DefaultGridPositions(), (std::vector<Vec3>{{-0.5f, 0, 0}, {0.5f, 0, 0}, {-0.5f, -1.5f, 0}}));

    using enum TextureTilingCalculator::FillModeEnum;
    // Tiling first, then the offset (1 - tiling) / 2 that centres the picture: a tiling of 2 gives
    // -0.5, and 0.5 gives 0.25.
    EXPECT_EQ(TextureTilingCalculator::TileOffsetVector4({2, 1}, {1, 1}, InnerFit), Vec4(1, 2, 0, -0.5f));
    EXPECT_EQ(TextureTilingCalculator::TileOffsetVector4({2, 1}, {1, 1}, OuterFit), Vec4(0.5f, 1, 0.25f, 0));
}

TEST(Pool, GrowsByStepsAndNeverHoldsAnObjectTwice) {
    Stage stage;
    auto& pool = scene::Node::Create("Pool").Add<SimpleGameObjectPool>();
    pool.source = {"Element", [](scene::Node&) {}};
    pool.capacity = 1;
    pool.extendBy = 2;
    stage.Step();
    scene::Node &a = pool.Get(), &b = pool.Get();
    // The first Get takes the one object in stock, the second finds none and adds two: 1 + 2 = 3.
    EXPECT_EQ(pool.CountAll(), 3);

    a.SetActive(true);
    for (scene::Node* node : {&a, &b, &a}) pool.Release(*node);
    EXPECT_EQ(stage.log.Count("already released to pool"), 1);
    EXPECT_EQ(pool.CountActive(), 0);
    EXPECT_FALSE(a.IsActive());
    // The last one released comes out first. Had the second release of a been stored, a would be
    // handed out here, and then once more later.
    EXPECT_EQ(&pool.Get(), &b);
}

TEST(Parameters, NumbersClampTellAndSurviveANewRange) {
    Stage stage;
    ParameterInt count(3, 0, 10);
    std::vector<std::pair<int, int>> changes;
    // A callback that throws must not keep the next one from being called.
    count.AddChangedCallback([] { throw std::runtime_error("ignored"); });
    count.AddChangedCallback([&](auto&, int value, int last) { changes.emplace_back(value, last); });
    count.SetMin(5);
    count.SetValue(12);
    count.SetValue(12);
    // 5 + 0.99 * 5 = 9.95 is cut to 9. The repeated 12 above is clamped to 10 again and tells no
    // one.
    count.SetValueNormalized(0.99f);
    // The value stays 9 through every new range; working it out again from the normalized value
    // could let it drift.
    for (int max = 10; max < 200; ++max) count.SetMax(max);
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{5, 3}, {10, 5}, {9, 10}}));
    // The first value, 3, is below the new minimum and comes back as 5.
    EXPECT_EQ(count.Reset().GetValue(), 5);
    EXPECT_EQ(count.Name(), "Parameter_0");

    ParameterFloat gain(5, 0, 10, "Gain");
    gain.SetValue(NAN);
    // NAN is ignored and the value stays at 5, the middle of the range.
    EXPECT_EQ(gain.ValueNormalized(), 0.5f);
}

TEST(Parameters, ListsSwitchesAndTexts) {
    Stage stage;
    ParameterListInt list(std::make_shared<std::vector<int>>(std::vector{10, 20, 30}), 25);
    // 25 is not in the list, so the first entry is taken.
    EXPECT_EQ(list.GetValue(), 10);
    // The index is the normalized value times 3, cut to a whole number: 0.33 gives 0.99 and so 0,
    // 0.34 gives 1.02 and so 1. Anything past the end takes the last entry.
    for (auto [normalized, value] : {std::pair{0.33f, 10}, {0.34f, 20}, {0.999f, 30}, {7.f, 30}}) {
        list.SetValueNormalized(normalized);
        EXPECT_EQ(list.GetValue(), value);
    }
    EXPECT_THROW(ParameterListBool(std::make_shared<std::vector<bool>>(), true).Reset(), std::out_of_range);

    ParameterBool flag(false);
    flag.SetValueNormalized(0.5f);
    // Exactly one half still counts as off.
    EXPECT_FALSE(flag.GetValue());
    // Reset empties a text instead of going back to the one it was made with.
    EXPECT_EQ(ParameterString("abc").Reset().GetValue(), std::nullopt);

    struct Meter : ParameterFloatConnectable {
        void _onParameterChanged(ParameterAbstract<float>&, const float& value, const float&) override { sum += value; }
        float sum = 0;
    } meter;
    ParameterFloat first(0, 0, 9), second(0, 0, 9);
    // Connecting lets go of the parameter before, so first is not heard, and connecting second
    // twice must not count its 2 twice.
    for (ParameterFloat* parameter : {&first, &second, &second}) meter.ConnectParameter(*parameter);
    first.SetValue(1);
    second.SetValue(2);
    EXPECT_EQ(meter.sum, 2);
    meter.Dispose();
    second.SetValue(3);
    EXPECT_EQ(meter.sum, 2);

    int calls = 0;
    ParameterInt steps(0, 0, 10);
    steps.AddChangedCallback([&] { ++calls; });
    // 4.5 and 9.9 are cut, not rounded, so 10 is reached only at 1.
    for (auto [normalized, value] : {std::pair{0.45f, 4}, {0.99f, 9}, {1.f, 10}}) {
        steps.SetValueNormalized(normalized);
        EXPECT_EQ(steps.GetValue(), value) << normalized;
    }
    steps.Dispose();
    steps.SetValue(2);
    // Dispose drops the callbacks, so the later change to 2 is not counted.
    EXPECT_EQ(calls, 3);

    auto values = std::make_shared<std::vector<int>>(std::vector{10, 20});
    ParameterListInt held(values, 20);
    held.Dispose();
    // After Dispose the parameter no longer has its list, while the caller's shared vector keeps
    // both entries.
    EXPECT_THROW(held.SetValue(10), std::out_of_range);
    EXPECT_EQ(values->size(), 2u);
}

TEST(Encoder, HandsOverAWholeJpegThatIsLargerThanItsInput) {
    Stage stage;
    int width = 0;
    auto encode = [&](size_t bytes) {
        return Encoder::StartEncoderJob(Bytes(bytes, 200), 4, 4, graphics::PixelFormat::Srgb, 80, 4,
                                        [&](ByteView jpeg) { width = graphics::Image::Decode(jpeg).width; });
    };
    // 4 by 4 pixels of 4 bytes need 64 bytes; one less is refused.
    EXPECT_THROW(stage.Await(encode(63)), std::invalid_argument);
    // The tables of a JPEG alone take more than these 64 bytes, so the output must not be limited
    // to the size of the input. Decoding it shows that it arrived whole.
    EXPECT_TRUE(stage.Await(encode(64)));
    EXPECT_EQ(width, 4);
}

TEST(HotKey, FiresOncePerPressUnlessAnotherModifierIsHeld) {
    using xr::Key;
    Stage stage;
    auto& event = scene::Node::Create("Keys").Add<HotKeyEvent>(
        [](HotKeyEvent& made) { made.hotKey = {Key::LeftControl, Key::D}; });
    struct Step {
        Key key;
        bool down, isOn;
    };
    // Each firing flips isOn. Control and D switch it on, and neither A nor letting go of D
    // changes that. With Shift held, D does not fire; releasing Shift completes the combination
    // and switches it off.
    for (Step step : {Step{Key::LeftControl, true, false},
                      {Key::D, true, true},
                      {Key::A, true, true},
                      {Key::D, false, true},
                      {Key::LeftShift, true, true},
                      {Key::D, true, true},
                      {Key::LeftShift, false, false}}) {
        xr::Input::Current().FeedKey(step.key, step.down);
        // Two steps, so that a held key firing in each frame would flip isOn back and show up.
        stage.Step(2);
        EXPECT_EQ(event.isOn, step.isOn) << int(step.key);
    }
}

TEST(AssetBundles, PlaceTheirTemplatesAndDownloadWhatNamesAnAddress) {
    struct Files : net::IHttp {
        Task<net::Response> Send(net::Request request) override {
            urls.push_back(request.url);
            co_return net::Response{.status = 200, .body = std::string(AsText(bundle))};
        }
        Bytes bundle;
        std::vector<std::string> urls;
    };
    Stage stage;
    graphics::Register();
    auto files = std::make_shared<Files>();
    Provide<net::IHttp>(files);
    bundles::Packer packer("props");
    packer.AddAsset(std::make_shared<graphics::Texture>(graphics::Image::Filled(2, 2, kRed)));
    packer.AddTemplate("props/Sign.prefab", [](scene::Node& root) { root.AddChild("Face"); });
    files->bundle = packer.Write();
    WriteFile(stage.folder / "props.bundle", files->bundle);
    // Counts placed copies of the template, known by their single child "Face".
    auto signs = [] {
        return std::ranges::count_if(scene::AllRoots(), [](const Ref<scene::Node>& root) {
            return root->Children().size() == 1 && root->Children()[0]->name == "Face";
        });
    };

    EXPECT_FALSE(AssetBundleUtils::LoadBundle(stage.folder / "missing.bundle", true));
    EXPECT_TRUE(AssetBundleUtils::LoadBundle(stage.folder / "props.bundle", true));
    EXPECT_EQ(signs(), 1);
    // Closes the bundle so that it can be loaded again, while the sign already placed stays and is
    // counted below.
    bundles::Bundle::CloseAll(false);

    Task<Ref<bundles::Bundle>> none = AssetBundleUtils::DownloadBundle("", true, scene::LoadMode::Additive);
    // An empty path gives a finished task with no bundle, and no request is sent.
    EXPECT_TRUE(none.IsDone() && !none.Result());
    EXPECT_TRUE(files->urls.empty());

    // The address stands in the middle of the path, not at its start. That is still enough to
    // download, and the path is sent unchanged.
    const std::string mirrored = "mirror?from=https://files.test/props.bundle";
    scene::Node::Create("Loader").Add<AssetBundleLoader>().path = mirrored;
    stage.Step(3);
    EXPECT_THAT(files->urls, testing::ElementsAre(mirrored));
    EXPECT_EQ(signs(), 2);
    EXPECT_EQ(stage.log.Count("Done loading " + mirrored), 1);
}

TEST(ManifestUtil, EditsInTheAndroidNamespace) {
    TemporaryFolder project;
    // The folder is still empty, and a missing manifest is an error, not a reason to create one.
    EXPECT_THROW(ManifestUtil{project.Get()}, std::runtime_error);
    Path file = project / "src/main/AndroidManifest.xml";
    WriteFile(file, AsBytes(R"(<manifest><uses-permission android:name="OLD"/><application/></manifest>)"));

    ManifestUtil manifest(project.Get());
    manifest.UpdateOrCreateAttributeInTag("/manifest", "application", {"label", "A&B"});
    // The second pass finds the element by its name and replaces the value, so "1" must be gone
    // from the file.
    for (const char* value : {"1", "2"}) {
        manifest.UpdateOrCreateNameValueElementsInTag("/manifest/application", "meta-data", {"name", "mode"},
                                                      {"value", value});
    }
    manifest.RemoveNameValueElementInTag("/manifest", "uses-permission", {"name", "OLD"});
    // The file is read back only after this call, which writes the edits out.
    manifest.SaveManifest();
    EXPECT_THAT(*ReadTextFile(file),
                AllOf(HasSubstr(R"(android:label="A&amp;B")"), HasSubstr(R"(android:name="mode" android:value="2")"),
                      Not(HasSubstr("\"1\"")), Not(HasSubstr("OLD"))));
}

}  // namespace

}  // namespace atrium::core
