/*
 * Ties the panel's sliders to the live avatar's materials and blend shapes, and folds the groups
 * they stand in. A slider move, a random draw or a reset goes through _OnValueChanged, which
 * rounds, writes and shows the value; typed text gets there by way of the slider.
 * OnLoadAvatarPrefab goes the other way and reads the avatar back into the controls. The materials
 * and shapes behind ShaderHandler and BlendshapeHandler are the shared state, so Init has to run
 * before a slider follows loads and resets. Title buttons act on the sliders under the title's
 * parent, and opening one group closes its siblings.
 */
#include "people/editor/widgets/PanelWidgets.h"

#include <cfenv>
#include <cmath>

#include "people/editor/app/AppHandler.h"
#include "people/editor/shaders/ShaderHandler.h"
#include "people/editor/shapes/BlendshapeHandler.h"
#include "platform/base/Random.h"
#include "platform/canvas/Controls.h"
#include "platform/canvas/Layout.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/canvas/TextInput.h"
#include "platform/scene/Tween.h"

namespace atrium::editor {

// A negative value keeps its sign in front of the point: -0.5 formats as "-0.50" and becomes
// "-.50". From 1 upwards nothing is cut, so 12.5 stays "12.50".
std::string FormatHundredths(float value) {
    std::string text = fmt::format("{:.2f}", value);
    if (text.starts_with("0.")) text.erase(0, 1);
    if (text.starts_with("-0.")) text.erase(1, 1);
    return text;
}

// The product is taken in double so that it isn't rounded before the halves are judged. The float
// nearest 0.165 lies slightly above it and gives 16.5000007, hence 0.17; a float product would
// fall on 16.5 and go to 0.16. The tie rule is that of the current rounding mode, to even by
// default.
float RoundHundredths(float value) {
    return float(std::nearbyint(double(value) * 100) / 100);
}

namespace {

graphics::Material* MaterialOf(const ShaderHandler::MaterialPtr& material) {
    return material ? material.get() : nullptr;
}

}  // namespace

void SliderElement::Init(int indexNr, const std::string& textMeshText, SliderMaterialMode mode, float from, float to) {
    // The id must be set before the shared Init, which ends in a reset that already writes through
    // it. The property is passed to itself and stays as it was.
    id = indexNr;
    Init(property, textMeshText, mode, from, to);
}

void SliderElement::Init(const std::string& shaderProperty, const std::string& textMeshText, SliderMaterialMode mode,
                         float from, float to) {
    property = shaderProperty;
    sliderMode = mode;
    if (nameText) nameText->text = textMeshText;
    // The range comes before the reset below, because the reset value can travel through the
    // slider and is bounded there.
    if (slider) {
        slider->minValue = from;
        slider->maxValue = to;
    }
    // Init may run again to relabel a slider; the flag keeps the handlers from being added twice.
    // They last until OnDestroy, so a disabled slider still follows loads and resets.
    if (!_subscribed) {
        AppHandler::onLoadAvatarPrefabDone().Add(this, &SliderElement::OnLoadAvatarPrefab);
        AppHandler::ResetAllAction().Add(this, &SliderElement::ResetValues);
        _subscribed = true;
    }
    // This writes to the avatar too: initialising a shape slider puts its shape at 0, and a shader
    // slider copies its default material's value.
    ResetValues();
    _initialised = true;
}

void SliderElement::OnEnable() {
    if (slider) slider->OnValueChanged.Add(this, &SliderElement::_OnValueChanged);
    if (inputField) inputField->OnValueChanged.Add(this, &SliderElement::_OnValueChangedInputfield);
    // Before Init there is no range or property to read with, so the first enabling of a fresh
    // element skips this.
    if (_initialised) OnLoadAvatarPrefab();
}

void SliderElement::OnDisable() {
    if (slider) slider->OnValueChanged.Remove(this, &SliderElement::_OnValueChanged);
    if (inputField) inputField->OnValueChanged.Remove(this, &SliderElement::_OnValueChangedInputfield);
}

void SliderElement::OnDestroy() {
    if (!_subscribed) return;
    AppHandler::onLoadAvatarPrefabDone().Remove(this, &SliderElement::OnLoadAvatarPrefab);
    AppHandler::ResetAllAction().Remove(this, &SliderElement::ResetValues);
}

// Reads the value from where _write puts it. A missing handler or material, or a shape id below 0,
// reads as 0.
float SliderElement::_read() const {
    const Ref<ShaderHandler>& shaders = ShaderHandler::Instance();
    const Ref<BlendshapeHandler>& shapes = BlendshapeHandler::Instance();
    switch (sliderMode) {
        case SliderMaterialMode::skinShader:
            return shaders && shaders->avatarMaterial ? shaders->avatarMaterial->GetFloat(property) : 0;
        case SliderMaterialMode::hairShader:
            return shaders && shaders->hairMaterial ? shaders->hairMaterial->GetFloat(property) : 0;
        case SliderMaterialMode::beardShader:
            return shaders && shaders->beardMaterial ? shaders->beardMaterial->GetFloat(property) : 0;
        case SliderMaterialMode::bodyShader:
            return shaders && shaders->clothMaterial ? shaders->clothMaterial->GetFloat(property) : 0;
        case SliderMaterialMode::avatarBlendshape: return shapes && id >= 0 ? shapes->GetSliderValueFace(id) : 0;
        case SliderMaterialMode::bodyBlendshape: return shapes && id >= 0 ? shapes->GetSliderValueBody(id) : 0;
    }
    return 0;
}

// Shape modes have no default material and go back to 0. For the shader modes a pointer to the
// chosen material is kept, so one null check at the end covers them.
float SliderElement::_resetValue() const {
    const Ref<ShaderHandler>& shaders = ShaderHandler::Instance();
    if (!shaders) return 0;
    const ShaderHandler::MaterialPtr* source = nullptr;
    switch (sliderMode) {
        case SliderMaterialMode::skinShader: source = &shaders->defaultAvatarMaterial; break;
        case SliderMaterialMode::hairShader: source = &shaders->defaultHairMaterial; break;
        // A beard follows the hair as it is now.
        case SliderMaterialMode::beardShader: source = &shaders->hairMaterial; break;
        case SliderMaterialMode::bodyShader: source = &shaders->defaultClothMaterial; break;
        default: return 0;
    }
    return *source ? (*source)->GetFloat(property) : 0;
}

void SliderElement::_write(float value) {
    const Ref<ShaderHandler>& shaders = ShaderHandler::Instance();
    const Ref<BlendshapeHandler>& shapes = BlendshapeHandler::Instance();
    // Null materials in the list are skipped, so a look that lacks one of them still gets the
    // value on the others.
    const auto set = [&](std::initializer_list<graphics::Material*> materials) {
        for (graphics::Material* material : materials) {
            if (material) material->SetFloat(property, value);
        }
    };
    switch (sliderMode) {
        case SliderMaterialMode::skinShader:
            if (shaders) set({MaterialOf(shaders->avatarMaterial)});
            break;
        // A hair value also lands on both beard materials and replaces what a beard slider had set
        // there. To differ from the hair, the beard has to be written after it.
        case SliderMaterialMode::hairShader:
            if (shaders)
                set({MaterialOf(shaders->hairMaterial), MaterialOf(shaders->beardMaterial),
                     MaterialOf(shaders->beardMaterialOpaque)});
            break;
        // The two beard materials are written together, which is why _read can ask just one of
        // them.
        case SliderMaterialMode::beardShader:
            if (shaders) set({MaterialOf(shaders->beardMaterial), MaterialOf(shaders->beardMaterialOpaque)});
            break;
        case SliderMaterialMode::bodyShader:
            if (shaders) set({MaterialOf(shaders->clothMaterial)});
            break;
        case SliderMaterialMode::avatarBlendshape:
            if (shapes && id >= 0) shapes->ChangeSliderValueFace(id, value);
            break;
        case SliderMaterialMode::bodyBlendshape:
            if (shapes && id >= 0) shapes->ChangeSliderValueBody(id, value);
            break;
    }
}

void SliderElement::_showText(float value) {
    if (textSliderValue) textSliderValue->text = FormatHundredths(value);
}

// Writes first and lets the field pass the value on to the slider. With a range of 0 to 50 and the
// slider at 10, a drawn 72.346 is written as 72.35; the field then moves the slider to 50, which
// reports back here and writes 50. The second pass sets the slider to the value it already holds,
// and that ends the loop. On a disabled element the field's handler is gone, so the avatar alone
// changes until OnEnable reads it back.
void SliderElement::_OnValueChanged(float value) {
    const float rounded = RoundHundredths(value);
    _write(rounded);
    _showText(rounded);
    // The field's own handler puts its text on the slider, which bounds it to its range and reports only a change.
    if (inputField) inputField->SetText(FormatHundredths(rounded));
}

void SliderElement::_OnValueChangedInputfield(const std::string& text) {
    char* end = nullptr;
    // The whole text must be consumed: "12a" stops at the a and is dropped, while ".50" as
    // FormatHundredths writes it reads as 0.5. Empty text needs its own test, since there the end
    // pointer equals the text's end. "inf" and "nan" do parse and are refused by isfinite.
    const float value = std::strtof(text.c_str(), &end);
    // Text that is no number leaves the slider where it is.
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value)) return;
    if (slider) slider->SetValue(value);
}

