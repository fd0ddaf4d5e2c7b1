/*
 * Routes the room keyboard's keys either to a browser page or to the address line, and keeps that
 * line in step with the page's address. AttachKeyBoard makes one binding the holder and releases
 * the previous one, then hooks the keyboard's callbacks; DetachKeyboard hides the keyboard and
 * lets go. The typeUrl flag decides where a key ends up, and a change of the page's address sets
 * it back to the page. The keyboard's callbacks have one slot each, so a binding must release
 * before another attaches.
 */
#include "tools/media/webdisplay/WebDisplayKeyboard.h"

#include <stdexcept>

#include "foundation/model/config/AppConfig.h"
#include "platform/base/Settings.h"
#include "platform/graphics/Renderer.h"
#include "tools/media/webdisplay/BrowserInput.h"
#include "tools/media/webdisplay/RoomKeyboard.h"

namespace atrium::media {

Ref<IRoomKeyboard>& IRoomKeyboard::Current() {
    return Slot<Ref<IRoomKeyboard>>();
}

std::string WebDisplayKeyboard::MakeValidUrl(const std::string* text, const std::string& searchPrefix) {
    if (!text) throw std::invalid_argument("URL cannot be null.");
    // The colon is tested first, so an address that has both a colon and a dot keeps its own
    // scheme: "about:blank" comes back unchanged. The word "cats" has neither and becomes the
    // prefix followed by "cats". An empty text would give the bare prefix, but _onEnter does not
    // pass one.
    if (text->find(':') != std::string::npos) return *text;
    if (text->find('.') != std::string::npos) return "https://" + *text;
    return searchPrefix + *text;
}

std::string WebDisplayKeyboard::DefaultSearchPrefix() {
    return Setting("webSearchUrl", model::AppConfig::ApiBaseUrlV2() + "/search?q=");
}

void WebDisplayKeyboard::OnCreate() {
    // A prefix set in the component's fields wins over the default.
    if (searchPrefix.empty()) searchPrefix = DefaultSearchPrefix();
}

namespace {

/// The binding that has the room's keyboard now: each screen has its own, and the keyboard serves one at a time.
Ref<WebDisplayKeyboard>& Holder() {
    return Slot<Ref<WebDisplayKeyboard>>();
}

}  // namespace

void WebDisplayKeyboard::AttachKeyBoard(Ref<IBrowserKeyBoardInput> input) {
    // The other binding releases before this one hooks itself in, because its release empties the
    // very callback slots that are filled below.
    if (Ref<WebDisplayKeyboard> other = Holder(); other && other.Get() != this) other->_release();
    // Runs while the old page and keyboard are still stored, as it needs both to find what to
    // unhook.
    _detachCallbacks();
    _setInput(false);
    Holder() = this;
    _browserKeyBoardInput = std::move(input);
    _keyboardController = IRoomKeyboard::Current();
    if (_browserKeyBoardInput) _setUrlLine(_browserKeyBoardInput->GetUrl());
    _attachCallbacks();
}

void WebDisplayKeyboard::DetachKeyboard() {
    // The keyboard may serve another screen by now.
    if (Holder().Get() != this) return _release();
    Ref<IKeyBoardSpawner> spawner;
    // A spawner under the same parent hides the keyboard in preference to the keyboard itself.
    if (Ref<scene::Node> parent = GetNode().Parent()) spawner = parent->GetInChildren<IKeyBoardSpawner>();
    if (spawner) {
        spawner->Hide();
    } else if (Ref<IRoomKeyboard> keyboard = IRoomKeyboard::Current()) {
        keyboard->Hide();
    }
    _release();
    Holder() = {};
}

void WebDisplayKeyboard::_release() {
    // Must precede the two resets, which drop the references it works through.
    _detachCallbacks();
    _browserKeyBoardInput = {};
    _keyboardController = {};
    _setInput(false);
}

void WebDisplayKeyboard::_attachCallbacks() {
    // Without a keyboard the page's address changes are not followed either, as there is no line
    // to show them in.
    if (!_keyboardController) return;
    IRoomKeyboard& keyboard = *_keyboardController;
    keyboard.KeyPressedCharCallback = {this, &WebDisplayKeyboard::_onChar};
    keyboard.EnterPressed = {this, &WebDisplayKeyboard::_onEnter};
    keyboard.DeletePressed = {this, &WebDisplayKeyboard::_onDelete};
    keyboard.InputPressedCallback = {this, &WebDisplayKeyboard::_onInput};
    keyboard.GoBackPressedCallback = {this, &WebDisplayKeyboard::_onGoBack};
    keyboard.ClearUrlPressedCallback = {this, &WebDisplayKeyboard::_onClearUrl};
    keyboard.TabPressed = {this, &WebDisplayKeyboard::_onTab};
    // ClosePressed and OnUrlChanged take several listeners, unlike the slots above, so attaching
    // twice without a detach would call the handlers twice.
    keyboard.ClosePressed.Add(this, &WebDisplayKeyboard::_onClose);
    if (_browserKeyBoardInput) _browserKeyBoardInput->OnUrlChanged.Add(this, &WebDisplayKeyboard::_onUrlChanged);
}

void WebDisplayKeyboard::_detachCallbacks() {
    // The slots are emptied without asking whose handlers they hold. That is why _release forgets
    // the keyboard: a later call then cannot wipe another binding's handlers.
    if (_keyboardController) {
        IRoomKeyboard& keyboard = *_keyboardController;
        keyboard.KeyPressedCharCallback = {};
        keyboard.EnterPressed = keyboard.DeletePressed = keyboard.InputPressedCallback =
            keyboard.GoBackPressedCallback = keyboard.ClearUrlPressedCallback = keyboard.TabPressed = {};
        keyboard.ClosePressed.Remove(this, &WebDisplayKeyboard::_onClose);
    }
    if (_browserKeyBoardInput) _browserKeyBoardInput->OnUrlChanged.Remove(this, &WebDisplayKeyboard::_onUrlChanged);
}

void WebDisplayKeyboard::_setInput(bool state) {
    if (inputHighlight) inputHighlight->SetEnabled(state);
    typeUrl = state;
}

// The address line: the last block of the keyboard's page.

void WebDisplayKeyboard::_resetUrlLine() {
    if (!_keyboardController) return;
    ITextPage& page = _keyboardController->TextPage();
    page.ClearPage();
    page.AddTextBlock();
}

std::string& WebDisplayKeyboard::_urlLine() {
    // Callers check _keyboardController first; a missing block is made here, so the reference
    // returned has a target.
    ITextPage& page = _keyboardController->TextPage();
    if (!page.GetLastTextBlock()) _resetUrlLine();
    return *page.GetLastTextBlock();
}

void WebDisplayKeyboard::_setUrlLine(const std::string& url) {
    if (!_keyboardController) return;
    _urlLine() = url;
    _keyboardController->TextPage().AnnouncePageChanged();
    // A new address also ends typing into the line, so keys go to the page again.
    _setInput(false);
}

void WebDisplayKeyboard::_onUrlChanged(const std::string& url) {
    // Clears the page down to one block, which also drops an address that was half typed.
    _resetUrlLine();
    _setUrlLine(url);
}

// Keys.

bool WebDisplayKeyboard::_lock() {
    // With the default 0.1 s, characters at 0, 0.05 and 0.12 s give two: the second is dropped,
    // not queued, and does not lengthen the lock.
    if (_isLocked) return false;
    _isLocked = true;
    CancelCalls("Unlock");
    CallAfter("Unlock", keyLockTime, {this, [this] { _isLocked = false; }});
    return true;
}

void WebDisplayKeyboard::_onChar(const std::string& character) {
    if (!_lock()) return;
    if (typeUrl) {
        if (_keyboardController) _keyboardController->TextPage().AddCharToTextBlock(_urlLine(), character);
    } else if (_browserKeyBoardInput) {
        _browserKeyBoardInput->TypeChar(character);
    }
}

void WebDisplayKeyboard::_onTab() {
    if (!_lock()) return;
    if (typeUrl) {
        if (_keyboardController) _keyboardController->TextPage().AddCharToTextBlock(_urlLine(), "\t");
    } else if (_browserKeyBoardInput) {
        // The page receives the key's name, while the address line above receives the tab
        // character itself.
        _browserKeyBoardInput->TypeChar("Tab");
    }
}

// Delete and Enter are never held back by the lock.
void WebDisplayKeyboard::_onDelete() {
    if (typeUrl) {
        if (!_keyboardController) return;
        ITextPage& page = _keyboardController->TextPage();
        // With no block there is nothing to delete, so none is made here, unlike in _onChar.
        if (std::string* line = page.GetLastTextBlock()) page.RemoveCharFromTextBlock(*line);
    } else if (_browserKeyBoardInput) {
        _browserKeyBoardInput->TypeChar("Backspace");
    }
}

void WebDisplayKeyboard::_onEnter() {
    if (!_browserKeyBoardInput) return;
    std::string* line = _keyboardController ? _keyboardController->TextPage().GetLastTextBlock() : nullptr;
    // An empty address line opens nothing; Enter then goes to the page even in address mode.
    if (!typeUrl || !line || line->empty()) return _browserKeyBoardInput->TypeChar("Enter");
    _browserKeyBoardInput->SetUrl(MakeValidUrl(line, searchPrefix));
    _setInput(false);
}

void WebDisplayKeyboard::_onGoBack() {
    if (_browserKeyBoardInput) _browserKeyBoardInput->GoBack();
    _setInput(false);
}

void WebDisplayKeyboard::_onClearUrl() {
    if (_keyboardController) _resetUrlLine();
    // Clearing the line also switches to it, so the next keys type a new address.
    _setInput(true);
}

void WebDisplayKeyboard::ListFields(Fields& fields) {
    ATRIUM_FIELDS(keyLockTime, inputHighlight, typeUrl, searchPrefix);
}

}  // namespace atrium::media
