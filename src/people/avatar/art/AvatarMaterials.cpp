/*
 * Holds the shading code for avatar skin, hair, beard, cloth, and hats and glasses, registers it
 * as five shaders with default property values, and hands out one shared material for each. A
 * material is built the first time its accessor is called and then kept in a Slot, so later calls
 * return the same object. Building one registers the shaders first if they are not there yet, so
 * callers need no set-up call. Skin, hair and beard also share a vertex step that moves them by
 * the head-shape offsets in _DeltaTexture; the other two are registered without it.
 */
#include "people/avatar/art/AvatarMaterials.h"

#include "platform/base/Slot.h"
#include "platform/graphics/Texture.h"

namespace atrium::avatar {

using graphics::Material;
using graphics::PropertyBlock;
using graphics::Texture;

namespace {

// Head shapes arrive as one texel of offsets for each vertex, which the third UV set finds.
constexpr const char* kDisplace = R"(
void Displace(inout Vertex v) {
    ivec2 size = textureSize(_DeltaTexture, 0);
    if (size.x > 1) v.position += texelFetch(_DeltaTexture, ivec2(v.uv3 * vec2(size)), 0).xyz;
}
)";

// The first UV set says what a vertex is: 0 keeps its own colour, 1 skin, 2 lips, 3 iris, 4 lid, 5 nail; its y
// weighs the cheek.
constexpr const char* kSkinSurface = R"(
void Shade(inout Surface s) {
    int region = int(vUv.x + 0.5);
    float cheek = vUv.y;
    vec3 skin = _ColorSkin.rgb;
    skin *= 1.0 - _IntensityHairShadow * 0.25 * smoothstep(0.05, 0.1, vLocalPosition.y);
    vec3 color = vec3(1.0);
    float smoothness = 0.25;
    if (region == 1) {
        color = mix(skin, skin * vec3(1.0, 0.62, 0.6), 0.28 * cheek);
        if (_MakeUp > 0.5) color = mix(color, _ColorMakeUpCheek.rgb, clamp(_IntensityMakeUpCheek, 0.0, 1.0) * cheek);
        if (_Frackles > 0.5) {
            float spots = smoothstep(0.72, 0.8, Noise(vLocalPosition.xy * 420.0 + vLocalPosition.z * 90.0));
            color *= 1.0 - 0.3 * spots * clamp(_IntensityFracklesFace, 0.0, 1.0) * smoothstep(0.05, 0.6, cheek);
        }
    } else if (region == 2) {
        color = _ColorLips.rgb;
        if (_MakeUp > 0.5) color = mix(color, _ColorLipstick.rgb, clamp(_IntensityMakeUpLipstick, 0.0, 1.0));
        smoothness = 0.5;
    } else if (region == 3) {
        color = _ColorEyes.rgb;
        smoothness = 0.8;
    } else if (region == 4) {
        color = skin * 0.97;
        if (_MakeUp > 0.5) color = mix(color, _ColorMakeUpEyesLid.rgb, clamp(_IntensityMakeUpEyesLid, 0.0, 1.0));
    } else if (region == 5) {
        color = mix(skin, vec3(1.0, 0.85, 0.82), 0.35);
        if (_NailLack > 0.5) color = _ColorNails.rgb;
        smoothness = 0.6;
    } else {
        smoothness = 0.7;
    }
    s.albedo = color * vColor.rgb;
    s.smoothness = smoothness;
}
)";

// Vertex colours shade the strands: red from depth (0) to the main colour (1), green lifts the detail colour.
constexpr const char* kHairSurface = R"(
void Shade(inout Surface s) {
    // Deeper strands are the main colour darkened, leaning a little towards the depth colour.
    vec3 deep = mix(_ColorHairMain.rgb * 0.55, _ColorHairDepth.rgb, 0.25);
    vec3 color = mix(deep, _ColorHairMain.rgb, vColor.r);
    color = mix(color, _ColorHairDetail.rgb, vColor.g * 0.25);
    float strands = Noise(vec2(vUv.x * 160.0, vUv.y * 6.0));
    color *= mix(_BrightnessRoot, _BrightnessTip, vUv.y) * 1.6 * (0.88 + 0.24 * strands);
    s.albedo = color;
    s.smoothness = clamp(_IntensitySmoothness / 10.0, 0.0, 1.0);
    s.occlusion = 1.0 - _IntensityOcclusion * 0.5 * (1.0 - vColor.r);
}
)";

