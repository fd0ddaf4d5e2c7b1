#pragma once

#include <optional>

#include "platform/base/Color.h"
#include "platform/base/Math.h"
#include "platform/graphics/Image.h"
#include "platform/scene/Component.h"

namespace atrium::editor {

/// A colour swatch: a unit square centred on `paletteGeo`'s origin, with the picture's first pixel at its local
/// corner (-0.5, -0.5).
class PaletteSampler : public scene::Component {
public:
    Ref<scene::Node> paletteGeo;
    std::optional<graphics::Image> texture;

    /// The swatch's colour under a world point; none without a swatch surface or picture. Points beyond the square
    /// read its edge.
    std::optional<Color> _getColorAtPosition(Vec3 world) const;
};

/// A swatch whose sample goes straight into one colour of the editor avatar's materials.
class ShaderColorSampler : public PaletteSampler {
public:
    /// Touched by a controller or clicked on the desktop: nothing changes without a picture or a shader handler.
    void _samplePosition(Vec3 world);

protected:
    virtual void _apply(Color color) = 0;
};

class EyeColorSampler : public ShaderColorSampler {
protected:
    void _apply(Color color) override;
};
class SkinColorSampler : public ShaderColorSampler {
protected:
    void _apply(Color color) override;
};
class KeyColorSampler : public ShaderColorSampler {
protected:
    void _apply(Color color) override;
};

/// A nail trigger whose object's name contains "l_" (in any case) sits on a left-hand nail.
bool IsLeftNail(std::string_view objectName);
/// The pad clears the nails of the hand that does not hold it.
bool PadClearsNail(bool nailIsLeft, bool padInLeftHand);

}  // namespace atrium::editor
