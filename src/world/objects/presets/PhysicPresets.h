#pragma once

namespace atrium::objects {

// The ids of the presets that the app ships.
namespace preset {
inline constexpr const char* kBouncy = "PHYS01";
inline constexpr const char* kHeavy = "PHYS02";
inline constexpr const char* kKinematicConvex = "PHYS03";
inline constexpr const char* kSticky = "PHYS04";
inline constexpr const char* kFloating = "PHYS05";
inline constexpr const char* kContainer = "PHYS06";
inline constexpr const char* kAll[] = {kBouncy, kHeavy, kKinematicConvex, kSticky, kFloating, kContainer};
}  // namespace preset

/// Puts the app's presets and their parts into the resources.
void RegisterPhysicPresets();

}  // namespace atrium::objects
