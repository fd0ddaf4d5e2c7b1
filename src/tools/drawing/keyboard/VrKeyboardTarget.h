#pragma once

#include "people/voice/input/InputTargets.h"
#include "tools/media/webdisplay/RoomKeyboard.h"

namespace atrium::graphics {
class TextRenderer;
}

namespace atrium::drawing {

/// The keyboard's typing target: it holds the address line's page, and shows its text on the keyboard's field.
class VrKeyboardTarget : public voice::TextInputTarget, public voice::IKeyboardInputTarget, public media::ITextPage {
public:
    /// The address line; when not set, the text named "AddressLine" below the keyboard.
    Ref<graphics::TextRenderer> addressLine;

    void TextPageChanged(const std::string& text) override;

    // For buttons: the physical keyboard types into the page meanwhile.
    void StartTyping() override;
    void StopTyping() override;
    void OnTypingStarted() override { Log::Info("OnTypingStarted"); }
    void OnTypingStopped() override { Log::Info("OnTypingStopped"); }
    TextInputTarget& ToTextTarget() override { return *this; }

    void ClearPage() override;
    void AddTextBlock() override;
    std::string* GetLastTextBlock() override;
    void AddCharToTextBlock(std::string& block, const std::string& character) override;
    void RemoveCharFromTextBlock(std::string& block) override;
    void AnnouncePageChanged() override;

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void _ensurePage();
    voice::TextBlock _blockOf(const std::string& text) const;
};

}  // namespace atrium::drawing
