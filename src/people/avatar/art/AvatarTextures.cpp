/*
 * Draws the avatar textures texel by texel from small functions that turn a position into a
 * colour, and registers each under a path. RegisterAvatarTextures makes the cloth paths from the
 * same lists that the name getters hand out, so a listed name and its texture stay together. The
 * paint functions depend on nothing but their inputs, so a texture comes out the same whenever it
 * is drawn.
 */
#include "people/avatar/art/AvatarTextures.h"

#include <cmath>
#include <functional>

#include "platform/graphics/Texture.h"
#include "platform/scene/Resources.h"

namespace atrium::avatar {

using graphics::PixelFormat;
using graphics::Texture;

namespace {

// Unsigned arithmetic wraps on overflow, which the mixing relies on. The low 16 bits are scaled to
// 0 to 1, both included, and a cell gives the same value each time.
float Hash(int x, int y) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float(h & 0xFFFF) / 65535.f;
}

/// `paint` gets each texel's middle, from 0 to 1.
void RegisterPainted(std::string path, int size, PixelFormat format, std::function<Color(Vec2)> paint) {
    // The size, format and paint function are captured by copy, so that the registered function
    // doesn't depend on this call's arguments still being there.
    scene::RegisterResource<Texture>(std::move(path), [size, format, paint] {
        auto texture = std::make_shared<Texture>(
            graphics::TextureLayout{.width = size, .height = size, .format = format, .mipmaps = true});
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x)
                texture->SetPixel(x, y, paint({(float(x) + 0.5f) / float(size), (float(y) + 0.5f) / float(size)}));
        }
        return texture;
    });
}

/// A fine knit: rows of small loops, a little uneven.
Color Knit(Vec2 at, float depth) {
    // The product of the sines lies between -1 and 1, so `loops` stays within 0 to 1. Whole
    // numbers of waves, 64 by 48, let the pattern repeat without a seam.
    const float loops = 0.5f + 0.5f * std::sin(at.x * 2 * kPi * 64) * std::sin(at.y * 2 * kPi * 48);
    // 256 cells a side match the size that the knit is registered at, giving one grain value per
    // texel.
    const float grain = Hash(int(at.x * 256), int(at.y * 256));
    // Brightness stays between 1 - depth and 1, so a depth of 0.1 never goes below 0.9.
    const float v = 1 - depth * (0.5f * loops + 0.5f * grain);
    return {v, v, v, 1};
}

// The waves are four times as wide as those of Knit, at 16 by 12, and whole numbers again so that
// the map tiles.
Color KnitNormal(Vec2 at) {
    const float dx = std::cos(at.x * 2 * kPi * 16) * 0.35f, dy = std::cos(at.y * 2 * kPi * 12) * 0.25f;
    const Vec3 n = Normalized(Vec3(dx, dy, 1));
    // Packs each component from -1 to 1 into 0 to 1; a flat spot would be (0.5, 0.5, 1).
    return {n.x * 0.5f + 0.5f, n.y * 0.5f + 0.5f, n.z * 0.5f + 0.5f, 1};
}

/// 1 inside, 0 outside, soft over a texel or two.
Color Mask(bool inside) {
    const float v = inside ? 1.f : 0.f;
    return {v, v, v, 1};
}

/// The motive's shapes, over clear.
Color Print(float coverage, Color ink) {
    // Only the alpha varies. Clear texels carry the ink's colour too, so filtering at an edge
    // doesn't blend in a foreign one.
    return ink.WithAlpha(Clamp01(coverage));
}

float Disc(Vec2 at, Vec2 centre, float radius) {
    // Full up to 1/120 inside the radius, then falling to 0 at the radius itself: a ramp of about
    // two texels at a size of 256.
    return Clamp01((radius - Length(Vec3(at - centre, 0))) * 120);
}

struct Motive {
    const char* name;
    std::function<Color(Vec2)> paint;
};

