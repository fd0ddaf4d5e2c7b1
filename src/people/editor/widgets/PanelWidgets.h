#pragma once

#include "people/editor/ui/UiHandler.h"
#include "platform/scene/Component.h"

namespace atrium::canvas {
class Button;
class Slider;
class Text;
class TextInput;
}  // namespace atrium::canvas

namespace atrium::editor {

/// Hundredths without a leading zero: 0.5 as ".50", 0 as ".00".
std::string FormatHundredths(float value);
/// To hundredths, halves to the even neighbour: 0.125 to 0.12, 0.375 to 0.38.
float RoundHundredths(float value);

/// One value of the desktop panel on a slider with its value text and an input field. It edits the live editor
/// avatar, reads it again after every look, and goes back to its default on the reset-all command.
class SliderElement : public scene::Component {
public:
    static constexpr float kRandomMin = -50, kRandomMax = 80;

    /// The blend shape's index on its mesh, for the shape modes.
    int id = -1;
    /// The material property, for the shader modes.
    std::string property;
    Ref<canvas::Text> nameText, textSliderValue;
    Ref<canvas::Slider> slider;
    Ref<canvas::TextInput> inputField;
    SliderMaterialMode sliderMode = SliderMaterialMode::avatarBlendshape;

    void Init(int indexNr, const std::string& textMeshText, SliderMaterialMode mode, float from, float to);
    void Init(const std::string& shaderProperty, const std::string& textMeshText, SliderMaterialMode mode, float from,
              float to);
    void _OnValueChanged(float value);
    void _OnValueChangedInputfield(const std::string& text);
    void OnLoadAvatarPrefab();
    void ResetValues();
    /// A face shape only: a value drawn from -50 to 80, which the slider's range then bounds.
    void RandomValue();
    bool IsInitialised() const { return _initialised; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    float _read() const;
    float _resetValue() const;
    void _write(float value);
    void _showText(float value);

    bool _initialised = false, _subscribed = false;
};

/// A group's title, with its random and reset buttons for the sliders beside it.
class TitleElement : public scene::Component {
public:
    Ref<canvas::Text> titleText;
    Ref<canvas::Button> randomButton, resetButton;

    void Init(const std::string& text, bool randomEnabled, bool resetEnabled);

private:
    void OnCreate() override;
    std::vector<Ref<SliderElement>> _sliders() const;
};

/// A label beside an input field, with no behaviour of its own.
class TextInputElement : public scene::Component {
public:
    Ref<canvas::Text> nameText;
    Ref<canvas::TextInput> inputField;
    void Init(const std::string& text);
};

/// A collapsible group of the panel, as high as its children need when open.
class ContainerUiElement : public scene::Component {
public:
    static constexpr float kSeconds = 0.2f;

    bool isOpen = true;
    float openHeight = 20, closedHeight = 40;
    Ref<canvas::Button> _button;

    /// The button that opens it, its title's.
    void SetButton(Ref<canvas::Button> button);
    void Init();
    void AnimOpen();
    void AnimClose();
    void AnimCloseInstant();
    /// The open height for these children's names and child counts.
    static float OpenHeightOf(const scene::Node& container);

private:
    void OnCreate() override;
    void _setHeight(float height);
    void _animate(float height, float seconds);
};

}  // namespace atrium::editor
