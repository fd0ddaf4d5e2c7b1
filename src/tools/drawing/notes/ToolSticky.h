#pragma once

#include <memory>
#include <optional>

#include "people/voice/dictation/Dictation.h"
#include "world/interaction/grab/GrabbableObject.h"
#include "world/interaction/grab/TouchableObject.h"
#include "world/room/parenting/Parentable.h"
#include "world/room/sync/RoomBehaviour.h"
#include "world/room/tools/IToolConfig.h"
#include "world/widgets/menu/MenuViewItem.h"

namespace atrium::graphics {
class MeshRenderer;
class TextRenderer;
}  // namespace atrium::graphics
namespace atrium::media {
class CoverflowSpawner;
}
namespace atrium::model {
struct ParentInfo;
}
namespace atrium::physics {
class Collider;
}
namespace atrium::relay {
struct MessageInfo;
}
namespace atrium::room {
class VRParentContainer;
}
namespace atrium::toolkit {
class Interactable;
}
namespace atrium::widgets {
class MenuButtonToggle;
class MenuView;
}  // namespace atrium::widgets

namespace atrium::drawing {

class StickyNoteSpeechInput;

/// One icon that a note can carry; choosing the carried one again takes it off.
class IconButton : public widgets::ButtonItem {
public:
    std::shared_ptr<graphics::Texture> iconDefault, iconActive;
    Ref<interaction::Button> button;
    Ref<widgets::MenuButtonToggle> iconButton;
    ATRIUM_RECORD(iconDefault, iconActive, button, iconButton)

