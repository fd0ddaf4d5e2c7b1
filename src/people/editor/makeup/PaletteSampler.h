#pragma once

#include <optional>

#include "platform/base/Color.h"
#include "platform/base/Math.h"
#include "platform/canvas/PointerEvents.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Renderer.h"
#include "platform/physics/Listeners.h"
#include "platform/scene/Component.h"

namespace atrium::editor {

class MakeupPencil;

/// A colour swatch: a unit square centred on `paletteGeo`'s origin, with the picture's first pixel at its local
/// corner (-0.5, -0.5).
class PaletteSampler : public scene::Component {
public:
    Ref<scene::Node> paletteGeo;
    std::optional<graphics::Image> texture;

    /// The swatch's colour under a world point; none without a swatch surface or picture. Points beyond the square
    /// read its edge.
    std::optional<Color> _getColorAtPosition(Vec3 world) const;
    /// A pencil takes its colour here.
    virtual void _setPencil(MakeupPencil& pencil) {}
};

/// A swatch whose sample goes straight into one colour of the editor avatar's materials: touched by a fingertip, or
/// clicked in the desktop editor.
class ShaderColorSampler : public PaletteSampler, public physics::ITriggerListener, public canvas::IPressHandler {
public:
    /// Nothing changes without a picture or a shader handler.
    void _samplePosition(Vec3 world);

    void OnTriggerEnter(physics::Collider& other) override;
    void OnPointerClick(const canvas::PointerEvent& event) override;

protected:
    /// The swatch shows its palette.
    void OnCreate() override;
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

/// A picture of colours that a make-up pencil dips into; its transparent parts leave the pencil as it is.
class TexturePaletteSampler : public PaletteSampler, public physics::ITriggerListener {
public:
    /// Keeps it when it is a picture, and forgets it otherwise.
    void SetPaletteTexture(std::optional<graphics::Image> picture);
    void _setPencil(MakeupPencil& pencil) override;
    void OnTriggerEnter(physics::Collider& other) override;
};

/// A pan of one colour.
class MakeUpPalette : public PaletteSampler, public physics::ITriggerListener {
public:
    Color paletteColorSlot = kWhite;

    void _setPencil(MakeupPencil& pencil) override;
    /// How the scene wires it: a pencil that dips in takes its colour.
    void OnTriggerEnter(physics::Collider& other) override;

private:
    void OnCreate() override;
    void OnStart() override;

    Ref<graphics::Renderer> _renderer;
};

/// A nail trigger whose object's name contains "l_" (in any case) sits on a left-hand nail.
bool IsLeftNail(std::string_view objectName);
/// The pad clears the nails of the hand that does not hold it.
bool PadClearsNail(bool nailIsLeft, bool padInLeftHand);

}  // namespace atrium::editor
