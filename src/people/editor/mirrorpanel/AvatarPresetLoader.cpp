/*
 * Fills the identity and style lists of the panel and drives the creation of identities.
 * AvatarPresetLoader subscribes to AvatarApiHandler according to its category; events lead to
 * _requestData, which runs one load at a time and ends in _generatePanelContainers, where child
 * nodes are reused as buttons. AvatarIdentitySelection sits above two such loaders, forwards the
 * panel's commands to them and opens or closes the preset picker. Which identity is current comes
 * from JsonHandler and is copied into currentIdentity for marking and for later commands.
 */
#include "people/editor/mirrorpanel/AvatarPresetLoader.h"

#include "people/avatar_api/api/AvatarApiFacade.h"
#include "people/editor/api/AvatarApiHandler.h"
#include "people/editor/look/JsonHandler.h"
#include "people/editor/presets/AvatarPresetSelector.h"
#include "platform/base/Json.h"
#include "platform/scene/Scenes.h"

namespace atrium::editor {

using avatar_api::AvatarApiFacade;
using Mode = AvatarPresetButtonMode;

namespace {

model::AvatarPreset EntryOf(const std::string& uid, const std::string& previewUrl, int64_t lastModified) {
    model::AvatarPreset entry;
    entry.uid = uid;
    entry.previewUrl = previewUrl;
    // Keeps the low 32 bits only: 4294967301 becomes 5, and 3000000000 becomes -1294967296.
    entry.lastModified = int32_t(uint32_t(uint64_t(lastModified)));
    return entry;
}

// Goes through JSON and back, so the copy shares nothing with the source and carries only what the
// JSON form holds.
model::AvatarPreset Copy(const model::AvatarPreset& look) {
    return FromJson<model::AvatarPreset>(ToJson(look));
}

}  // namespace

void AvatarPresetLoader::OnCreate() {
    _container = GetNode().GetInChildren<AvatarPresetButtonContainer>(scene::Search::All);
}

void AvatarPresetLoader::OnEnable() {
    _ready = _subscribeWhenReady();
}

Task<> AvatarPresetLoader::_subscribeWhenReady() {
    while (!AvatarApiHandler::Instance()) co_await Seconds(kHandlerPollSeconds);
    // Subscribing comes before the first request, so a change reported while that load runs is
    // queued rather than missed.
    _subscribe(true);
    _requestData();
}

void AvatarPresetLoader::OnDisable() {
    _subscribe(false);
    _clearContainer();
    // Both flags are reset, because a leftover _updateRunning would make the next enable queue its
    // request behind a load that never comes round to it.
    _updateRunning = false;
    _loadAgain = false;
}

void AvatarPresetLoader::_subscribe(bool on) {
    const Ref<AvatarApiHandler>& api = AvatarApiHandler::Instance();
    // Adding and removing happen at most once each. The category must stay the same between the
    // two calls, because the table to remove is built again from it.
    if (!api || on == _subscribed) return;
    _subscribed = on;
    using Handler = void (AvatarPresetLoader::*)(const std::string&);
    std::vector<std::pair<Event<const std::string&>*, Handler>> wiring;
    if (presetCategory == Mode::Identity) {
        wiring = {{&api->OnIdentityCreated, &AvatarPresetLoader::_onIdentityCreated},
                  {&api->OnIdentityUpdated, &AvatarPresetLoader::_requestData},
                  {&api->OnIdentityDeleted, &AvatarPresetLoader::_onIdentityDeleted},
                  {&api->OnIdentityCurrent, &AvatarPresetLoader::_setCurrentIdentity}};
    } else if (presetCategory == Mode::Style) {
        // A style list depends on the current identity, so a change of identity reloads it,
        // whereas the identity list only moves its mark.
        wiring = {{&api->OnIdentityCurrent, &AvatarPresetLoader::_requestData},
                  {&api->OnStyleCreated, &AvatarPresetLoader::_requestData},
                  {&api->OnStyleUpdated, &AvatarPresetLoader::_requestData},
                  {&api->OnStyleDeleted, &AvatarPresetLoader::_requestData}};
    }
    for (auto [event, handler] : wiring) {
        if (on)
            event->Add(this, handler);
        else
            event->Remove(this, handler);
    }
}

void AvatarPresetLoader::_requestData(const std::string&) {
    // A request during a load is kept: the list loads once more when the running load is through.
    if (_updateRunning) {
        _loadAgain = true;
        return;
    }
    // The flag is set inside _load, and any number of requests made while it is set lead to a
    // single further load.
    _loading = _load();
}

Task<> AvatarPresetLoader::_load() {
    do {
        _loadAgain = false;
        _updateRunning = true;
        try {
            co_await _loadOnce();
        } catch (const Cancelled&) {
            _updateRunning = false;
            throw;
        } catch (const std::exception& failure) {
            Log::Error("The {} list did not load: {}", EnumName(presetCategory), failure.what());
        }
        _updateRunning = false;
    } while (_loadAgain);
}

Task<> AvatarPresetLoader::_loadOnce() {
    _presetList.clear();
    if (presetCategory == Mode::Identity) {
        // Identity buttons stay visible while the answer is awaited. No answer leaves the list
        // empty, and _generatePanelContainers then hides them all.
        currentIdentity.clear();
        if (const auto answer = co_await AvatarApiFacade::GetIdentityAll()) {
            for (const model::AvatarIdentityData& item : *answer)
                _presetList.push_back(EntryOf(item.uid, item.previewUrl, item.lastModified));
        }
        // Sets currentIdentity before any button is filled, because _generatePanelContainers uses
        // it for the final marking.
        _setCurrentIdentity();
    } else if (presetCategory == Mode::Style) {
        // Style buttons go before the request, so the snaps of the previous identity are not shown
        // under the new one.
        _clearContainer();
        const std::string identity = _getCurrentIdentityId();
        if (!identity.empty()) {
            if (const auto answer = co_await AvatarApiFacade::GetStyleAll(identity)) {
                for (const model::AvatarStyleData& item : *answer)
                    _presetList.push_back(EntryOf(item.uid, item.previewUrl, item.lastModified));
            }
        }
    }
    co_await Seconds(kLayoutSeconds);
    _generatePanelContainers();
}

std::string AvatarPresetLoader::_getCurrentIdentityId() {
    const Ref<JsonHandler>& json = JsonHandler::Instance();
    if (!json) return {};
    // The identity's uid comes first; the edited look's uid stands in when the identity has none.
    if (!json->currentAvatarIdentityObj.uid.empty()) return json->currentAvatarIdentityObj.uid;
    return json->currentAvatarObj.uid;
}

void AvatarPresetLoader::_setCurrentIdentity(const std::string&) {
    currentIdentity = _getCurrentIdentityId();
    if (_container) _container->ToggleOffButtons(currentIdentity);
}

void AvatarPresetLoader::_generatePanelContainers() {
    if (!container || !buttonPrefab) return;
    // With three entries and five children, the first three are filled and the other two hidden.
    // With five entries and three children, two nodes are added first.
    const size_t count = _presetList.size();
    while (container->Children().size() < count) buttonPrefab(container->AddChild("PresetButton"));
    const std::vector<Ref<scene::Node>> children = container->Children();
    for (size_t i = 0; i < children.size(); ++i) {
        const Ref<scene::Node>& child = children[i];
        if (!child) continue;
        if (i >= count) {
            child->SetActive(false);
            continue;
        }
        // A node hidden by an earlier, shorter list has to be switched on again before it is
        // reused.
        child->SetActive(true);
        if (const Ref<AvatarPresetButton> button = child->Get<AvatarPresetButton>())
            button->Init(_presetList[i], presetCategory);
        child->name = _presetList[i].uid;
    }
    // Reused buttons may still be marked for the entry they showed before.
    if (presetCategory == Mode::Identity && _container) _container->ToggleOffButtons(currentIdentity);
}

void AvatarPresetLoader::_clearContainer() {
    if (!container) return;
    // Every child under container is destroyed, whether or not a load created it.
    for (const Ref<scene::Node>& child : container->Children()) {
        if (child) child->DestroyNow();
    }
}

void AvatarPresetLoader::_onIdentityCreated(const std::string& uid) {
    _created = _identityCreated(uid);
}

// Stores the edits of the identity in use, switches to the new one and then reloads the list. The
// uid is held by value because it is needed after the waits.
Task<> AvatarPresetLoader::_identityCreated(std::string uid) {
    if (_container) _container->ToggleOffButtons();
    const Ref<AvatarApiHandler> api = AvatarApiHandler::Instance();
    const Ref<JsonHandler> json = JsonHandler::Instance();
    if (!api || !json) co_return;
    const std::string current = json->currentAvatarIdentityObj.uid;
    bool switched = true;
    if (!current.empty() && current != uid) {
        // The upload gets its own copy of the edited look, so later changes in JsonHandler do not
        // reach it.
        model::AvatarPreset edited = Copy(json->GenerateAvatarObj(false, std::nullopt));
        switched = co_await api->UpdateIdentityLatest(std::move(edited), current);
    }
    // When the edits of the current identity cannot be stored, the user stays on it; the list still shows the new one.
    if (switched) {
        co_await api->GetIdentityLatest(uid);
        // The latest state is used if it has a uid, otherwise the identity itself; either way the
        // edited look becomes a separate copy.
        json->currentAvatarObj =
            Copy(!json->currentAvatarIdentityLatestObj.uid.empty() ? json->currentAvatarIdentityLatestObj
                                                                   : json->currentAvatarIdentityObj);
    }
    _requestData();
}

void AvatarPresetLoader::_onIdentityDeleted(const std::string& uid) {
    const Ref<JsonHandler>& json = JsonHandler::Instance();
    // Deleting another identity needs no reload, since AvatarPresetButton destroys its own node
    // after a successful deletion.
    if (json && uid == json->currentAvatarIdentityObj.uid) _requestData();
}

void AvatarPresetLoader::CreateNew() {
    _command = CreateNewAsync();
}

// Can be awaited, which lets _newIdentity wait for the end and catch a failure; CreateNew only
// starts it and keeps the task.
Task<> AvatarPresetLoader::CreateNewAsync() {
    const Ref<JsonHandler> json = JsonHandler::Instance();
    if (!json) co_return;
    if (presetCategory == Mode::Identity) co_await json->ExportIdentityToJson(false);
    if (presetCategory == Mode::Style) co_await json->ExportStyleToJson(false);
}

void AvatarPresetLoader::Refresh() {
    const Ref<JsonHandler>& json = JsonHandler::Instance();
    if (!json) return;
    if (presetCategory == Mode::Identity) json->ExportIdentityToJsonButton(true);
    if (presetCategory == Mode::Style) json->ExportStyleToJsonButton(true);
}

void AvatarPresetLoader::Reset() {
    const Ref<AvatarApiHandler>& api = AvatarApiHandler::Instance();
    // Reset loads through GetIdentity, while Cancel asks for the latest state through
    // GetIdentityLatest; both use the uid stored at the last marking.
    if (presetCategory == Mode::Identity && api) _command = api->GetIdentity(currentIdentity, true);
}

void AvatarPresetLoader::Cancel() {
    const Ref<AvatarApiHandler>& api = AvatarApiHandler::Instance();
    if (presetCategory == Mode::Identity && api) _command = api->GetIdentityLatest(currentIdentity);
}

void AvatarPresetLoader::DeleteCurrent() {
    if (presetCategory == Mode::Style) {
        CreateNew();
        return;
    }
    const Ref<AvatarApiHandler>& api = AvatarApiHandler::Instance();
    if (presetCategory == Mode::Identity && api && !currentIdentity.empty()) {
        // Handler and uid are parameters rather than captures, because the lambda object is gone
        // after this statement while its coroutine may still be waiting.
        _command = [](Ref<AvatarApiHandler> handler, std::string uid) -> Task<> {
            co_await handler->DeleteIdentity(std::move(uid));
        }(api, currentIdentity);
    }
}

void AvatarPresetLoader::ListFields(Fields& fields) {
    ATRIUM_FIELDS(newButton, updateButton, presetCategory, container, currentIdentity);
}

// The identity part of the panel.

const Ref<AvatarPresetSelector>& AvatarIdentitySelection::_selector() {
    // The picker stands in the editor's scene, which may come after the panel's.
    if (!presetSelector) presetSelector = scene::FindFirst<AvatarPresetSelector>(scene::Search::All);
    // Stays empty when no picker was found, so callers test the result, and the next call searches
    // again.
    return presetSelector;
}

bool AvatarIdentitySelection::isPresetSelectionOpen() {
    return _selector() && presetSelector->isOpen;
}

void AvatarIdentitySelection::OnEnable() {
    if (const Ref<AvatarApiHandler>& api = AvatarApiHandler::Instance()) {
        api->OnIdentityCreated.Add(this, &AvatarIdentitySelection::_onIdentityCreated);
        api->OnIdentityUpdated.Add(this, &AvatarIdentitySelection::_onIdentityUpdated);
    }
}

void AvatarIdentitySelection::OnDisable() {
    if (const Ref<AvatarApiHandler>& api = AvatarApiHandler::Instance()) {
        api->OnIdentityCreated.Remove(this, &AvatarIdentitySelection::_onIdentityCreated);
        api->OnIdentityUpdated.Remove(this, &AvatarIdentitySelection::_onIdentityUpdated);
    }
    // The watchers of _holdPicker are removed along with the two regular listeners, and the picker
    // is closed without calling OnPresetClose.
    _stopWatching();
    if (_selector()) presetSelector->Close(false);
}

void AvatarIdentitySelection::NewIdentity() {
    // A second press while the picker is open is ignored, so it cannot start another creation.
    if (isPresetSelectionOpen()) return;
    OnPresetOpen();
    _new = _newIdentity();
}

Task<> AvatarIdentitySelection::_newIdentity() {
    // Cleared before the wait and set by _onIdentityCreated. If creation ends without that event,
    // the flag is still false and the panel is brought back.
    _created = false;
    try {
        if (identityUi) co_await identityUi->CreateNewAsync();
    } catch (const Cancelled&) {
        throw;
    } catch (const std::exception& failure) {
        Log::Error("No new identity: {}", failure.what());
    }
    // At the limit, or when the back end refused, the panel must come back.
    if (!_created) OnPresetClose();
}

void AvatarIdentitySelection::_onIdentityCreated(const std::string& uid) {
    _created = true;
    _createdUid = uid;
    // The new identity counts as unsaved until an update arrives for its uid;
    // DiscardCreatedIdentity relies on this.
    _createdSaved = false;
    if (_selector()) presetSelector->Show();
    OnPresetOpen();
    _hold = _holdPicker();
}

Task<> AvatarIdentitySelection::_holdPicker() {
    // Old watchers go first so that none is registered twice. Events that arrive during the hold
    // do not close the picker, because listening starts only after it.
    _stopWatching();
    co_await Seconds(kPickerHoldSeconds);
    if (const Ref<AvatarApiHandler>& api = AvatarApiHandler::Instance()) {
        api->OnIdentityUpdated.Add(this, &AvatarIdentitySelection::_onIdentityChanged);
        api->OnIdentityCurrent.Add(this, &AvatarIdentitySelection::_onIdentityChanged);
    }
}

void AvatarIdentitySelection::_onIdentityChanged(const std::string&) {
    // Works once: the first update or change of identity ends the watching and closes the picker.
    _stopWatching();
    _closePicker();
}

void AvatarIdentitySelection::_stopWatching() {
    if (const Ref<AvatarApiHandler>& api = AvatarApiHandler::Instance()) {
        api->OnIdentityUpdated.Remove(this, &AvatarIdentitySelection::_onIdentityChanged);
        api->OnIdentityCurrent.Remove(this, &AvatarIdentitySelection::_onIdentityChanged);
    }
}

void AvatarIdentitySelection::_closePicker() {
    if (_selector()) presetSelector->Close(false);
    OnPresetClose();
}

void AvatarIdentitySelection::_onIdentityUpdated(const std::string& uid) {
    if (uid == _createdUid) _createdSaved = true;
}

void AvatarIdentitySelection::DiscardCreatedIdentity() {
    const Ref<AvatarApiHandler>& api = AvatarApiHandler::Instance();
    // Deletes only an identity created here that has not been saved since, and only if at least
    // two exist. With a single identity in the list nothing is deleted, but the picker still
    // closes.
    if (api && !_createdUid.empty() && !_createdSaved && api->identityUidList.size() >= 2) {
        _discard = [](Ref<AvatarApiHandler> handler, std::string uid) -> Task<> {
            co_await handler->DeleteIdentity(std::move(uid));
        }(api, _createdUid);
        // Cleared so that a second discard does not delete the same identity again; the running
        // task has its own copy.
        _createdUid.clear();
    }
    _stopWatching();
    _closePicker();
}

void AvatarIdentitySelection::UpdateIdentity() {
    if (identityUi) identityUi->Refresh();
}

void AvatarIdentitySelection::ResetIdentity() {
    if (identityUi) identityUi->Reset();
}

void AvatarIdentitySelection::CancelIdentity() {
    // The reload is only started here; the picker closes without waiting for it.
    if (identityUi) identityUi->Cancel();
    _stopWatching();
    _closePicker();
}

void AvatarIdentitySelection::DeleteIdentity() {
    if (identityUi) identityUi->DeleteCurrent();
    _stopWatching();
    _closePicker();
}

// The style commands go straight to the style loader and leave the picker and its watchers alone.
void AvatarIdentitySelection::NewStyleSnap() {
    if (styleSnapsUi) styleSnapsUi->CreateNew();
}

void AvatarIdentitySelection::UpdateStyleSnap() {
    if (styleSnapsUi) styleSnapsUi->Refresh();
}

void AvatarIdentitySelection::ResetStyleSnap() {
    if (styleSnapsUi) styleSnapsUi->Reset();
}

}  // namespace atrium::editor
