#pragma once

#include "platform/scene/Component.h"

namespace atrium::graphics {
class Renderer;
}

namespace atrium::media {

class IBrowserKeyBoardInput;
class IRoomKeyboard;

/// Binds the room's keyboard to a web page: keys go to the page, or to the address line in the keyboard's field, and
/// the input key switches between the two. Enter on the address line opens it: an address with a colon as it is, one
/// with a dot as a secure page, and anything else as a web search.
class WebDisplayKeyboard : public scene::Component {
public:
    /// After a character, further characters are ignored for this long.
    float keyLockTime = 0.1f;
    /// Shown while keys go to the address line.
    Ref<graphics::Renderer> inputHighlight;
    bool typeUrl = false;
    /// A web search's address, to which the words are appended as they were typed.
    std::string searchPrefix;

    /// The keyboard now types into this page, and no longer into the one before, even of another screen's binding.
    void AttachKeyBoard(Ref<IBrowserKeyBoardInput> input);
    /// Hides the keyboard, unless another screen has it now, and lets go of the page.
    void DetachKeyboard();
    bool IsAttachedTo(const IBrowserKeyBoardInput& input) const { return _browserKeyBoardInput.Get() == &input; }

    /// What Enter on the address line opens. Throws `std::invalid_argument` without a text.
    static std::string MakeValidUrl(const std::string* text, const std::string& searchPrefix);
    /// The setting "webSearchUrl", or the local server's search page.
    static std::string DefaultSearchPrefix();

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;

    void _attachCallbacks();
    void _detachCallbacks();
    /// Lets go of the page and of the keyboard's keys.
    void _release();
    void _setInput(bool state);
    void _resetUrlLine();
    void _setUrlLine(const std::string& url);
    std::string& _urlLine();
    void _onUrlChanged(const std::string& url);
    void _onChar(const std::string& character);
    void _onTab();
    void _onDelete();
    void _onEnter();
    void _onInput() { _setInput(!typeUrl); }
    void _onGoBack();
    void _onClearUrl();
    void _onClose() { DetachKeyboard(); }
    /// False while locked; else locks.
    bool _lock();

    Ref<IBrowserKeyBoardInput> _browserKeyBoardInput;
    Ref<IRoomKeyboard> _keyboardController;
    bool _isLocked = false;
};

}  // namespace atrium::media
