/*
 * Shows and hides the parts beside the wardrobe mirror as the user enters and leaves the wardrobe
 * zone, and keeps the auto-save flag in step with what is open. Zone events, the preset
 * selection's events and the face signals end in a few toggles: _toggleMirrorUi,
 * ToggleDetailsPanel, _toggleKeyColorUi and _togglePuppet. The details panel and the reaction to a
 * deleted identity run as tasks that wait, so they look at shared state again after waiting.
 * OnDisable takes back the listeners that OnEnable and _toggleMirrorUi added.
 */
#include "people/editor/mirrorpanel/MirrorUi.h"

#include "foundation/core/signals/Signals.h"
#include "foundation/session/LoginState.h"
#include "people/avatar/spawn/AvatarMirror.h"
#include "people/editor/api/AvatarApiHandler.h"
#include "people/editor/app/AppHandler.h"
#include "people/editor/app/EditorSignals.h"
#include "people/editor/look/JsonHandler.h"
#include "people/editor/mirror/MirrorHandler.h"
#include "people/editor/mirrorpanel/AvatarPresetLoader.h"
#include "people/editor/mirrorpanel/IWardrobeSpot.h"
#include "people/editor/mirrorpanel/ToggleButton3D.h"
#include "platform/base/Json.h"
#include "platform/graphics/LodGroup.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scenes.h"
#include "world/widgets/menu/MenuView.h"