void SliderElement::OnLoadAvatarPrefab() {
    const float value = _read();
    // This notifies, so on an enabled element a changed value runs through _OnValueChanged and is
    // written back rounded to hundredths. The field below is set silently because the slider
    // already has the value.
    if (slider) slider->SetValue(value);
    _showText(value);
    if (inputField) inputField->SetText(FormatHundredths(value), canvas::Notify::No);
}

void SliderElement::ResetValues() {
    _OnValueChanged(_resetValue());
}

void SliderElement::RandomValue() {
    // Shader and body sliders ignore the draw, so a title's random button can call this on
    // whatever sliders it finds.
    if (sliderMode != SliderMaterialMode::avatarBlendshape) return;
    _OnValueChanged(Random::Current().Range(kRandomMin, kRandomMax));
}

// Titles and labels.

void TitleElement::OnCreate() {
    if (randomButton)
        randomButton->OnClick.Add(this, [this] {
            // The sliders are looked up at each click, so those added after the title was created
            // take part as well.
            for (const Ref<SliderElement>& slider : _sliders()) slider->RandomValue();
        });
    if (resetButton)
        resetButton->OnClick.Add(this, [this] {
            for (const Ref<SliderElement>& slider : _sliders()) slider->ResetValues();
        });
}

void TitleElement::Init(const std::string& text, bool randomEnabled, bool resetEnabled) {
    if (titleText) titleText->text = text;
    if (randomButton) randomButton->GetNode().SetActive(randomEnabled);
    if (resetButton) resetButton->GetNode().SetActive(resetEnabled);
}

