/*
 * Builds the table of built-in shaders and finds shaders by name, first among those registered
 * with the current app and then among the built-in ones. Both kinds pass through `Add`, which
 * completes a shader's properties, queue, tags and fingerprint before it is stored behind a
 * pointer to const. The built-in table is made at its first use and only read from then on; the
 * registered ones live in a slot.
 */
#include "platform/graphics/Shader.h"

#include "platform/base/App.h"

namespace atrium::graphics {
namespace {

using Shaders = std::map<std::string, std::shared_ptr<const Shader>, std::less<>>;

// A type of its own, since a slot is picked by its type.
struct RegisteredShaders {
    Shaders byName;
};

// clang-format off
constexpr char kTextSurface[] = {
#embed "shaders/Text.glsl"
, 0};
// The `, 0` ends the embedded bytes, as a `std::string` made from the array reads up to the first
// null.
constexpr char kSkySurface[] = {
#embed "shaders/Sky.glsl"
, 0};
constexpr char kWoodSurface[] = {
#embed "shaders/Wood.glsl"
, 0};
constexpr char kFabricSurface[] = {
#embed "shaders/Fabric.glsl"
, 0};
constexpr char kPanelSurface[] = {
#embed "shaders/Panel.glsl"
, 0};
constexpr char kContactShadowSurface[] = {
#embed "shaders/ContactShadow.glsl"
, 0};
constexpr char kVideoClampBlitSurface[] = {
#embed "shaders/VideoClampBlit.glsl"
, 0};
// clang-format on

const std::shared_ptr<Texture> kNoTexture;

// What a shader has before its own properties are laid over it. The enums are stored as floats: a
// transparent shader gets blend factors 5 and 10 and no depth writes, an opaque one 1 and 0 with
// depth writes.
PropertyBlock StandardProperties(const Shader& shader) {
    bool blends = shader.isTransparent;
    PropertyBlock properties{{kMainColor, kWhite},
                             {kMainTexture, kNoTexture},
                             {"_Cutoff", 0.5f},
                             {"_SrcBlend", float(blends ? BlendFactor::SrcAlpha : BlendFactor::One)},
                             {"_DstBlend", float(blends ? BlendFactor::OneMinusSrcAlpha : BlendFactor::Zero)},
                             {"_ZWrite", blends ? 0.f : 1.f},
                             {"_ZTest", float(DepthTest::LessEqual)},
                             {"_Cull", float(Cull::Back)}};
    if (shader.isLit) {
        properties.Set("_Metallic", 0.f);
        properties.Set("_Smoothness", 0.3f);
        properties.Set("_BumpScale", 1.f);
        properties.Set("_EmissionColor", kBlack);
        for (auto map : {"_MetallicRoughnessMap", "_BumpMap", "_EmissionMap"}) properties.Set(map, kNoTexture);
    }
    return properties;
}

void Add(Shaders& shaders, Shader shader) {
    PropertyBlock properties = StandardProperties(shader);
    // The fingerprint covers the code, the lighting and the names and types of the extra
    // properties, but not their default values. So `kAdditive`, which only changes the standard
    // "_DstBlend", gets the same one as `kUnlit`.
    std::string source = shader.vertex + shader.surface + (shader.isLit ? "lit" : "unlit");
    for (const PropertyBlock::Entry& entry : shader.properties.Entries()) {
        // Has to be asked before `Set`, after which every name would count as a standard one.
        if (!properties.Has(entry.name)) source += entry.name + char('0' + entry.value.index());
        properties.Set(entry.name, entry.value);
    }
    shader.properties = std::move(properties);
    shader.fingerprint = std::hash<std::string>()(source);
    if (shader.queue < 0) shader.queue = shader.isTransparent ? queue::kTransparent : queue::kOpaque;
    // `try_emplace` keeps a tag that the shader brought along.
    shader.tags.try_emplace("RenderPipeline", "Atrium");
    shader.tags.try_emplace("RenderType", shader.isTransparent ? "Transparent" : "Opaque");
    // Copied first, because the right side of the assignment below is evaluated before the left,
    // when the shader has already been moved from.
    std::string name = shader.name;
    shaders[name] = std::make_shared<const Shader>(std::move(shader));
}

void AddPlainShaders(Shaders& shaders) {
    using namespace shader;
    // Each name gets a shader object of its own, but as the name is no part of the fingerprint,
    // they all share one.
    auto add = [&](std::initializer_list<std::string_view> names, Shader pattern) {
        for (std::string_view name : names) {
            pattern.name = name;
            Add(shaders, pattern);
        }
    };
    add({kLit, "Standard"}, {});
    add({kLitTransparent}, {.isTransparent = true});
    add({kLitCutout}, {.queue = queue::kCutout});
    add({kUnlit, "Unlit/Color", "Unlit/Texture", "Mobile/Unlit (Supports Lightmap)"}, {.isLit = false});
    add({kUnlitTransparent, "Unlit/TransparentColor", "Unlit/TransparentTexture"},
        {.isLit = false, .isTransparent = true});
    add({kUnlitCutout}, {.isLit = false, .queue = queue::kCutout});
    // The source is still weighted by its alpha, but what lies behind it is kept whole, so the
    // picture only gets brighter.
    add({kAdditive}, {.isLit = false, .isTransparent = true, .properties = {{"_DstBlend", float(BlendFactor::One)}}});
    add({kVideoClampBlit}, {.isLit = false,
                            .properties = {{"_Scale", Vec4(1, 1, 0, 0)}, {"_Offset", Vec4(0)}},
                            .surface = kVideoClampBlitSurface});
    add({kError},
        {.isLit = false, .surface = "void Shade(inout Surface s) { s.albedo = vec3(1, 0, 1); s.alpha = 1.0; }"});
    add({kText}, {.isLit = false,
                  .isTransparent = true,
                  .properties = {{"_OutlineColor", kBlack}, {"_OutlineWidth", 0.f}},
                  .surface = kTextSurface});
    add({kSky}, {.isLit = false,
                 .properties = {{"_ZenithColor", Color::Rgb(0x5C9BDB)},
                                {"_HorizonColor", Color::Rgb(0xE4EEF2)},
                                {"_GroundColor", Color::Rgb(0xC5CFC4)},
                                {"_Clouds", 0.5f}},
                 .surface = kSkySurface,
                 .queue = queue::kBackground});
    add({kCubemapSky},
        {.isLit = false,
         .properties = {{"_Exposure", 1.f}},
         .surface = "uniform samplerCube _Tex;\n"
                    "void Shade(inout Surface s) { s.albedo *= textureLod(_Tex, -s.toEye, 0.0).rgb * _Exposure; }",
         .queue = queue::kBackground});
}

void AddThemeShaders(Shaders& shaders) {
    Add(shaders, {.name = "Theme/Wood", .properties = {{"_BoardWidth", 0.f}}, .surface = kWoodSurface});
    Add(shaders, {.name = "Theme/Fabric", .surface = kFabricSurface});
    Add(shaders, {.name = "Theme/Panel", .isLit = false, .surface = kPanelSurface});
    // At 2501 it is just past the opaque queues: sorted from back to front, yet drawn before the
    // transparent queue at 3000.
    Add(shaders, {.name = "Theme/ContactShadow",
                  .isLit = false,
                  .isTransparent = true,
                  .surface = kContactShadowSurface,
                  .queue = queue::kLastOpaque + 1});
}

const Shaders& BuiltInShaders() {
    // The language lets only one thread fill this, while others wait, so workers may be the first
    // to ask.
    static const Shaders builtIn = [] {
        Shaders shaders;
        AddPlainShaders(shaders);
        AddThemeShaders(shaders);
        return shaders;
    }();
    return builtIn;
}

std::shared_ptr<const Shader> FindIn(const Shaders& shaders, std::string_view name) {
    auto found = shaders.find(name);
    return found == shaders.end() ? nullptr : found->second;
}

}  // namespace

// A built-in shader of the same name is hidden, not changed. Pointers handed out before a name is
// registered again keep the earlier shader alive.
void RegisterShader(Shader shader) {
    Add(Slot<RegisteredShaders>().byName, std::move(shader));
}

std::shared_ptr<const Shader> FindShader(std::string_view name) {
    // Materials with built-in shaders can be made without an app, as on a worker.
    auto registered = App::Find() ? FindIn(Slot<RegisteredShaders>().byName, name) : nullptr;
    return registered ? registered : FindIn(BuiltInShaders(), name);
}

}  // namespace atrium::graphics