namespace atrium::editor {

namespace {

// OnEnable and OnDisable both walk this list, so a key added here is subscribed and unsubscribed
// together.
constexpr std::string_view kFaceUiKeys[] = {
    signal::kLipStickHold,      signal::kMakeupPencilHold, signal::kBeardRazorToggle, signal::kDeMakeupPencilHold,
    signal::kBlendshapesToggle, signal::kNailpolishHold,   signal::kHairBottleHold};

// The pointer form of any_cast gives null for an empty payload or another type instead of
// throwing, so both count as off.
bool PayloadOf(const std::any& payload) {
    const bool* on = std::any_cast<bool>(&payload);
    return on && *on;
}

}  // namespace

// Keeps a zone once found; OnEnable calls it again in case OnCreate found none.
void MirrorUi::_findZone() {
    if (!_zone) _zone = scene::FindFirst<IWardrobeSpot>(scene::Search::All);
}

void MirrorUi::OnCreate() {
    // The zone must be looked up first: _togglePuppet, reached through _toggleMirrorUi(false),
    // returns early without one.
    _findZone();
    _toggleMirrorUi(false);
}

void MirrorUi::OnEnable() {
    for (std::string_view key : kFaceUiKeys) core::Signals::Add(key, {this, &MirrorUi::_onFaceUiToggle});
    _findZone();
    if (_zone) {
        _zone->OnEnterZone().Add(this, &MirrorUi::_onEnter);
        _zone->OnExitZone().Add(this, &MirrorUi::_onExit);
    }
    if (const Ref<AvatarApiHandler>& api = AvatarApiHandler::Instance())
        api->OnIdentityDeleted.Add(this, &MirrorUi::_onIdentityDeleted);
    // A user who already stands in the zone has raised the enter event before this listener was
    // added, so the entry is made up for here.
    if (_zone && _zone->IsActive()) _onEnter();
}

void MirrorUi::OnDisable() {
    for (std::string_view key : kFaceUiKeys) core::Signals::Remove(key, {this, &MirrorUi::_onFaceUiToggle});
    if (_zone) {
        _zone->OnEnterZone().Remove(this, &MirrorUi::_onEnter);
        _zone->OnExitZone().Remove(this, &MirrorUi::_onExit);
    }
    if (const Ref<AvatarApiHandler>& api = AvatarApiHandler::Instance())
        api->OnIdentityDeleted.Remove(this, &MirrorUi::_onIdentityDeleted);
    // These two listeners come from _toggleMirrorUi(true), not from OnEnable. Clearing the flag
    // lets the next entry add them again.
    if (identityUi && _listensToSelection) {
        identityUi->OnPresetOpen.Remove(this, &MirrorUi::_onPresetOpen);
        identityUi->OnPresetClose.Remove(this, &MirrorUi::_onPresetClose);
        _listensToSelection = false;
    }
}

bool MirrorUi::_loggedIn() {
    return session::LoginState::IsLoggedIn();
}

bool MirrorUi::IsDetailUiOpen() const {
    return detailsUi && detailsUi->IsActiveSelf();
}

// Switching on shows the children and the identity selection but opens neither the details nor the
// key-colour panel; switching off closes both and ends the puppet. The _listensToSelection flag
// keeps repeated calls from adding the selection listeners twice.
void MirrorUi::_toggleMirrorUi(bool on) {
    for (const Ref<scene::Node>& child : children) {
        if (child) child->SetActive(on);
    }
    if (on) {
        if (identityUi) {
            identityUi->GetNode().SetActive(true);
            if (!_listensToSelection) {
                identityUi->OnPresetOpen.Add(this, &MirrorUi::_onPresetOpen);
                identityUi->OnPresetClose.Add(this, &MirrorUi::_onPresetClose);
                _listensToSelection = true;
            }
        }
    } else {
        if (identityUi) {
            // The listeners go before the node is switched off, so a close event raised by that
            // cannot reach _onPresetClose, which would show the children again.
            if (_listensToSelection) {
                identityUi->OnPresetOpen.Remove(this, &MirrorUi::_onPresetOpen);
                identityUi->OnPresetClose.Remove(this, &MirrorUi::_onPresetClose);
                _listensToSelection = false;
            }
            identityUi->GetNode().SetActive(false);
        }
        ToggleDetailsPanel(false);
        _toggleKeyColorUi(false);
        _togglePuppet(false);
    }
    // The details panel changes at least a frame later, so it may still count as open here;
    // _toggleDetailsUi updates the marks again once it has changed.
    UpdateAutoSave();
}

// The open preset selection takes the place of the children, while identityUi itself stays on.
// _onPresetClose brings the children back but leaves the two closed panels closed.
void MirrorUi::_onPresetOpen() {
    ToggleDetailsPanel(false);
    _toggleKeyColorUi(false);
    for (const Ref<scene::Node>& child : children) {
        if (child) child->SetActive(false);
    }
    UpdateAutoSave();
}

void MirrorUi::_onPresetClose() {
    for (const Ref<scene::Node>& child : children) {
        if (child) child->SetActive(true);
    }
    UpdateAutoSave();
}

void MirrorUi::_togglePuppet(bool state) {
    // Compared before the field is overwritten. The avatar's position and the mirrors are set on
    // every call, but the layer of the avatar tree only on a real change: the call from OnCreate,
    // false on false, leaves the layer alone.
    const bool changed = state != _puppetState;
    _puppetState = state;
    if (!mirrorAvatarLocation || !_zone) return;
    _zone->SetMirrorAvatarPosition(state ? mirrorAvatarLocation : Ref<scene::Node>());
    for (const Ref<MirrorHandler>& mirror : scene::FindAll<MirrorHandler>(scene::Search::All)) {
        if (state)
            mirror->HideMirror();
        else
            mirror->ShowMirror();
    }
    // Only the mirror draws the mirror avatar; as a puppet it stands in the room for everyone's eyes.
    const Ref<AppHandler>& app = AppHandler::Instance();
    if (changed && app && app->avatarLodGroup)
        app->avatarLodGroup->GetNode().SetLayerOfTree(state ? scene::layer::kDefault
                                                            : avatar::AvatarMirror::kMirrorLayer);
}

void MirrorUi::ToggleDetailsPanel(bool state) {
    _details = _toggleDetailsUi(state);
}

Task<> MirrorUi::_toggleDetailsUi(bool state) {
    // Stored before the wait and read from the member afterwards, not from the parameter: if true
    // is followed by false within the same frame, a run that resumes late still applies false.
    _detailsUiState = state;
    co_await NextFrame();
    if (detailsUi) {
        for (const Ref<widgets::MenuView>& menu : detailsUi->GetAllInChildren<widgets::MenuView>(scene::Search::All))
            menu->HideItems(true);
        detailsUi->SetActive(_detailsUiState);
    }
    UpdateAutoSave();
    const Ref<AvatarApiHandler> api = AvatarApiHandler::Instance();
    const Ref<JsonHandler> json = JsonHandler::Instance();
    // Once the panel is open, the current look is handed over as the identity's latest state. An
    // empty uid means there is no identity to update, and an open preset selection rules it out as
    // well. The trip through JSON turns the generated object into an AvatarPreset.
    if (IsDetailUiOpen() && !(identityUi && identityUi->isPresetSelectionOpen()) && api && json &&
        !json->currentAvatarIdentityObj.uid.empty()) {
        model::AvatarPreset edited = FromJson<model::AvatarPreset>(ToJson(json->GenerateAvatarObj(false, {})));
        api->UpdateIdentityLatest(std::move(edited), json->currentAvatarIdentityObj.uid);
    }
    co_await Seconds(kDetailsSettleSeconds);
    // The button is touched only where it differs from the panel, for instance when the panel was
    // closed by code and not by a press. Select and Deselect send no signal, so this correction
    // does not come back as a new toggle.
    if (detailsUiButton) {
        if (_detailsUiState && !detailsUiButton->IsActive()) detailsUiButton->Select();
        if (!_detailsUiState && detailsUiButton->IsActive()) detailsUiButton->Deselect();
    }
    if (detailsDeleteButton) {
        const Ref<AvatarApiHandler>& handler = AvatarApiHandler::Instance();
        // The count is read after the wait: one identity hides the button, two show it.
        // DeleteIdentity checks the same limit itself.
        detailsDeleteButton->GetNode().SetActive(handler && handler->identityUidList.size() > 1);
    }
}

void MirrorUi::_toggleKeyColorUi(bool state) {
    if (keyColorUi) keyColorUi->SetActive(state);
    if (!keyColorUiButton) return;
    // Follows the node's real state and not the argument, so without a keyColorUi the button is
    // deselected even for true.
    if (keyColorUi && keyColorUi->IsActiveSelf())
        keyColorUiButton->Select();
    else
        keyColorUiButton->Deselect();
}

// AutoSaveEnabled() returns the stored flag, so code that opens or closes the details panel or the
// preset selection has to call this afterwards. In the wardrobe exactly one of the two marks is
// on, for example the off mark while the details are open; outside it both are hidden.
void MirrorUi::UpdateAutoSave() {
    autoSaveEnabled = !(identityUi && identityUi->isPresetSelectionOpen()) && !IsDetailUiOpen();
    const bool inWardrobe = _zone && _zone->IsActive();
    if (autoSaveUiOn) autoSaveUiOn->SetActive(inWardrobe && autoSaveEnabled);
    if (autoSaveUiOff) autoSaveUiOff->SetActive(inWardrobe && !autoSaveEnabled);
}

void MirrorUi::OnSaveWithheld() {
    ToggleDetailsPanel(false);
    _toggleKeyColorUi(false);
    if (!identityUi) {
        ResetIdentity();
        return;
    }
    if (identityUi->isPresetSelectionOpen()) identityUi->DiscardCreatedIdentity();
}

// Only the blendshapes key looks at the payload and moves the puppet. Nail polish and hair bottle
// leave the button alone; the other four keys deselect it whether they report on or off.
void MirrorUi::_onFaceUiToggle(const std::string& key, const std::any& payload) {
    if (key == signal::kBlendshapesToggle) {
        const bool on = PayloadOf(payload);
        _togglePuppet(on);
        if (faceUiButton) {
            if (on)
                faceUiButton->Select();
            else
                faceUiButton->Deselect();
        }
        return;
    }
    if (key == signal::kNailpolishHold || key == signal::kHairBottleHold) return;
    if (faceUiButton) faceUiButton->Deselect();
}

// This and the following forwarders do nothing without an identityUi.
void MirrorUi::NewIdentity() {
    if (identityUi) identityUi->NewIdentity();
}
void MirrorUi::UpdateIdentity() {
    if (identityUi) identityUi->UpdateIdentity();
}
void MirrorUi::ResetIdentity() {
    if (identityUi) identityUi->ResetIdentity();
}
void MirrorUi::NewStyleSnap() {
    if (identityUi) identityUi->NewStyleSnap();
}
void MirrorUi::UpdateStyleSnap() {
    if (identityUi) identityUi->UpdateStyleSnap();
}
void MirrorUi::ResetStyleSnap() {
    if (identityUi) identityUi->ResetStyleSnap();
}

void MirrorUi::CancelIdentity() {
    ToggleDetailsPanel(false);
    _toggleKeyColorUi(false);
    if (identityUi) identityUi->CancelIdentity();
}

void MirrorUi::DeleteIdentity() {
    ToggleDetailsPanel(false);
    _toggleKeyColorUi(false);
    const Ref<AvatarApiHandler>& api = AvatarApiHandler::Instance();
    // Both panels are already closing by now, even when the last identity is kept.
    if (api && api->identityUidList.size() < 2) return;
    if (identityUi) identityUi->DeleteIdentity();
}

void MirrorUi::_onIdentityDeleted(const std::string& uid) {
    const Ref<JsonHandler>& json = JsonHandler::Instance();
    // Deleting an identity other than the current one needs no reaction here.
    if (json && uid == json->currentAvatarIdentityObj.uid) _deleted = _identityDeleted(uid);
}

// Fetches the list anew, empties the current identity, its latest state and its style, then loads
// the first identity left. With none left it stops after the emptying.
Task<> MirrorUi::_identityDeleted(std::string) {
    const Ref<AvatarApiHandler> api = AvatarApiHandler::Instance();
    if (api) co_await api->GetIdentityAll();
    if (const Ref<JsonHandler>& json = JsonHandler::Instance()) {
        json->currentAvatarIdentityObj = {};
        json->currentAvatarIdentityLatestObj = {};
        json->currentAvatarStyleObj.reset();
    }
    if (!api || api->identityUidList.empty()) co_return;
    co_await Seconds(kNextIdentitySeconds);
    // The list can change during the wait, so it is checked again before front() is used.
    if (api->identityUidList.empty()) co_return;
    // A copy, because the list may be replaced while the two requests below are awaited.
    const std::string first = api->identityUidList.front().uid;
    co_await api->GetIdentity(first, false);
    co_await api->GetIdentityLatest(first);
    // Has to follow the awaited requests: currentAvatarIdentityLatestObj was emptied above, and an
    // earlier copy would take over the empty object.
    if (const Ref<JsonHandler>& json = JsonHandler::Instance())
        json->currentAvatarObj = FromJson<model::AvatarPreset>(ToJson(json->currentAvatarIdentityLatestObj));
}

void MirrorUi::ListFields(Fields& fields) {
    ATRIUM_FIELDS(identityUi, faceUiButton, motiveUi, motiveUiButton, keyColorUi, keyColorUiButton, detailsUi,
                  detailsUiButton, detailsDeleteButton, mirrorAvatarLocation, children, autoSaveUiOn, autoSaveUiOff,
                  autoSaveEnabled);
}

}  // namespace atrium::editor
