// Tests of what needs no GPU.

#include <gmock/gmock.h>
#include <zlib.h>

#include "platform/graphics/CullingGroup.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Texture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/scene/Template.h"
#include "tests/stage/Stage.h"

namespace atrium::graphics {
namespace {

using scene::Node;

// Checks a round trip through three encoders, two of which lose detail. The lower row numbers are
// red and the rest blue, so a codec that turned the rows over would swap the colours at y = 0 and
// y = 7. The results are compared with 0.9 rather than for equality because of that loss.
TEST(Image, FilesKeepTheirRowsAndBadOnesAreRefused) {
    Image image = Image::Filled(24, 48, kBlue);
    // Counts 576 pixels row by row: i = 575 gives (23, 23), so rows 0 to 23 are red and rows 24 to
    // 47 stay blue. Resized to 4 x 8, that is four rows of each.
    for (int i = 0; i < 24 * 24; ++i) image.Set(i % 24, i / 24, kRed);
    for (const Bytes& file : {image.EncodePng(), image.EncodeJpeg(), image.EncodeAstc()}) {
        Image decoded = Image::Decode(file).Resized(4, 8);
        EXPECT_GT(decoded.At(2, 0).r, 0.9f);
        EXPECT_GT(decoded.At(2, 7).b, 0.9f);
        EXPECT_THROW(Image::Decode(file, 32), ImageError);
        // An empty file, one cut within its first bytes and one cut half way must all end in an
        // ImageError, not in a picture with part of its rows.
        for (size_t length : {size_t(0), size_t(10), file.size() / 2}) {
            EXPECT_THROW(Image::Decode(ByteView(file).first(length)), ImageError);
        }
    }
}

TEST(Image, APngWhoseHeaderClaimsMoreThanItsFileHoldsIsRefusedBeforeItsPixelsAreMade) {
    // A PNG has 8 bytes of signature, then the header chunk's length at 8 and its type at 12, so
    // the width starts at 16 and the height at 20. Both are four bytes, highest first: 0, 0, 0x20,
    // 0 is 8192.
    Bytes file = Image::Filled(1, 1, kRed).EncodePng();
    // The header's width and height, and its checksum, which the reader checks.
    for (size_t at : {16, 20}) std::ranges::copy(Bytes{0, 0, 0x20, 0}, file.begin() + long(at));
    // The checksum covers the chunk's 4 bytes of type and 13 of data, 17 from offset 12, and is
    // stored right behind them at 29, highest byte first. Without a matching sum the file could be
    // refused for its checksum, and the size would never be tested.
    const uint32_t sum = uint32_t(crc32(0, file.data() + 12, 17));
    std::ranges::copy(Bytes{uint8_t(sum >> 24), uint8_t(sum >> 16), uint8_t(sum >> 8), uint8_t(sum)},
                      file.begin() + 29);
    try {
        Image::Decode(file);
        ADD_FAILURE() << "a picture of 8192 x 8192 pixels came from " << file.size() << " bytes";
    } catch (const ImageError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("too short for a picture of 8192 x 8192"));
    }
}

/// An ASTC file of blocks that are all red.
Bytes AstcFile(int blockWidth, int blockHeight, int width, int height = 8) {
    Blocks blocks{width, height, blockWidth, blockHeight};
    const Bytes red = *FromHex("fcfdffffffffffffffff00000000ffff");
    // The data covers at most 64 pixels of width. For 70000 x 8 in 4 x 4 blocks that is 16 x 2
    // blocks, or 512 bytes, so the test needs no huge file to claim a huge width.
    for (size_t i = 0; i < Blocks::SizeOf(std::min(width, 64), height, blockWidth, blockHeight); i += red.size())
        blocks.data.insert(blocks.data.end(), red.begin(), red.end());
    return blocks.WriteAstc();
}

TEST(Blocks, AreKeptAsTheFileHasThemAndAPictureCompressesWithAllItsLevels) {
    // None of these block widths but 6 divides 30, so most pictures end in blocks that reach past
    // their edge: 30 pixels take four blocks of 8. Pixel (29, 7) is the last one and lies in the
    // last block.
    for (auto [blockWidth, blockHeight] : {std::pair(8, 8), {6, 5}, {12, 12}, {4, 4}}) {
        const Blocks blocks = Blocks::ReadAstc(AstcFile(blockWidth, blockHeight, 30));
        EXPECT_EQ(std::tuple(blocks.blockWidth, blocks.blockHeight, blocks.width, blocks.levels),
                  std::tuple(blockWidth, blockHeight, 30, 1));
        EXPECT_EQ(blocks.At(29, 7), kRed);
        EXPECT_EQ(blocks.Decode().At(0, 0), kRed);
    }
    // The sides are numbers of three bytes, and a size that ASTC has not is refused.
    for (auto [file, reason] : {std::pair(AstcFile(4, 4, 70000), "70000 x 8"), {AstcFile(7, 7, 30), "7 x 7"}}) {
        // The message must name the size as it was read. If only two bytes of the width counted,
        // 70000 would come out as 4464 and the text would not match.
        try {
            Blocks::ReadAstc(file);
            ADD_FAILURE() << reason;
        } catch (const ImageError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(reason));
            EXPECT_THAT(error.Trace(), testing::StartsWith("ImageFiles.cpp:"));
        }
    }

