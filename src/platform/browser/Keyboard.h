#pragma once

#include "platform/browser/Browser.h"
#include "platform/scene/Component.h"

namespace atrium::browser {

class WebSurface;

/// A key of the owner's own beyond the letters, figures and signs, such as one that closes the keyboard. Pressed, it
/// types nothing: it only raises `OnKeyPressed` with its name.
struct ExtraKey {
    std::string name;
    /// An icon's name (`graphics::Icon`), or else the text on the key.
    std::string label;
};

/// The browser's own keyboard: a page of keys on a surface of its own, which types into a page by the keys' W3C names,
/// as a keyboard of the machine would: "a", "A", "7", " " and "@" type themselves; "Enter", "Backspace" and "Tab" are
/// keys without text. Shift turns the next key to its other face.
class Keyboard : public scene::Component {
public:
    /// Of the face of keys, in metres, before the node's scale.
    static constexpr Vec2 kSize{0.5f, 0.17f};

    /// Set before it starts: keys of the owner's, in the bottom row.
    std::vector<ExtraKey> extraKeys;

    /// With each key that is pressed: what it types, or its name. Shift itself is not told.
    Event<const std::string&> OnKeyPressed;

    /// The page that it types into; null types nowhere. Its owner takes the page away before it goes.
    void SetTarget(IWebPage* page) { _target = page; }
    IWebPage* Target() const { return _target; }

    /// Its face; empty before it has started.
    Ref<WebSurface> Surface() const { return _surface; }
    bool IsInitialized() const;
    /// Until its keys are shown.
    Task<> Initialized();

    /// As a press of that key: for the keys of the owner, and for the machine's keyboard.
    void Press(const std::string& key);

    void ListFields(Fields& fields) override;

private:
    friend Keyboard& AddKeyboard(scene::Node& parent, std::string name, Vec3 position);

    void OnStart() override;
    void OnUpdate() override;

    void _showKeys();
    void _shift(bool shifted);
    void _onMessage(const std::string& message);

    Ref<WebSurface> _surface;
    IWebPage* _target = nullptr;
    bool _isShifted = false;
    /// The page's size in pixels that the keys were laid out for.
    std::pair<int, int> _laidOutFor;
    bool _hasPage = false;
    /// The keys have loaded once.
    bool _isShown = false;
};

/// A keyboard of `Keyboard::kSize`, centred on the position.
Keyboard& AddKeyboard(scene::Node& parent, std::string name, Vec3 position = {});

}  // namespace atrium::browser
