#pragma once

#include "platform/scene/Component.h"

namespace atrium::toolkit {
class HitNearby;
class Interactable;
struct Interaction;
}  // namespace atrium::toolkit

namespace atrium::drawing {

class SnapToCanvas;
class VRDraw;
class VRDrawMenu;

enum class PaintMode { Paint2D, Paint3D };

/// Switches a pen's painting parts on while a hand holds it and off when it lets go: in 2D mode the whiteboard tip,
/// in 3D mode the line drawing, whose menu button `Two` opens.
class PenController : public scene::Component {
public:
    PaintMode mode = PaintMode::Paint2D;
    /// For the scene; the pen raises neither.
    Event<> On2D, On3D;
    Event<> OnGrabbed, OnUngrabbed;
    Ref<VRDraw> _vrDraw;
    /// For the scene; the pen does not use it.
    Ref<scene::Node> PaintTip;
    Ref<toolkit::HitNearby> HitNearby;
    Ref<drawing::SnapToCanvas> SnapToCanvas;
    /// Shown while the pen is held.
    Ref<scene::Node> VariableDistance;

    void ListFields(Fields& fields) override;

private:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    void _switchOff();
    void _grabbed(const toolkit::Interaction& interaction);
    void _released(const toolkit::Interaction& interaction);
    /// Tells the desktop's bar what the left button does with the pen.
    void _nameUse();

    Ref<VRDrawMenu> _menu;
    Ref<toolkit::Interactable> io;
};

}  // namespace atrium::drawing