// The one list behind both the names and the registration, so a motive added here turns up in
// both.
const std::vector<Motive>& Motives() {
    static const std::vector<Motive> motives = {
        {"Motive_Sun",
         [](Vec2 at) {
             const Vec2 d = at - Vec2(0.5f, 0.5f);
             const float angle = std::atan2(d.y, d.x), r = Length(Vec3(d, 0));
             // Twelve rays in a ring from 0.26 to 0.42, clear of the disc that ends at 0.2. The
             // threshold of 0.3 makes each about 12 degrees wide out of its 30.
             const float rays = r < 0.42f && r > 0.26f && std::cos(angle * 12) > 0.3f ? 1.f : 0.f;
             return Print(std::max(Disc(at, {0.5f, 0.5f}, 0.2f), rays), Color::Rgb(0xFFF4D6));
         }},
        {"Motive_Leaf",
         [](Vec2 at) {
             const float x = (at.x - 0.5f) * 2, y = (at.y - 0.5f) * 2;
             // Turns the axes by 45 degrees, so the ellipse lies along the diagonal. Its half
             // length is about 0.89, and the vein ends at 0.85, short of the tips.
             const float u = (x + y) * 0.7071f, v = (y - x) * 0.7071f;
             const bool leaf = u * u / 0.8f + v * v / 0.18f < 1;
             const bool vein = std::abs(v) < 0.025f && std::abs(u) < 0.85f;
             return Print(leaf && !vein ? 1.f : 0.f, Color::Rgb(0xE8F2D8));
         }},
        {"Motive_Heart",
         [](Vec2 at) {
             // The curve rises to about 1.24 but only falls to -1. Centring it at 0.45 makes y run
             // from -1.08 to 1.32, which holds all of it; a centre of 0.5 would cut off the top.
             const float x = (at.x - 0.5f) * 2.4f, y = (at.y - 0.45f) * 2.4f;
             const float f = std::pow(x * x + y * y - 1, 3.f) - x * x * y * y * y;
             return Print(f < 0 ? 1.f : 0.f, Color::Rgb(0xFFFFFF));
         }},
        {"Motive_Wave",
         [](Vec2 at) {
             const float wave = 0.5f + 0.12f * std::sin(at.x * 2 * kPi * 2);
             // Two bands along the same wave, the second 0.22 lower in y and thinner.
             const bool band = std::abs(at.y - wave) < 0.06f || std::abs(at.y - wave + 0.22f) < 0.04f;
             return Print(band && at.x > 0.08f && at.x < 0.92f ? 1.f : 0.f, Color::Rgb(0xF2F0E8));
         }},
        {"Motive_Star",
         [](Vec2 at) {
             const Vec2 d = at - Vec2(0.5f, 0.5f);
             const float angle = std::atan2(d.y, d.x) + kPi / 2, r = Length(Vec3(d, 0));
             // The absolute cosine repeats every 72 degrees, which gives five points reaching
             // 0.38, with valleys at 0.22. The quarter turn added to the angle puts one point on
             // the vertical axis.
             const float edge = 0.22f + 0.16f * std::pow(std::abs(std::cos(angle * 2.5f)), 3.f);
             return Print(r < edge ? 1.f : 0.f, Color::Rgb(0xFFFFFF));
         }},
        {"Motive_Stripes",
         [](Vec2 at) {
             // Six stripes would fit, but the first ends at 0.083 and falls below the lower limit,
             // so five remain and the last is cut at 0.9.
             return Print(std::fmod(at.y * 6, 1.f) < 0.5f && at.y > 0.1f && at.y < 0.9f ? 1.f : 0.f,
                          Color::Rgb(0x241C1C));
         }},
        {"Motive_Dots",
         [](Vec2 at) {
             // Repeats the unit square five times each way for 25 dots. A radius of 0.22 in a cell
             // is 0.044 of the texture.
             const Vec2 cell = Vec2(std::fmod(at.x * 5, 1.f), std::fmod(at.y * 5, 1.f));
             return Print(Disc(cell, {0.5f, 0.5f}, 0.22f / 1), Color::Rgb(0xEDE6D8));
         }},
    };
    return motives;
}

// The first is the plain shirt's: it marks nothing, so the secondary colour shows nowhere.
constexpr const char* kMasks[] = {"ZA_T_Shirt_01_Mask", "ZA_Mask_Stripes", "ZA_Mask_Yoke", "ZA_Mask_Hem",
                                  "ZA_Mask_Chest"};