// The mask's red channel becomes the alpha, which the cutoff set in BeardMaterial turns into a
// hard edge. The grain is taken from the local position instead of vUv, so its scale does not
// depend on how the mask is laid out. With the default colours, where depth is 0.55 of main, the
// blend gives 0.2 * 0.55 + 0.8 = 0.91 of the main colour before the grain is applied.
constexpr const char* kBeardSurface = R"(
void Shade(inout Surface s) {
    vec3 color = mix(_ColorHairDepth.rgb, _ColorHairMain.rgb, 0.8);
    float strands = Noise(vLocalPosition.xy * 900.0);
    s.albedo = color * (0.85 + 0.3 * strands);
    s.alpha = texture(_ClipMask, vUv).r;
    s.smoothness = 0.2;
}
)";

// The textile is tinted by the cloth colour; the mask's red takes the second colour; the motive is printed where
// the second UV set lies within 0..1.
constexpr const char* kClothSurface = R"(
void Shade(inout Surface s) {
    vec3 textile = texture(_MapTextile, vUv * _MapTextile_ST.xy + _MapTextile_ST.zw).rgb;
    vec3 color = textile * _ColorCloth.rgb;
    float mask = texture(_MapMaske, vUv).r;
    if (_SecondaryColorOn > 0.5) color = mix(color, textile * _SecondaryColor.rgb, mask);
    if (all(greaterThanEqual(vUv2, vec2(0.0))) && all(lessThanEqual(vUv2, vec2(1.0)))) {
        vec4 motive = texture(_MapMotive, vUv2);
        color = mix(color, motive.rgb, motive.a);
    }
    vec3 bump = texture(_MapNormals, vUv * 6.0).xyz * 2.0 - 1.0;
    s.normal = normalize(s.normal + (bump.x * vec3(1.0, 0.0, 0.0) + bump.y * vec3(0.0, 1.0, 0.0)) * 0.25 * _IntensityNormal);
    s.albedo = color * vColor.rgb;
    s.smoothness = clamp(_IntensitySmoothness / 10.0, 0.0, 1.0) * 0.6;
}
)";

// Hats and glasses: the textile, in the key colour where the vertex alpha says so, else in the cloth colour.
constexpr const char* kStylingSurface = R"(
void Shade(inout Surface s) {
    vec3 textile = texture(_MapTextile, vUv).rgb;
    vec3 color = textile * mix(_ColorCloth.rgb, _KeyColor.rgb, vColor.a);
    float mask = texture(_MapMaske, vUv).r;
    if (_SecondaryColorOn > 0.5) color = mix(color, textile * _SecondaryColor.rgb, mask);
    s.albedo = color * vColor.rgb;
    s.smoothness = 0.35;
}
)";

// Starting values for every shader here. Displace skips a _DeltaTexture that is only one texel
// wide, so a mesh moves only once a wider texture of offsets is set. Of the surfaces, only the
// styling one reads _KeyColor.
PropertyBlock Common() {
    return {{"_DeltaTexture", Texture::Black()}, {"_LodLevel", 0.f}, {"_KeyColor", Color::Rgb(0x333333)}};
}

// Takes the block by value, so the caller's own block stays as it was. RegisterAvatarShaders
// relies on this when it extends hairValues for the beard after using it for hair.
PropertyBlock Merged(PropertyBlock block,
                     std::initializer_list<std::pair<std::string_view, graphics::PropertyValue>> more) {
    for (const auto& [name, value] : more) block.Set(name, value);
    return block;
}

