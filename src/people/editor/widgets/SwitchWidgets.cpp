/*
 * Connects toggles, radio buttons and dropdowns to the live avatar's shader flags, eyebrow shapes
 * and texture maps. A control's change handler writes to the material, the blend shapes or the
 * style handler, and its load handler reads the same place back when an avatar has loaded or the
 * control is enabled. Control handlers are attached from OnEnable to OnDisable, while the
 * application-wide ones last from the first Init to OnDestroy. StyleObjectHandler holds state
 * shared with the beard rows and the dropdowns. The scene-placed toggles at the end stand apart
 * and don't follow the avatar's loads.
 */
#include "people/editor/widgets/SwitchWidgets.h"

#include "people/avatar/classic/HeadsetHandGlue.h"
#include "people/editor/app/AppHandler.h"
#include "people/editor/shaders/ShaderHandler.h"
#include "people/editor/shapes/BlendshapeHandler.h"
#include "people/editor/styles/StyleObjectHandler.h"
#include "platform/canvas/Controls.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/graphics/Material.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/Tween.h"

namespace atrium::editor {

namespace {

// Gives null while there is no shader handler or no avatar material, so callers test the result
// before using it.
graphics::Material* AvatarMaterial() {
    const Ref<ShaderHandler>& shaders = ShaderHandler::Instance();
    return shaders && shaders->avatarMaterial ? shaders->avatarMaterial.get() : nullptr;
}

/// Slides a checkmark along its own x axis.
void Slide(const Ref<canvas::RectTransform>& mark, float x, float seconds) {
    if (!mark) return;
    scene::KillTweens(*mark, true);
    // Only x is tweened from here; y is read again at each step, so a change of y during the slide
    // is kept.
    const float from = mark->AnchoredPosition().x;
    scene::TweenProgress(mark, "checkmark", seconds, {}, [mark, from, x](float t) {
        if (mark) mark->SetAnchoredPosition({Lerp(from, x, t), mark->AnchoredPosition().y});
    });
}

}  // namespace

// Switches.

void SwitchElement::Init(const std::string& textMeshText, const std::string& shaderValue, SwitchElementMode mode) {
    // What a hair switch should drive is open; it stays without label, property and subscriptions.
    if (mode == SwitchElementMode::Hair) return;
    // The mode survives only as these two flags: the first makes the switch a master over its
    // neighbours, the second selects the cloth material in place of the avatar's.
    isBeardToggle = mode == SwitchElementMode::Beard;
    isClothToggle = mode == SwitchElementMode::Cloth;
    shaderName = shaderValue;
    if (titleTextMesh) titleTextMesh->text = textMeshText;
    // A second Init renames the switch without adding its handlers again.
    if (!_subscribed) {
        AppHandler::onLoadAvatarPrefabDone().Add(this, &SwitchElement::_onLoadAvatarPrefab);
        AppHandler::ResetAllAction().Add(this, &SwitchElement::Reset);
        _subscribed = true;
    }
    _initialised = true;
    // OnEnable does nothing with the avatar before Init, so a switch that is already active
    // catches up here. An inactive one reads when it is enabled.
    if (IsActiveAndEnabled()) _onLoadAvatarPrefab();
}

graphics::Material* SwitchElement::_material() const {
    if (!isClothToggle) return AvatarMaterial();
    const Ref<ShaderHandler>& shaders = ShaderHandler::Instance();
    return shaders && shaders->clothMaterial ? shaders->clothMaterial.get() : nullptr;
}

void SwitchElement::OnEnable() {
    if (toggle) toggle->OnValueChanged.Add(this, &SwitchElement::_onValueChanged);
    if (_initialised) _onLoadAvatarPrefab();
}

void SwitchElement::OnDisable() {
    if (toggle) toggle->OnValueChanged.Remove(this, &SwitchElement::_onValueChanged);
}

void SwitchElement::OnDestroy() {
    if (!_subscribed) return;
    AppHandler::onLoadAvatarPrefabDone().Remove(this, &SwitchElement::_onLoadAvatarPrefab);
    AppHandler::ResetAllAction().Remove(this, &SwitchElement::Reset);
}

// Shared by clicks, loads and Reset. The checkmark moves even when no property is set; the rest
// needs one.
void SwitchElement::_onValueChanged(bool on) {
    Slide(checkmark, on ? startValue : endValue, kSlideSeconds);
    if (shaderName.empty()) return;
    // The flag is inverted: on writes 0 and off writes 1. _onLoadAvatarPrefab reads it the same
    // way round, so the two must change together.
    const float value = on ? 0.f : 1.f;
    if (graphics::Material* material = _material()) material->SetFloat(shaderName, value);
    // The nails of the hands are a separate object and have to be told as well. Switching off
    // gives 1, which is above 0.5 and so passes true along with the material's nail colour.
    if (shaderName == "_NailLack") {
        if (const Ref<avatar::OculusHandTextureOverride> hands = scene::FindFirst<avatar::OculusHandTextureOverride>();
            hands && AvatarMaterial())
            hands->SetFingerNail(value > 0.5f, AvatarMaterial()->GetColor("_ColorNails"));
    }
    if (!isBeardToggle || !GetNode().Parent()) return;
    // The master switch: while it is on, the beard's own switches rest.
    for (const Ref<SwitchElement>& other : GetNode().Parent()->GetAllInChildren<SwitchElement>(scene::Search::All)) {
        // Turning the master on disables its neighbours and turning it off enables them again.
        // Their values stay as they are, since Active touches just the interaction and the tint.
        if (other.Get() != this) other->Active(!on);
    }
    for (const Ref<SwitchBeardElement>& region :
         GetNode().Parent()->GetAllInChildren<SwitchBeardElement>(scene::Search::All))
        region->Active(!on);
}

void SwitchElement::_onLoadAvatarPrefab() {
    const graphics::Material* material = _material();
    if (shaderName.empty() || !material || !toggle) return;
    // Only an exact 1 or 0 moves the toggle; a value such as 0.5 leaves it as it stands. SetOn
    // notifies here, so on an enabled switch the checkmark follows through the handler.
    const float value = material->GetFloat(shaderName);
    if (value == 1.f)
        toggle->SetOn(false);
    else if (value == 0.f)
        toggle->SetOn(true);
}

void SwitchElement::Reset() {
    // The handler is called directly because a toggle that is already on might have no change to
    // report, and a disabled switch isn't listening. The toggle is then set silently so that this
    // work isn't done twice. Reset means on, which is 0 in the material.
    _onValueChanged(true);
    if (toggle) toggle->SetOn(true, canvas::Notify::No);
}

void SwitchElement::Active(bool active) {
    if (toggle) toggle->interactable = active;
    if (checkmarkImg) checkmarkImg->color = active ? activeColor : deactiveColor;
}

// Beard regions.

void SwitchBeardElement::OnCreate() {
    // The 3D choice stays hidden until _onSwitchChanged turns the region on.
    if (radioObj) radioObj->SetActive(false);
}

void SwitchBeardElement::Init(const std::string& textMeshText, const std::string& shaderValue, int idValue) {
    shaderName = shaderValue;
    beardName = shaderValue;
    id = idValue;
    if (switchTitleTextMesh) switchTitleTextMesh->text = textMeshText;
    // A row with empty text is a spacer and gets no "3D" label either.
    if (radioTitleTextMesh) radioTitleTextMesh->text = textMeshText.empty() ? "" : "3D";
    // The beard look's flags follow the panel's rows, empty rows included. A look applied before the panel was
    // built has laid them out already, and a row that finds its place taken adds nothing.
    if (const Ref<StyleObjectHandler>& styles = StyleObjectHandler::Instance()) {
        // The list grows by one flag at most, so rows have to be initialised from top to bottom
        // for flag and row to share an index. Row 2 with two flags present adds the third; with
        // five present it adds none. New flags start as false.
        auto& flags = styles->beardLook.identity.head.beardElements.beardBoolElements;
        if (flags.size() <= _row()) flags.push_back({shaderValue, false});
    }
    if (!_subscribed) {
        AppHandler::onLoadAvatarPrefabDone().Add(this, &SwitchBeardElement::_onLoadAvatarPrefab);
        AppHandler::ResetAllAction().Add(this, &SwitchBeardElement::Reset);
        _subscribed = true;
    }
    _initialised = true;
    if (IsActiveAndEnabled()) _onLoadAvatarPrefab();
}

// Counts the beard rows before this one under the same parent. Other siblings, such as a title,
// don't count, so they can be placed anywhere without shifting the flags.
size_t SwitchBeardElement::_row() const {
    const Ref<scene::Node> parent = GetNode().Parent();
    if (!parent) return 0;
    size_t row = 0;
    for (const Ref<scene::Node>& sibling : parent->Children()) {
        if (sibling.Get() == &GetNode()) break;
        if (sibling && sibling->Get<SwitchBeardElement>()) ++row;
    }
    return row;
}

void SwitchBeardElement::OnEnable() {
    // Both toggles must be connected before the read below, as the handlers move the checkmark and
    // show or hide the 3D choice.
    if (switchToggle) switchToggle->OnValueChanged.Add(this, &SwitchBeardElement::_onSwitchChanged);
    if (radioToggle) radioToggle->OnValueChanged.Add(this, &SwitchBeardElement::_onRadioChanged);
    if (_initialised) _onLoadAvatarPrefab();
}

void SwitchBeardElement::OnDisable() {
    if (switchToggle) switchToggle->OnValueChanged.Remove(this, &SwitchBeardElement::_onSwitchChanged);
    if (radioToggle) radioToggle->OnValueChanged.Remove(this, &SwitchBeardElement::_onRadioChanged);
}

void SwitchBeardElement::OnDestroy() {
    if (!_subscribed) return;
    AppHandler::onLoadAvatarPrefabDone().Remove(this, &SwitchBeardElement::_onLoadAvatarPrefab);
    AppHandler::ResetAllAction().Remove(this, &SwitchBeardElement::Reset);
}

void SwitchBeardElement::_onSwitchChanged(bool on) {
    Slide(switchCheckmark, on ? switchEndValue : switchStartValue, SwitchElement::kSlideSeconds);
    if (shaderName.empty()) return;
    // Here on writes 1 and off writes 0, the reverse of SwitchElement, and the checkmark's start
    // and end are swapped to match.
    if (graphics::Material* material = AvatarMaterial()) material->SetFloat(shaderName, on ? 1.f : 0.f);
    if (radioObj) radioObj->SetActive(on);
    // Its change handler clears the region's 3D flag, when it was set.
    if (!on && radioToggle) radioToggle->SetOn(false);
}

void SwitchBeardElement::_onRadioChanged(bool on) {
    if (shaderName.empty()) return;
    // The 3D choice goes to the style handler under the region's property name, which is also the
    // key _onLoadAvatarPrefab asks with.
    if (const Ref<StyleObjectHandler>& styles = StyleObjectHandler::Instance())
        styles->BeardButtonClicked(shaderName, on);
}

void SwitchBeardElement::_onLoadAvatarPrefab() {
    if (shaderName.empty()) return;
    // Has keeps a property unknown to the shader from being read as a real value and switching the
    // region.
    if (const graphics::Material* material = AvatarMaterial(); material && switchToggle && material->Has(shaderName)) {
        const float value = material->GetFloat(shaderName);
        // 1 is matched within 0.001, so 0.9995 still counts as on, while off needs an exact 0.
        // Values in between leave the switch alone.
        if (std::abs(value - 1.f) <= 0.001f)
            switchToggle->SetOn(true);
        else if (value == 0.f)
            switchToggle->SetOn(false);
    }
    // Read after the switch on purpose: a region that has just gone off clears its 3D flag through
    // the handlers, and the radio toggle should show that result.
    if (const Ref<StyleObjectHandler>& styles = StyleObjectHandler::Instance(); styles && radioToggle)
        radioToggle->SetOn(styles->GetBeardButtonClicked(shaderName));
}

void SwitchBeardElement::Reset() {
    if (shaderName.empty()) return;
    // Both handlers run directly and the toggles follow silently, so each write happens once even
    // if the toggles were on before. A reset region ends up on and in 3D; spacer rows have
    // returned above.
    _onSwitchChanged(true);
    _onRadioChanged(true);
    if (switchToggle) switchToggle->SetOn(true, canvas::Notify::No);
    if (radioToggle) radioToggle->SetOn(true, canvas::Notify::No);
}

void SwitchBeardElement::Active(bool active) {
    if (switchToggle) switchToggle->interactable = active;
    if (radioToggle) radioToggle->interactable = active;
    for (const Ref<canvas::Image>& image : {switchCheckmarkImg, radioCheckmarkImg}) {
        if (image) image->color = active ? activeColor : deactiveColor;
    }
}

// Eyebrows.

void RadioButtonElement::Init(int idValue, const std::string& text, const Ref<canvas::ToggleGroup>& group) {
    id = idValue;
    if (titleTextMesh) titleTextMesh->text = text;
    if (toggle) {
        // Cleared silently before it joins the group, so that building the list neither writes a
        // weight of 0 to the avatar nor disturbs the group's current choice.
        toggle->SetOn(false, canvas::Notify::No);
        toggle->SetGroup(group);
    }
    if (!_subscribed) {
        AppHandler::onLoadAvatarPrefabDone().Add(this, &RadioButtonElement::_onLoadAvatarPrefab);
        _subscribed = true;
    }
    _initialised = true;
    if (IsActiveAndEnabled()) _onLoadAvatarPrefab();
}

void RadioButtonElement::OnEnable() {
    if (toggle) toggle->OnValueChanged.Add(this, &RadioButtonElement::_onValueChanged);
    if (_initialised) _onLoadAvatarPrefab();
}

void RadioButtonElement::OnDisable() {
    if (toggle) toggle->OnValueChanged.Remove(this, &RadioButtonElement::_onValueChanged);
}

void RadioButtonElement::OnDestroy() {
    if (_subscribed) AppHandler::onLoadAvatarPrefabDone().Remove(this, &RadioButtonElement::_onLoadAvatarPrefab);
}

void RadioButtonElement::_onValueChanged(bool on) {
    // An eyebrow is a face shape that is either fully on at 100 or off at 0. An id below 0 stands
    // for no shape and writes nothing.
    if (const Ref<BlendshapeHandler>& shapes = BlendshapeHandler::Instance(); shapes && id >= 0)
        shapes->ChangeSliderValueFace(id, on ? 100.f : 0.f);
}

void RadioButtonElement::_onLoadAvatarPrefab() {
    const Ref<BlendshapeHandler>& shapes = BlendshapeHandler::Instance();
    if (!shapes || !toggle || id < 0) return;
    // A weight between the two ends, such as 40, matches neither case and leaves the button
    // unchanged.
    const float weight = shapes->GetSliderValueFace(id);
    if (weight == 100.f)
        toggle->SetOn(true);
    else if (weight == 0.f)
        toggle->SetOn(false);
}

// Texture maps.

namespace {

// Returns a pointer to the slot, so the same mapping serves both writing a choice and reading it
// back. The callers dereference it unchecked, so a dropdown's category must be one of these four.
std::optional<TextureObject>* CurrentOf(StyleObjectHandler& styles, TextureModeCategory category) {
    switch (category) {
        case TextureModeCategory::albedo: return &styles.currentClothTexture;
        case TextureModeCategory::normal: return &styles.currentNormal;
        case TextureModeCategory::mask: return &styles.currentMask;
        case TextureModeCategory::motive: return &styles.currentMotive;
    }
    return nullptr;
}

// Albedo takes the default branch and gets TextureList.
const std::vector<TextureObject>& ListOf(const StyleObjectHandler& styles, TextureModeCategory category) {
    switch (category) {
        case TextureModeCategory::normal: return styles.NormalList;
        case TextureModeCategory::mask: return styles.MaskList;
        case TextureModeCategory::motive: return styles.MotiveList;
        default: return styles.TextureList;
    }
}

}  // namespace

void DropdownElement::Init(const std::string& shaderString, const std::string& textMeshText,
                           TextureModeCategory textureCategory, std::vector<TextureObject> list) {
    shaderNameId = shaderString;
    category = textureCategory;
    _textureObjectsList = std::move(list);
    if (nameText) nameText->text = textMeshText;
    if (!_subscribed) {
        AppHandler::onLoadAvatarPrefabDone().Add(this, &DropdownElement::_refresh);
        AppHandler::ResetAllAction().Add(this, &DropdownElement::_refresh);
        _subscribed = true;
    }
    if (dropdown) {
        std::vector<std::string> options;
        // The options follow the list's order, because _onValueChanged uses the chosen option's
        // index to find its texture.
        for (const TextureObject& texture : _textureObjectsList) options.push_back(texture.uid);
        dropdown->SetOptions(std::move(options));
        // Set silently, as the handler is called directly below. That also covers a dropdown that
        // isn't enabled yet and has no handler attached. An empty list puts nothing on.
        dropdown->SetValue(0, canvas::Notify::No);
    }
    // The first map is put on at once.
    if (!_textureObjectsList.empty()) _onValueChanged(0);
    _initialised = true;
}

void DropdownElement::OnEnable() {
    if (dropdown) dropdown->OnValueChanged.Add(this, &DropdownElement::_onValueChanged);
    if (_initialised) _refresh();
}

void DropdownElement::OnDisable() {
    if (dropdown) dropdown->OnValueChanged.Remove(this, &DropdownElement::_onValueChanged);
}

void DropdownElement::OnDestroy() {
    if (!_subscribed) return;
    AppHandler::onLoadAvatarPrefabDone().Remove(this, &DropdownElement::_refresh);
    AppHandler::ResetAllAction().Remove(this, &DropdownElement::_refresh);
}

void DropdownElement::_onValueChanged(int index) {
    // The negative test must come first, since the cast to size_t would turn -1 into a huge index.
    if (index < 0 || size_t(index) >= _textureObjectsList.size()) return;
    _selectedObject = _textureObjectsList[size_t(index)];
    const Ref<StyleObjectHandler>& styles = StyleObjectHandler::Instance();
    if (styles) {
        *CurrentOf(*styles, category) = _selectedObject;
        // Choosing a single map clears the current cloth, whichever category the map belongs to.
        styles->currentCloth = nullptr;
    }
    if (const Ref<ShaderHandler>& shaders = ShaderHandler::Instance())
        Run(shaders->ApplyTextureFromTextureObject(*_selectedObject, category));
}

// Shows the style handler's current texture without applying anything. With none set, or one that
// isn't in the list, the dropdown keeps its value.
void DropdownElement::_refresh() {
    const Ref<StyleObjectHandler>& styles = StyleObjectHandler::Instance();
    if (!styles || !dropdown) return;
    const std::optional<TextureObject>& current = *CurrentOf(*styles, category);
    if (!current) return;
    // The index is counted in the style handler's list but used on the options built from Init's
    // list, so both must have the same order. If the uid stands third, the dropdown is set to 2.
    const std::vector<TextureObject>& list = ListOf(*styles, category);
    const auto found = std::ranges::find(list, current->uid, &TextureObject::uid);
    // A notification here would apply the texture again and clear the current cloth on every load.
    if (found != list.end()) dropdown->SetValue(int(found - list.begin()), canvas::Notify::No);
}

// Scene-placed toggles.

void ShaderHairElement::OnStart() {
    // Each toggle is handed this element to report to; empty entries in the list are passed over.
    for (const Ref<ShaderHairToggles>& toggle : shaderHairTogglesList) {
        if (toggle) toggle->Init(this);
    }
}

void ShaderHairElement::OnTogglePress(const std::string& shaderName, bool on) {
    // Writes to the material assigned to this element, not to the one ShaderHandler holds, and as
    // an integer 1 or 0.
    if (avatarMaterial) avatarMaterial->SetInt(shaderName, on ? 1 : 0);
}

void ShaderHairToggles::OnCreate() {
    // A toggle assigned beforehand wins; otherwise the one on the same node is used. The handler
    // is added once at creation, so enabling and disabling don't touch it.
    if (!toggle) toggle = Get<canvas::Toggle>();
    if (toggle) toggle->OnValueChanged.Add(this, &ShaderHairToggles::_onValueChanged);
}

void ShaderHairToggles::_onValueChanged(bool on) {
    // Without an element to report to, the change is dropped.
    if (shaderHairElement) shaderHairElement->OnTogglePress(shaderName, on);
}

void ToggleMod::OnCreate() {
    _icon = GetNode().GetInChildren<canvas::Image>(scene::Search::All);
    _toggle = Get<canvas::Toggle>();
    if (_toggle) _toggle->OnValueChanged.Add(this, &ToggleMod::_onValueChanged);
}

void ToggleMod::OnStart() {
    // The icon starts in the standard colour whatever the toggle's state, and changes with the
    // first reported change.
    if (_icon) _icon->color = standardColor;
}

void ToggleMod::_onValueChanged(bool on) {
    if (_icon) _icon->color = on ? highlightColor : standardColor;
}

}  // namespace atrium::editor
