#pragma once

#include "tools/drawing/pen/ButtonItems.h"
#include "world/widgets/menu/MenuView.h"

namespace atrium::drawing {

class VRDraw;

/// The 3D pen's menu: draw or erase, straight or free lines, widths and colours. It opens before the pen that asks,
/// and closes `menuHideTimer` seconds after the last choice.
class VRDrawMenu : public widgets::MenuView {
public:
    float menuHideTimer = 1;
    Ref<interaction::ButtonBase> buttonDraw, buttonLineType, buttonErase;
    Ref<widgets::MenuButtonToggle> buttonLineTypeItem;
    int activeSize = 0;
    std::vector<SizeButton> sizeButtons;
    int activeColor = 0;
    std::vector<ColorSwatchButton> colorButtons;
    bool doStraightLine = false;

    using MenuView::ShowMenu;
    void ShowMenu(VRDraw& vrDraw);
    /// Forgets the pen and hides the items.
    void HideMenu() override;
    /// The pen the menu is shown for; empty when hidden.
    Ref<VRDraw> Pen() const { return _vrDraw; }

    void ListFields(Fields& fields) override;

private:
    void OnStart() override;
    void OnDestroy() override;

    void _refreshButtons();
    /// Puts away the names by the buttons of the controller that holds the pen while the menu stands before it, or
    /// gives them back.
    void _quietHelp(bool quiet);
    bool _penIsBusy() const;
    void _selectDraw();
    void _selectErase();
    void _setLineType(bool isStraight);
    void _selectSize(int index);
    void _selectColor(int index);
    void _hideLater();

    Ref<VRDraw> _vrDraw;
    Ref<scene::Component> _quietedHelp;
};

}  // namespace atrium::drawing
