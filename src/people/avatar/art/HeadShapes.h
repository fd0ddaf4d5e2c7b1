#pragma once

#include <algorithm>
#include <cmath>

#include "people/avatar/art/HeadMeshes.h"

// The head's landmarks and how each shape moves each kind of vertex. Every level of detail and the beard take their
// offsets from here, so that they agree.
namespace atrium::avatar {

enum class Part : uint8_t {
    Skin,
    Nose,
    Ear,
    Mouth,
    UpperLip,
    LowerLip,
    UpperTeeth,
    LowerTeeth,
    Eye,
    Iris,
    UpperLid,
    LowerLid,
    Lash,
    Brow,
    Beard
};

/// What a vertex is. `rest` is where it sits, or for the beard the point of skin below it.
struct VertexTag {
    Part part = Part::Skin;
    /// -1 on the left (x < 0), 1 on the right.
    float side = 0;
    /// Across a lid, a lash or the mouth from -1 to 1; along a brow from its inner end (0) to its outer end (1).
    float t = 0;
    /// Down a lid, from 0 at its root to 1 at its edge.
    float v = 0;
    float cheek = 0;
    Vec3 rest;
};

/// An ellipsoid that narrows towards the chin.
struct Skull {
    Vec3 radii;
    float taper;

    float Width(float height) const { return 1 - taper * std::pow(std::min(height, 0.f), 2.f); }
    Vec3 At(Vec3 direction) const { return direction * radii * Vec3(Width(direction.y), 1, 1); }
    Vec3 OnFace(float x, float y, float lift = 0) const {
        const float v = y / radii.y, u = x / (radii.x * Width(v));
        return {x, y, radii.z * std::sqrt(std::max(0.f, 1 - u * u - v * v)) + lift};
    }
};

inline constexpr Skull kSkull{{0.1f, 0.116f, 0.102f}, 0.12f};
inline constexpr float kEyeSpacing = 0.039f;
inline constexpr Vec3 kEyeRadii{0.018f, 0.0175f, 0.007f};
inline constexpr float kMouthHalfWidth = 0.025f, kMouthY = -0.062f, kMouthSmile = 0.011f;
inline constexpr float kBrowInner = 0.026f, kBrowOuter = 0.057f, kBrowHeight = 0.035f;

/// The middle line of the mouth, which rises towards the corners.
inline float MouthLineY(float x) {
    const float s = std::clamp(x / kMouthHalfWidth, -1.f, 1.f);
    return kMouthY + kMouthSmile * s * s;
}

/// Each eye looks a little outwards.
Pose EyeFrame(float side);
/// A point of the upper lid in the eye's space: u across from -1 to 1, v down from its root (0) to its edge (1).
/// `cover` is how far it has come down over the eye, from 0 to 1.
Vec3 UpperLidPoint(float u, float v, float cover = -1);
/// The lower lid's rim, across from -1 to 1.
Vec3 LowerLidPoint(float u);

/// At a weight of 100.
Vec3 ExpressionOffset(int slot, const VertexTag& vertex);
Vec3 HeadShapeOffset(int index, const VertexTag& vertex);

}  // namespace atrium::avatar