// A null pointer means that material has not been asked for yet; each accessor tests and fills
// only its own field.
struct Materials {
    std::shared_ptr<Material> skin, hair, beard, cloth, styling;
};

// Makes a new material on each call; the sharing comes from the accessors, which call this only
// while their field is null.
std::shared_ptr<Material> Make(std::string_view shader, std::string name) {
    // The skin shader stands for the whole set, because RegisterAvatarShaders registers all five
    // together. A shader added elsewhere would not be covered by this test. The check has to come
    // before the Material is constructed, since that refers to its shader by name.
    if (!graphics::FindShader(kSkinShader)) RegisterAvatarShaders();
    auto material = std::make_shared<Material>(shader);
    material->name = std::move(name);
    return material;
}

}  // namespace

// Property names here must match those the surface code reads, letter for letter, as the two are
// tied together only by these strings.
void RegisterAvatarShaders() {
    using graphics::RegisterShader;
    // The one hair default feeds both the skin's _ColorHairRoot and the hair colours below, so
    // they start out in agreement.
    const Color skin = Color::Rgb(0xE8B896), hair = Color::Rgb(0x4A3426);
    // The make-up, nail and freckle colours and intensities have no effect until their switch
    // (_MakeUp, _NailLack, _Frackles) rises above 0.5, so the defaults show a plain face.
    // displacedBy and offsetsAtThirdUv describe what kDisplace does and must change with it.
    // Displace cuts uv3 times the texture size down to whole texels: in a 64 by 32 texture, uv3
    // (0.2578125, 0.265625) gives (16.5, 8.5) and so reads texel (16, 8).
    RegisterShader({.name = std::string(kSkinShader),
                    .properties = Merged(Common(), {{"_ColorSkin", skin},
                                                    {"_ColorLips", Color::Rgb(0xC26F6A)},
                                                    {"_ColorEyes", Color::Rgb(0x5A3A22)},
                                                    {"_ColorSSS", Color::Rgb(0xD9605A)},
                                                    {"_ColorLipstick", Color::Rgb(0xB0303A)},
                                                    {"_ColorMakeUpEyesLid", Color::Rgb(0x8A6A9A)},
                                                    {"_ColorMakeUpCheek", Color::Rgb(0xE07A7A)},
                                                    {"_ColorNails", Color::Rgb(0xC03048)},
                                                    {"_ColorHairRoot", hair},
                                                    {"_MakeUp", 0.f},
                                                    {"_NailLack", 0.f},
                                                    {"_Frackles", 0.f},
                                                    {"_IntensityFracklesFace", 1.f},
                                                    {"_IntensityMakeUpLipstick", 0.8f},
                                                    {"_IntensityMakeUpEyesLid", 0.6f},
                                                    {"_IntensityMakeUpCheek", 0.4f},
                                                    {"_IntensityHairShadow", 0.f},
                                                    {"_IntensitySmoothness", 2.5f},
                                                    {"_IntensityFresnel", 0.2f}}),
                    .vertex = kDisplace,
                    .displacedBy = "_DeltaTexture",
                    .offsetsAtThirdUv = true,
                    .surface = kSkinSurface});
    // With these values the deepest strands come out at 0.55 of the main colour, since both parts
    // of that blend are 0.55 of it. Root and tip brightness are equal, so the strand has no
    // gradient and is scaled by 0.6 * 1.6 = 0.96 before the noise. Smoothness is on a scale of
    // ten, so 3 gives 0.3, and occlusion falls to 1 - 0.3 * 0.5 = 0.85 where the vertex red is 0.
    const auto hairValues = Merged(Common(), {{"_ColorHairMain", hair},
                                              {"_ColorHairDepth", hair * 0.55f},
                                              {"_ColorHairDetail", hair * 1.3f},
                                              {"_ColorTopFine", hair},
                                              {"_IntensitySmoothness", 3.f},
                                              {"_IntensityOcclusion", 0.3f},
                                              {"_IntensityFresnel", 0.f},
                                              {"_IntensityAlphaClip", 0.1f},
                                              {"_BrightnessRoot", 0.6f},
                                              {"_BrightnessMid", 0.6f},
                                              {"_BrightnessTip", 0.6f}});
    RegisterShader({.name = std::string(kHairShader),
                    .properties = hairValues,
                    .vertex = kDisplace,
                    .displacedBy = "_DeltaTexture",
                    .offsetsAtThirdUv = true,
                    .surface = kHairSurface});
    // The beard takes the same colour properties as the hair, so one set of hair values can drive
    // both. The black default mask gives alpha 0, below the beard material's cutoff, so a beard
    // needs its own _ClipMask to show.
    RegisterShader({.name = std::string(kBeardShader),
                    .properties = Merged(hairValues, {{"_ClipMask", Texture::Black()}}),
                    .vertex = kDisplace,
                    .displacedBy = "_DeltaTexture",
                    .offsetsAtThirdUv = true,
                    .surface = kBeardSurface});
    // The black mask keeps the second colour out even when _SecondaryColorOn is set, until a real
    // mask is given. The flat normal map decodes to no sideways bump and leaves the normal alone.
    // For cloth, a smoothness of 2 becomes 2 / 10 * 0.6 = 0.12.
    const auto clothValues = Merged(Common(), {{"_MapTextile", Texture::White()},
                                               {"_MapNormals", Texture::FlatNormal()},
                                               {"_MapMaske", Texture::Black()},
                                               {"_MapMotive", Texture::Black()},
                                               {"_ColorCloth", kWhite},
                                               {"_SecondaryColor", kWhite},
                                               {"_SecondaryColorOn", 0.f},
                                               {"_IntensitySmoothness", 2.f},
                                               {"_IntensityReflection", 0.2f},
                                               {"_IntensityNormal", 0.5f}});
    RegisterShader({.name = std::string(kClothShader), .properties = clothValues, .surface = kClothSurface});
    // Shares the cloth defaults, but its surface fixes smoothness at 0.35 and reads no normal map
    // or motive, so setting those properties changes nothing on hats and glasses. StylingMaterial
    // repeats this name as a literal, so the two must be changed together.
    RegisterShader({.name = "Avatar/Styling", .properties = clothValues, .surface = kStylingSurface});
}

