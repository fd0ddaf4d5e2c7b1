/*
 * Checks how the palette creator loads a picture and samples a grid of colours from it, and how a
 * colour is written as text. The pictures are made in code, so the expected colours follow from
 * pixel positions and no test asset is needed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "people/editor/palette/ColorPaletteCreator.h"
#include "platform/base/Files.h"

namespace atrium::editor::test {
namespace {

/// Every pixel's colour tells where it stands: red the column, green the row.
graphics::Image Gradient(int width, int height) {
    // A channel reaches 1 at 255, so positions stay distinct only in pictures of at most 256
    // pixels a side.
    graphics::Image image = graphics::Image::Filled(width, height, kBlack);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.Set(x, y, Color{x / 255.f, y / 255.f, 0, 1});
    return image;
}

TEST(ColorPalette, AThreeByFourGridSamplesTwelveColoursBottomRowFirst) {
    ColorPaletteCreator creator;
    creator.colorPlatteTexture = Gradient(100, 100);
    creator.rows = "3";
    creator.columns = " 4 ";
    ASSERT_TRUE(creator.SampleColors());
    // The divisor is one more than the count, which keeps the samples off the borders: 100 / (3 +
    // 1) = 25 and 100 / (4 + 1) = 20. The first sample is at column 20, row 25 and the last at
    // column 80, row 75. The spaces around the 4 do no harm.
    EXPECT_EQ(creator._rowHeight, 25);
    EXPECT_EQ(creator._columnWidth, 20);
    ASSERT_EQ(creator.colorList.size(), 12u);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            const Color c = creator.colorList[size_t(i * 4 + j)];
            EXPECT_EQ(std::lround(c.r * 255), (j + 1) * 20) << i << "," << j;
            EXPECT_EQ(std::lround(c.g * 255), (i + 1) * 25) << i << "," << j;
        }
    }
}

TEST(ColorPalette, BadOrEmptyGridsSampleNothing) {
    struct Case {
        const char *rows, *columns;
        bool ok;
    };
    // Negative and zero counts are whole numbers, so they succeed with no colours, while a
    // fraction, a word or an empty text is refused.
    for (const Case& c : {Case{"-1", "4", true},
                          {"3", "-1", true},
                          {"0", "0", true},
                          {"3.5", "4", false},
                          {"", "4", false},
                          {"three", "4", false}}) {
        ColorPaletteCreator creator;
        creator.colorPlatteTexture = Gradient(100, 100);
        // An old colour is put in first to show that the list is emptied even when the grid is
        // refused.
        creator.colorList.push_back(kRed);
        creator.rows = c.rows;
        creator.columns = c.columns;
        EXPECT_EQ(creator.SampleColors(), c.ok) << c.rows << " x " << c.columns;
        EXPECT_TRUE(creator.colorList.empty()) << c.rows << " x " << c.columns;
    }
    ColorPaletteCreator unloaded;
    unloaded.rows = unloaded.columns = "2";
    EXPECT_FALSE(unloaded.SampleColors());
}

TEST(ColorPalette, LoadsAPictureByItsPathAndRefusesWhatIsNone) {
    const auto folder = std::filesystem::temp_directory_path() / "palette-test";
    std::filesystem::create_directories(folder);
    const auto png = folder / "Reds.png", text = folder / "notes.png";
    WriteFile(png, Gradient(8, 4).EncodePng());
    // The name ends in .png but the content is no picture, so the load has to fail on decoding.
    WriteFile(text, Bytes{'h', 'i'});

    ColorPaletteCreator creator;
    EXPECT_FALSE(creator.LoadPng((folder / "missing.png").string()));
    EXPECT_FALSE(creator.LoadPng(text.string()));
    EXPECT_FALSE(creator.colorPlatteTexture);
    const auto loaded = creator.LoadPng(png.string());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width, 8);
    EXPECT_EQ(creator._fileName, "Reds.png");
    std::filesystem::remove_all(folder);
}

TEST(ColorPalette, VariantColoursAreEightUpperCaseDigits) {
    // The alpha of 1 becomes the last two digits, FF.
    EXPECT_EQ(VariantColorText(Color::Rgb(0xab12cd, 1)), "#AB12CDFF");
    EXPECT_EQ(VariantColorText(kClear), "#00000000");
}

}  // namespace
}  // namespace atrium::editor::test