// The chest band is also what an unlisted name gets, so a new entry in kMasks needs its own line
// here.
Color MaskOf(std::string_view name, Vec2 at) {
    if (name == "ZA_Mask_Stripes") return Mask(std::fmod(at.y * 10, 1.f) < 0.4f);
    if (name == "ZA_Mask_Yoke") return Mask(at.y > 0.78f);
    if (name == "ZA_Mask_Hem") return Mask(at.y < 0.12f);
    if (name == "ZA_T_Shirt_01_Mask") return Mask(false);
    return Mask(at.y > 0.55f && at.y < 0.68f);
}

}  // namespace

// The order matters: registration takes the shirt's name from index 0 and the hat's from index 1,
// and a further name would need a registration of its own.
const std::vector<std::string>& ClothTextureNames() {
    static const std::vector<std::string> names{"ZA_Shirt_Default", "ZA_Cloth_Hats_Default"};
    return names;
}

const std::vector<std::string>& ClothNormalNames() {
    static const std::vector<std::string> names{"ZA_T_Shirt_01_Normal"};
    return names;
}

const std::vector<std::string>& ClothMaskNames() {
    static const std::vector<std::string> names(std::begin(kMasks), std::end(kMasks));
    return names;
}

const std::vector<std::string>& ClothMotiveNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const Motive& motive : Motives()) all.push_back(motive.name);
        return all;
    }();
    return names;
}

void RegisterAvatarTextures() {
    // Colours are registered as sRGB, while normals, masks and make-up strengths are plain numbers
    // and stay linear.
    RegisterPainted("Cloth/Textures/" + ClothTextureNames()[0], 256, PixelFormat::Srgb,
                    [](Vec2 at) { return Knit(at, 0.1f); });
    RegisterPainted("Cloth/Textures/" + ClothTextureNames()[1], 256, PixelFormat::Srgb,
                    [](Vec2 at) { return Knit(at, 0.16f); });
    RegisterPainted("Cloth/Normals/" + ClothNormalNames()[0], 128, PixelFormat::Linear, KnitNormal);
    for (const char* mask : kMasks) {
        RegisterPainted(fmt::format("Cloth/Masks/{}", mask), 128, PixelFormat::Linear,
                        [name = std::string(mask)](Vec2 at) { return MaskOf(name, at); });
    }
    for (const Motive& motive : Motives())
        RegisterPainted(fmt::format("Cloth/Motive/{}", motive.name), 256, PixelFormat::Srgb, motive.paint);
    const std::string hats = "Hats/Textures/ZA_Cloth_Hats_Default/";
    RegisterPainted(hats + "ZA_Cloth_Hats_BaseColor_Smoothness", 256, PixelFormat::Srgb,
                    [](Vec2 at) { return Knit(at, 0.16f); });
    RegisterPainted(hats + "ZA_Cloth_Hats_Normal", 128, PixelFormat::Linear, KnitNormal);
    RegisterPainted(hats + "ZA_Cloth_Mask", 64, PixelFormat::Linear, [](Vec2) { return Mask(false); });
    // Make-up sets: how strongly each zone takes colour, across the face from left to right.
    const std::pair<const char*, float> makeUps[] = {{"MakeUp_Soft", 0.3f},
                                                     {"MakeUp_Smoky", 0.8f},
                                                     {"MakeUp_Rosy", 0.5f},
                                                     {"MakeUp_Bronze", 0.6f},
                                                     {"MakeUp_Glow", 0.4f}};
    for (auto [name, strength] : makeUps) {
        RegisterPainted(fmt::format("MakeUp/Textures/{}", name), 64, PixelFormat::Linear, [strength](Vec2 at) {
            // A bell curve that peaks in the middle and keeps about 13.5 percent at the sides: a
            // strength of 0.8 falls to about 0.11.
            const float v = strength * std::exp(-8 * (at.x - 0.5f) * (at.x - 0.5f));
            return Color{v, v, v, 1};
        });
    }
}

}  // namespace atrium::avatar
