/*
 * Declares the common base of the pen menu's buttons and two kinds of it, one carrying a colour
 * and the other a size. Code that holds them by the base can hook up the press with Init and show
 * the choice with Select and Deselect; in the base itself these do nothing.
 */
#pragma once

#include <memory>

#include "platform/base/Action.h"
#include "platform/base/Color.h"
#include "platform/base/Fields.h"
#include "platform/base/Ref.h"

namespace atrium::graphics {
class Texture;
}
namespace atrium::interaction {
class ButtonBase;
}
namespace atrium::widgets {
class MenuButtonSwatch;
class MenuButtonToggle;
}  // namespace atrium::widgets

// The pen menu's buttons, each tied to the value it chooses.
namespace atrium::drawing {

class ButtonItem {
public:
    virtual ~ButtonItem() = default;

    // The derived Init overwrites this with the button of its widget, if it has one.
    Ref<interaction::ButtonBase> button;

    virtual void Select() {}
    virtual void Deselect() {}
    /// `onChange` runs at each press.
    virtual void Init(Action<> onChange) {}
    virtual void Execute() {}
};

class ColorSwatchButton : public ButtonItem {
public:
    Color color{1, 0.92156863f, 0.015686275f, 1};
    Ref<widgets::MenuButtonSwatch> swatchButton;

    void Init(Action<> onChange) override;
    void Select() override;
    void Deselect() override;
    void ListFields(Fields& fields);
};

class SizeButton : public ButtonItem {
public:
    float size = 0.004f;
    std::shared_ptr<graphics::Texture> iconDefault, iconActive;
    Ref<widgets::MenuButtonToggle> iconButton;

    void Init(Action<> onChange) override;
    void Select() override;
    void Deselect() override;
    void ListFields(Fields& fields);
};

}  // namespace atrium::drawing
