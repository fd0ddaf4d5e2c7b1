#pragma once

#include <string>

#include "platform/base/Action.h"
#include "platform/base/Event.h"
#include "platform/base/Ref.h"

// The room's keyboard as a web page's binding drives it. The keyboard tool fills these, and the room keyboard
// registers itself while it exists.
namespace atrium::media {

/// What the keyboard's field shows, in blocks of text.
class ITextPage {
public:
    virtual ~ITextPage() = default;

    virtual void ClearPage() = 0;
    virtual void AddTextBlock() = 0;
    /// The last block's text; null when the page is empty.
    virtual std::string* GetLastTextBlock() = 0;
    virtual void AddCharToTextBlock(std::string& block, const std::string& character) = 0;
    /// Takes the last character away, and the block once it is empty.
    virtual void RemoveCharFromTextBlock(std::string& block) = 0;
    /// The field shows the page anew.
    virtual void AnnouncePageChanged() = 0;
};

/// The one keyboard of the room: it calls whichever callbacks are set on its keys.
class IRoomKeyboard {
public:
    virtual ~IRoomKeyboard() = default;

    /// Empty when the room has none.
    static Ref<IRoomKeyboard>& Current();

    Action<const std::string&> KeyPressedCharCallback;
    Action<> EnterPressed, DeletePressed, InputPressedCallback, GoBackPressedCallback, ClearUrlPressedCallback,
        TabPressed;
    Event<> ClosePressed;

    virtual void Hide() = 0;
    /// Its typing target's page, made when it has none.
    virtual ITextPage& TextPage() = 0;
};

class IBrowserKeyBoardInput;

/// What places the keyboard beside a screen; it stands among the screen's children.
class IKeyBoardSpawner {
public:
    virtual ~IKeyBoardSpawner() = default;
    virtual void Hide() = 0;
    /// Shows the keyboard at this screen, typing into the page, unless this spawner shows it already: then hides it.
    virtual void Toggle(Ref<IBrowserKeyBoardInput> input) = 0;
};

}  // namespace atrium::media