// The search starts at the title's parent, which makes the title and its sliders one group. A
// title without a parent has no sliders.
std::vector<Ref<SliderElement>> TitleElement::_sliders() const {
    const Ref<scene::Node> container = GetNode().Parent();
    return container ? container->GetAllInChildren<SliderElement>() : std::vector<Ref<SliderElement>>{};
}

void TextInputElement::Init(const std::string& text) {
    if (nameText) nameText->text = text;
}

// Collapsible groups.

float ContainerUiElement::OpenHeightOf(const scene::Node& container) {
    // Estimates the height from names, where the first match in the chain wins. A title, two
    // "SliderElement" children and the margin give 30 + 60 + 60 + 20 = 170; a "Preset" child with
    // 4 tiles counts 30 + 220 = 250. Renaming a child node can therefore change the height of its
    // group.
    float height = 0;
    for (const Ref<scene::Node>& child : container.Children()) {
        if (!child) continue;
        const std::string& name = child->name;
        const float tiles = float(child->Children().size());
        height += 30;
        if (name.find("Element") != std::string::npos)
            height += 30;
        else if (name.find("Array") != std::string::npos)
            height += 120;
        else if (name.find("Preset") != std::string::npos)
            height += 55 * tiles;
        else if (name.find("Cloth") != std::string::npos)
            height += 55 * tiles + 1500;
        else if (name.find("Haircut") != std::string::npos || name.find("Headwear") != std::string::npos ||
                 name.find("Eyewear") != std::string::npos)
            height += 55 * tiles;
    }
    return height + 20;
}

void ContainerUiElement::OnCreate() {
    SetButton(_button);
}

void ContainerUiElement::SetButton(Ref<canvas::Button> button) {
    // Taking the handler off the old button first means that setting the same button again, as
    // OnCreate does with a button assigned beforehand, leaves one handler on it.
    if (_button) _button->OnClick.Remove(this, &ContainerUiElement::AnimOpen);
    _button = std::move(button);
    if (_button) _button->OnClick.Add(this, &ContainerUiElement::AnimOpen);
}

void ContainerUiElement::Init() {
    // Measures the children present now, so it has to run after they have been added, and again
    // when they change.
    openHeight = OpenHeightOf(GetNode());
    _setHeight(openHeight);
}

void ContainerUiElement::_setHeight(float height) {
    if (const Ref<canvas::RectTransform> rect = Get<canvas::RectTransform>()) rect->SetSize({rect->Size().x, height});
    // Inside the panel's column, the layout asks for it.
    if (const Ref<canvas::LayoutElement> element = Get<canvas::LayoutElement>()) element->preferredSize.y = height;
}

void ContainerUiElement::_animate(float height, float seconds) {
    const Ref<canvas::RectTransform> rect = Get<canvas::RectTransform>();
    // Without a RectTransform nothing is resized, though the callers have already changed isOpen.
    if (!rect) return;
    // A tween still running would go on writing its own heights, over an instant close as well.
    // The start height is read after it has been stopped.
    scene::KillTweens(*rect, true);
    const float from = rect->Size().y;
    if (seconds <= 0) {
        _setHeight(height);
        return;
    }
    const Ref<ContainerUiElement> self = this;
    scene::TweenProgress(rect, "height", seconds, {}, [self, from, height](float t) {
        if (self) self->_setHeight(Lerp(from, height, t));
    });
}

// Opens and never toggles: clicking the title of an open group leaves it open.
void ContainerUiElement::AnimOpen() {
    isOpen = true;
    _animate(openHeight, kSeconds);
    if (const Ref<scene::Node> parent = GetNode().Parent()) {
        for (const Ref<ContainerUiElement>& other : parent->GetAllInChildren<ContainerUiElement>()) {
            // The search also returns groups nested deeper; the parent test leaves those alone and
            // closes direct siblings only.
            if (other.Get() != this && other->GetNode().Parent() == parent) other->AnimClose();
        }
    }
}

void ContainerUiElement::AnimClose() {
    isOpen = false;
    _animate(closedHeight, kSeconds);
}

void ContainerUiElement::AnimCloseInstant() {
    isOpen = false;
    // Zero seconds takes the branch in _animate that sets the height at once.
    _animate(closedHeight, 0);
}

}  // namespace atrium::editor
