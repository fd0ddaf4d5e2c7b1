#pragma once

#include "people/editor/styles/TextureObject.h"
#include "platform/base/Color.h"
#include "platform/scene/Component.h"

namespace atrium::canvas {
class Dropdown;
class Image;
class RectTransform;
class Text;
class Toggle;
class ToggleGroup;
}  // namespace atrium::canvas
namespace atrium::graphics {
class Material;
}

namespace atrium::editor {

/// Which material a switch writes: the skin's plain switches, the beard master switch on the skin, or the cloth.
enum class SwitchElementMode { Face, Hair, Beard, Cloth };

/// A material's on/off property on a switch. On means the property is 0 (a toggle that hides a layer when off).
class SwitchElement : public scene::Component {
public:
    static constexpr float kSlideSeconds = 0.2f;

    Ref<canvas::Text> titleTextMesh;
    Ref<canvas::Toggle> toggle;
    Ref<canvas::RectTransform> checkmark;
    Ref<canvas::Image> checkmarkImg;
    float startValue = 22, endValue = 2;
    Color activeColor = Color::Rgb(0x2A9D8F), deactiveColor = Color::Rgb(0x8A8F98);
    std::string shaderName;
    bool isBeardToggle = false, isClothToggle = false;

    void Init(const std::string& textMeshText, const std::string& shaderValue, SwitchElementMode mode);
    void Reset();
    /// Interactable or not, and coloured to say so.
    void Active(bool active);
    bool IsInitialised() const { return _initialised; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void _onValueChanged(bool on);
    void _onLoadAvatarPrefab();
    graphics::Material* _material() const;

    bool _initialised = false, _subscribed = false;
};

/// One region of the beard: a switch that shows it on the skin (on means the property is 1) and, while it is on, a
/// radio part that grows it as a 3D beard.
class SwitchBeardElement : public scene::Component {
public:
    Ref<scene::Node> switchObj;
    Ref<canvas::Text> switchTitleTextMesh;
    Ref<canvas::Toggle> switchToggle;
    Ref<canvas::RectTransform> switchCheckmark;
    Ref<canvas::Image> switchCheckmarkImg;
    float switchStartValue = 2, switchEndValue = 22;
    Ref<scene::Node> radioObj;
    Ref<canvas::Image> radioCheckmarkImg;
    Ref<canvas::Text> radioTitleTextMesh;
    Ref<canvas::Toggle> radioToggle;
    int id = 0;
    std::string shaderName, beardName;
    Color activeColor = Color::Rgb(0x2A9D8F), deactiveColor = Color::Rgb(0x8A8F98);

    void Init(const std::string& textMeshText, const std::string& shaderValue, int idValue);
    void Reset();
    void Active(bool active);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void _onSwitchChanged(bool on);
    void _onRadioChanged(bool on);
    void _onLoadAvatarPrefab();
    /// Its place among the beard rows of its group.
    size_t _row() const;

    bool _initialised = false, _subscribed = false;
};

/// An eyebrow shape of the panel, one of a group that may be all off.
class RadioButtonElement : public scene::Component {
public:
    Ref<canvas::Text> titleTextMesh;
    Ref<canvas::Toggle> toggle;
    int id = -1;

    void Init(int idValue, const std::string& text, const Ref<canvas::ToggleGroup>& group);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void _onValueChanged(bool on);
    void _onLoadAvatarPrefab();

    bool _initialised = false, _subscribed = false;
};

/// The choice of one cloth texture map: normals, mask, fabric or motive.
class DropdownElement : public scene::Component {
public:
    std::string shaderNameId;
    TextureModeCategory category = TextureModeCategory::albedo;
    Ref<canvas::Text> nameText;
    Ref<canvas::Dropdown> dropdown;

    void Init(const std::string& shaderString, const std::string& textMeshText, TextureModeCategory textureCategory,
              std::vector<TextureObject> list);
    const std::optional<TextureObject>& Selected() const { return _selectedObject; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void _onValueChanged(int index);
    void _refresh();

    std::vector<TextureObject> _textureObjectsList;
    std::optional<TextureObject> _selectedObject;
    bool _initialised = false, _subscribed = false;
};

class ShaderHairToggles;

/// Integer switches of a scene's own panel on one material, one property per toggle.
class ShaderHairElement : public scene::Component {
public:
    std::shared_ptr<graphics::Material> avatarMaterial;
    std::vector<Ref<ShaderHairToggles>> shaderHairTogglesList;

    void OnTogglePress(const std::string& shaderName, bool on);

private:
    void OnStart() override;
};

/// A toggle of a `ShaderHairElement`, for its property.
class ShaderHairToggles : public scene::Component {
public:
    Ref<ShaderHairElement> shaderHairElement;
    std::string shaderName;
    Ref<canvas::Toggle> toggle;

    void Init(const Ref<ShaderHairElement>& element) { shaderHairElement = element; }

private:
    void OnCreate() override;
    void _onValueChanged(bool on);
};

/// A toggle whose icon is highlighted while it is on.
class ToggleMod : public scene::Component {
public:
    Color standardColor = Color::Rgb(0x5B6270), highlightColor = Color::Rgb(0x2A9D8F);

private:
    void OnCreate() override;
    void OnStart() override;
    void _onValueChanged(bool on);

    Ref<canvas::Image> _icon;
    Ref<canvas::Toggle> _toggle;
};

/// Which body part a scroll view of sliders belongs to.
class ScrollRectScript : public scene::Component {
public:
    std::string bodyPartName;
    Ref<scene::Node> sliderContainer;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(bodyPartName, sliderContainer); }
};

}  // namespace atrium::editor
