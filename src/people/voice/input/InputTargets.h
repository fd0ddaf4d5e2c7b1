#pragma once

#include "people/voice/input/TextPage.h"
#include "platform/scene/Component.h"

namespace atrium::voice {

/// What the input router hands input to.
class InputTarget : public scene::Component {};

/// A target that owns a page of text and shows it.
class TextInputTarget : public InputTarget {
public:
    /// Made by the concrete target, as a rule when it starts.
    std::shared_ptr<TextPage> textPage;

    /// Shows the page's text.
    virtual void TextPageChanged(const std::string& text) = 0;

    /// Onto the last block; a page without blocks drops it.
    void AddSingleChar(char16_t character);
    void Clear();
    void Delete();
    void DeleteSingleChar();
    void Undo();
    void Redo();
};

class IKeyboardInputTarget {
public:
    virtual ~IKeyboardInputTarget() = default;
    virtual void StartTyping() = 0;
    virtual void StopTyping() = 0;
    virtual void OnTypingStarted() = 0;
    virtual void OnTypingStopped() = 0;
    virtual TextInputTarget& ToTextTarget() = 0;
};

class ISpeechInputTarget {
public:
    virtual ~ISpeechInputTarget() = default;
    virtual void StartRecording() = 0;
    virtual void StopRecording() = 0;
    virtual void OnRecordingStarted() = 0;
    virtual void OnRecordingStopped() = 0;
    virtual void OnError(const std::string& message) = 0;
    virtual TextInputTarget& ToTextTarget() = 0;
};

class IInputHandler {
public:
    virtual ~IInputHandler() = default;
    virtual void StartInput(InputTarget* target) = 0;
    virtual void StopInput(InputTarget* target) = 0;
};

}  // namespace atrium::voice
