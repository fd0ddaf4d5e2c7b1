#include <gtest/gtest.h>

#include "foundation/model/user/LookRules.h"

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
    EXPECT_FALSE(EditorVersionNewerThan(look, "no version"));
    EXPECT_TRUE(EditorVersionNewerThan(look, "0.98.5"));
}

TEST(LookRules, SetValueAddsOnceKeepsOrReplacesAndIgnoresEmptyColours) {
    ShaderElements group;
    SetValue(group, ShaderColorElement{"_ColorCloth", ""}, false);
    EXPECT_TRUE(group.shaderColorElements.empty());
    SetValue(group, ShaderColorElement{"_ColorCloth", "#111111FF"}, false);
    SetValue(group, ShaderColorElement{"_ColorCloth", "#222222FF"}, true);
    EXPECT_EQ(group.shaderColorElements.at(0).c, "#111111FF");
    SetValue(group, ShaderColorElement{"_ColorCloth", "#333333FF"}, false);
    ASSERT_EQ(group.shaderColorElements.size(), 1u);
    EXPECT_EQ(group.shaderColorElements[0].c, "#333333FF");

    ShaderElements other;
    SetFloat(other, "_IntensitySmoothness", 3, false);
    SetValue(other, ShaderColorElement{"_ColorCloth", "#444444FF"}, false);
    const ShaderElements merged = Merge(group, &other);
    EXPECT_EQ(merged.shaderColorElements.at(0).c, "#444444FF");
    EXPECT_EQ(merged.shaderFloatElements.size(), 1u);
    EXPECT_EQ(group.shaderColorElements[0].c, "#333333FF");
    EXPECT_EQ(Merge(group, nullptr).shaderColorElements.size(), 1u);
}

TEST(LookRules, ALookSplitsIntoThePersonAndWhatIsWornAndMergesBack) {
    AvatarLook look;
    look.head.shapes = {{"fs_round", 40}};
    look.head.shaderElements.shaderColorElements = {{"_ColorSkin", "#C08060FF"}, {"_ColorLipstickDark", "#AA0000FF"}};
    look.head.shaderElements.shaderBoolElements = {{"_MakeUp", 1}, {"_Frackles", 1}};
    look.head.accessoriesList.hat.n = "hat";
    look.body.shapes = {{"vcut", 100}, {"vcut_deep", 50}, {"fat", 30}};
    look.body.cloth.n = "shirt";
    look.keyColor = {"_KeyColor", "#0F7B7BFF"};

    AvatarLook style = look;
    StripToStyle(style);
    EXPECT_TRUE(style.head.shapes.empty());
    ASSERT_EQ(style.head.shaderElements.shaderColorElements.size(), 1u);
    EXPECT_EQ(style.head.shaderElements.shaderColorElements[0].n, "_ColorLipstickDark");
    ASSERT_EQ(style.body.shapes.size(), 1u);
    EXPECT_EQ(style.body.shapes[0].n, "vcut");

    AvatarLook identity = look;
    StripToIdentity(identity);
    EXPECT_EQ(identity.head.shaderElements.shaderColorElements.size(), 1u);
    EXPECT_EQ(identity.head.shaderElements.shaderBoolElements.size(), 1u);
    EXPECT_EQ(identity.body.shapes.size(), 2u);
    EXPECT_TRUE(identity.head.accessoriesList.hat.n.empty() && identity.body.cloth.n.empty());

    const auto merged = MergeIdentityAndStyle(&identity, &style);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->head.shapes.size(), 1u);
    EXPECT_EQ(merged->head.accessoriesList.hat.n, "hat");
    EXPECT_EQ(merged->body.cloth.n, "shirt");
    EXPECT_EQ(merged->keyColor.c, "#0F7B7BFF");
    EXPECT_EQ(merged->head.shaderElements.shaderColorElements.size(), 2u);
    EXPECT_FALSE(MergeIdentityAndStyle(nullptr, &style));
    EXPECT_EQ(MergeIdentityAndStyle(&identity, nullptr)->head.shapes.size(), 1u);
}

TEST(LookRules, OnlyPlainRelativeNamesMayNameAResource) {
    for (const char* good : {"Hats/hat_Cap", "Cloth/Motive/Motive_Leaf", "Beard"})
        EXPECT_TRUE(IsResourceName(good)) << good;
    for (const char* bad : {"", "/etc/passwd", "Hats/../../secret", "..", "./Hats", "Hats\\hat", "C:/x", "Hats/./x"})
        EXPECT_FALSE(IsResourceName(bad)) << bad;
}

}  // namespace
}  // namespace atrium::model
