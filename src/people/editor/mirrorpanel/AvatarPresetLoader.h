#pragma once

#include <functional>

#include "people/editor/mirrorpanel/AvatarPresetButton.h"

namespace atrium::editor {

class AvatarPresetSelector;

/// The list of the user's identities, with the current one marked, or of the current identity's style snaps, as
/// preset buttons. It reloads whenever the avatar-API handler reports a change, one load at a time.
class AvatarPresetLoader : public scene::Component {
public:
    Ref<scene::Node> newButton, updateButton;
    AvatarPresetButtonMode presetCategory = AvatarPresetButtonMode::Identity;
    /// Builds one entry on the node it is given.
    std::function<void(scene::Node&)> buttonPrefab;
    /// The parent of the entries.
    Ref<scene::Node> container;
    std::string currentIdentity;

    static constexpr double kLayoutSeconds = 0.2, kHandlerPollSeconds = 0.05;

    void CreateNew();
    void Refresh();
    void Reset();
    void Cancel();
    void DeleteCurrent();
    /// The saves behind `CreateNew`, to be awaited.
    Task<> CreateNewAsync();

    const std::vector<model::AvatarPreset>& Entries() const { return _presetList; }
    bool IsLoading() const { return _updateRunning; }

    void ListFields(Fields& fields) override;

private:
    /// The current identity's uid, else the edited look's; empty without either.
    static std::string _getCurrentIdentityId();
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    Task<> _subscribeWhenReady();
    void _subscribe(bool on);
    void _requestData(const std::string& = {});
    Task<> _load();
    Task<> _loadOnce();
    void _setCurrentIdentity(const std::string& = {});
    void _generatePanelContainers();
    void _clearContainer();
    void _onIdentityCreated(const std::string& uid);
    Task<> _identityCreated(std::string uid);
    void _onIdentityDeleted(const std::string& uid);

    std::vector<model::AvatarPreset> _presetList;
    Ref<AvatarPresetButtonContainer> _container;
    bool _updateRunning = false, _loadAgain = false, _subscribed = false;
    Task<> _ready, _loading, _created, _command;
};

/// The mirror panel's identity part: both lists and the preset picker that a new identity opens.
class AvatarIdentitySelection : public scene::Component {
public:
    Ref<AvatarPresetSelector> presetSelector;
    Ref<AvatarPresetLoader> identityUi, styleSnapsUi;
    Event<> OnPresetOpen, OnPresetClose;

    /// The picker stays open at least this long after a new identity, whatever is reported meanwhile.
    static constexpr double kPickerHoldSeconds = 1;

    bool isPresetSelectionOpen();

    void NewIdentity();
    void UpdateIdentity();
    void ResetIdentity();
    void CancelIdentity();
    void DeleteIdentity();
    void NewStyleSnap();
    void UpdateStyleSnap();
    void ResetStyleSnap();
    /// A save withheld while the picker is open: the identity that was just created goes again, unless a look has
    /// been saved to it meanwhile. No other identity is ever deleted here.
    void DiscardCreatedIdentity();
    const std::string& CreatedIdentity() const { return _createdUid; }

private:
    const Ref<AvatarPresetSelector>& _selector();
    void OnEnable() override;
    void OnDisable() override;

    Task<> _newIdentity();
    void _onIdentityCreated(const std::string& uid);
    Task<> _holdPicker();
    void _onIdentityChanged(const std::string& uid);
    void _closePicker();
    void _stopWatching();
    void _onIdentityUpdated(const std::string& uid);

    Task<> _new, _hold, _discard;
    bool _created = false, _createdSaved = false;
    std::string _createdUid;
};

}  // namespace atrium::editor
