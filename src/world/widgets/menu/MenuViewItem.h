#pragma once

#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture.h"
#include "platform/scene/Tween.h"
#include "world/interaction/buttons/ButtonBase.h"

namespace atrium::widgets {

/// What a `MenuView` lays out and animates.
class MenuViewItemAbstract : public scene::Component {
public:
    enum class StateEnum { Normal, Hover, Pressed, Selected, Deactivated, DeactivatedButActive, Error };

    Event<> OnInitialized;

    void Init(Vec3 position);
    /// Where it stands in the open menu.
    Vec3 Position() const { return _position; }
    bool Disabled() const { return _disabled; }
    /// Also sets the state.
    void SetDisabled(bool isDisabled);
    virtual void Disable() { _disabled = true; }
    void Enable() { _disabled = false; }
    StateEnum CurrentState() const { return _currentState; }
    virtual void SetState(StateEnum newState) = 0;

    // The two ends of each animation.
    virtual void OnShow() = 0;
    virtual void OnShowComplete() = 0;
    virtual void OnHide() = 0;
    virtual void OnHideComplete() = 0;

protected:
    bool _disabled = false;
    StateEnum _currentState = StateEnum::Normal;

private:
    Vec3 _position;
};

/// A button in a menu. It can be pressed only once it has arrived.
class MenuViewItem : public MenuViewItemAbstract, public interaction::IButtonColliderOwner {
public:
    struct ColorBlock {
        Color normal = kWhite, highlighted = Color::Rgb(0xF5F5F5), pressed = Color::Rgb(0xC8C8C8);
        Color selected = Color::Rgb(0xF5F5F5), disabled = Color::Rgb(0xC8C8C8, 0.5f);
        ATRIUM_RECORD(normal, highlighted, pressed, selected, disabled)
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
    void ToggleCollider(bool enable);
    void Disable() override;

    void OnShow() override;
    void OnShowComplete() override;
    void OnHide() override;
    void OnHideComplete() override;
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(backdropRenderer, iconDefault, iconActive, colorBlock); }

protected:
    void OnCreate() override { _init(); }
    void OnDisable() override { ToggleCollider(false); }
    virtual void _init();
    void _setIconScale(float scale);

    bool _isVisible = false;

private:
    void _show(StateEnum state);
    void _blink();
    void _setIconColor(Color color);
    void _setIconTexture(std::shared_ptr<graphics::Texture> texture);
    bool _materialHas(std::string_view property) const;

    scene::Tweening _blinking;
};

class MenuButton : public MenuViewItem {
public:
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

/// One colour of a palette.
struct ColorSwatchButton {
    Color color = kYellow;
    Ref<MenuButtonSwatch> swatchButton;
    ATRIUM_RECORD(color, swatchButton)

    void Init() const { swatchButton->SetSwatchColor(color); }
    void Select() const { swatchButton->SetStateSelected(); }
    void Deselect() const { swatchButton->SetStateNormal(); }
};

/// Locks buttons for a moment, so that the hand that opened their menu does not press one by accident.
class MenuButtonDisableDelay : public scene::Component {
public:
    float delay = 0.5f;
    bool disableOnMenuShow = false;
    /// When empty, those on its node.
    std::vector<Ref<MenuButton>> menuButtons;

    void DisableButtons();
    void ActivateButtons();
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(delay, disableOnMenuShow, menuButtons); }

private:
    void OnCreate() override;
    void OnDisable() override { ActivateButtons(); }

    std::vector<std::pair<Ref<MenuButton>, MenuViewItem::StateEnum>> _previousStates;
};

}  // namespace atrium::widgets
