#pragma once

#include "platform/base/Color.h"
#include "platform/base/EnumNames.h"
#include "platform/canvas/PointerEvents.h"
#include "platform/scene/Component.h"

namespace atrium::canvas {
class Button;
class Image;
class Text;
}  // namespace atrium::canvas

namespace atrium::editor {

class CustomColorPicker;

/// Where a picked colour goes: the skin, the hair with both beards, the beards alone, the cloth or the key colour.
enum class PickerMode { Avatar, Hair, Beard, Cloth, KeyColor };
ATRIUM_ENUM_NAMES(PickerMode, Avatar, Hair, Beard, Cloth, KeyColor)

/// Writes a colour through the shader handler as the mode says.
void WriteColor(PickerMode mode, const std::string& property, Color color);
/// The colour of a property on the mode's material; opaque black without one.
Color ReadColor(PickerMode mode, const std::string& property);

/// One colour family's pop-up picker: the last widget that opened it decides where its colours go. It stays while
/// the pointer is over it and fades away 2 s after the pointer has left.
class ColorPickerUiElement : public scene::Component, public canvas::IHoverHandler {
public:
    static constexpr float kShowSeconds = 0.5f, kHideSeconds = 2;

    Ref<canvas::Image> colorPickerImg;
    Ref<CustomColorPicker> colorPicker;
    std::string currentShaderId;
    Ref<canvas::Image> currentButtonImg;
    /// The colour last picked.
    Color colorPicked;
    /// Whether the picker is the lips'; nothing asks.
    bool isLips = false;

    void Init(const std::string& shaderId, Ref<canvas::Image> button, PickerMode pickerModeValue);
    PickerMode Mode() const { return _pickerMode; }
    void DeactivateThisPanel() { GetNode().SetActive(false); }
    /// Opens the picker object for a widget's button.
    static void Open(const Ref<ColorPickerUiElement>& picker, const std::string& property, Ref<canvas::Image> button,
                     PickerMode mode);

    void OnPointerEnter(const canvas::PointerEvent& event) override;
    void OnPointerExit(const canvas::PointerEvent& event) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void _onColor(Color color);
    void _fade(float alpha, float seconds, bool hideAfter);

    PickerMode _pickerMode = PickerMode::Avatar;
};

/// One colour button of the panel, which opens its family's picker; its reset takes the default material's colour.
class ColorUiElement : public scene::Component {
public:
    std::string shaderNameId;
    /// "skin", "cloth" or "keyColor": where a reset takes its colour from.
    std::string category;
    Ref<canvas::Text> nameText;
    Ref<canvas::Button> colorButton, resetButton;
    Ref<canvas::Image> colorButtonImg;
    Ref<ColorPickerUiElement> targetColorPicker;

    void Init(const std::string& shaderString, const std::string& textMeshText, const std::string& categoryString,
              Ref<ColorPickerUiElement> colorPicker, PickerMode pickerMode, bool resetButtonEnabled);
    void Refresh();
    void Reset();

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void _open();

    PickerMode _pickerMode = PickerMode::Avatar;
    bool _initialised = false, _subscribed = false;
};

/// Four hair colour buttons of a scene's own panel, each opening the hair picker for its property.
class GradientUiElement : public scene::Component {
public:
    enum class GradientUiMode { FourColors, ThreeColors, TwoColors };
    Ref<canvas::Text> nameText;
    Ref<ColorPickerUiElement> targetColorPicker;
    GradientUiMode gradientUiMode = GradientUiMode::FourColors;
    Ref<canvas::Button> colorHairDepthBtn, colorHairMainBtn, colorHairDetailBtn, colorTopFineBtn;

    void Init(const std::string& textMeshText, GradientUiMode mode, Ref<ColorPickerUiElement> colorPicker);

private:
    void OnEnable() override;
    void OnDisable() override;
};

/// A row of two to five colour buttons for the cheeks, the eyes or the hair (also the beard's).
class SwatchArrayUiElement : public scene::Component {
public:
    enum class SwatchArrayMode { Cheeks, Eye, Hair, Beard };
    /// A button of the array with its image and the property it colours.
    struct Swatch {
        Ref<canvas::Button>* button;
        Ref<canvas::Image>* image;
        const char* property;
    };

    Ref<canvas::Text> nameText;
    Ref<canvas::Button> resetButton;
    Ref<ColorPickerUiElement> targetColorPicker;
    SwatchArrayMode swatchArrayMode = SwatchArrayMode::Hair;
    Ref<scene::Node> cheekSwatch, eyeSwatch, hairSwatch;
    Ref<canvas::Button> cheekTopBtn, cheekBotBtn;
    Ref<canvas::Image> cheekTopImg, cheekBotImg;
    Ref<canvas::Button> eyeTopBtn, eyeMidBtn, eyeLeftBtn, eyeRightBtn, eyeBotBtn;
    Ref<canvas::Image> eyeTopImg, eyeMidImg, eyeLeftImg, eyeRightImg, eyeBotImg;
    Ref<canvas::Button> hairTopBtn, hairLeftBtn, hairRightBtn, hairBotBtn;
    Ref<canvas::Image> hairTopImg, hairLeftImg, hairRightImg, hairBotImg;

    static const char* const kCheekProperties[2];
    static const char* const kEyeProperties[5];
    static const char* const kHairProperties[4];

    void Init(const std::string& textMeshText, SwatchArrayMode mode, Ref<ColorPickerUiElement> colorPicker,
              bool resetButtonEnabled);
    void Reset();
    void Refresh();
    /// The buttons of a group, in the order of its properties.
    std::vector<Swatch> Cheeks();
    std::vector<Swatch> Eyes();
    std::vector<Swatch> Hair();

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void _wire(bool on);

    bool _isBeard = false, _initialised = false, _subscribed = false;
};

}  // namespace atrium::editor
