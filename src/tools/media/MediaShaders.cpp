/*
 * Registers the shaders for pictures, slides and web pages, plus two named web materials, and
 * creates picture materials. The surface sources are embedded at build time. RegisterMediaShaders
 * has to run before anything relies on these shaders by name.
 */
#include "tools/media/MediaShaders.h"

#include "platform/graphics/Material.h"
#include "platform/graphics/Texture.h"
#include "platform/scene/Resources.h"

namespace atrium::media {

using namespace graphics;

namespace {

// clang-format off
constexpr char kPictureSurface[] = {
#embed "shaders/Picture.glsl"
, 0};
// The embedded file expands to a list of byte values without a terminator, so the added 0 ends the
// text as a C string.
constexpr char kSlidesSurface[] = {
#embed "shaders/Slides.glsl"
, 0};
// clang-format on

}  // namespace

void RegisterMediaShaders() {
    RegisterShader({.name = std::string(kPictureShader),
                    .isLit = false,
                    .properties = {{"MainTex_ST", Vec4(1, 1, 0, 0)}},
                    .surface = kPictureSurface});
    const std::shared_ptr<Texture> none;
    // The offset buffer starts as seven zeros; braces in place of the parentheses would make a
    // single element of value 7.
    RegisterShader({.name = std::string(kSlidesShader),
                    .isLit = false,
                    .properties = {{"_screen_previous_image", none},
                                   {"_screen_current_image", none},
                                   {"_screen_next_image", none},
                                   {"_screen_mask_texture", none},
                                   {"_screen_previous_offset", Vec4(0)},
                                   {"_screen_current_offset", Vec4(0)},
                                   {"_screen_next_offset", Vec4(0)},
                                   {"_SlideOffsetBuffer", std::vector<float>(7)}},
                    .surface = kSlidesSurface});
    // A page as it is, in any light: the plain unlit shading. Pages, like all textures here, have their bottom row
    // first: "_FlipY" is kept for materials that name it, and changes nothing.
    Shader web = *FindShader(shader::kUnlit);
    // This renames a copy, so the unlit shader keeps its own name. That shader must already be
    // registered, as the lookup result is dereferenced directly.
    web.name = kWebShader;
    web.properties.Set("_FlipY", 1.f);
    RegisterShader(std::move(web));
    for (std::string_view name : {kAndroidWebMaterial, kDefaultWebMaterial}) {
        // The name is captured by value because the loop variable is gone once the loop ends, and
        // the factory may be called later.
        scene::RegisterResource<Material>(std::string(name), [name] {
            auto material = Material::Create(kWebShader, kWhite, Texture::Black());
            material->name = std::string(name);
            material->SetFloat("_FlipY", 1);
            return material;
        });
    }
}

// The material starts with the black texture, which stays until the caller sets a picture.
std::shared_ptr<Material> CreatePictureMaterial(Color color) {
    return Material::Create(kPictureShader, color, Texture::Black());
}

}  // namespace atrium::media
