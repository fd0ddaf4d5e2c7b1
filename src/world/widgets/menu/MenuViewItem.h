#pragma once

#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture.h"
#include "platform/scene/Tween.h"
#include "world/interaction/buttons/Button.h"

namespace atrium::widgets {

class MenuView;
class MenuViewItemAbstract;

enum class MenuViewItemGroup { GroupA, GroupB, GroupC, GroupD, GroupE };
enum class MenuViewItemType { Element, Spacer };

/// One entry of a menu: an item, or an empty cell.
struct MenuViewItemObject {
    std::string name;
    /// Each group starts a new row.
    MenuViewItemGroup group = MenuViewItemGroup::GroupA;
    MenuViewItemType type = MenuViewItemType::Element;
    Ref<MenuViewItemAbstract> menuViewItem;

    void ListFields(Fields& fields);
    void Dispose() { name.clear(); }
};

/// What a `MenuView` lays out and animates.
class MenuViewItemAbstract : public scene::Component {
public:
    enum class StateEnum { Normal, Hover, Pressed, Selected, Deactivated, DeactivatedButActive, Error };

    Event<> OnInitialized;

    /// Places it where it stands in the open menu.
    virtual MenuViewItemAbstract& Init(const MenuViewItemObject& itemObject, Vec3 position);
    Vec3 Position() const { return _position; }
    /// The entry that placed it; empty before it is placed and after `Dispose`.
    const std::optional<MenuViewItemObject>& ItemObject() const { return _itemObject; }
    bool Disabled() const { return _disabled; }
    /// Also sets the state.
    void SetDisabled(bool isDisabled) { _toggleActive(isDisabled); }
    virtual void Disable() { _disabled = true; }
    virtual void Enable() { _disabled = false; }
    StateEnum CurrentState() const { return _currentState; }
    virtual void SetState(StateEnum newState) = 0;
    virtual void Dispose() { _itemObject.reset(); }

    // The two ends of each animation.
    virtual void OnShow() = 0;
    virtual void OnShowComplete() = 0;
    virtual void OnHide() = 0;
    virtual void OnHideComplete() = 0;

protected:
    virtual void _toggleActive(bool isDisabled);

    bool _disabled = false;
    StateEnum _currentState = StateEnum::Normal;

private:
    std::optional<MenuViewItemObject> _itemObject;
    Vec3 _position;
};

/// A button in a menu. It can be pressed only once it has arrived.
class MenuViewItem : public MenuViewItemAbstract, public interaction::IButtonColliderOwner {
public:
    struct ColorBlock {
        Color normal = kWhite, highlighted = Color::Rgb(0xF5F5F5), pressed = Color::Rgb(0xC8C8C8);
        Color selected = Color::Rgb(0xF5F5F5), disabled = Color::Rgb(0xC8C8C8, 0.5f);
        float colorMultiplier = 1, fadeDuration = 0.1f;
        ATRIUM_RECORD(normal, highlighted, pressed, selected, disabled, colorMultiplier, fadeDuration)
    };

    Ref<graphics::Renderer> backdropRenderer;
    std::shared_ptr<graphics::Texture> iconDefault, iconActive;
    ColorBlock colorBlock;

    /// The button at or below its node.
    Ref<interaction::ButtonBase> GetButton() const;
    void SetState(StateEnum newState) override;
    void SetStateNormal() { SetState(StateEnum::Normal); }
    void SetStateHover() { SetState(StateEnum::Hover); }
    void SetStatePressed() { SetState(StateEnum::Pressed); }
    void SetStateSelected() { SetState(StateEnum::Selected); }
    void SetStateDeactivated() { SetState(StateEnum::Deactivated); }
    void SetStateDeactivatedButActive() { SetState(StateEnum::DeactivatedButActive); }
    void SetStateError() { SetState(StateEnum::Error); }
    /// A state's colour, without the state.
    void SetColor(StateEnum state);
    void ToggleCollider(bool enable) { _toggleCollider(enable); }
    /// Out of reach (on a thing that flies faster than a finger follows), its button's collider stays out of the
    /// world; back in reach, it is as the item's state and visibility say.
    void SetOutOfReach(bool outOfReach);
    void Disable() override;
    /// Undoes `Disable`: the item works again, in the look of its state.
    void Enable() override;
    void Dispose() override;