    Image picture = Image::Filled(16, 8, kBlue);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) picture.Set(x, y, kWhite);
    }
    const Blocks blocks = Blocks::Compress(picture, true);
    // The sizes are 16 x 8, 8 x 4, 4 x 2, 2 x 1 and 1 x 1.
    EXPECT_EQ(blocks.levels, 5);
    // In blocks of 4 x 4 the levels take 4 x 2, 2 x 1 and then one block each, for a level smaller
    // than a block still fills one. At 16 bytes a block that makes 13 x 16 = 208.
    EXPECT_EQ(blocks.data.size(), size_t(16 * (8 + 2 + 1 + 1 + 1)));
    EXPECT_LT(Distance(blocks.At(2, 2).ToVector(), kWhite.ToVector()), 0.02f);
    EXPECT_LT(Distance(blocks.Decode().At(13, 6).ToVector(), kBlue.ToVector()), 0.02f);
    // The last level is the mean of all, in linear light.
    const Color mean = Color(0.5f, 0.5f, 1).ToSrgb();
    // Half the pixels are (1, 1, 1) and half (0, 0, 1), so their linear mean is (0.5, 0.5, 1),
    // which is about 0.735 in red and green once encoded as sRGB. Averaging the encoded values
    // would give 0.5 and fail.
    EXPECT_LT(Distance(picture.Halved().Halved().Halved().Halved().At(0, 0).ToVector(), mean.ToVector()), 0.01f);

    Texture texture(blocks);
    EXPECT_TRUE(texture.IsCompressed());
    EXPECT_EQ(texture.MipCount(), 5);
    // Blocks cannot take a single exact pixel, so the edit turns the whole texture into plain
    // pixels. The edited one is then exact, while the others keep the small loss of the
    // compression.
    texture.SetPixel(0, 0, kRed);
    EXPECT_FALSE(texture.IsCompressed()) << "an edit decodes it";
    EXPECT_EQ(texture.GetPixel(0, 0), kRed);
    EXPECT_LT(Distance(texture.GetPixel(13, 6).ToVector(), kBlue.ToVector()), 0.02f);
}

