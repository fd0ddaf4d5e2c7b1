#pragma once

#include <string_view>

// The editor's keys on the event bus. Each carries a bool: true when a tool is picked up or a toggle goes on.
namespace atrium::editor::signal {

inline constexpr std::string_view kLipStickHold = "AvatarEditor/Makeup/LipStick/Hold",
                                  kMakeupPencilHold = "AvatarEditor/Makeup/MakeupPencil/Hold",
                                  kHairBottleHold = "AvatarEditor/Makeup/HairBottle/Hold",
                                  kNailpolishHold = "AvatarEditor/Makeup/Nailpolish/Hold",
                                  kDeMakeupPencilHold = "AvatarEditor/Makeup/DeMakeupPencil/Hold",
                                  kBeardRazorToggle = "AvatarEditor/Makeup/BeardRazor/Toggle",
                                  kMotiveToggle = "AvatarEditor/FaceUi/Motive/Toggle",
                                  kBlendshapesToggle = "AvatarEditor/FaceUi/Blendshapes/Toggle",
                                  kIdentityToggle = "AvatarEditor/FaceUi/Identity/Toggle";

}  // namespace atrium::editor::signal