// Returns a reference to the stored pointer; copy the shared_ptr to hold on to the material. Only
// the pointer is const, so a property set on the material itself shows on everything that uses it.
// The same goes for the accessors below.
const std::shared_ptr<Material>& SkinMaterial() {
    auto& materials = Slot<Materials>();
    if (!materials.skin) materials.skin = Make(kSkinShader, "Avatar skin");
    return materials.skin;
}

const std::shared_ptr<Material>& HairMaterial() {
    auto& materials = Slot<Materials>();
    if (!materials.hair) materials.hair = Make(kHairShader, "Avatar hair");
    return materials.hair;
}

const std::shared_ptr<Material>& BeardMaterial() {
    auto& materials = Slot<Materials>();
    if (!materials.beard) {
        materials.beard = Make(kBeardShader, "Avatar beard");
        // Set once, when the material is made, so later calls do not undo changes to the keyword
        // or cutoff. Alpha testing drops texels whose alpha is under _Cutoff: a mask red of 0.4 is
        // cut away, while 0.6 is drawn.
        materials.beard->SetKeyword("_ALPHATEST_ON", true);
        materials.beard->SetFloat("_Cutoff", 0.5f);
    }
    return materials.beard;
}

const std::shared_ptr<Material>& ClothMaterial() {
    auto& materials = Slot<Materials>();
    if (!materials.cloth) materials.cloth = Make(kClothShader, "Avatar cloth");
    return materials.cloth;
}

const std::shared_ptr<Material>& StylingMaterial() {
    auto& materials = Slot<Materials>();
    // Make looks the shader up by this exact string, which has no shared constant like the other
    // four.
    if (!materials.styling) materials.styling = Make("Avatar/Styling", "Avatar styling");
    return materials.styling;
}

}  // namespace atrium::avatar
