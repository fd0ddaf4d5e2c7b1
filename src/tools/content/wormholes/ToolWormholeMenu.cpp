/*
 * Connects the buttons of a port's menu to the editor and paints the menu from the wormhole's
 * record. A press goes to the editor; when the wormhole reports an updated record, a short delayed
 * call redraws every item from it, so the record and not the button decides what looks selected.
 * Moving the port is the exception, since that state lives in the editor. The tile is separate: it
 * fetches the destination workspace and puts its details on a card and its picture on the card and
 * the port.
 */
#include "tools/content/wormholes/ToolWormholeMenu.h"

#include "foundation/api/ApiV2.h"
#include "foundation/session/LoginState.h"
#include "foundation/session/SessionManager.h"
#include "tools/content/wormholes/ToolWormhole.h"
#include "tools/content/wormholes/ToolWormholeEditor.h"
#include "tools/room_tools/tiles/WorkspaceCard.h"
#include "world/interaction/buttons/Toggle.h"
#include "world/room/sync/PhotonViewExtension.h"
#include "world/widgets/menu/MenuView.h"

namespace atrium::content {

using model::AreaSizeEnum;
using model::AttendedTravelEnum;
using model::PassengersEnum;
using widgets::MenuViewItem;

namespace {

// Cancelling and scheduling must use the same name, or repeated requests would pile up instead of
// replacing each other.
constexpr const char* kUpdateCall = "_updateMenuState";
// The order matters twice: button i sends entry i, and the selected button is found from the
// number of the record's direction. An entry moved here would make a press light up a different
// button.
constexpr const char* kDirections[] = {"bi", "atob", "btoa"};
constexpr const char* kSizes[] = {"S", "M", "L", "All"};

// An item that is unset or has no button is passed over, so a menu may leave out entries without
// breaking the rest.
void OnPress(const Ref<MenuViewItem>& item, Action<> action) {
    if (!item) return;
    if (const Ref<interaction::ButtonBase> button = item->GetButton()) button->OnPressCallback.Add(std::move(action));
}

}  // namespace

void ToolWormholeMenuController::ListFields(Fields& fields) {
    ATRIUM_FIELDS(active, areaVisibility, move, areaSizeItems, travelDirections, travelModes, travelAttended,
                  openButton);
}

void ToolWormholeMenuController::_findParts() {
    if (!_editor) _editor = GetNode().GetInParents<ToolWormholeEditor>();
    // The menu need not sit below the editor, so the whole scene is searched when no parent has
    // one. The wormhole itself is looked for among the parents only.
    if (!_editor) _editor = GetNode().Root().GetInChildren<ToolWormholeEditor>(scene::Search::All);
    if (!_toolWormhole) _toolWormhole = GetNode().GetInParents<ToolWormhole>();
    if (!_rootMenu) _rootMenu = GetNode().GetInChildren<widgets::MenuView>(scene::Search::All);
}

void ToolWormholeMenuController::OnCreate() {
    _findParts();
    // Each press asks for the opposite of what the record says; the menu follows once the record comes back.
    OnPress(active, {this, [this] {
                         if (_editor && _toolWormhole && _toolWormhole->WormholeConfig())
                             _editor->ToggleWormholeActive(!_toolWormhole->WormholeConfig()->active);
                     }});
    OnPress(areaVisibility, {this, [this] {
                                 const auto* settings = _toolWormhole ? _toolWormhole->PortalConfig() : nullptr;
                                 // Settings that are not there yet count as a hidden area, so the
                                 // press asks for it to be shown.
                                 if (_editor) _editor->ToggleArea(!(settings && settings->area.showArea));
                             }});
    OnPress(move, {this, [this] {
                       if (!_editor) return;
                       _editor->ToggleGrabbable(!_editor->IsGrabbable());
                       // Whether the port can be grabbed is not part of the record, so no update
                       // would follow and the item is redrawn here.
                       _showItem(move, _editor->IsGrabbable());
                   }});
    // Bounded by both lists: surplus items get no action, and surplus names have no button.
    for (size_t i = 0; i < areaSizeItems.size() && i < std::size(kSizes); ++i)
        OnPress(areaSizeItems[i], {this, [this, i] {
                                       if (_editor) _editor->SetAreaSize(kSizes[i]);
                                   }});
    for (size_t i = 0; i < travelDirections.size() && i < std::size(kDirections); ++i)
        OnPress(travelDirections[i], {this, [this, i] {
                                          if (_editor) _editor->SetTravelDirection(kDirections[i]);
                                      }});
    if (!travelModes.empty())
        OnPress(travelModes[0], {this, [this] {
                                     if (_editor) _editor->SetTravelMode("PerUser");
                                 }});
    if (travelModes.size() > 1)
        OnPress(travelModes[1], {this, [this] {
                                     if (_editor) _editor->SetTravelMode("PerGroup");
                                 }});
    OnPress(travelAttended, {this, [this] {
                                 if (_editor) _editor->SetAttendedTravelMode();
                             }});
}

// Pairs with OnDisable, which removes both handlers, so switching the menu off and on does not
// register them twice. The update at the end catches up with changes made while it was disabled.
void ToolWormholeMenuController::OnEnable() {
    _findParts();
    if (_rootMenu) _rootMenu->OnOpenCallback.Add(this, &ToolWormholeMenuController::_onOpen);
    if (_toolWormhole) _toolWormhole->OnConfigUpdated.Add(this, &ToolWormholeMenuController::_scheduleUpdate);
    _scheduleUpdate();
}

void ToolWormholeMenuController::OnDisable() {
    if (_rootMenu) _rootMenu->OnOpenCallback.RemoveAll(this);
    if (_toolWormhole) _toolWormhole->OnConfigUpdated.RemoveAll(this);
}

void ToolWormholeMenuController::_onOpen() {
    // The menu opens on its first level: the toggles that open its submenus start released.
    if (_rootMenu) {
        for (const Ref<widgets::MenuView>& menu :
             _rootMenu->GetNode().GetAllInChildren<widgets::MenuView>(scene::Search::All)) {
            // The search starts at the parent so that it finds the toggle around the submenu, not
            // one on the submenu's own node. A menu without a parent is skipped.
            const Ref<scene::Node> above = menu->GetNode().Parent();
            if (const Ref<interaction::Toggle> toggle =
                    above ? above->GetInParents<interaction::Toggle>() : Ref<interaction::Toggle>())
                toggle->IsActive = false;
        }
    }
    // The menu is redrawn from the held record shortly after opening, and again when the requested
    // one is announced through OnConfigUpdated.
    if (_toolWormhole) _toolWormhole->Run(_toolWormhole->RequestConfigUpdate());
    _scheduleUpdate();
    if (_toolWormhole)
        if (const auto requester = _toolWormhole->GetNode().GetInChildren<room::OwnershipRequester>(scene::Search::All))
            requester->RequestOwnership();
}

// Each request cancels the pending one and starts the delay afresh, so a burst leads to one
// redraw. Requests at 0 and 0.05 s give a single update at about 0.15 s.
void ToolWormholeMenuController::_scheduleUpdate() {
    CancelCalls(kUpdateCall);
    CallAfter(kUpdateCall, kUpdateDelay, {this, &ToolWormholeMenuController::_updateMenuState});
}

void ToolWormholeMenuController::_updateMenuState() {
    // Only administrators change a wormhole, so only they get the menu.
    if (openButton) openButton->SetActive(ToolWormhole::IsAdministrator());
    if (!_toolWormhole || !_toolWormhole->WormholeConfig()) return;
    const model::WormholeConfig& record = *_toolWormhole->WormholeConfig();
    const auto& destination = _toolWormhole->DestinationWorkspaceConfig();
    // A destination that forbids wormholes takes away the menu and its button, even for
    // administrators. While the destination is still unknown the menu is filled as usual.
    if (destination && !destination->allowWormholes) {
        if (_rootMenu) _rootMenu->GetNode().SetActive(false);
        if (openButton) openButton->SetActive(false);
        return;
    }
    _showItem(active, record.active);
    _showGroup(travelDirections, int(record.Direction()));
    if (const model::WormholePortalConfig* settings = _toolWormhole->PortalConfig()) {
        // A size beyond the last item selects the last item. With three items, All has number 3
        // and min(3, 2) picks index 2. An empty list gives -1, which is harmless because there is
        // nothing to walk through.
        _showGroup(areaSizeItems, std::min(int(settings->area.areaSize), int(areaSizeItems.size()) - 1));
        _showItem(areaVisibility, settings->area.showArea);
        const auto& modes = settings->travelModes;
        const bool alone = modes.passengers == PassengersEnum::PerUser;
        // PerGroup covers two menu entries, told apart by attendedTravel, so at most one of the
        // three travel entries is selected.
        const bool group =
            modes.passengers == PassengersEnum::PerGroup && modes.attendedTravel == AttendedTravelEnum::Off;
        const bool attended =
            modes.passengers == PassengersEnum::PerGroup && modes.attendedTravel > AttendedTravelEnum::Off;
        if (!travelModes.empty()) _showItem(travelModes[0], alone);
        if (travelModes.size() > 1) _showItem(travelModes[1], group);
        _showItem(travelAttended, attended);
    }
    if (_editor) _showItem(move, _editor->IsGrabbable());
}

// An item may show its state through a toggle below its node, through being a toggle button
// itself, or through its own state, so each form that is present is set.
void ToolWormholeMenuController::_showItem(const Ref<MenuViewItem>& item, bool state) {
    if (!item) return;
    if (const auto toggle = item->GetNode().GetInChildren<interaction::Toggle>(scene::Search::All))
        toggle->IsActive = state;
    if (const auto toggle = dynamic_cast<widgets::MenuButtonToggle*>(item.Get())) toggle->IsActive = state;
    item->SetState(state ? MenuViewItem::StateEnum::Selected : MenuViewItem::StateEnum::Normal);
}

// Visits every item so that the former choice is cleared. An index outside the list leaves none
// selected.
void ToolWormholeMenuController::_showGroup(const std::vector<Ref<MenuViewItem>>& items, int chosen) {
    for (int i = 0; i < int(items.size()); ++i) _showItem(items[size_t(i)], i == chosen);
}

// The tile of the destination.

void ToolWormholeTile::ListFields(Fields& fields) {
    ATRIUM_FIELDS(card);
}

void ToolWormholeTile::UpdateTile(const std::string& workspaceId) {
    if (workspaceId.empty()) return;
    Run(_update(workspaceId));
}

Task<> ToolWormholeTile::_update(std::string workspaceId) {
    const std::shared_ptr<api::ApiV2> gateway = api::ApiV2::Current();
    if (!gateway || !card) co_return;
    const auto answer =
        co_await gateway->GetWorkspaceConfigPortal(workspaceId, session::LoginState::Current().isWhitelist);
    // After an error the tile stays as it was.
    if (!answer.error.empty() || !answer.value) co_return;
    try {
        const auto& user = session::SessionManager::Current().UserObject;
        // Without a logged-in user a null pointer is passed, so the workspace object is still
        // built.
        const model::Workspace workspace = answer.value->GetWorkspaceObject(user ? &*user : nullptr);
        card->Show(workspace);
        const model::FileItem picture = workspace.images.tile.value_or(model::FileItem());
        // Without a picture path of its own, the workspace falls back to a path made from its
        // uuid: "abc" gives "/Workspaces/abc/tile.jpg".
        const std::string path = picture.path.empty() ? "/Workspaces/" + workspace.uuid + "/tile.jpg" : picture.path;
        // A picture without a modification time takes the workspace's own, so the card and the
        // port get the same stamp either way.
        const int stamp = picture.lastModified > 0 ? picture.lastModified : workspace.config.LastModified();
        card->LoadPicture(path, stamp);
        if (const Ref<ToolWormholePort> port = GetNode().Root().GetInChildren<ToolWormholePort>(scene::Search::All))
            port->ShowDestinationPicture(path, stamp);
        // Set last, so an earlier ValueError leaves the previous id in place.
        _shown = workspaceId;
    } catch (const ValueError& error) {
        Log::Error("ToolWormholeTile: the workspace {} cannot be shown: {}", workspaceId, error.what());
    }
}

}  // namespace atrium::content
