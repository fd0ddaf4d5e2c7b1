/*
 * Lays a menu's items out in lines once, at the start, and then opens and closes the menu, either
 * at its tool or free in the room. `ShowMenu` settles the parent, the rotation and the position in
 * that order, then calls `ShowItems`, which animates the items, tells the listeners and starts
 * `_whileOpen`. That task closes the menu after a time without use. `_hidden` makes a second
 * opening or closing do nothing, and `_isParented` tells whether the menu is at its own parent. A
 * menu inside another one closes with it and passes its own use on to it.
 */
#include "world/widgets/menu/MenuView.h"

#include <algorithm>

#include "platform/base/Time.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Queries.h"
#include "platform/toolkit/rig/BasicRig.h"
#include "platform/xr/Input.h"
#include "platform/xr/SimulatedHeadset.h"
#include "world/widgets/menu/MenuManager.h"

namespace atrium::widgets {

using scene::Node;

namespace {

constexpr float kCloseTime = 6, kMaxPitch = 60, kParentInteractionDelay = 0.7f;
/// How far from the eye a desktop's cursor finds a menu that it rests on.
constexpr float kCursorReach = 8;
constexpr Vec3 kDefaultTriggerSize{2 / 3.f, 2 / 3.f, 1 / 3.f};

}  // namespace

void MenuView::ListFields(Fields& fields) {
    ATRIUM_FIELDS(showItemsOnStart, isRemoteMenu, hasFixedLocalPosition, localLookAt, localUnsetParent,
                  invertOrientation);
    ATRIUM_FIELDS(itemObjects, m_ItemContainer, maxItemsPerLine, direction, alignment, offset, itemSpace, itemSize);
    ATRIUM_FIELDS(itemSizeHidden, groupSpace, easeInMove, easeInScale, easeOutMove, easeOutScale, durationIn);
    ATRIUM_FIELDS(delayBetweenItemsIn, durationOut, delayBetweenItemsOut, toolPositionAnchor, forwardOffset, upOffset);
    ATRIUM_FIELDS(rightOffset, xRotationOffset, yRotationOffset, zRotationOffset);
}

void MenuView::OnCreate() {
    _ownTransform = GetNode();
    if (m_ItemContainer) {
        // Every item starts inactive; `_layOut` wakes only those that `itemObjects` lists.
        for (const auto& item : m_ItemContainer->GetAllInChildren<MenuViewItemAbstract>(scene::Search::All))
            item->GetNode().SetActive(false);
    }
    _menuCollider = Get<physics::BoxCollider>();
    if (!_menuCollider) _menuCollider = physics::AddBoxCollider(GetNode(), kDefaultTriggerSize);
    _menuCollider->SetTrigger().SetEnabled(false);
    // The box spans the whole menu, and on an ordinary layer it could stand in the way of rays
    // meant for the items.
    GetNode().SetLayer(scene::layer::kIgnoreRaycast);
}

void MenuView::OnStart() {
    if (maxItemsPerLine < 1) Log::Warning("{} lays out one item per line, not {}", GetNode().name, maxItemsPerLine);
    // Two items with room for three make a line of two, so that `_align` centres what is there.
    // With no items this is 0.
    _itemsPerLine = std::min(int(itemObjects.size()), std::max(maxItemsPerLine, 1));
    _originalParent = GetNode().Parent();
    if (_originalParent) _parentMenu = _originalParent->GetInParents<MenuView>();
    if (!toolPositionAnchor) toolPositionAnchor = _ownTransform;
    _originalAnchorParent = toolPositionAnchor->Parent();
    _defaultPosition = GetNode().LocalPosition();
    _defaultRotation = GetNode().LocalRotation();
    _layOut();
    // Has to come after the layout and before the items are hidden, because hiding moves and
    // scales them away from the places that are measured here.
    CalculateMenuCenter();
    if (showItemsOnStart) {
        // Goes round `ShowItems`, so these items appear without a callback, a registration or a
        // watch that would close them.
        for (const auto& item : _items) _animate(*item, 0, true, true);
    } else {
        HideItems(true);
    }
    noInteractionCloseTime = autoCloseTime = kCloseTime;
}

void MenuView::OnDestroy() {
    MenuManager::UnregisterMenu(*this);
}

void MenuView::_layOut() {
    // Also keeps the divisions by `_itemsPerLine` here and in `_align` from meeting a 0.
    if (itemObjects.empty()) return;
    const int perLine = _itemsPerLine;
    const Vec2 cell = _cell();
    MenuViewItemGroup group = itemObjects.front().group;
    int next = 0;
    _numGroups = 1;
    for (const MenuViewItemObject& entry : itemObjects) {
        const bool isElement = entry.type == MenuViewItemType::Element && entry.menuViewItem;
        if (isElement && std::exchange(group, entry.group) != entry.group) {
            ++_numGroups;
            // A new group starts on a new line: with 3 per line and 2 positions taken, (2 + 2) / 3
            // * 3 = 3, the first place of the second line. A position that already begins a line
            // stays as it is.
            next = (next + perLine - 1) / perLine * perLine;
        }
        const auto column = float(next % perLine), row = float(next / perLine);
        ++next;
        // An entry that is no element, or has no item, still uses up its position and so leaves a
        // blank. It does not start a new group.
        if (!isElement) continue;

        const float gap = groupSpace * float(_numGroups - 1);
        Vec2 at;
        if (direction == MenuViewDirection::X) at = {column * cell.x, -row * cell.y - gap};
        if (direction == MenuViewDirection::Y) at = {row * cell.x + gap, -column * cell.y};
        // The columns end one cell left of the container's origin: with 3 per line they lie at -3,
        // -2 and -1 cells.
        if (direction == MenuViewDirection::XNegative) at = {(column - float(perLine)) * cell.x, -row * cell.y - gap};
        entry.menuViewItem->Init(entry, Vec3(at, 0));
        entry.menuViewItem->GetNode().SetLocalScale(itemSize);
        entry.menuViewItem->GetNode().SetActive(true);
        _items.push_back(entry.menuViewItem);
    }
    _numPositions = next;
    _numItems = int(_items.size());
    // The items keep their places. What changes is their index, and with it the delay in
    // `_animate`, so the last one laid out moves first.
    if (alignment == MenuViewAlignment::TopLeft || alignment == MenuViewAlignment::TopRight)
        std::ranges::reverse(_items);
    _align();
}

void MenuView::_align() {
    const Vec2 cell = _cell();
    const auto rows = float(_numPositions / _itemsPerLine), across = float(_itemsPerLine - 1);
    const float gaps = groupSpace * float(_numGroups - 1);
    const Vec2 size = direction == MenuViewDirection::Y ? Vec2(gaps + cell.x * rows, cell.y * across)
                                                        : Vec2(cell.x * across, gaps + cell.y * rows);
    const Vec2 far = size + offset;
    // `corner` is where the container goes, `hidden` the point in the container where hidden items
    // gather. As the negative of the corner it falls on the menu's own origin: a corner at x =
    // -0.07 gives a hidden x of 0.07.
    Vec2 corner{offset.x - size.x / 2, size.y / 2 + offset.y}, hidden = -corner;
    switch (alignment) {
        case MenuViewAlignment::TopLeft: corner = {offset.x, -offset.y}, hidden = {}; break;
        case MenuViewAlignment::TopRight: corner = {-far.x, -offset.y}, hidden = {far.x, 0}; break;
        case MenuViewAlignment::BottomLeft: corner = {offset.x, far.y}, hidden = {0, -far.y}; break;
        case MenuViewAlignment::BottomRight: corner = {-far.x, far.y}, hidden = -corner; break;
        case MenuViewAlignment::Center: break;
    }
    if (m_ItemContainer) m_ItemContainer->SetLocalPosition(Vec3(corner, 0));
    _hiddenPosition = Vec3(hidden, 0);
}

// Finds the middle of all items in the menu's space, which `ShowMenu` puts at the place asked for.
// An item without a renderer counts as a box of one cell.
void MenuView::CalculateMenuCenter() {
    const Node& menu = GetNode();
    const Vec3 half = Vec3(_cell(), itemSize.z) / 2.f;
    std::optional<std::pair<Vec3, Vec3>> span;
    const auto include = [&](Vec3 low, Vec3 high) {
        if (!span) span.emplace(low, high);
        span->first = glm::min(span->first, low);
        span->second = glm::max(span->second, high);
    };
    for (const auto& item : _items) {
        if (const auto renderer = item->GetNode().GetInChildren<graphics::Renderer>()) {
            // The corners of the world's box, each taken into the menu's space on its own.
            const Bounds world = renderer->WorldBounds();
            include(menu.PointToLocal(world.Min()), menu.PointToLocal(world.Max()));
        } else {
            include(item->GetNode().LocalPosition() - half, item->GetNode().LocalPosition() + half);
        }
    }
    // Without items, or with bounds that are not finite, the menu's origin serves instead, so no
    // NaN gets into its position. Opposite infinities add up to NaN and are caught as well.
    _menuCenter = span && IsFinite(span->first + span->second) ? (span->first + span->second) / 2.f : Vec3();
}

void MenuView::ToggleMenu(bool showRemote, Vec3 menuPosition, Pose playerPose) {
    // Only a menu that is open at its tool is hidden, and only by a local toggle. One that stands
    // free is brought back to its tool by the same toggle.
    Visible() && _isParented && !showRemote ? HideMenu() : ShowMenu(showRemote, menuPosition, playerPose);
}

void MenuView::ShowMenu(bool showRemote, Vec3 menuPosition, Pose playerPose) {
    Node& node = GetNode();
    UpdateLastInteractionTime();
    if (_menuCollider) _menuCollider->SetEnabled(true);
    if (showRemote) {
        // A link scales the menu now, which it must do under the menu's own parent.
        ResetParent();
        OnRemoteOpenCallback();
    } else if (Visible() && !_isParented) {
        ResetParent();
        ResetMenuTransform();
    }
    if (showRemote || localLookAt) SetAdaptiveMenuOrientation(playerPose.rotation);
    if (!showRemote && hasFixedLocalPosition) {
        // This place is local to the original parent, which the menu has again by now: `HideItems`
        // and the branch above both see to it.
        node.SetLocalPosition(_defaultPosition);
    } else {
        // Needs the final rotation, hence the turning first. With the centre at (0, 0.05, 0), no
        // rotation and a scale of 2, the node goes 0.1 below the position, which puts the items'
        // middle right on it.
        node.SetPosition(menuPosition - node.Rotation() * (_menuCenter * node.LossyScale()));
    }
    if (showRemote || localUnsetParent) UnsetParent();
    // `ShowItems` returns early for a menu that is already open, so the anchor of one that has
    // just been moved is brought along here.
    UpdateAnchor();
    ShowItems(showRemote);
}

void MenuView::ShowMenuLocalFixed() {
    // The empty position and pose are never read: without `localLookAt` the pose goes unused, and
    // a fixed local position replaces the other. Other menus ignore the call.
    if (!localLookAt && hasFixedLocalPosition) ShowMenu(false, {}, {});
}

void MenuView::ShowItems(bool instant) {
    if (!std::exchange(_hidden, false)) return;
    for (int i = 0; i < int(_items.size()); ++i) _animate(*_items[i], i, true, instant);
    // A menu inside another is not registered: with a limit of one open menu, that would close the
    // parent it belongs to.
    if (_parentMenu) {
        _parentMenu->OnCloseCallback.Add(this, &MenuView::HideItemsInstant);
        CallAfter("UpdateParentInteractionTime", kParentInteractionDelay,
                  {this, &MenuView::UpdateParentInteractionTime});
    } else {
        MenuManager::RegisterMenu(*this);
    }
    OnOpenCallback();
    UpdateLastInteractionTime();
    UpdateAnchor();
    _handHasLeft = false;
    _watch.Cancel();
    _watch = _whileOpen();
}

void MenuView::HideItems(bool instant) {
    _watch.Cancel();
    if (std::exchange(_hidden, true)) return;
    CancelCalls("HideItems");
    if (_parentMenu) _parentMenu->OnCloseCallback.Remove(this, &MenuView::HideItemsInstant);
    MenuManager::UnregisterMenu(*this);
    // A menu standing free whose original parent is gone, or never was, has nowhere to return to.
    // The test precedes `ResetParent`, which sets `_isParented` in either case.
    if (!_isParented && !_originalParent) GetNode().Destroy();
    ResetParent();
    OnCloseCallback();
    // The delay follows the index and not the order of this loop, so item 0 still starts to leave
    // first.
    for (int i = int(_items.size()); i-- > 0;) _animate(*_items[i], i, false, instant);
    if (_menuCollider) _menuCollider->SetEnabled(false);
    ResetMenuTransform();
}

void MenuView::_animate(MenuViewItemAbstract& item, int index, bool show, bool instant) {
    Node& node = item.GetNode();
    show ? item.OnShow() : item.OnHide();
    // An opening can interrupt a closing, and tweens left from it would pull the item to the other
    // place at the same time.
    scene::KillTweens(node);
    const Vec3 position = show ? item.Position() : _hiddenPosition, scale = show ? itemSize : itemSizeHidden;
    const Action<> complete{&item,
                            show ? &MenuViewItemAbstract::OnShowComplete : &MenuViewItemAbstract::OnHideComplete};
    if (instant) {
        node.SetLocalPosition(position);
        node.SetLocalScale(scale);
        return complete();
    }
    const float seconds = show ? durationIn : durationOut;
    // With 0.05 s between items, item 3 sets off after 0.15 s and arrives `durationIn` later.
    const float delay = float(index) * (show ? delayBetweenItemsIn : delayBetweenItemsOut);
    scene::TweenLocalPosition(node, position, seconds).SetEase(show ? easeInMove : easeOutMove).SetDelay(delay);
    scene::TweenScale(node, scale, seconds).SetEase(show ? easeInScale : easeOutScale).SetDelay(delay).OnEnd(complete);
}

bool MenuView::_isUnderCursor() const {
    const auto* headset = dynamic_cast<const xr::SimulatedHeadset*>(FindPort<xr::IHeadset>());
    const Ref<graphics::Camera> camera = graphics::Camera::Main();
    if (!headset || !headset->facts.isDesktop || !camera) return false;
    std::array<physics::Hit, 8> hits;
    const size_t count = physics::RaycastAll(camera->ScreenRay(xr::Input::Current().MousePosition()), hits,
                                             kCursorReach, {physics::kDefaultRayLayers});
    // The menu need not be the nearest thing hit; it counts if it is among the hits that fit into
    // the buffer.
    return std::ranges::any_of(std::span(hits).first(count), [&](const physics::Hit& hit) {
        return hit.collider && hit.collider->GetNode().IsWithin(GetNode());
    });
}

Task<> MenuView::_whileOpen() {
    for (;;) {
        co_await NextFrame();
        // At the desktop the cursor is the hand: while it rests on the menu, the menu is in use.
        if (_isUnderCursor()) UpdateLastInteractionTime();
        const double idle = Time::Now() - _lastInteractionTime;
        // Both limits start out at 6 s. Should the second be set to 2, a menu that a fingertip has
        // left closes after 2 s without use, and one not yet touched still after 6.
        if (idle >= autoCloseTime || (_handHasLeft && idle >= noInteractionCloseTime)) co_return HideItems();
        // Catches a tool that is destroyed while its menu stands free in the room.
        if (!_isParented && !_originalParent) co_return GetNode().Destroy();
    }
}

void MenuView::UpdateLastInteractionTime() {
    _lastInteractionTime = Time::Now();
    UpdateParentInteractionTime();
}

void MenuView::UpdateParentInteractionTime() {
    // Goes up from menu to menu, so use of an inner one keeps all those around it open.
    if (_parentMenu) _parentMenu->UpdateLastInteractionTime();
}

void MenuView::OnTriggerEnter(physics::Collider& other) {
    if (other.GetNode().tag == toolkit::kFingertipTag) UpdateLastInteractionTime();
}

void MenuView::OnTriggerExit(physics::Collider& other) {
    if (other.GetNode().tag != toolkit::kFingertipTag) return;
    UpdateLastInteractionTime();
    _handHasLeft = true;
}

void MenuView::SetAdaptiveMenuOrientation(Quat playerRotation) {
    Vec3 view = playerRotation * kForward;
    if (!invertOrientation) view = -view;
    // A pose of zeros has no direction.
    if (glm::dot(view, view) < 1e-6f) view = kForward;
    const Vec3 angles = ToEuler(LookRotation(view));
    // `DeltaAngle` turns a pitch of 350 degrees into -10 before the limit applies; clamped as it
    // is, it would become 60. The roll of 0 keeps the menu upright when the head is tilted.
    GetNode().SetRotation(Euler(Clamp(DeltaAngle(0, angles.x), -kMaxPitch, kMaxPitch), angles.y, 0));
}

void MenuView::UpdateAnchor() {
    // Kept at offsets from the menu, it would push the menu itself along at each call.
    if (!toolPositionAnchor || toolPositionAnchor == _ownTransform) return;
    const Pose offsets{{rightOffset, upOffset, forwardOffset},
                       Euler(xRotationOffset, yRotationOffset, zRotationOffset)};
    toolPositionAnchor->SetWorldPose(GetNode().WorldPose() * offsets);
    // While the menu stands free its anchor has no parent either, so the tool's movements do not
    // carry it off.
    toolPositionAnchor->SetParent(_isParented ? _originalAnchorParent : nullptr);
}

void MenuView::UnsetParent() {
    GetNode().SetParent({});
    _isParented = false;
}

void MenuView::ResetParent() {
    if (!GetNode().Parent() && _originalParent) GetNode().SetParent(_originalParent);
    _isParented = true;
}

void MenuView::Dispose() {
    for (MenuViewItemObject& entry : itemObjects) entry.Dispose();
    itemObjects.clear();
    if (m_ItemContainer) m_ItemContainer->Destroy();
    // The list is emptied before the loop, so whatever runs during the disposal finds no
    // half-destroyed items in it. Items may already have gone with the container, hence the check.
    for (const Ref<MenuViewItemAbstract>& item : std::exchange(_items, {})) {
        if (!item) continue;
        item->Dispose();
        scene::KillTweens(item->GetNode());
        item->GetNode().Destroy();
    }
    _numItems = 0;
}

}  // namespace atrium::widgets
