#pragma once

#include "platform/graphics/Mesh.h"
#include "platform/xr/TrackingState.h"

// The torso with its shirt, and the hands, for each level of detail.
namespace atrium::avatar {

inline constexpr int kBodyLevels = 3, kHandLevels = 3;

/// The body's shapes, in the mesh's order; a look's body shape drives the first whose name, less its last letter, it
/// contains.
inline constexpr const char* kBodyShapeNames[] = {"arm_in", "fat",  "fem",       "hanging",
                                                  "male",   "vcut", "breath_in", "breath_out"};

/// About the chest joint, to which it is bound. Sub-mesh 0 is the shirt (cloth), 1 the neck and the skin that a
/// V-neck shows (skin). The first UV set runs round (x) and up (y) the shirt; the second places the motive on the
/// chest, and lies outside 0..1 elsewhere.
std::shared_ptr<graphics::Mesh> TorsoMesh(int level);
/// Skinned to the hand's 26 joints; the nails are the skin shader's own region.
std::shared_ptr<graphics::Mesh> HandMesh(xr::Side side, int level);

}  // namespace atrium::avatar
