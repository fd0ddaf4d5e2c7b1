/*
 * Pins the rules by which avatar looks are compared, edited, split, merged and stored. The first
 * tests cover the small steps, versions and single shader elements; the later ones build whole
 * looks, split them into the person and what is worn, and join the halves again. The last test
 * guards the names by which resources are loaded.
 */
#include <gtest/gtest.h>

#include "foundation/model/user/LookRules.h"
#include "platform/base/Json.h"

namespace atrium::model {
namespace {

TEST(LookRules, EditorVersionsCompareByPartAndABadOneIsOld) {
    struct Case {
        const char* version;
        bool newer;
    };
    for (const Case& c : {Case{"0.98.5", true},
                          {"1.0", true},
                          {"0.98.5.1", true},
                          {"0.98", false},
                          {"0.98.4", false},
                          {"", false},
                          {"new", false},
                          {"0..98", false},
                          {"-1.2", false}}) {
        AvatarLook look;
        look.editorVersion = c.version;
        EXPECT_EQ(EditorVersionNewerThan(look, 0, 98, 5), c.newer) << c.version;
    }
    AvatarLook look;
    look.editorVersion = "0.98.5";
    // A limit that cannot be read gives false, even for a look with a good version.
    EXPECT_FALSE(EditorVersionNewerThan(look, "no version"));
    EXPECT_TRUE(EditorVersionNewerThan(look, "0.98.5"));
}

TEST(LookRules, SetValueAddsOnceKeepsOrReplacesAndIgnoresEmptyColours) {
    ShaderElements group;
    // A colour without text is not stored, not even as a new element.
    SetValue(group, ShaderColorElement{"_ColorCloth", ""}, false);
    EXPECT_TRUE(group.shaderColorElements.empty());
    SetValue(group, ShaderColorElement{"_ColorCloth", "#111111FF"}, false);
    // With true as the last argument, an element that is already there keeps its value; with false
    // it is replaced. Neither adds a second one of the same name.
    SetValue(group, ShaderColorElement{"_ColorCloth", "#222222FF"}, true);
    EXPECT_EQ(group.shaderColorElements.at(0).c, "#111111FF");
    SetValue(group, ShaderColorElement{"_ColorCloth", "#333333FF"}, false);
    ASSERT_EQ(group.shaderColorElements.size(), 1u);
    EXPECT_EQ(group.shaderColorElements[0].c, "#333333FF");

    ShaderElements other;
    SetFloat(other, "_IntensitySmoothness", 3, false);
    SetValue(other, ShaderColorElement{"_ColorCloth", "#444444FF"}, false);
    // On a clash the second group wins, and elements found in just one of the groups are carried
    // over.
    const ShaderElements merged = Merge(group, &other);
    EXPECT_EQ(merged.shaderColorElements.at(0).c, "#444444FF");
    EXPECT_EQ(merged.shaderFloatElements.size(), 1u);
    // Merging must leave its first argument as it was.
    EXPECT_EQ(group.shaderColorElements[0].c, "#333333FF");
    // A null second group is allowed and adds nothing.
    EXPECT_EQ(Merge(group, nullptr).shaderColorElements.size(), 1u);
}

TEST(LookRules, AValueOfAnyFormBecomesTheElementsKind) {
    ShaderElements group;
    struct Case {
        Value value;
        float expected;
    };
    // The cases share one group, so each overwrites the value before it. The null comes after
    // 0.25, which shows that it really writes 0.
    for (const Case& c :
         {Case{Value(2.5), 2.5f}, {Value(true), 1}, {Value(false), 0}, {Value("0.25"), 0.25f}, {Value(), 0}}) {
        SetValue<ShaderFloatElement>(group, "_Gloss", c.value, false);
        EXPECT_EQ(group.shaderFloatElements.at(0).f, c.expected) << WriteJson(c.value);
    }
    // The text is no number, so the conversion throws, and the group still holds its single
    // element.
    EXPECT_THROW(SetValue<ShaderFloatElement>(group, "_Gloss", Value("glossy"), false), ValueError);
    EXPECT_EQ(group.shaderFloatElements.size(), 1u);
    SetValue<ShaderBoolElement>(group, "_MakeUp", Value(true), true);
    // The element is already 1 and is to be kept, so this false has no effect.
    SetValue<ShaderBoolElement>(group, "_MakeUp", Value(false), true);
    EXPECT_EQ(group.shaderBoolElements.at(0).f, 1);
    // A colour or texture needs a text that says something.
    SetValue<ShaderColorElement>(group, "_ColorHair", Value(""), false);
    // A number is no text, so no texture element is made of it.
    SetValue<ShaderTextureElement>(group, "_Motive", Value(3), false);
    EXPECT_TRUE(group.shaderColorElements.empty() && group.shaderTextureElements.empty());
    SetValue<ShaderTextureElement>(group, "_Motive", Value("Texture2D.blackTexture"), false);
    EXPECT_EQ(group.shaderTextureElements.at(0).f, "Texture2D.blackTexture");
}

TEST(LookRules, ALookSplitsIntoThePersonAndWhatIsWornAndMergesBack) {
    AvatarLook look;
    // Each list mixes entries of the person with entries of the style, so that both halves have
    // something to lose.
    look.head.shapes = {{"fs_round", 40}};
    look.head.shaderElements.shaderColorElements = {{"_ColorSkin", "#C08060FF"}, {"_ColorLipstickDark", "#AA0000FF"}};
    look.head.shaderElements.shaderBoolElements = {{"_MakeUp", 1}, {"_Frackles", 1}};
    look.head.accessoriesList = AccessoriesList{.hat = {{.n = "hat"}}};
    look.body.shapes = {{"vcut", 100}, {"vcut_deep", 50}, {"fat", 30}};
    look.body.cloth = Cloth{{.n = "shirt"}};
    look.keyColor = ShaderColorElement{"_KeyColor", "#0F7B7BFF"};

    AvatarLook style = look;
    // Changes the look in place, hence the copy. Of the two colours the lipstick stays and the
    // skin goes.
    StripToStyle(style);
    EXPECT_TRUE(style.head.shapes.empty());
    ASSERT_EQ(style.head.shaderElements.shaderColorElements.size(), 1u);
    EXPECT_EQ(style.head.shaderElements.shaderColorElements[0].n, "_ColorLipstickDark");
    ASSERT_EQ(style.body.shapes.size(), 1u);
    // The exact name is kept here; "vcut_deep" shares its beginning but is not part of the style.
    EXPECT_EQ(style.body.shapes[0].n, "vcut");
    std::vector<Shape> shapes = look.body.shapes;
    // "vcut" and "vcut_deep" both go, which leaves "fat".
    RemoveValueFromList(shapes, "vcut", false, false);
    EXPECT_EQ(shapes.size(), 1u) << "Without an exact match, a name takes all that begin with it";

    AvatarLook identity = look;
    // The counterpart to the style: one of the two colours, one of the two flags and the two body
    // shapes that the style dropped. The key colour is in both halves.
    StripToIdentity(identity);
    EXPECT_EQ(identity.head.shaderElements.shaderColorElements.size(), 1u);
    EXPECT_EQ(identity.head.shaderElements.shaderBoolElements.size(), 1u);
    EXPECT_EQ(identity.body.shapes.size(), 2u);
    EXPECT_FALSE(identity.head.accessoriesList || identity.body.cloth);
    EXPECT_EQ(KeyColorOf(identity), "#0F7B7BFF");

    // The head shape comes from the identity, hat and shirt from the style, and the two colours
    // are one from each.
    const auto merged = MergeWithStyle(identity, &style);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->head.shapes.size(), 1u);
    EXPECT_EQ(merged->head.accessoriesList.value().hat.n, "hat");
    EXPECT_EQ(merged->body.cloth.value().n, "shirt");
    EXPECT_EQ(KeyColorOf(*merged), "#0F7B7BFF");
    EXPECT_EQ(merged->head.shaderElements.shaderColorElements.size(), 2u);
    // Without an identity there is no result, whereas a missing style is accepted below.
    EXPECT_FALSE(MergeIdentityAndStyle(nullptr, &style));
    EXPECT_FALSE(identity.head.accessoriesList) << "The inputs stay as they were";
    // A merge works on copies, which miss nothing: what neither half has comes out empty.
    const auto alone = MergeIdentityAndStyle(&identity, nullptr);
    EXPECT_EQ(alone->head.shapes.size(), 1u);
    EXPECT_TRUE(alone->head.accessoriesList && alone->body.cloth);
    const auto blank = MergeWithIdentity(AvatarLook{}, &identity);
    EXPECT_TRUE(blank->head.accessoriesList && blank->body.cloth && blank->keyColor);
    // `identity` does carry a key colour, so an empty result shows that the merge takes it from
    // the first look.
    EXPECT_EQ(KeyColorOf(*blank), "");
}

TEST(LookRules, WhatALookLacksIsWrittenAsNullAndReadBackAsMissing) {
    AvatarLook identity;
    // Creates the parts without content, so that stripping has something to remove.
    identity.head.accessoriesList.emplace();
    identity.body.cloth.emplace();
    // Stripping also returns the look, which allows it to be written at once.
    const Value written = ToValue(StripToIdentity(identity));
    for (const Value& part : {written["head"]["accessoriesList"], written["body"]["cloth"], written["keyColor"]})
        EXPECT_TRUE(part.IsNull()) << WriteJson(written);

    // Looks stored before: with every part, with empty ones, with nulls, and without the keys.
    const std::pair<const char*, bool> stored[] = {
        {R"({"head":{"accessoriesList":{"hat":{"n":"h"}}},"body":{"cloth":{"n":"s"}},)"
         R"("keyColor":{"n":"_KeyColor","c":"#FFFFFFFF"}})",
         true},
        {R"({"head":{"accessoriesList":{"hat":{},"shade":{}}},"body":{"cloth":{}},"keyColor":{"n":"","c":""}})", true},
        {R"({"head":{"accessoriesList":null},"body":{"cloth":null},"keyColor":null})", false},
        {R"({"head":{},"body":{},"uid":"preset"})", false},
    };
    // An empty object still counts as worn; a null and an absent key both read as missing.
    for (const auto& [json, isWorn] : stored) {
        const AvatarLook read = FromJson<AvatarLook>(json);
        EXPECT_EQ(bool(read.head.accessoriesList), isWorn) << json;
        EXPECT_EQ(bool(read.body.cloth), isWorn) << json;
        EXPECT_EQ(bool(read.keyColor), isWorn) << json;
        // Writing, reading and writing again must give the same text, so storing a look repeatedly
        // does not change it.
        EXPECT_EQ(ToJson(FromJson<AvatarLook>(ToJson(read))), ToJson(read)) << json;
    }
}

TEST(LookRules, OnlyPlainRelativeNamesMayNameAResource) {
    // Folders are separated by a forward slash, and a bare name without a folder is fine too.
    for (const char* good : {"Hats/hat_Cap", "Cloth/Motive/Motive_Leaf", "Beard"})
        EXPECT_TRUE(IsResourceName(good)) << good;
    // Refused are the empty name, absolute paths, a "." or ".." at any place, backslashes and
    // drive letters.
    for (const char* bad : {"", "/etc/passwd", "Hats/../../secret", "..", "./Hats", "Hats\\hat", "C:/x", "Hats/./x"})
        EXPECT_FALSE(IsResourceName(bad)) << bad;
}

}  // namespace
}  // namespace atrium::model
