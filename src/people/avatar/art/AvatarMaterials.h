#pragma once

#include "platform/graphics/Material.h"

// The shaders of skin, hair, beard and cloth, and the materials that all avatars share. A look reaches them through
// property blocks, by the property names that looks and the avatar editor use.
namespace atrium::avatar {

inline constexpr std::string_view kSkinShader = "Avatar/Skin", kHairShader = "Avatar/Hair",
                                  kBeardShader = "Avatar/Beard", kClothShader = "Avatar/Cloth";

/// Also done by the first of the materials below, should the module's registration not have run.
void RegisterAvatarShaders();

/// The current app's; registering the shaders first if need be.
const std::shared_ptr<graphics::Material>& SkinMaterial();
const std::shared_ptr<graphics::Material>& HairMaterial();
const std::shared_ptr<graphics::Material>& BeardMaterial();
const std::shared_ptr<graphics::Material>& ClothMaterial();
/// For hats and glasses: cloth that takes the key colour where its mask is white.
const std::shared_ptr<graphics::Material>& StylingMaterial();

}  // namespace atrium::avatar
