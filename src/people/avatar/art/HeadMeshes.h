#pragma once

#include <array>

#include "people/avatar/pose/BlendShapeTargets.h"
#include "platform/graphics/Mesh.h"

// The face and the beard, made for each level of detail with the same shapes. Both stand about the middle of the
// skull and bind to the head joint. Their first shapes are the expressions, in face-weight order, marked with
// `kExpressionShapePrefix`; the head shapes of a look follow.
namespace atrium::avatar {

inline constexpr int kFaceLevels = 6, kBeardLevels = 3;
inline constexpr int kHeadShapes = 78;

/// The head shapes, in the meshes' order. A name that another one contains comes first, since looks find their
/// shapes by the first name that contains theirs.
extern const std::array<const char*, kHeadShapes> kHeadShapeNames;

/// The brow styles that follow the head shapes, "hb_001" to "hb_015": each lifts, arches or slants the brows its
/// own way. At 0 all, the brows are plain.
inline constexpr int kBrowShapes = 15;
extern const std::array<const char*, kBrowShapes> kBrowShapeNames;

/// The shapes that the beard takes from the face, by face-weight slot; its mesh carries them in this order.
extern const std::array<int, 12> kBeardExpressionSlots;

/// Its sub-meshes are the skin (material 0) and the brows and lashes (material 1, hair). The first UV set tells the
/// skin shader what each vertex is (see `SkinRegion`); the third points each vertex at its texel of a delta texture.
std::shared_ptr<graphics::Mesh> FaceMesh(int level);
/// The beard's patches, each over its cell of the 4 × 4 mask that the look's beard switches make.
std::shared_ptr<graphics::Mesh> BeardMesh(int level);

/// What the first UV set's x says to the skin shader; y weighs the cheeks, for blush.
enum class SkinRegion { Fixed, Skin, Lips, Iris, Lid, Nails };

/// A delta texture holds one texel for each vertex, row after row.
struct DeltaTextureSize {
    int width, height;
    /// At most 1024 wide.
    static DeltaTextureSize For(int vertices);
};
/// Points each vertex at the middle of its texel, in the third UV set.
void WriteDeltaTexels(graphics::Mesh& mesh);

/// The middle of the skull, as seen from the head joint.
inline constexpr Vec3 kSkullInHead{0, 0.09f, 0.01f};

}  // namespace atrium::avatar
