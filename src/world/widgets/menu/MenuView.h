#pragma once

#include "platform/physics/Listeners.h"
#include "world/widgets/menu/IMenu.h"
#include "world/widgets/menu/MenuViewItem.h"

namespace atrium::widgets {

enum class MenuViewDirection { X, Y, XNegative, YNegative };
enum class MenuViewAlignment { TopLeft, TopRight, BottomLeft, BottomRight, Center };

/// Rows of buttons that fly out of a tool, and collapse again when they are left alone. A menu below another is its
/// sub-menu, and closes with it. "MenuBuilder.h" makes one in the theme's look.
class MenuView : public scene::Component, public IMenu, public physics::ITriggerListener {
public:
    bool showItemsOnStart = false;
    /// Seconds from the last interaction: once a hand has left the menu, and in any case. Both are reset at the start.
    float noInteractionCloseTime = 6, autoCloseTime = 6;
    /// It may be opened from afar.
    bool isRemoteMenu = false;
    // How it opens in place.
    bool hasFixedLocalPosition = true, localLookAt = false, localUnsetParent = false;
    /// Its forward goes along the user's view rather than against it.
    bool invertOrientation = false;

    std::vector<MenuViewItemObject> itemObjects;
    Ref<scene::Node> m_ItemContainer;
    int maxItemsPerLine = 3;
    MenuViewDirection direction = MenuViewDirection::X;
    MenuViewAlignment alignment = MenuViewAlignment::TopLeft;
    Vec2 offset, itemSpace;
    /// An item's scale, and so the size of its cell.
    Vec3 itemSize{1}, itemSizeHidden;
    float groupSpace = 0.25f;

    scene::Ease easeInMove = scene::Ease::OutBack, easeInScale = scene::Ease::OutQuint;
    scene::Ease easeOutMove = scene::Ease::InBack, easeOutScale = scene::Ease::InQuint;
    float durationIn = 0.4f, delayBetweenItemsIn = 0.02f, durationOut = 0.2f, delayBetweenItemsOut = 0.01f;

    /// Optional: a node that is kept at these offsets from the menu.
    Ref<scene::Node> toolPositionAnchor;
    float forwardOffset = 0, upOffset = 0, rightOffset = 0;
    float xRotationOffset = 0, yRotationOffset = 0, zRotationOffset = 0;

    Event<> OnOpenCallback, OnRemoteOpenCallback, OnCloseCallback;

    int NumberOfMenuItems() const override { return int(itemObjects.size()); }
    int ItemsPerRow() const override { return maxItemsPerLine; }
    bool IsRemoteMenu() const override { return isRemoteMenu; }
    Vec3 MenuCenter() const override { return _menuCenter; }
    bool HasFixedLocalPosition() const override { return hasFixedLocalPosition; }
    void ToggleMenu(bool showRemote, Vec3 menuPosition, Pose playerPose) override;
    void ShowMenu(bool showRemote, Vec3 menuPosition, Pose playerPose) override;
    void ShowMenuLocalFixed() override;
    void HideMenu() override { HideItems(!hasFixedLocalPosition); }

    bool Hidden() const { return _hidden; }
    bool Visible() const { return !_hidden; }
    bool IsSubMenu() const { return bool(_parentMenu); }
    // These leave the menu where it is.
    void ShowItems(bool instant = false);
    void HideItems(bool instant = false);
    void ToggleItems(bool instant = false) { _hidden ? ShowItems(instant) : HideItems(instant); }
    void HideItemsInstant() { HideItems(true); }

    /// Keeps it, and the menus above it, open.
    void UpdateLastInteractionTime();
    void UpdateParentInteractionTime();
    void UpdateAnchor();
    void CalculateMenuCenter();
    void SetAdaptiveMenuOrientation(Quat playerRotation);
    void UnsetParent();
    void ResetParent();
    void ResetMenuTransform() { GetNode().SetLocalPose({_defaultPosition, _defaultRotation}); }
    void ToggleRemoteMenu(bool newState) { isRemoteMenu = newState; }
    /// Empties the menu for good: its entries, its items and their container go.
    void Dispose();

    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;
    void ListFields(Fields& fields) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Vec2 _cell() const { return Vec2(itemSize) + itemSpace; }
    void _layOut();
    void _align();
    void _animate(MenuViewItemAbstract& item, int index, bool show, bool instant);
    Task<> _whileOpen();
    bool _isUnderCursor() const;

    /// In the order in which they fly out.
    std::vector<Ref<MenuViewItemAbstract>> _items;
    int _itemsPerLine = 0, _numGroups = 1, _numItems = 0, _numPositions = 0;
    Ref<MenuView> _parentMenu;
    Ref<physics::Collider> _menuCollider;
    Ref<scene::Node> _ownTransform, _originalParent, _originalAnchorParent;
    Vec3 _defaultPosition;
    Quat _defaultRotation;
    Vec3 _menuCenter, _hiddenPosition;
    Task<> _watch;
    double _lastInteractionTime = 0;
    bool _hidden = false, _isParented = true, _handHasLeft = false;
};

}  // namespace atrium::widgets