    void Init() override {}
    void Select() override;
    void Deselect() override;
};

/// A small board that users put in the room: a text dictated onto both faces, a colour, at most one icon, and for a
/// while a picture or a video. Every client has a copy. Colour, icon and text go through the server to all, so each
/// client applies them in the same order; the master brings newcomers up to date and alone removes notes.
class ToolSticky : public room::RoomBehaviour,
                   public room::IToolConfig,
                   public voice::dictation::IDictationTarget,
                   public interaction::IGrabbable,
                   public interaction::ITouchable,
                   public room::IDisableOnResize {
public:
    static constexpr const char* kTemplate = "TOOL_Sticky_Note Interactive";
    /// Entries of the configuration array.
    static constexpr size_t kConfigSize = 7;

    Ref<graphics::TextRenderer> textField_A, textField_B, textField_Language;
    /// When empty, the first button among the note's children.
    Ref<interaction::Button> buttonRecording;
    Ref<interaction::Button> deleteButton;
    std::shared_ptr<graphics::Texture> buttonStartRecording, buttonStopRecording;
    Ref<scene::Node> menuTransform;
    Ref<interaction::Button> menuButton;
    /// The surface in full and in low detail: both are always changed together.
    Ref<graphics::MeshRenderer> stickyRenderer, stickyRendererLow;
    std::vector<widgets::ColorSwatchButton> colorButtons;
    std::vector<IconButton> iconButtons;
    Ref<interaction::Button> buttonBrowserScreenshotsAll, buttonBrowserImagesAll;
    /// The panel of the dictation's text buttons, shown while the menu is open.
    Ref<scene::Node> editPanel;
    bool stopRecordAfterSentence = false;

    int activeColor = 0;
    int activeIcon = -1;

    ~ToolSticky() override;

    // Read-outs.
    const std::optional<voice::dictation::TextResult>& CurrentData() const { return _currentData; }
    bool IsRecording() const { return _recording; }
    bool IsDeleting() const { return _isDeleting; }
    bool IsShown() const { return _isEnabled; }
    const std::shared_ptr<graphics::Texture>& OriginalAlbedoTexture() const { return _originalAlbedoTexture; }

    // Grabbing and touching change nothing of their own.
    void OnGrabbedCallback(Ref<scene::Node> sender) override {}
    void OnUngrabbedCallback(Ref<scene::Node> sender) override {}
    void OnTouchedCallback(Ref<scene::Node> sender) override {}
    void OnUntoucheddCallback(Ref<scene::Node> sender) override {}

    /// Makes the text the note's, for everybody.
    void TextUpdate(const std::string& text);
    // ITextInput: a final phrase of the note's own speech path, and one being said.
    void SetText(const voice::dictation::TextResult& textNode) override;
    void UpdateText(const voice::dictation::TextResult& textNode) override;

    // ISpeechTextInput.
    void StartRecording() override;
    void StopRecording() override;
    void OnRecordingStarted() override;
    void OnRecordingStopped() override;
    void OnError(const std::string& message) override;
    Object& Owner() override { return *this; }

    /// For everybody: a dictation that runs is stopped first.
    void DeleteSticky();

    // The surface, for a picture or a video on it.
    void SetMaterialAlbedo(std::shared_ptr<graphics::Texture> texture);
    void ResetMaterialAlbedo();
    void AdjustAspectRatio(float ratioX, float ratioY, float offsetX, float offsetY);

    // IDisableOnResize.
    void Disable() override;
    void Enable() override;

    // IToolConfig.
    void ParseInstantiationData(const Value::Array& data) override;
    void SetConfig(const Value::Array& configData) override;
    Value GetConfig() const override;

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnPlayerEnteredRoom(relay::Player& player) override;
    void OnPlayerLeftRoom(relay::Player& player) override;
    void OnMasterClientSwitched(relay::Player& master) override;

    void _findParts();
    void _wireButtons();
    void _wireMenu();
    void _showSpeechLanguage();
    void _applyTextCulling();

    void _onRecordPressed();
    void _unlockButton() { _isButtonLocked = false; }
    void _toggleMediaList(int type, const std::string& path);
    void _chooseColor(int index);
    void _chooseIcon(int index);
    void _sendTextRendering();
    void _onMenuOpened();
    void _onMenuClosed();

    // Remote calls, which also run locally.
    void _setColor(int index);
    void _setIcon(int index);
    void _publishNewText(const std::string& id, const std::string& language, const std::string& text);
    /// From a client that built the note from the room and never heard the master's state of it.
    void _stateAsked(const relay::MessageInfo& info);
    /// The master's answer: sets the icon, where `_setIcon` toggles it.
    void _stateAnswered(int icon, int color, const std::string& id, const std::string& language,
                        const std::string& text, const relay::MessageInfo& info);
    void _updateStickyTextRendering();
    void _deleteSticky();

    void _showText(const std::string& text);
    /// Sends the note as it is to one who has just come in.
    void _bringUpToDate(relay::Player& player);
    void _scheduleTextRendering(float seconds);
    /// Runs `apply` once the saved room has been spawned; false when it had to wait.
    bool _afterRestore(void (ToolSticky::*apply)(int), int index);
    /// On both renderers: on their own materials with the batcher, else by the shared property block.
    void _setSurface(std::string_view property, graphics::PropertyValue value);
    Task<> _blinkError();
    Task<> _parent(model::ParentInfo parent);
    Task<> _removeForAll();
    /// Whether this client speaks for the room: the master, or any client outside a room.
    static bool _isMasterOrOffline();
    static bool _isFromMaster(const relay::MessageInfo& info);

    std::optional<voice::dictation::TextResult> _currentData;
    bool _isEnabled = true;
    bool _recording = false;
    bool _isButtonLocked = false;
    bool _isDeleting = false;
    bool _menuInitialized = false;
    bool _isRemoving = false;
    std::shared_ptr<graphics::Texture> _originalAlbedoTexture;
    int _currentCoverflowType = -1;
    std::unique_ptr<graphics::PropertyBlock> _materialPropertyBlock;
    Ref<StickyNoteSpeechInput> _stickyNoteSpeechInput;
    Ref<voice::dictation::InputManager> _inputManager;
    Ref<room::VRParentContainer> _parentContainer;
    Ref<media::CoverflowSpawner> _coverflowSpawner;
    Ref<widgets::MenuView> _menuView;
    Ref<toolkit::Interactable> _interactable;
    Ref<physics::Collider> _collider;
    std::vector<Ref<graphics::Renderer>> _renderers;
    std::vector<Ref<graphics::TextRenderer>> _texts;
    /// Colour and icon calls that wait for the saved room.
    std::vector<std::pair<void (ToolSticky::*)(int), int>> _deferred;
    /// Counts error blinks: a newer one ends the one that runs.
    int _blinks = 0;
    /// Built from the room on a client that is not its master, and the master's state of it has not come yet.
    bool _awaitsMaster = false;
    /// Another client changed the text while this one waited for the master's: the master's, sent as this client came,
    /// is older, and is not shown.
    bool _newerTextThanTheMasters = false;
};

}  // namespace atrium::drawing