    void OnShow() override;
    void OnShowComplete() override;
    void OnHide() override;
    void OnHideComplete() override;
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(backdropRenderer, iconDefault, iconActive, colorBlock); }

protected:
    void OnCreate() override { _init(); }
    void OnDisable() override { _toggleCollider(false); }

    // The visual step of each state.
    virtual void _setStateNormal();
    virtual void _setStateHover();
    virtual void _setStatePressed();
    virtual void _setStateSelected();
    virtual void _setStateDeactivated();
    virtual void _setStateDeactivatedButActive();
    virtual void _setStateError();

    void _toggleCollider(bool state);
    void _toggleRenderer(bool state);
    Color _getIconColor() const;
    void _setIconColor(Color color);
    void _setIconTexture(std::shared_ptr<graphics::Texture> texture);
    void _setIconScale(float scale);
    virtual void _init();

    bool IsVisible = false;

private:
    /// Colour and texture of a state that can be pressed; the button is on while the item shows.
    void _showActive(StateEnum state, const std::shared_ptr<graphics::Texture>& icon);
    void _blink();
    bool _materialHas(std::string_view property) const;
    void _applyBlock();

    std::optional<graphics::PropertyBlock> _backdropBlock;
    Ref<physics::Collider> _collider;
    Ref<interaction::ButtonBase> _buttonBase;
    scene::Tweening _blinking;
    bool _colliderWanted = false, _outOfReach = false;
};

class MenuButton : public MenuViewItem {
public:
    /// Whether the button can be pressed once it has arrived.
    bool toggleColliderOnShowComplete = true;

    void OnShowComplete() override;
};

class MenuButtonToggle : public MenuViewItem {
public:
    /// Whether it is selected.
    bool IsActive = false;

    void SetState(StateEnum newState) override;
};

/// Shows a colour to choose; the chosen one has a ring round it.
class MenuButtonSwatch : public MenuViewItem {
public:
    Color SwatchColor() const { return _swatchColor; }
    void SetSwatchColor(Color color);
    void SetState(StateEnum newState) override;
    void ListFields(Fields& fields) override;

private:
    void _init() override;

    Color _swatchColor = kWhite;
};

/// A button of a palette or a list, to which its owner lends a look of its own.
class ButtonItem {
public:
    virtual ~ButtonItem() = default;

    Ref<scene::Node> Transform;
    Ref<graphics::Renderer> IconRenderer;
    std::shared_ptr<graphics::Material> IconMaterial;

    virtual void Select() {}
    virtual void Deselect() {}
    virtual void Init() {}
};

/// One colour of a palette.
class ColorSwatchButton : public ButtonItem {
public:
    Color color = kYellow;
    Ref<interaction::Button> button;
    Ref<MenuButtonSwatch> swatchButton;
    ATRIUM_RECORD(color, button, swatchButton)

    void Init() override { swatchButton->SetSwatchColor(color); }
    void Select() override { swatchButton->SetStateSelected(); }
    void Deselect() override { swatchButton->SetStateNormal(); }
};

/// Locks buttons for a moment, so that the hand that opened their menu does not press one by accident.
class MenuButtonDisableDelay : public scene::Component {
public:
    float delay = 0.5f;
    bool disableOnMenuShow = false;
    /// When empty, those on its node.
    std::vector<Ref<MenuButton>> menuButtons;

    void DisableButtons() { _disable(); }
    void ActivateButtons() { _enable(); }
    void OnMenuClose();
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(delay, disableOnMenuShow, menuButtons); }

private:
    void OnCreate() override;
    void OnDisable() override;
    void _disable();
    void _enable();

    /// The state of each button before it was locked; empty while it is not.
    std::vector<std::optional<MenuViewItem::StateEnum>> _previousStates;
    Ref<MenuView> _menu;
};

}  // namespace atrium::widgets
