#pragma once

#include "platform/base/Color.h"
#include "platform/scene/Component.h"

namespace atrium::canvas {
class Canvas;
class CanvasGroup;
class Image;
}  // namespace atrium::canvas
namespace atrium::interaction {
class ButtonBase;
}

namespace atrium::drawing {

class PenController;
class VRDraw;

/// A choice among the options at a controller, which can have the focus and be selected.
class VRControllerOption : public scene::Component {
public:
    bool isFocused = false;
    bool isSelected = false;
};

/// One colour swatch of the options panel.
class VRDrawColor : public VRControllerOption {
public:
    Event<Color> ColorChanged;
    /// Shown while the swatch is selected.
    Ref<scene::Node> selectedImage;
    /// The swatch's own colour; taken from its node at creation.
    Ref<canvas::Image> rawImageColor;

    /// Shows its selection and tells its colour.
    void ColorSelect();

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
};

/// Colour swatches at the free hand while the pen is held to draw in space: a choice sets the pen's colour.
class VRDrawOptionsPanel : public scene::Component {
public:
    static constexpr float kShowDelay = 0.2f, kFadeSeconds = 0.5f;

    bool showPanel = true;
    Ref<VRDraw> vrDraw;
    /// The width choices, which scene bindings tie to `UpdateWidth`.
    std::vector<Ref<interaction::ButtonBase>> sizeButtons;
    std::vector<Ref<VRDrawColor>> colorButtons;

    /// Shows it at the hand that does not hold the pen.
    void Activate();
    /// Hides it, below the pen again.
    void Deactivate();
    void UpdateWidth(float width);
    bool IsShown() const { return _shown; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    bool _isPaint3D() const;
    void _connectSwatches();
    void _onGrabbed();
    void _onUngrabbed();
    Task<> _fade(bool show, float seconds);
    void _setColliders(bool on);

    Ref<PenController> _penController;
    Ref<canvas::Canvas> _canvas;
    Ref<canvas::CanvasGroup> _canvasGroup;
    bool _shown = false;
    int _latestFade = 0;
};

}  // namespace atrium::drawing
