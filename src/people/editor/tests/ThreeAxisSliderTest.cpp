#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "people/editor/handle/ThreeAxisSlider.h"

namespace atrium::editor::test {
namespace {

using D = ThreeAxisSlider::Direction;

/// A slider writing into a table of shape values by index.
struct Cube {
    std::map<int, float> values;
    ThreeAxisSlider slider;
    Cube() {
        slider.readValue = [this](int i) { return values[i]; };
        slider.writeValue = [this](int i, float v) { values[i] = v; };
    }
};

SliderShapeValue TwoSidedX(int index, float lo = 0, float hi = 100) {
    return {.blendshapeName = "fs_wide",
            .blendshapeIndex = index,
            .minValue = lo,
            .maxValue = hi,
            .posX = true,
            .negX = true};
}

TEST(ShapeCube, TheSelectorFollowsTheHandleAThirdAsFarAndStopsThere) {
    Cube cube;
    cube.slider.lists[D::PosX] = {TwoSidedX(4)};
    cube.slider.lists[D::NegX] = {TwoSidedX(4)};
    cube.values[4] = 50;
    cube.slider.PlaceFromValues();
    EXPECT_FLOAT_EQ(cube.slider.Selector().x, 0);
    for (int frame = 0; frame < 30; ++frame) cube.slider.Follow({0.3f, 0, 0});
    EXPECT_NEAR(cube.slider.Selector().x, 0.1f, 1e-5f);
    EXPECT_NEAR(cube.values[4], 60, 1e-3f);
    EXPECT_NEAR(cube.slider.finalValues[D::NegX], 60, 1e-3f);
    cube.slider.Release();
    EXPECT_EQ(cube.slider.Handle(), cube.slider.Selector());
}

TEST(ShapeCube, ClosedDirectionsHoldTheSelectorAndValuesMapBothWays) {
    Cube cube;
    SliderShapeValue positive{.blendshapeIndex = 1, .minValue = 0, .maxValue = 100, .posX = true};
    cube.slider.lists[D::PosX] = {positive};
    for (int frame = 0; frame < 60; ++frame) cube.slider.Follow({-3, 3, 3});
    EXPECT_EQ(cube.slider.Selector(), Vec3(0));
    for (int frame = 0; frame < 60; ++frame) cube.slider.Follow({3, 3, 3});
    EXPECT_NEAR(cube.slider.Selector().x, 0.5f, 1e-5f);
    EXPECT_EQ(cube.slider.Selector().y, 0);

    const SliderShapeValue two = TwoSidedX(2);
    for (auto [x, value] : {std::pair{0.f, 50.f}, {-0.5f, 0.f}, {0.5f, 100.f}})
        EXPECT_FLOAT_EQ(ThreeAxisSlider::ValueAt({x, 0, 0}, two), value) << x;
    Cube placed;
    placed.slider.lists[D::PosX] = placed.slider.lists[D::NegX] = {two};
    placed.values[2] = 75;
    placed.slider.PlaceFromValues();
    EXPECT_FLOAT_EQ(placed.slider.Selector().x, 0.25f);

    const SliderShapeValue diagonal{.minValue = 10, .maxValue = 20, .posX = true, .posY = true};
    EXPECT_NEAR(ThreeAxisSlider::ValueAt({0.5f, 0.5f, 0}, diagonal), 10 + 10 * std::sqrt(2.f), 1e-4f);
}

TEST(ShapeCube, AnEmptySpanOrNoSensitivityGivesNumbersNotNaN) {
    for (float sensitivity : {0.f, -2.f, NAN}) {
        Cube cube;
        cube.slider.SetSensitivity(sensitivity);
        EXPECT_EQ(cube.slider.Sensitivity(), ThreeAxisSlider::kDefaultSensitivity);
        const SliderShapeValue flat = TwoSidedX(7, 40, 40);
        cube.slider.lists[D::PosX] = cube.slider.lists[D::NegX] = {flat};
        cube.values[7] = 40;
        cube.slider.PlaceFromValues();
        EXPECT_FALSE(std::isnan(cube.slider.Selector().x));
        for (int frame = 0; frame < 30; ++frame) cube.slider.Follow({0.3f, 0, 0});
        EXPECT_NEAR(cube.slider.Selector().x, 0.1f, 1e-5f);
        EXPECT_FLOAT_EQ(cube.values[7], 40);
    }
    const SliderShapeValue flatPositive{.minValue = 5, .maxValue = 5, .posX = true, .negX = false};
    EXPECT_FLOAT_EQ(ThreeAxisSlider::ValueAt({0.3f, 0, 0}, flatPositive), 5);
}

}  // namespace
}  // namespace atrium::editor::test
