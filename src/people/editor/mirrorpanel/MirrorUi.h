#pragma once

#include <any>

#include "people/editor/wardrobe/IMirrorSaveGate.h"
#include "platform/scene/Component.h"

namespace atrium::editor {

class IWardrobeSpot;
class AvatarIdentitySelection;
class ToggleButton3D;

/// The panel beside the wardrobe's mirror, for a logged-in user in the wardrobe: the identities and their snaps,
/// the details and key-colour panels and the auto-save marks. When the face editing opens, it shows the edited
/// avatar as a puppet in front of the user and puts the mirrors away.
class MirrorUi : public scene::Component, public IMirrorSaveGate {
public:
    Ref<AvatarIdentitySelection> identityUi;
    Ref<ToggleButton3D> faceUiButton;
    Ref<scene::Node> motiveUi;
    Ref<ToggleButton3D> motiveUiButton;
    Ref<scene::Node> keyColorUi;
    Ref<ToggleButton3D> keyColorUiButton;
    Ref<scene::Node> detailsUi;
    Ref<ToggleButton3D> detailsUiButton;
    Ref<ToggleButton3D> detailsDeleteButton;
    Ref<scene::Node> mirrorAvatarLocation;
    /// The panel's parts that show and hide together.
    std::vector<Ref<scene::Node>> children;
    Ref<scene::Node> autoSaveUiOn, autoSaveUiOff;
    bool autoSaveEnabled = true;

    static constexpr double kDetailsSettleSeconds = 0.3, kNextIdentitySeconds = 0.3;

    bool IsDetailUiOpen() const;
    bool PuppetShown() const { return _puppetState; }

    void NewIdentity();
    void UpdateIdentity();
    void ResetIdentity();
    void NewStyleSnap();
    void UpdateStyleSnap();
    void ResetStyleSnap();
    void CancelIdentity();
    /// Only while the user keeps two identities or more.
    void DeleteIdentity();
    void ToggleDetailsPanel(bool state);
    void ShowPuppet() { _togglePuppet(true); }
    void HidePuppet() { _togglePuppet(false); }
    void TogglePuppet() { _togglePuppet(!_puppetState); }
    void UpdateAutoSave();

    bool AutoSaveEnabled() const override { return autoSaveEnabled; }
    /// The wardrobe did not save, since auto-save is off: the identity being shown is settled instead.
    void OnSaveWithheld() override;

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void _toggleMirrorUi(bool on);
    void _onEnter() { _toggleMirrorUi(_loggedIn()); }
    void _onExit() { _toggleMirrorUi(false); }
    static bool _loggedIn();
    void _onPresetOpen();
    void _onPresetClose();
    void _togglePuppet(bool state);
    Task<> _toggleDetailsUi(bool state);
    void _toggleKeyColorUi(bool state);
    void _onFaceUiToggle(const std::string& key, const std::any& payload);
    void _onIdentityDeleted(const std::string& uid);
    Task<> _identityDeleted(std::string uid);

    void _findZone();
    Ref<IWardrobeSpot> _zone;
    bool _puppetState = false, _detailsUiState = false, _listensToSelection = false;
    Task<> _details, _deleted;
};

}  // namespace atrium::editor
