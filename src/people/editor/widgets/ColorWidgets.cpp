/*
 * Connects the editor's colour buttons to the avatar's materials through one shared pop-up picker.
 * A click on a button hands the picker a property name, the button's image and a mode, and each
 * colour the picker then reports goes both to the material of that mode and to the image. Refresh
 * runs the other way, painting the buttons from the live materials, while Reset copies colours
 * from a source material into the live one and the buttons. The button and swatch widgets need
 * Init before they follow the app-wide load and reset events. Listeners on clicks last only while
 * a widget is enabled; those app-wide ones last until it is destroyed.
 */
#include "people/editor/widgets/ColorWidgets.h"

#include "people/editor/app/AppHandler.h"
#include "people/editor/presets/CustomColorPicker.h"
#include "people/editor/shaders/ShaderHandler.h"
#include "platform/canvas/Controls.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/scene/Tween.h"

namespace atrium::editor {

// Sends a picked colour to the handler's setter for the mode's material. Without a shader handler
// the pick is dropped silently, though _onColor still tints the button.
void WriteColor(PickerMode mode, const std::string& property, Color c) {
    const Ref<ShaderHandler>& shaders = ShaderHandler::Instance();
    if (!shaders) return;
    switch (mode) {
        case PickerMode::Avatar: shaders->ChangeShaderColorValue(property, c.r, c.g, c.b, c.a); break;
        case PickerMode::Hair: shaders->ChangeHairShaderColorValue(property, c.r, c.g, c.b, c.a); break;
        case PickerMode::Beard: shaders->ChangeBeardShaderColorValue(property, c.r, c.g, c.b, c.a); break;
        case PickerMode::Cloth: shaders->ChangeClothShaderColorValue(property, c.r, c.g, c.b, c.a); break;
        case PickerMode::KeyColor: shaders->ChangeKeyColorShaderColorValue(property, c.r, c.g, c.b, c.a); break;
    }
}

// Reads the live material directly, not the defaults. It gives opaque black when there is no
// handler or the mode's material is unset, so callers can paint the result without a check.
Color ReadColor(PickerMode mode, const std::string& property) {
    const Ref<ShaderHandler>& shaders = ShaderHandler::Instance();
    if (!shaders) return {0, 0, 0, 1};
    // Points at the handler's own pointer rather than copying it. Hence the two tests at the end:
    // one for a mode that matched no case, one for a material that is still empty.
    const ShaderHandler::MaterialPtr* material = nullptr;
    switch (mode) {
        case PickerMode::Avatar: material = &shaders->avatarMaterial; break;
        case PickerMode::Hair: material = &shaders->hairMaterial; break;
        case PickerMode::Beard: material = &shaders->beardMaterial; break;
        case PickerMode::Cloth: material = &shaders->clothMaterial; break;
        case PickerMode::KeyColor: material = &shaders->keyColorMaterial; break;
    }
    return material && *material ? (*material)->GetColor(property) : Color{0, 0, 0, 1};
}

// The pop-up picker.

void ColorPickerUiElement::OnCreate() {
    // A picker that is already assigned wins; otherwise the first one found among the children is
    // taken, inactive ones included.
    if (!colorPicker) colorPicker = GetNode().GetInChildren<CustomColorPicker>(scene::Search::All);
}

void ColorPickerUiElement::OnEnable() {
    if (colorPicker) colorPicker->Event.Add(this, &ColorPickerUiElement::_onColor);
}

void ColorPickerUiElement::OnDisable() {
    if (colorPicker) colorPicker->Event.Remove(this, &ColorPickerUiElement::_onColor);
}

// Aims the one picker at a new property and button, so later colours no longer reach the previous
// target. The fade of zero seconds shows the panel at once and drops a fade-out still running from
// its last use.
void ColorPickerUiElement::Init(const std::string& shaderId, Ref<canvas::Image> button, PickerMode pickerModeValue) {
    currentButtonImg = std::move(button);
    currentShaderId = shaderId;
    _pickerMode = pickerModeValue;
    _fade(1, 0, false);
}

void ColorPickerUiElement::Open(const Ref<ColorPickerUiElement>& picker, const std::string& property,
                                Ref<canvas::Image> button, PickerMode mode) {
    if (!picker) return;
    // The panel deactivates itself once it has faded out, so each opening has to activate its node
    // again.
    picker->GetNode().SetActive(true);
    picker->Init(property, std::move(button), mode);
}

void ColorPickerUiElement::_onColor(Color color) {
    WriteColor(_pickerMode, currentShaderId, color);
    if (currentButtonImg) currentButtonImg->color = color;
}

// Changes only the alpha and keeps the image's present red, green and blue. hideAfter counts only
// for a timed fade: with zero seconds the method returns before it is looked at.
void ColorPickerUiElement::_fade(float alpha, float seconds, bool hideAfter) {
    if (!colorPickerImg) return;
    // A fade under way would go on writing the same colour and fight the new one, as when the
    // pointer leaves and comes straight back.
    scene::KillTweens(*colorPickerImg);
    Color to = colorPickerImg->color;
    to.a = alpha;
    if (seconds <= 0) {
        colorPickerImg->color = to;
        return;
    }
    scene::Tweening fade = scene::Tween(colorPickerImg, &canvas::Image::color, to, seconds);
    if (hideAfter) fade.OnEnd({this, &ColorPickerUiElement::DeactivateThisPanel});
}

void ColorPickerUiElement::OnPointerEnter(const canvas::PointerEvent&) {
    _fade(1, kShowSeconds, false);
}

void ColorPickerUiElement::OnPointerExit(const canvas::PointerEvent&) {
    // The panel closes by the pointer leaving it: it fades to alpha 0, and only the end of that
    // fade deactivates it.
    _fade(0, kHideSeconds, true);
}

// Single colour buttons.

void ColorUiElement::Init(const std::string& shaderString, const std::string& textMeshText,
                          const std::string& categoryString, Ref<ColorPickerUiElement> colorPicker,
                          PickerMode pickerMode, bool resetButtonEnabled) {
    shaderNameId = shaderString;
    category = categoryString;
    targetColorPicker = std::move(colorPicker);
    _pickerMode = pickerMode;
    if (nameText) nameText->text = textMeshText;
    if (resetButton) resetButton->GetNode().SetActive(resetButtonEnabled);
    // Init may run again to give the button another property; the flag keeps the app-wide
    // listeners from being added twice.
    if (!_subscribed) {
        AppHandler::onLoadAvatarPrefabDone().Add(this, &ColorUiElement::Refresh);
        AppHandler::ResetAllAction().Add(this, &ColorUiElement::Reset);
        _subscribed = true;
    }
    // Setting up a button also writes the default colour into the live material, for the
    // categories that Reset knows. It must come after the property and category are stored, since
    // Reset reads both.
    Reset();
    _initialised = true;
}

void ColorUiElement::_open() {
    ColorPickerUiElement::Open(targetColorPicker, shaderNameId, colorButtonImg, _pickerMode);
}

void ColorUiElement::OnEnable() {
    if (colorButton) colorButton->OnClick.Add(this, &ColorUiElement::_open);
    if (resetButton) resetButton->OnClick.Add(this, &ColorUiElement::Reset);
    // Colours may have changed while the button was disabled. Before Init there is no property to
    // read, so the first enabling skips this.
    if (_initialised) Refresh();
}

void ColorUiElement::OnDisable() {
    if (colorButton) colorButton->OnClick.Remove(this, &ColorUiElement::_open);
    if (resetButton) resetButton->OnClick.Remove(this, &ColorUiElement::Reset);
}

void ColorUiElement::OnDestroy() {
    // Only Init subscribes, so a button that never had it has nothing to remove.
    if (!_subscribed) return;
    AppHandler::onLoadAvatarPrefabDone().Remove(this, &ColorUiElement::Refresh);
    AppHandler::ResetAllAction().Remove(this, &ColorUiElement::Reset);
}

void ColorUiElement::Refresh() {
    if (colorButtonImg) colorButtonImg->color = ReadColor(_pickerMode, shaderNameId);
}

// Puts the default colour back on both the button and the live material. With category "skin", for
// example, the colour is read from defaultAvatarMaterial and written to avatarMaterial. A category
// other than the three named here leaves both pointers null, and nothing changes.
void ColorUiElement::Reset() {
    const Ref<ShaderHandler>& shaders = ShaderHandler::Instance();
    if (!shaders) return;
    const ShaderHandler::MaterialPtr* from = category == "skin"       ? &shaders->defaultAvatarMaterial
                                             : category == "cloth"    ? &shaders->defaultClothMaterial
                                             : category == "keyColor" ? &shaders->defaultKeyColorMaterial
                                                                      : nullptr;
    const ShaderHandler::MaterialPtr* to = category == "skin"       ? &shaders->avatarMaterial
                                           : category == "cloth"    ? &shaders->clothMaterial
                                           : category == "keyColor" ? &shaders->keyColorMaterial
                                                                    : nullptr;
    // Both pointers are chosen by the same three categories, so testing that one is set covers the
    // other; the materials behind them are tested separately.
    if (!from || !*from || !*to) return;
    const Color color = (*from)->GetColor(shaderNameId);
    if (colorButtonImg) colorButtonImg->color = color;
    (*to)->SetColor(shaderNameId, color);
}

// The hair gradient.

void GradientUiElement::Init(const std::string& textMeshText, GradientUiMode mode,
                             Ref<ColorPickerUiElement> colorPicker) {
    if (nameText) nameText->text = textMeshText;
    gradientUiMode = mode;
    targetColorPicker = std::move(colorPicker);
}

void GradientUiElement::OnEnable() {
    // The hair material's own names, as the swatch array writes them: without the underscore a pick showed on the
    // button and never on the hair.
    const std::pair<Ref<canvas::Button>*, const char*> buttons[] = {{&colorHairDepthBtn, "_ColorHairDepth"},
                                                                    {&colorHairMainBtn, "_ColorHairMain"},
                                                                    {&colorHairDetailBtn, "_ColorHairDetail"},
                                                                    {&colorTopFineBtn, "_ColorTopFine"}};
    // The table holds pointers to the button fields, so a button left unassigned is skipped and
    // the others still work.
    for (auto [button, property] : buttons) {
        if (!*button) continue;
        const Ref<canvas::Image> image = (*button)->GetNode().GetInChildren<canvas::Image>();
        (*button)->OnClick.Add(this, [this, image, name = std::string(property)] {
            // The picker is read from the field at the click, so an Init that comes after enabling
            // still takes effect. The image, in contrast, is the one found when the listener was
            // added.
            ColorPickerUiElement::Open(targetColorPicker, name, image, PickerMode::Hair);
        });
    }
}

void GradientUiElement::OnDisable() {
    // The click listeners are lambdas, which cannot be named again for removal, so they are
    // removed by their owner.
    for (const Ref<canvas::Button>* button :
         {&colorHairDepthBtn, &colorHairMainBtn, &colorHairDetailBtn, &colorTopFineBtn})
        if (*button) (*button)->OnClick.RemoveAll(this);
}

// Swatch arrays.

const char* const SwatchArrayUiElement::kCheekProperties[2] = {"_ColorMakeUpCheekBone", "_ColorMakeUpCheek"};
// Eyes() pairs these names with its buttons by index, so the order matters: index 3, the outer
// crease, belongs to the right button. Reordering them would send picks to the wrong part of the
// eye.
const char* const SwatchArrayUiElement::kEyeProperties[5] = {
    "_ColorMakeUpEyesLid", "_ColorMakeUpEyesConjunctiva", "_ColorMakeUpEyesInnerCrease", "_ColorMakeUpEyesOutterCrease",
    "_ColorMakeUpEyesLowerLid"};
const char* const SwatchArrayUiElement::kHairProperties[4] = {"_ColorHairMain", "_ColorHairDetail", "_ColorTopFine",
                                                              "_ColorHairDepth"};

// Each entry points at the widget's own fields, so a list built at any moment sees the buttons and
// images as they are then.
std::vector<SwatchArrayUiElement::Swatch> SwatchArrayUiElement::Cheeks() {
    return {{&cheekTopBtn, &cheekTopImg, kCheekProperties[0]}, {&cheekBotBtn, &cheekBotImg, kCheekProperties[1]}};
}

std::vector<SwatchArrayUiElement::Swatch> SwatchArrayUiElement::Eyes() {
    return {{&eyeTopBtn, &eyeTopImg, kEyeProperties[0]},
            {&eyeMidBtn, &eyeMidImg, kEyeProperties[1]},
            {&eyeLeftBtn, &eyeLeftImg, kEyeProperties[2]},
            {&eyeRightBtn, &eyeRightImg, kEyeProperties[3]},
            {&eyeBotBtn, &eyeBotImg, kEyeProperties[4]}};
}

// Serves both hair and beard: the property names are the same, and only the material they are
// applied to differs.
std::vector<SwatchArrayUiElement::Swatch> SwatchArrayUiElement::Hair() {
    return {{&hairTopBtn, &hairTopImg, kHairProperties[0]},
            {&hairLeftBtn, &hairLeftImg, kHairProperties[1]},
            {&hairRightBtn, &hairRightImg, kHairProperties[2]},
            {&hairBotBtn, &hairBotImg, kHairProperties[3]}};
}

void SwatchArrayUiElement::Init(const std::string& textMeshText, SwatchArrayMode mode,
                                Ref<ColorPickerUiElement> colorPicker, bool resetButtonEnabled) {
    if (!_subscribed) {
        AppHandler::ResetAllAction().Add(this, &SwatchArrayUiElement::Reset);
        AppHandler::onLoadAvatarPrefabDone().Add(this, &SwatchArrayUiElement::Refresh);
        _subscribed = true;
    }
    if (nameText) nameText->text = textMeshText;
    targetColorPicker = std::move(colorPicker);
    swatchArrayMode = mode;
    if (resetButton) resetButton->GetNode().SetActive(resetButtonEnabled);
    // Has to be set before Init ends, as click listeners and Refresh choose between the beard's
    // and the hair's material by it. The listeners read it at the click, so those wired before
    // Init follow the new mode too.
    _isBeard = mode == SwatchArrayMode::Beard;
    if (cheekSwatch) cheekSwatch->SetActive(mode == SwatchArrayMode::Cheeks);
    if (eyeSwatch) eyeSwatch->SetActive(mode == SwatchArrayMode::Eye);
    if (hairSwatch) hairSwatch->SetActive(mode == SwatchArrayMode::Hair || mode == SwatchArrayMode::Beard);
    Reset();
    _initialised = true;
}

// Removes this widget's listeners before adding any, so that wiring twice still opens the picker
// once per click. With on false it stops after the removal.
void SwatchArrayUiElement::_wire(bool on) {
    const auto wire = [&](const std::vector<Swatch>& group, bool inHair) {
        for (const Swatch& swatch : group) {
            const Ref<canvas::Button>& button = *swatch.button;
            if (!button) continue;
            button->OnClick.RemoveAll(this);
            if (!on) continue;
            // Copied out because the list of swatches is a temporary that is gone once the wiring
            // ends, long before a click runs the lambda.
            const std::string property = swatch.property;
            const Ref<canvas::Image> image = *swatch.image;
            button->OnClick.Add(this, [this, property, image, inHair] {
                ColorPickerUiElement::Open(
                    targetColorPicker, property, image,
                    inHair ? (_isBeard ? PickerMode::Beard : PickerMode::Hair) : PickerMode::Avatar);
            });
        }
    };
    // All three groups are wired whatever the mode, so enabling may come before Init has chosen
    // which group is shown.
    wire(Cheeks(), false);
    wire(Eyes(), false);
    wire(Hair(), true);
    if (resetButton) {
        resetButton->OnClick.Remove(this, &SwatchArrayUiElement::Reset);
        if (on) resetButton->OnClick.Add(this, &SwatchArrayUiElement::Reset);
    }
}

void SwatchArrayUiElement::OnEnable() {
    _wire(true);
    if (_initialised) Refresh();
}

void SwatchArrayUiElement::OnDisable() {
    _wire(false);
}

void SwatchArrayUiElement::OnDestroy() {
    if (!_subscribed) return;
    AppHandler::ResetAllAction().Remove(this, &SwatchArrayUiElement::Reset);
    AppHandler::onLoadAvatarPrefabDone().Remove(this, &SwatchArrayUiElement::Refresh);
}

// Repaints all three groups from the live materials, hidden ones included, and changes no
// material. Reset, by contrast, touches just the group of the current mode.
void SwatchArrayUiElement::Refresh() {
    const auto show = [](const std::vector<Swatch>& group, PickerMode mode) {
        for (const Swatch& swatch : group) {
            if (*swatch.image) (*swatch.image)->color = ReadColor(mode, swatch.property);
        }
    };
    show(Cheeks(), PickerMode::Avatar);
    show(Eyes(), PickerMode::Avatar);
    show(Hair(), _isBeard ? PickerMode::Beard : PickerMode::Hair);
}

void SwatchArrayUiElement::Reset() {
    const Ref<ShaderHandler>& shaders = ShaderHandler::Instance();
    if (!shaders) return;
    // Copies each swatch's property from the source to its image and to every target. A missing
    // source ends the copy before anything is painted; a missing target is skipped and the others
    // are still written.
    const auto copy = [&](const std::vector<Swatch>& group, const ShaderHandler::MaterialPtr& source,
                          std::initializer_list<graphics::Material*> targets) {
        if (!source) return;
        for (const Swatch& swatch : group) {
            const Color color = source->GetColor(swatch.property);
            if (*swatch.image) (*swatch.image)->color = color;
            for (graphics::Material* target : targets) {
                if (target) target->SetColor(swatch.property, color);
            }
        }
    };
    switch (swatchArrayMode) {
        case SwatchArrayMode::Cheeks:
            copy(Cheeks(), shaders->defaultAvatarMaterial, {shaders->avatarMaterial.get()});
            break;
        case SwatchArrayMode::Eye: copy(Eyes(), shaders->defaultAvatarMaterial, {shaders->avatarMaterial.get()}); break;
        case SwatchArrayMode::Hair: copy(Hair(), shaders->defaultHairMaterial, {shaders->hairMaterial.get()}); break;
        // A beard takes the hair's colours as they are now.
        case SwatchArrayMode::Beard:
            // The beard has two materials, and both get the same colours. If the hair's main
            // colour is red at this moment, the beard's swatch and both its materials turn red,
            // whatever the default hair colour is.
            copy(Hair(), shaders->hairMaterial, {shaders->beardMaterial.get(), shaders->beardMaterialOpaque.get()});
            break;
    }
}

}  // namespace atrium::editor
