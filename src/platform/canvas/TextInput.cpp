/*
 * Edits a line of text and shows it with a caret. The caret's place counts code points, not bytes.
 * Typing, erasing and `SetText` all end in `_change`, which stores the text, moves the caret,
 * arranges the display and then notifies. Losing the selection raises `OnEndEdit`.
 */
#include "platform/canvas/TextInput.h"

#include "platform/base/Text.h"
#include "platform/canvas/Pointer.h"

namespace atrium::canvas {
namespace {

constexpr float kBlinkSeconds = 1;
constexpr float kCaretWidth = 1.5f;

}  // namespace

void TextInput::SetText(std::string text, Notify notify) {
    // The caret goes to the end, as `_moveCaret` clamps this to the text's length. `_allows` is
    // not asked here.
    if (text != _text) _change(std::move(text), std::numeric_limits<int>::max(), notify);
}

void TextInput::Type(std::string_view typed) {
    std::u32string text = ToCodePoints(_text);
    int place = _caretPlace;
    for (char32_t character : ToCodePoints(typed)) {
        // Refused characters are skipped one by one: "1a2" typed into an integer leaves "12".
        if (_allows(character, text, place)) text.insert(size_t(place++), 1, character);
    }
    if (place != _caretPlace) _change(FromCodePoints(text), place);
}

bool TextInput::_allows(char32_t character, const std::u32string& text, int place) const {
    if (character < U' ' || (characterLimit > 0 && std::ssize(text) >= characterLimit)) return false;
    if (kind != InputKind::Integer && kind != InputKind::Decimal) return true;
    // Nothing may go before a minus sign: in "-5" a digit fits at place 1, but not at 0.
    if (place == 0 && text.starts_with(U'-')) return false;
    if (character == U'-') return place == 0;
    if (character == U'.') return kind == InputKind::Decimal && text.find(U'.') == std::u32string::npos;
    return character >= U'0' && character <= U'9';
}

void TextInput::_erase(int place) {
    std::u32string text = ToCodePoints(_text);
    // Backspace at the start asks for -1 and Delete at the end for the length; both do nothing.
    if (place >= 0 && place < std::ssize(text)) _change(FromCodePoints(text.erase(place, 1)), place);
}

void TextInput::_moveCaret(int place) {
    _caretPlace = std::clamp(place, 0, int(CharacterCount(_text)));
    // Restarts the blink, so the caret is visible right after each move.
    _caretMovedAt = Time::UnscaledNow();
}

void TextInput::_change(std::string text, int caretPlace, Notify notify) {
    _text = std::move(text);
    // Needs the new text, whose length limits the caret.
    _moveCaret(caretPlace);
    Arrange();
    // Passes a copy, as a handler may set the text again.
    if (notify == Notify::Yes) OnValueChanged(std::string(_text));
}

void TextInput::OnPointerDown(const PointerEvent& event) {
    Control::OnPointerDown(event);
    if (!display) return;
    display->FitBox();
    // Comes after the base call, because being selected would send the caret to the end.
    _moveCaret(display->Layout().CharacterAt(display->GetNode().PointToLocal(event.worldPosition)));
}

void TextInput::OnSelected(bool selected) {
    _moveCaret(std::numeric_limits<int>::max());
    if (!selected) OnEndEdit(std::string(_text));
}

bool TextInput::OnKeyboard(const graphics::InputEvent& event) {
    using graphics::Key;
    if (event.kind == graphics::InputEvent::Kind::Text) Type(event.text);
    switch (event.key) {
        case Key::Backspace: _erase(_caretPlace - 1); break;
        case Key::Delete: _erase(_caretPlace); break;
        case Key::Left: _moveCaret(_caretPlace - 1); break;
        case Key::Right: _moveCaret(_caretPlace + 1); break;
        case Key::Home: _moveCaret(0); break;
        case Key::End: _moveCaret(std::numeric_limits<int>::max()); break;
        case Key::Escape: CanvasInput::Current().Select(nullptr); break;
        // Forms move on by these two, so they are left for others to see.
        case Key::Tab: return false;
        case Key::Return:
        case Key::KeypadEnter: _submit(); return false;
        default: break;
    }
    return true;
}

void TextInput::_submit() {
    Ref<TextInput> self = this;
    CanvasInput::Current().Select(nullptr);
    // `OnEndEdit` has come first, through the deselection, and its handlers may have removed this
    // control.
    if (self) OnSubmit(std::string(_text));
}

void TextInput::Arrange() {
    Control::Arrange();
    if (placeholder) placeholder->SetEnabled(_text.empty());
    if (!display) return;
    // One dot for each code point, so the caret's place holds for the dots as well.
    display->text = kind == InputKind::Password ? FromCodePoints(std::u32string(CharacterCount(_text), U'•')) : _text;
    if (caret)
        caret->SetEnabled(IsSelected() && Repeat(float(Time::UnscaledNow() - _caretMovedAt), kBlinkSeconds) < 0.6f);
    if (!IsSelected()) return display->GetRect().SetAnchoredPosition({});

    // The line slides so that the caret stays in view.
    display->FitBox();
    Rect spot = display->Layout().CaretAt(_caretPlace), view = display->GetRect().LocalRect();
    // In a view from 0 to 100 with the caret at 130, the slide must lie between -130 and -31.5;
    // coming from 0 it stops at -31.5. The `max` keeps the upper bound from falling below the
    // lower, which `std::clamp` requires.
    float slide = std::clamp(display->GetRect().AnchoredPosition().x, view.x - spot.x,
                             view.x - spot.x + std::max(0.f, view.width - kCaretWidth));
    // Never above 0, so no gap opens before the start of the line.
    display->GetRect().SetAnchoredPosition({std::min(slide, 0.f), 0});
    if (caret) caret->GetRect().SetPlace(Place::At({spot.x + kCaretWidth / 2, 0}, {kCaretWidth, spot.height}));
}

void TextInput::ListFields(Fields& fields) {
    Control::ListFields(fields);
    ATRIUM_FIELDS(kind, characterLimit, display, placeholder, caret);
    fields("text", _text);
}

}  // namespace atrium::canvas
