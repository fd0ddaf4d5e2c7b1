/*
 * Drives the menu of a 3D pen: its buttons set the pen's width, colour, line type and draw or
 * erase mode, and show the current choice in their own states. The buttons are wired once in
 * OnStart, while the pen comes with ShowMenu and goes with HideMenu, so the handlers check for a
 * pen at each press. An accepted choice restarts one named timer, which ends in HideMenu. While it
 * is shown, the menu also keeps the names at the pen's hand switched off and has to give them
 * back.
 */
#include "tools/drawing/pen/VRDrawMenu.h"

#include "platform/toolkit/rig/Rig.h"
#include "tools/drawing/pen/VRDraw.h"
#include "world/interaction/buttons/ButtonBase.h"
#include "world/interaction/rig/ControllerHelper.h"
#include "world/widgets/menu/MenuViewItem.h"

namespace atrium::drawing {

using State = widgets::MenuViewItemAbstract::StateEnum;

namespace {

// Does nothing for a button that is not set or whose node carries no MenuViewItem.
void ShowState(const Ref<interaction::ButtonBase>& button, State state) {
    if (!button) return;
    if (const Ref<widgets::MenuViewItem> item = button->GetNode().Get<widgets::MenuViewItem>()) item->SetState(state);
}

}  // namespace

void VRDrawMenu::OnStart() {
    MenuView::OnStart();
    for (int i = 0; i < int(sizeButtons.size()); ++i) {
        // `i` is captured by value, since the loop is long over when the button is pressed. A
        // width picked while erasing also asks for a return to drawing.
        sizeButtons[size_t(i)].Init({this, [this, i] {
                                         _selectSize(i);
                                         if (_vrDraw && _vrDraw->Erase) _selectDraw();
                                     }});
    }
    for (int i = 0; i < int(colorButtons.size()); ++i) {
        colorButtons[size_t(i)].Init({this, [this, i] {
                                          _selectColor(i);
                                          if (_vrDraw && _vrDraw->Erase) _selectDraw();
                                      }});
    }
    if (buttonDraw) buttonDraw->OnPressCallback.Add(this, &VRDrawMenu::_selectDraw);
    if (buttonErase) buttonErase->OnPressCallback.Add(this, &VRDrawMenu::_selectErase);
    if (buttonLineType) buttonLineType->OnPressCallback.Add({this, [this] { _setLineType(!doStraightLine); }});
    _refreshButtons();
}

// An index changes only when a button matches the pen exactly, and the first match wins. With
// widths 0.01 and 0.02 and a pen at 0.015, `activeSize` stays as it was.
void VRDrawMenu::ShowMenu(VRDraw& vrDraw) {
    _vrDraw = vrDraw;
    for (size_t i = 0; i < colorButtons.size(); ++i) {
        if (colorButtons[i].color == vrDraw.defaultColor) {
            activeColor = int(i);
            break;
        }
    }
    for (size_t i = 0; i < sizeButtons.size(); ++i) {
        if (sizeButtons[i].size == vrDraw.lineDefaultWidth) {
            activeSize = int(i);
            break;
        }
    }
    _refreshButtons();
    const scene::Node& pen = vrDraw.GetNode();
    const Vec3 angles = ToEuler(pen.Rotation());
    GetNode().SetPosition(pen.Position() + pen.Forward() * 0.06f);
    // Keeps the pen's first two angles and drops the third: a pen at (20, 90, 45) gives a menu at
    // (20, 90, 0).
    GetNode().SetRotation(Euler(angles.x, angles.y, 0));
    // Needs `_vrDraw` and the pen's position, so it has to come after the pen is set.
    _quietHelp(true);
    ShowItems();
}

void VRDrawMenu::HideMenu() {
    _quietHelp(false);
    _vrDraw = {};
    HideItems();
}

// The names belong to the hand, not to this menu, and would stay switched off after it is gone.
void VRDrawMenu::OnDestroy() {
    _quietHelp(false);
    MenuView::OnDestroy();
}

// Seen from beside, as the menu is, the names lie as dark bars across its swatches.
void VRDrawMenu::_quietHelp(bool quiet) {
    // Gives back the earlier names first, so showing the menu for a pen in the other hand does not
    // leave the first hand without them.
    if (_quietedHelp) _quietedHelp->SetEnabled(true);
    _quietedHelp = {};
    if (!quiet || !_vrDraw) return;
    const Vec3 pen = _vrDraw->GetNode().Position();
    Ref<scene::Node> nearest;
    for (xr::Side side : {xr::Side::Left, xr::Side::Right}) {
        const Ref<scene::Node> hand = toolkit::Rig::Hand(side);
        // The hand nearest to the pen is taken as the one that holds it; at equal distance the
        // left one stays.
        if (hand && (!nearest || Length(hand->Position() - pen) < Length(nearest->Position() - pen))) nearest = hand;
    }
    const Ref<scene::Node> help = nearest ? nearest->Find("Help") : nullptr;
    const Ref<interaction::ControllerHelp> names = help ? help->Get<interaction::ControllerHelp>() : nullptr;
    // Names that were already off are not remembered, so hiding the menu does not switch them on.
    if (!names || !names->IsEnabled()) return;
    names->SetEnabled(false);
    _quietedHelp = names;
}

void VRDrawMenu::_refreshButtons() {
    for (int i = 0; i < int(colorButtons.size()); ++i) {
        i == activeColor ? colorButtons[size_t(i)].Select() : colorButtons[size_t(i)].Deselect();
    }
    for (int i = 0; i < int(sizeButtons.size()); ++i) {
        i == activeSize ? sizeButtons[size_t(i)].Select() : sizeButtons[size_t(i)].Deselect();
    }
    if (buttonLineTypeItem) buttonLineTypeItem->SetState(doStraightLine ? State::Selected : State::Normal);
}

bool VRDrawMenu::_penIsBusy() const {
    return _vrDraw && (_vrDraw->IsEditingLine() || _vrDraw->isCreatingNewLine);
}

// A busy pen refuses the change before any button state is touched, and the hide timer is not
// restarted either.
void VRDrawMenu::_selectDraw() {
    if (_penIsBusy()) return;
    ShowState(buttonDraw, State::Selected);
    ShowState(buttonErase, State::Normal);
    if (_vrDraw) _vrDraw->SetPaint();
    _refreshButtons();
    _hideLater();
}

void VRDrawMenu::_selectErase() {
    if (_penIsBusy()) return;
    ShowState(buttonDraw, State::Normal);
    ShowState(buttonErase, State::Selected);
    if (_vrDraw) _vrDraw->SetErase();
    _hideLater();
}

void VRDrawMenu::_setLineType(bool isStraight) {
    if (_penIsBusy()) return;
    doStraightLine = isStraight;
    if (_vrDraw) _vrDraw->StraightLine = isStraight;
    _refreshButtons();
    _hideLater();
}

void VRDrawMenu::_selectSize(int index) {
    activeSize = index;
    if (_vrDraw) _vrDraw->UpdateLineWidth(sizeButtons[size_t(index)].size);
    _refreshButtons();
    _hideLater();
}

void VRDrawMenu::_selectColor(int index) {
    activeColor = index;
    if (_vrDraw) _vrDraw->UpdateLineColor(colorButtons[size_t(index)].color);
    _refreshButtons();
    _hideLater();
}

void VRDrawMenu::_hideLater() {
    // Dropping the pending call makes the delay count from the last choice: with a timer of 1,
    // choices at 0 s and 0.6 s hide the menu at 1.6 s.
    CancelCalls("HideMenu");
    CallAfter("HideMenu", menuHideTimer, {this, [this] { HideMenu(); }});
}

void VRDrawMenu::ListFields(Fields& fields) {
    MenuView::ListFields(fields);
    ATRIUM_FIELDS(menuHideTimer, buttonDraw, buttonLineType, buttonLineTypeItem, buttonErase, activeSize, sizeButtons,
                  activeColor, colorButtons, doStraightLine);
}

}  // namespace atrium::drawing
