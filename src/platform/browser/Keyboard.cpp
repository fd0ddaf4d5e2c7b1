/*
 * Draws a keyboard as a web page and turns the page's messages back into key presses for a target
 * page. `AddKeyboard` builds the surface, and `OnUpdate` waits for its page, subscribes once and
 * has `_showKeys` write the buttons. A click posts "k:" with a face or "x:" with an owner's key;
 * `_onMessage` sends the first through `FaceOf` to `Press`, which tells listeners and then types.
 * `_isShifted` is what counts, and the page's display follows it by message.
 */
#include "platform/browser/Keyboard.h"

#include "platform/base/Text.h"
#include "platform/browser/WebSurface.h"
#include "platform/graphics/text/TextLayout.h"

namespace atrium::browser {
namespace {

constexpr float kResolution = 1300;
// The width of a row in key widths: the first has twelve signs and Backspace, which makes 13.
constexpr float kRowUnits = 13;
constexpr int kRows = 5;

struct Key {
    /// What it types, or its name; a second face for Shift.
    std::string value, shifted;
    float units = 1;
    /// An icon in place of the value.
    std::string icon;
};

// The fifth row stays empty here; `_showKeys` fills it with the owner's keys and the space bar.
std::vector<std::vector<Key>> Rows() {
    // Both strings need the same length, as `shifted` is read at each index of `plain`, and one
    // byte for each sign.
    auto keys = [](std::string_view plain, std::string_view shifted) {
        std::vector<Key> row;
        for (size_t index = 0; index < plain.size(); ++index)
            row.push_back({std::string(1, plain[index]), std::string(1, shifted[index])});
        return row;
    };
    std::vector<std::vector<Key>> rows(kRows);
    rows[0] = keys("1234567890-=", "!@#$%^&*()_+");
    rows[0].push_back({"Backspace", "Backspace", 1, "backspace"});
    rows[1].push_back({"Tab", "Tab", 1.5f, "keyboard-tab"});
    for (Key& key : keys("qwertyuiop", "QWERTYUIOP")) rows[1].push_back(key);
    rows[1].push_back({"@", "'", 1.5f});
    rows[2] = keys("asdfghjkl:", "ASDFGHJKL;");
    rows[2].push_back({"Enter", "Enter", 3, "keyboard-return"});
    rows[3].push_back({"Shift", "Shift", 2, "apple-keyboard-shift"});
    for (Key& key : keys("zxcvbnm,./_", "ZXCVBNM<>?~")) rows[3].push_back(key);
    return rows;
}

/// The face of a key that the page named, as the keyboard's own Shift turns it. The page shows the other face a moment
/// longer after a key that ends a shift, or before Shift takes: a key pressed meanwhile keeps to the keyboard.
std::string FaceOf(const std::string& named, bool isShifted) {
    const std::vector<std::vector<Key>> rows = Rows();
    const auto face = [&](const Key& key) -> const std::string& { return isShifted ? key.shifted : key.value; };
    // A face that is showing wins, since some signs are on two keys. Without Shift "@" is a key of
    // its own; the search below would meet it first as the other face of "2" and type "2".
    for (const std::vector<Key>& row : rows) {
        if (std::ranges::any_of(row, [&](const Key& key) { return face(key) == named; })) return named;
    }
    // The page named the face that is no longer valid: "a" with Shift on becomes "A".
    for (const std::vector<Key>& row : rows) {
        for (const Key& key : row) {
            if (key.value == named || key.shifted == named) return face(key);
        }
    }
    // On no key of the rows, such as the space bar's " ".
    return named;
}

bool IsNamed(std::string_view value) {
    return value == "Backspace" || value == "Tab" || value == "Enter" || value == "Shift";
}

// The ampersand goes first; later it would also change the entities just written, and "<" would
// end as "&amp;lt;".
std::string Escape(std::string_view text) {
    return Replace(Replace(Replace(Replace(text, "&", "&amp;"), "<", "&lt;"), ">", "&gt;"), "\"", "&quot;");
}

// An icon that the font lacks falls back to the text.
std::string Label(const std::string& text, const std::string& icon) {
    if (!icon.empty() && graphics::HasIcon(icon))
        return "<span style=\"font-family:'Material Design Icons'\">" + graphics::Icon(icon) + "</span>";
    return Escape(text);
}

}  // namespace

bool Keyboard::IsInitialized() const {
    return _isShown;
}

Task<> Keyboard::Initialized() {
    co_await Until([this] { return _isShown; });
}

void Keyboard::Press(const std::string& key) {
    if (key == "Shift") return _shift(!_isShifted);
    // Listeners hear the key before it is typed, and `_target` is read afterwards, so a listener
    // that changes the target decides where this key goes.
    OnKeyPressed(key);
    bool isExtra = std::ranges::any_of(extraKeys, [&](const ExtraKey& extra) { return extra.name == key; });
    if (!isExtra && _target) {
        // Enter carries a carriage return as its text; the other named keys carry none.
        std::string text = key == "Enter" ? "\r" : IsNamed(key) ? "" : key;
        _target->Key({.key = key, .text = text, .shift = _isShifted});
        _target->Key({.key = key, .isDown = false, .shift = _isShifted});
    }
    // Shift holds for one key.
    if (_isShifted && !isExtra && !IsNamed(key)) _shift(false);
}

void Keyboard::ListFields(Fields& fields) {
    ATRIUM_FIELDS(_surface);
}

void Keyboard::OnStart() {
    // Only `AddKeyboard` sets the surface, so a component added in another way is refused here.
    if (!_surface) throw std::logic_error("A keyboard is made with AddKeyboard");
}

void Keyboard::OnUpdate() {
    if (!_surface || !_surface->IsInitialized()) return;
    IWebPage& page = *_surface->Page();
    if (!_hasPage) {
        // Subscribes once, and before `_showKeys` loads the first page, so that its `OnLoaded` is
        // heard.
        _hasPage = true;
        page.OnMessage.Add(this, &Keyboard::_onMessage);
        page.OnLoaded.Add(this, [this](const std::string&) { _isShown = true; });
    }
    // Laid out again for the page's size, which its owner may change.
    if (_laidOutFor != std::pair(page.Width(), page.Height())) _showKeys();
}

void Keyboard::_showKeys() {
    IWebPage& page = *_surface->Page();
    const float width = float(page.Width()), height = float(page.Height());
    _laidOutFor = {page.Width(), page.Height()};
    // One gap is taken off before dividing, as each key begins a gap further in and is a gap
    // narrower. A page of 1300 by 442 pixels gives a gap of 9, units of about 99.3, rows of 86.6
    // and a font of 36.
    const float gap = std::max(1.f, std::round(height * 0.02f));
    const float unit = (width - gap) / kRowUnits, rowHeight = (height - gap) / float(kRows);
    const float fontSize = std::round(rowHeight * 0.42f);
    std::string html = fmt::format(
        "<!doctype html><meta charset=utf-8><body style=\"margin:0;overflow:hidden;background:#1d242b;"
        "font-family:Inter,sans-serif;font-size:{}px;color:#f5f3ee\">",
        fontSize);
    // Both faces are there, and Shift shows one or the other: the page is not written again between two keys.
    auto addKey = [&](float x, float y, float units, const std::string& post, const std::string& label,
                      std::string_view face = {}, bool isLit = false) {
        std::string shown;
        if (!face.empty()) {
            // The face that does not fit the present Shift starts hidden, so a new layout in the
            // middle of a shift still shows the right one.
            shown = fmt::format(" data-shown=\"SHIFT:{}\"{}", face, (face == "shifted") != _isShifted ? " hidden" : "");
        }
        html += fmt::format(
            "<button data-post=\"{}\"{} style=\"position:absolute;left:{}px;top:{}px;width:{}px;height:{}px;"
            "font:inherit;color:inherit;background:{};border:none;border-radius:{}px;padding:0\">{}</button>",
            Escape(post), shown, std::round(x + gap), std::round(y + gap), std::round(units * unit - gap),
            std::round(rowHeight - gap), isLit ? "#0f7b7b" : "#36424d", std::round(rowHeight * 0.18f), label);
    };
    std::vector<std::vector<Key>> rows = Rows();
    for (size_t row = 0; row < rows.size(); ++row) {
        float x = row == 2 ? unit / 2 : 0;
        const float y = float(row) * rowHeight;
        for (const Key& key : rows[row]) {
            if (key.value == "Shift") {
                // Two buttons in one place, the second lit; both post the same, and only one is
                // shown.
                addKey(x, y, key.units, "k:Shift", Label(key.value, key.icon), "plain");
                addKey(x, y, key.units, "k:Shift", Label(key.value, key.icon), "shifted", true);
            } else if (key.value == key.shifted) {
                // The same in both faces, so one button is enough and Shift never hides it.
                addKey(x, y, key.units, "k:" + key.value, Label(key.value, key.icon));
            } else {
                addKey(x, y, key.units, "k:" + key.value, Label(key.value, key.icon), "plain");
                addKey(x, y, key.units, "k:" + key.shifted, Label(key.shifted, key.icon), "shifted");
            }
            x += key.units * unit;
        }
    }
    // The last row: the owner's keys, then the space bar to the end.
    float x = 0;
    const float y = float(kRows - 1) * rowHeight;
    for (const ExtraKey& extra : extraKeys) {
        addKey(x, y, 1.5f, "x:" + extra.name, Label(extra.label, extra.label));
        x += 1.5f * unit;
    }
    // The space bar takes what is left: two extra keys use 3 units and leave it 10. It keeps at
    // least one unit.
    addKey(x, y, std::max(kRowUnits - x / unit, 1.f), "k: ", "");
    page.LoadHtml(html + "</body>");
}

void Keyboard::_shift(bool shifted) {
    _isShifted = shifted;
    // Before there is a page only the state changes; `_showKeys` reads it when it writes the keys.
    if (_hasPage) {
        _surface->Page()->PostMessage(fmt::format(R"({{"type":"SHIFT","plain":{},"shifted":{}}})", !shifted, shifted));
    }
}

void Keyboard::_onMessage(const std::string& message) {
    if (message.starts_with("k:")) return Press(FaceOf(message.substr(2), _isShifted));
    if (message.starts_with("x:")) {
        std::string name = message.substr(2);
        // Only names that the owner listed are passed on. They do not go through `Press`, so Shift
        // stays as it is.
        if (std::ranges::any_of(extraKeys, [&](const ExtraKey& extra) { return extra.name == name; }))
            OnKeyPressed(name);
    }
}

Keyboard& AddKeyboard(scene::Node& parent, std::string name, Vec3 position) {
    scene::Node& node = parent.AddChild(std::move(name), position);
    WebSurface& surface = AddWebSurface(node, "Keys", Keyboard::kSize);
    surface.resolution = kResolution;
    surface.dragMode = DragMode::Disabled;
    surface.hoveringEnabled = false;
    // Set while the component is being added, since `OnStart` throws without a surface.
    return node.Add<Keyboard>([&](Keyboard& keyboard) { keyboard._surface = surface; });
}

}  // namespace atrium::browser
