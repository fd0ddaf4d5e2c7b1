#pragma once

#include "platform/canvas/Control.h"
#include "platform/canvas/Text.h"

namespace atrium::canvas {

enum class InputKind { Any, Password, Integer, Decimal };

/// One line of text that can be edited while it is selected.
class TextInput final : public Control {
public:
    Event<const std::string&> OnValueChanged;
    /// On Return.
    Event<const std::string&> OnSubmit;
    /// When it loses the keyboard, which Return causes too.
    Event<const std::string&> OnEndEdit;

    InputKind kind = InputKind::Any;
    /// Of what is typed; 0 for none.
    int characterLimit = 0;
    Ref<Text> display;
    Ref<Text> placeholder;
    Ref<Image> caret;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text, Notify notify = Notify::Yes);
    /// Inserts at the caret, as far as the kind and the limit allow.
    void Type(std::string_view typed);

    void OnPointerDown(const PointerEvent& event) override;
    void Arrange() override;
    void ListFields(Fields& fields) override;

private:
    void OnSelected(bool selected) override;
    bool OnKeyboard(const graphics::InputEvent& event) override;
    bool _allows(char32_t character, const std::u32string& text, int place) const;
    void _erase(int place);
    void _submit();
    void _moveCaret(int place);
    void _change(std::string text, int caretPlace, Notify notify = Notify::Yes);

    std::string _text;
    int _caretPlace = 0;
    double _caretMovedAt = 0;
};

}  // namespace atrium::canvas