TEST(Shapes, AreClosedAndFaceOutwards) {
    // Volumes known from geometry: the tube is 2.83 long, from (0, 0) to (2, 2), with radius 1,
    // the cone is a third of its cylinder of height 3, and the extruded L is a 2 x 2 square less a
    // 1 x 1 corner. The 3% allowed below covers flat facets and rounded edges.
    const std::pair<std::shared_ptr<Mesh>, float> volumes[] = {
        {shapes::Box({1, 2, 3}), 6},
        {shapes::RoundedBox({1, 2, 3}, 0.05f), 6},
        {shapes::Sphere(1), 4.19f},
        {shapes::Cylinder(1, 1, 0.01f), kPi},
        {shapes::Cone(1, 3), kPi},
        {shapes::Tube({{}, {1, 1, 0}, {2, 2, 0}}, 1, 32), 2.83f * kPi},
        {shapes::Extrude({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, 1), 3}};
    for (const auto& [mesh, expected] : volumes) {
        // Shifts the mesh away from the origin. The sum of a closed mesh does not change by that,
        // but with a face missing the sum depends on where the mesh stands.
        auto corner = [&](size_t i) { return mesh->positions[mesh->indices[i]] + Vec3(3, 5, 7); };
        float volume = 0;
        // Adds the signed volumes of the tetrahedra between the origin and each triangle. A mesh
        // with its faces turned inwards gives the negative volume, so the sign checks the winding.
        for (size_t i = 0; i < mesh->indices.size(); i += 3)
            volume += Dot(corner(i), Cross(corner(i + 1), corner(i + 2))) / 6;
        EXPECT_NEAR(volume, expected, expected * 0.03f) << mesh->name;
    }
}

TEST(Material, OwnCopyIsMadeOnceAndKeepsItsValuesAcrossShaders) {
    test::Stage stage;
    MeshRenderer& renderer = AddMesh(Node::Create("Box"), shapes::Box(), theme::Matte(kRed));
    Material& own = renderer.OwnMaterial();
    own.SetMainColor({0.123f, 2, 0, 0.5f});
    // A second call must return the same copy, or the colour set above would be lost. The theme's
    // red must stay red, and an instantiated node must get a copy apart from this one.
    EXPECT_EQ(&renderer.OwnMaterial(), &own);
    EXPECT_EQ(theme::Matte(kRed)->MainColor(), kRed);
    EXPECT_NE(&scene::Instantiate(renderer.GetNode()).Get<MeshRenderer>()->OwnMaterial(), &own);

    // The new shader brings its own settings, such as no depth writes, and drops properties it
    // lacks, but a value that both know survives. Green of 2 shows that colours are not clamped on
    // the way.
    own.SetShader(shader::kUnlitTransparent);
    EXPECT_EQ(own.GetColor("_BaseColor"), (Color{0.123f, 2, 0, 0.5f}));
    EXPECT_EQ(own.GetInt("_ZWrite"), 0);
    EXPECT_FALSE(own.HasProperty("_Metallic"));
}

TEST(Text, TagsAreObeyedAndWhatIsNoTagPrints) {
    test::Stage stage;
    // The text, its glyphs and its lines. An empty text still has one line, and a newline at the
    // end opens another. A tag with an unknown name or a value that cannot be read prints letter
    // by letter, so <size=q> gives 8 glyphs. In the last case four letters give six glyphs: the
    // list item adds two.
    const std::tuple<const char*, size_t, size_t> cases[] = {
        {"", 0, 1},
        {"<b>a</b><i>b", 2, 1},
        {"a<br>b\n", 2, 3},
        {"1<2", 3, 1},
        {"<x>", 3, 1},
        {"<size=q>", 8, 1},
        {"<line-height=25>a<style=br>b</b>", 2, 2},
        {"<color=red><alpha=#80>a", 1, 1},
        {"<style=h1>T</style>a<style=ul><style=li>x</style></style>b", 6, 4}};
    for (auto [text, glyphs, lines] : cases) {
        TextLayout layout = TextLayout::Of(text, {});
        EXPECT_EQ(layout.glyphs.size(), glyphs) << text;
        EXPECT_EQ(layout.lines.size(), lines) << text;
    }
    TextLayout layout = TextLayout::Of("a<color=red><link=\"http://b/\">b</link>c", {});
    // The glyphs are a, b and c. The first has no colour of its own, and c is still red because
    // the closing tag ends the link and not the colour.
    EXPECT_FALSE(layout.glyphs[0].color);
    EXPECT_EQ(layout.glyphs[2].color, kRed);
    EXPECT_EQ(layout.LinkAt({0, 0}), "http://b/");
    EXPECT_NE(TextLayout::Of(Icon("close"), {}).glyphs.at(0).id, 0u);
}

TEST(Text, WrapsOverflowsAndKnowsItsHeightAtOnce) {
    test::Stage stage;
    auto& label = Node::Create("Label").Add<TextRenderer>();
    label.text = "one two three";
    label.style = {.size = 1, .box = {3, 1.5f}};
    // The words take three lines in a box 3 wide, about 3.63 high and so more than the box's 1.5.
    // No frame is stepped between setting the text and asking.
    EXPECT_NEAR(label.PreferredHeight(), 3 * 1.21f, 0.01f);
    Rect caret = label.Layout().CaretAt(5);
    EXPECT_EQ(label.Layout().CharacterAt(caret.Center()), 5);

    for (Overflow overflow : {Overflow::Truncate, Overflow::Ellipsis, Overflow::Shrink}) {
        label.style.overflow = overflow;
        EXPECT_LE(label.LocalBounds().size.x, 3.01f);
        EXPECT_LE(label.LocalBounds().size.y, 1.51f);
    }
    // Exactly the width that the text asks for must do, so rounding may not push the last word to
    // a new line.
    label.style.box = {label.PreferredWidth(), 0};
    EXPECT_EQ(label.Layout().lines.size(), 1u);
}

TEST(Line, KeepsItsCornersAndItsBoundsFollowItsNode) {
    test::Stage stage;
    auto& line = Node::Create("Line").Add<LineRenderer>();
    line.points = {{0, 0, 0}, {1, 0.001f, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}};
    // The point at y = 0.001 is within 0.01 of the line between its neighbours, and (2, 1, 0) lies
    // right on it, so both go. The corner at (2, 0, 0) stays.
    line.Simplify(0.01f);
    EXPECT_EQ(line.points, (std::vector<Vec3>{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}));
    line.useWorldSpace = false;
    line.GetNode().SetPosition({0, 0, 5});
    EXPECT_LT(Distance(line.WorldBounds().center, {1, 1, 5}), 1e-5f);
}

TEST(CullingGroup, ReportsEachChangeOnce) {
    test::Stage stage;
    CullingGroup group;
    group.camera = Node::Create("Camera").Add<Camera>();
    group.distances = {5, 10};
    group.spheres = {{{0, 0, 5.5f}, 1}};
    std::vector<CullingGroup::State> states;
    group.OnChanged.Add([&](const CullingGroup::Change& change) { states.push_back(change.current); });
    // The distance runs to the sphere's near side: 4.5 at z = 0 is band 0, 4.4 at 0.1 is the same
    // and reports nothing, 6.5 at -2 is band 1, and 13.5 at -9 is past both distances. At z = 9
    // the sphere is 2.5 away but behind the camera, so it is in band 0 and not visible.
    for (float z : {0.f, 0.1f, -2.f, -9.f, 9.f}) {
        group.camera->GetNode().SetPosition({0, 0, z});
        stage.Step();
    }
    EXPECT_EQ(states, (std::vector<CullingGroup::State>{{true, 0}, {true, 1}, {false, 2}, {false, 0}}));
}

}  // namespace
}  // namespace atrium::graphics
