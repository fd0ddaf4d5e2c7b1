#pragma once

#include "foundation/model/avatar/AvatarPreset.h"
#include "people/editor/mirrorpanel/ButtonWiring.h"
#include "platform/base/EnumNames.h"

namespace atrium::editor {

/// What a preset button stands for.
enum class AvatarPresetButtonMode { Preset, Identity, Style };
ATRIUM_ENUM_NAMES(AvatarPresetButtonMode, Preset, Identity, Style)

class AvatarPresetButtonContainer;

/// One saved look in a list: a local preset, one of the user's identities or one of its style snaps. It shows the
/// look's preview, marks the current identity, and loads, resets or deletes the look when its buttons are released.
class AvatarPresetButton : public scene::Component {
public:
    using Button = Ref<interaction::Button>;

    model::AvatarPreset preset;
    Button trashButton, avatarButton, updateButton, resetButton;
    /// A quad whose picture is the preview.
    Ref<graphics::Renderer> avatarImg;
    Ref<scene::Node> selectionImg;
    AvatarPresetButtonMode presetCategory = AvatarPresetButtonMode::Preset;
    bool isActive = false;

    /// The seconds between a save's report and the preview it captured being shown.
    static constexpr double kRefreshSeconds = 0.2;

    /// Registers with the container above it, marks itself if it is the current identity, and fetches its preview.
    void Init(const model::AvatarPreset& avatarPreset, AvatarPresetButtonMode mode);
    /// A local preset whose preview is loaded already.
    void InitPreset(const std::string& valueStr, std::shared_ptr<graphics::Texture> valueImg,
                    AvatarPresetButtonMode mode, const model::AvatarPreset& deserializeObject);
    void ToggleSelectionGraphic(bool isOn);
    /// The picture on the quad; none shows the red placeholder.
    void ShowPreview(std::shared_ptr<graphics::Texture> texture);
    std::shared_ptr<graphics::Texture> ShownPreview() const { return _shown; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void _findContainer();
    void _checkButtonState();
    void _onIdentityCurrent(const std::string& uid) { _checkButtonState(); }
    Task<> _loadPreview(model::AvatarPreset look);
    void _onAvatarButtonClick();
    void _onResetButtonClick();
    void _onTrashButtonClick();
    Task<> _loadAvatarPreset(model::AvatarPreset look, AvatarPresetButtonMode mode);
    Task<> _reset(std::string uid);
    Task<> _deleteAvatarPreset(model::AvatarPreset look, AvatarPresetButtonMode mode);
    void _onUpdateIdentity();
    void _onUpdateStyle();
    Task<> _refreshPreview();
    void _listenToButtons(bool listen);

    Ref<AvatarPresetButtonContainer> _avatarPresetButtonContainer;
    std::shared_ptr<graphics::Texture> _shown;
    Task<> _preview, _press, _reset_, _delete, _refresh;
    bool _isDestroyed = false;
};

/// The parent of a set of preset buttons, of which at most one is marked.
class AvatarPresetButtonContainer : public scene::Component {
public:
    /// Every button that initialised itself below; one initialised again is listed again.
    std::vector<Ref<AvatarPresetButton>> buttonList;
    Ref<AvatarPresetButton> activeButton;

    /// Marks the first button of that uid, and none when no button has it.
    void ToggleOffButtons(const std::string& uid);
    /// Marks the active button alone.
    void ToggleOffButtons();
};

/// Above a set of buttons: shows those of one gender, or all.
class FilterAvatarList : public scene::Component {
public:
    /// "all", or a gender of the save form ("f", "m", "d").
    void ToggleAllPresets(const std::string& genderMode);
};

}  // namespace atrium::editor
