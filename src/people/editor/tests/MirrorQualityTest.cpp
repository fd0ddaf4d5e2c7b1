#include <gtest/gtest.h>

#include "people/editor/mirror/MirrorHandler.h"
#include "people/editor/mirror/MirrorQuality.h"

namespace atrium::editor::test {
namespace {

TEST(MirrorQuality, TheTextureStepsDownEverySixMetresInPowersOfTwo) {
    struct Case {
        float distance, factor;
        int width;
    };
    for (const Case& c : {Case{3, 0.9f, 2048},
                          {5.99f, 0.9f, 2048},
                          {6, 0.9f, 1024},
                          {7, 0.9f, 1024},
                          {12, 0.9f, 512},
                          {18, 0.9f, 512},
                          {3, 0.4f, 512},
                          {6, 0.4f, 256}}) {
        EXPECT_EQ(MirrorTextureForDistance(c.distance, c.factor, 1832, 1920).width, c.width) << c.distance;
    }
    EXPECT_EQ(MirrorTextureForDistance(3, 0.9f, 1832, 1920).width / 2,
              MirrorTextureForDistance(7, 0.9f, 1832, 1920).width);
    EXPECT_EQ(NearestPowerOfTwo(768), 1024);
    EXPECT_EQ(NearestPowerOfTwo(700), 512);
    EXPECT_EQ(NearestPowerOfTwo(0), 0);
    EXPECT_EQ(MirrorTextureForDistance(NAN, 0.9f, 0, 0), (MirrorTextureSize{0, 0}));
}

}  // namespace
}  // namespace atrium::editor::test

namespace atrium::editor::test {
namespace {

TEST(MirrorQuality, HeadsetsThatDrawLittleGetLessOfTheEyeTexture) {
    using core::DeviceModelEnum;
    for (DeviceModelEnum model : {DeviceModelEnum::Oculus_Quest, DeviceModelEnum::Pico_3, DeviceModelEnum::Pico_3_Pro,
                                  DeviceModelEnum::Vive_Focus_3})
        EXPECT_FLOAT_EQ(MirrorQualityFactor(model), 0.4f) << EnumName(model);
    for (DeviceModelEnum model :
         {DeviceModelEnum::Oculus_Quest_2, DeviceModelEnum::Pico_3_Pro_Eye, DeviceModelEnum::Unknown})
        EXPECT_FLOAT_EQ(MirrorQualityFactor(model), 0.9f) << EnumName(model);
}

}  // namespace
}  // namespace atrium::editor::test
