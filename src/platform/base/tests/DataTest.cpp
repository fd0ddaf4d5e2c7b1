/*
 * Tests the data side of the base library: JSON and Value coding, math, text, byte codings,
 * preferences and settings. The JSON tests share the Part and Thing records, whose fields cover
 * the kinds of coder that matter there. Many tests run a table of inputs with expected results, so
 * a new case is mostly one more row. Those on preferences and settings set up a Stage first and
 * work on files in its folder.
 */
#include <gmock/gmock.h>

#include "platform/base/Crypto.h"
#include "platform/base/Json.h"
#include "platform/base/Preferences.h"
#include "platform/base/Settings.h"
#include "platform/base/Text.h"
#include "tests/stage/Stage.h"

namespace atrium {
namespace {

using namespace test;
using testing::HasSubstr;
using testing::ThrowsMessage;

enum class Shape { Cube, Ball };

struct Part {
    uint8_t count = 3;
    ATRIUM_RECORD(count)
};

struct Thing : Part {
    std::optional<std::string> note;
    std::shared_ptr<Part> spare;
    // Two names that differ only in case, so that a lookup that ignores case too early would mix
    // them up.
    std::string fullpath, fullPath;
    std::vector<float> sizes;
    Shape shape = Shape::Ball;
    Vec3 place;

