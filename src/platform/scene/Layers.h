#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace atrium::scene {

/// One bit for each of the 32 layers.
using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = ~0u;

/// The layers' numbers are fixed, since bundles store them.
namespace layer {
inline constexpr int kDefault = 0, kTransparentFx = 1, kIgnoreRaycast = 2, kWater = 4, kUi = 5;
inline constexpr int kPlayer = 8, kTool = 9, kAvatar = 10, kLocalAvatar = 11, kOverlay = 12;
/// Seen only by cameras other than the user's eyes; left out of photos.
inline constexpr int kThirdParty = 13, kDoNotCapture = 14;
/// Lines drawn in space.
inline constexpr int kLines = 15;
}  // namespace layer

constexpr LayerMask MaskOf(int layer) {
    return layer >= 0 && layer < 32 ? 1u << layer : 0;
}
LayerMask MaskOf(std::initializer_list<std::string_view> names);

/// -1 for an unknown name.
int LayerByName(std::string_view name);
/// Empty for a layer without a name.
std::string_view LayerName(int layer);

}  // namespace atrium::scene
