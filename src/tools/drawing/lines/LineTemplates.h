#pragma once

#include "platform/scene/Node.h"

namespace atrium::drawing {

inline constexpr const char* kLineTemplate = "Drawing/VRLine";
inline constexpr const char* kLineStoreTemplate = "Drawing/LineStore";

/// The shaders, components and templates of lines in space.
void RegisterLines();
/// One line: its renderer, its parenting and the line itself.
void BuildVRLine(scene::Node& root);
/// The room's line store, with its transports on a view that stands in the scene.
void BuildLineStore(scene::Node& root);
/// The store as a scene's own object, with that view id.
scene::Node& AddLineStore(scene::Node& parent, int sceneViewId);

}  // namespace atrium::drawing
