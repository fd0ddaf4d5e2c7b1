#pragma once

#include <memory>
#include <string_view>

#include "platform/base/Color.h"

namespace atrium::graphics {
class Material;
}

namespace atrium::media {

/// Unlit: "_MainTex", cropped by "MainTex_ST" (scale, then offset).
inline constexpr std::string_view kPictureShader = "Media/Picture";
/// Unlit: "_screen_{previous,current,next}_image" and "_screen_{previous,current,next}_offset", or the seven floats
/// of "_SlideOffsetBuffer" with the keyword `kSlideOffsetBufferKeyword`.
inline constexpr std::string_view kSlidesShader = "Media/Slides";
inline constexpr std::string_view kSlideOffsetBufferKeyword = "SLIDE_OFFSET_BUFFER";

/// Unlit: a web page's "_MainTex", whole.
inline constexpr std::string_view kWebShader = "UiWithMipMap";
/// Materials of the web shader, resources by these names; "_FlipY" is 1.
inline constexpr std::string_view kAndroidWebMaterial = "AndroidWebMaterial",
                                  kDefaultWebMaterial = "DefaultWebMaterial";

void RegisterMediaShaders();

/// A material of the picture shader, black until it is given a picture.
std::shared_ptr<graphics::Material> CreatePictureMaterial(Color color = kWhite);

}  // namespace atrium::media
