#pragma once

#include "people/voice/input/InputTargets.h"

namespace atrium::canvas {
class Button;
class Image;
}  // namespace atrium::canvas
namespace atrium::graphics {
class TextRenderer;
class Texture;
}  // namespace atrium::graphics
namespace atrium::interaction {
class Button;
}
namespace atrium::widgets {
class MenuView;
class MenuViewItemAbstract;
}  // namespace atrium::widgets
namespace atrium::voice {
class InputManager;
}

namespace atrium::drawing {

/// A note's dictation: its record button starts and stops speech to text, at most for 30 s, and every change of the
/// dictated page becomes the note's text for all users. While it records, the note's menu stays open.
class StickyNoteSpeechInput : public voice::TextInputTarget,
                              public voice::ISpeechInputTarget,
                              public voice::IKeyboardInputTarget {
public:
    static constexpr float kMaxRecordingSeconds = 30;
    /// The menu's close times while it records.
    static constexpr float kRecordingCloseTime = 999;
    static constexpr const char* kLogPrefix = "StickNoteSpeechInput: ";

    /// When a recording has stopped.
    Event<> OnStopped;
    Ref<interaction::Button> buttonRecording;
    std::shared_ptr<graphics::Texture> buttonStartRecording, buttonStopRecording;
    Ref<widgets::MenuViewItemAbstract> buttonRecordingAbstract;
    /// Its colour shows whether typing is on.
    Ref<canvas::Image> _buttonStartImage, _buttonEditImage;

    bool IsRecording() const { return _recording; }

    void TextPageChanged(const std::string& newText) override;
    void StartRecording() override;
    void StopRecording() override;
    void OnRecordingStarted() override;
    void OnRecordingStopped() override;
    void OnError(const std::string& message) override;
    void StartTyping() override;
    void StopTyping() override;
    void OnTypingStarted() override;
    void OnTypingStopped() override;
    voice::TextInputTarget& ToTextTarget() override { return *this; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void _toggleRecording();
    void _unlockButton() { _isButtonLocked = false; }
    Ref<voice::InputManager> _manager();

    Ref<voice::InputManager> _inputManager;
    Ref<graphics::TextRenderer> _textField;
    Ref<widgets::MenuView> _menuView;
    Ref<canvas::Button> _buttonStart, _buttonStop, _buttonClear, _buttonDelete, _buttonUndo, _buttonRedo,
        _buttonKeyEdit;
    bool _isButtonLocked = false;
    bool _recording = false;
    /// The menu's close times from before the recording; absent while none are saved.
    std::optional<float> _oldAutoCloseTime, _oldInteractionCloseTime;
};

}  // namespace atrium::drawing
