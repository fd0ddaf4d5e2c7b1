#pragma once

#include "people/voice/input/InputManager.h"
#include "platform/canvas/Controls.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"

namespace atrium::voice {

/// A note-like panel that takes speech and keys through the input router: its children "TextField", "Start",
/// "Stop", "Clear", "Delete", "Undo", "Redo" and "Key".
class StickyNoteSpeechInput : public TextInputTarget, public IKeyboardInputTarget, public ISpeechInputTarget {
public:
    void StartTyping() override;
    void StopTyping() override;
    void OnTypingStarted() override;
    void OnTypingStopped() override;
    void StartRecording() override;
    void StopRecording() override;
    void OnRecordingStarted() override;
    void OnRecordingStopped() override;
    void OnError(const std::string& message) override;
    TextInputTarget& ToTextTarget() override { return *this; }
    void TextPageChanged(const std::string& text) override;

private:
    void OnStart() override;
    void _onKey();

    Ref<InputManager> _inputManager;
    Ref<canvas::Text> _textField;
    Ref<canvas::Button> _buttonStart, _buttonStop, _buttonClear, _buttonDelete, _buttonUndo, _buttonRedo,
        _buttonKeyEdit;
    Ref<canvas::Image> _buttonStartImage, _buttonEditImage;
    bool _isTyping = false;
};

/// The sample panel on a canvas of its own, facing -z.
scene::Node& AddSpeechInputSample(scene::Node& parent, std::string name = "SpeechInput", Vec3 position = {});

}  // namespace atrium::voice