    void ListFields(Fields& fields) {
        // The base's fields are listed first, which is why `count` leads the expected JSON.
        Part::ListFields(fields);
        ATRIUM_FIELDS(note, spare, fullpath, fullPath, sizes, shape);
        // The key may differ from the member's name: `place` is written as "at".
        fields("at", place);
    }
};

TEST(Json, WritesBothDialectsFromOneList) {
    Thing thing{.sizes = {1, 0.1f, 1e20f}};
    // Shared by both dialects, which differ here only in the empty `note` and `spare`. Floats are
    // written in their shortest form that reads back, so 0.1f is 0.1, and whole ones keep a ".0".
    std::string rest =
        R"("fullpath":"","fullPath":"","sizes":[1.0,0.1,1e+20],"shape":1,"at":{"x":0.0,"y":0.0,"z":0.0}})";
    EXPECT_EQ(ToJson(thing), R"({"count":3,"note":null,"spare":null,)" + rest);
    EXPECT_EQ(ToJson(thing, Dialect::Plain), R"({"count":3,"note":"","spare":{"count":3},)" + rest);
    EXPECT_EQ(WriteJson("ä\n", JsonLayout::Ascii), R"("\u00e4\n")");
}

TEST(Json, ReadsKeysExactlyAndThenInAnyCase) {
    // Both spellings of the path find their exact field, "a" and "B", while "NOTE" matches `note`
    // only when case is ignored. The unknown key is passed over, and `count`, `x` and `z` keep
    // their defaults.
    auto thing = FromJson<Thing>(R"({"fullPath":"B","fullpath":"a","NOTE":"n","unknown":[1],"at":{"y":2}})");
    EXPECT_EQ(thing.fullpath + thing.fullPath + *thing.note, "aBn");
    EXPECT_EQ(thing.count, 3);
    EXPECT_EQ(thing.place, Vec3(0, 2, 0));
    // The plain dialect matches keys exactly, so "NOTE" fills nothing.
    EXPECT_FALSE(FromJson<Thing>(R"({"NOTE":"n"})", Dialect::Plain).note);
}

TEST(Json, NamesTheFaultWithoutQuotingTheInput) {
    // The messages lead with the path to the fault: in "sizes: 1:" the 1 is the index of the
    // second item. 256 is just past what a `uint8_t` holds, and 1e300 is beyond a `float`. The
    // deep nesting has to end in an error and not in an exhausted stack.
    std::pair<std::string, const char*> faults[] = {{R"({"count":256})", "count: 256 is out of range"},
                                                    {R"({"count":1.5})", "no integer"},
                                                    {R"({"sizes":[1,"2"]})", "sizes: 1: expected a number"},
                                                    {R"({"sizes":[1e300]})", "out of range"},
                                                    {R"({"spare":{"count":null}})", "spare: count:"},
                                                    {"[]", "expected map"},
                                                    {"", "line 1"},
                                                    {"{\n\"note\":\"secret", "line 2"},
                                                    {std::string(100'000, '['), "nested too deeply"}};
    for (const auto& [json, message] : faults) {
        EXPECT_THAT([&] { FromJson<Thing>(json); },
                    ThrowsMessage<ValueError>(AllOf(HasSubstr(message), Not(HasSubstr("secret")))));
    }
}

TEST(Value, TheWireTakesOnlyExactAndFiniteValues) {
    EXPECT_EQ(FromValue<int>(int64_t(5)), 5);
    // The number 5 would fit, but the wire wants the very kind, and an `int64_t` is not an `int`.
    EXPECT_THROW(FromValue<int>(int64_t(5), Dialect::Wire), ValueError);
    EXPECT_THROW(FromValue<float>(NAN, Dialect::Wire), ValueError);
    EXPECT_THROW(FromValue<Vec3>(Vec3(0, INFINITY, 0), Dialect::Wire), ValueError);
    EXPECT_THROW(ToValue(std::vector{1, 2}).At(2), ValueError);

    Value original = ToValue(std::vector{1, 2}), copy = original;
    // Editing the copy must not reach the original, which keeps two items of kind Int32. With a
    // string among the numbers the copy has no common kind, shown as Null.
    copy.EditArray().push_back("mixed");
    EXPECT_EQ(original.Size(), 2u);
    EXPECT_EQ(original.ItemKind(), Value::Kind::Int32);
    EXPECT_EQ(copy.ItemKind(), Value::Kind::Null);
}

TEST(Math, AnglesFollowTheAxes) {
    EXPECT_TRUE(Near(Euler(0, 90, 0) * kForward, kRight));
    EXPECT_TRUE(Near(Euler(90, 0, 0) * kForward, -kUp));
    EXPECT_TRUE(Near(LookRotation(kRight), Euler(0, 90, 0)));
    // For opposite directions any axis at right angles will do, so the test checks where the
    // vector lands and not the rotation itself.
    EXPECT_TRUE(Near(FromToRotation(kUp, -kUp) * kUp, -kUp));
    // Angles read back from 0 up to 360, so -10 becomes 350. With x at 90, y and z turn about the
    // same axis and only their difference counts: 40 and 10 come back as 30 and 0.
    std::pair<Vec3, Vec3> readBacks[] = {
        {{10, 20, 30}, {10, 20, 30}}, {{-10, -20, 0}, {350, 340, 0}}, {{90, 40, 10}, {90, 30, 0}}, {{0, 360, 0}, {}}};
    for (auto [written, read] : readBacks)
        EXPECT_LT(Distance(ToEuler(Euler(written)), read), 0.01f) << FormatVector(written);

    EXPECT_EQ(Normalized(Vec3(1e-6f)), Vec3(0));
    // Halves go to the even neighbour: 2 + 4 = 6, where rounding up would give 7.
    EXPECT_EQ(RoundToInt(2.5f) + RoundToInt(3.5f), 6);
    EXPECT_EQ(TruncateToInt(1e30), INT32_MAX);
    // INT32_MIN + 1 lies two steps after INT32_MAX once the count wraps.
    EXPECT_EQ(WrappingDifference(INT32_MIN + 1, INT32_MAX), 2);
}

TEST(Text, FormatsWithoutALocale) {
    auto time = *DateTime::Parse("2026-03-02T15:04:05.25+01:00");
    // "F0" rounds a half away from zero, unlike RoundToInt above, and a negative number that
    // rounds to zero loses its sign. Times are shown in UTC, so 15:04 at +01:00 is 14:04. 3695.5
    // seconds are 3600 + 60 + 35.5. Substring counts whole characters, the emoji as one, and
    // broken percent escapes stay as they are.
    std::pair<std::string, const char*> cases[] = {{FormatNumber(2.5, "F0"), "3"},
                                                   {FormatNumber(-0.001, "F2"), "0.00"},
                                                   {FormatNumber(7, "D2"), "07"},
                                                   {FormatNumber(0.5, "#.00"), ".50"},
                                                   {FormatNumber(1.5, "0.##"), "1.5"},
                                                   {FormatNumber(-1234567, "N0"), "-1,234,567"},
                                                   {time.ToIso(), "2026-03-02T14:04:05.25Z"},
                                                   {time.Format("ddd d MMMM yy, h:mm tt"), "Mon 2 March 26, 2:04 PM"},
                                                   {DateTime::FromUnixSeconds(-1).ToIso(), "1969-12-31T23:59:59Z"},
                                                   {FormatTimeSpan(3695.5, R"(hh\:mm\:ss\.fff)"), "01:01:35.500"},
                                                   {Color::Parse("#8aD")->ToHexRgba(), "88AADDFF"},
                                                   {Substring("aä😀z", 1, 2), "ä😀"},
                                                   {ToUpper("grüß ÷"), "GRÜß ÷"},
                                                   {PercentEncode("a/b c&ä", "/"), "a/b%20c%26%C3%A4"},
                                                   {PercentDecode("%41%zz%4"), "A%zz%4"}};
    for (const auto& [made, expected] : cases) EXPECT_EQ(made, expected);
    // The hash runs over UTF-16 units, and this emoji is the pair D83D, DE00.
    EXPECT_EQ(StableHash("😀"), 0xD83D * 31 + 0xDE00);
    // 3000000000 has only digits but exceeds the largest `int32_t`, 2147483647.
    EXPECT_FALSE(DateTime::Parse("2026-02-30") || ParseInt("12a") || ParseInt("3000000000") || Color::Parse("#12345"));
    EXPECT_TRUE(EqualsIgnoringCase("GRÜß Ä", "grüß ä") && Color::Parse("Navy") == Color::Parse("#000080"));
    // × and ÷ lie exactly as far apart as Ä and ä do, so folding case by that distance alone would
    // take them for one letter.
    EXPECT_FALSE(EqualsIgnoringCase("×", "÷") || EqualsIgnoringCase("Ü", "u") || Color::Parse("#navy"));
}

TEST(Bytes, CodingsRoundTripAndRefuseWhatIsDamaged) {
    // Lengths 0 to 3 cover no padding, two signs and one sign of it.
    for (std::string text : {"", "a", "ab", "abc"}) EXPECT_EQ(FromBase64(ToBase64(AsBytes(text))), ToBytes(text));
    for (const char* bad : {"abc", "a===", "ab=c", "ab!="}) EXPECT_FALSE(FromBase64(bad)) << bad;
    EXPECT_EQ(ToHex(Md5(AsBytes("abc"))), "900150983cd24fb0d6963f7d28e17f72");

    Bytes large(1 << 20, 7), packed = Gzip(large);
    EXPECT_EQ(Gunzip(packed, large.size()), large);
    // The second argument is a limit on the unpacked size: the exact size passes, one byte less is
    // refused, and so is a stream that lacks its last byte.
    EXPECT_FALSE(Gunzip(packed, large.size() - 1) || Gunzip(ByteView(packed).first(packed.size() - 1), large.size()));

    EXPECT_EQ(SafeJoin("/root", "//a/./b"), Path("/root/a/b"));
    // The first path climbs out of the root after `a` is undone; the second is refused for its
    // backslash.
    EXPECT_FALSE(SafeJoin("/root", "a/../../b") || SafeJoin("/root", "a\\b"));
}

TEST(Preferences, OutliveTheAppAndKeepSecretsOutOfTheFile) {
    Stage stage;
    Preferences::Current().Set("count", 3);
    Preferences::Current().SetProtected("token", "open sesame");

    // A second instance on the same folder stands in for the next run of the app. No save is
    // called in between, so both setters must have written already.
    Preferences again(stage.folder.Get());
    EXPECT_EQ(again.GetInt("count"), 3);
    EXPECT_EQ(again.GetProtected("token"), "open sesame");
    EXPECT_EQ(again.DeviceId(), Preferences::Current().DeviceId());
    EXPECT_THAT(*ReadTextFile(stage.folder / "preferences.json"), Not(HasSubstr("sesame")));

    // A file that cannot be read counts as empty, and its content is kept under another name. This
    // comes last, as it overwrites the stored values.
    WriteFile(stage.folder / "preferences.json", AsBytes("{"));
    EXPECT_FALSE(Preferences(stage.folder.Get()).Has("count"));
    EXPECT_EQ(ReadTextFile(stage.folder / "preferences.json.damaged"), "{");
}

TEST(Settings, TheEnvironmentGoesBeforeTheFile) {
    Stage stage({.environment = {{"ATRIUM_API_URL", "first"}}});
    WriteFile(stage.folder / "settings.json", AsBytes(R"({"apiUrl": "second", "port": 80})"));
    // "apiUrl" is looked up as ATRIUM_API_URL and found there first, "port" comes from the file as
    // text although it is a number there, and "other" falls back to the given default.
    EXPECT_EQ(Setting("apiUrl") + Setting("port") + Setting("other", "!"), "first80!");
}

}  // namespace
}  // namespace atrium
