/*
 * Keeps a page of UTF-8 text as shared blocks plus a preview line, and makes edits on it
 * reversible. A command run through DoCommand calls back into the page, which changes the text and
 * hands the whole page to its subscribers. Undo and Redo move commands between two stacks. Blocks
 * are shared with the commands, so a deleted block lives on in its command and can come back.
 */
#include "people/voice/input/TextPage.h"

#include <algorithm>

namespace atrium::voice {

namespace {

/// Where the last character of UTF-8 text starts.
size_t LastCharStart(const std::string& text) {
    // Steps back over continuation bytes, which have the form 10xxxxxx, to the byte that begins
    // the character. For the bytes 61 C3 A9 it passes A9 and returns 1; empty text gives 0.
    size_t at = text.size();
    while (at > 0) {
        --at;
        if ((uint8_t(text[at]) & 0xc0) != 0x80) break;
    }
    return at;
}

char16_t LastChar(const std::string& text) {
    if (text.empty()) return 0;
    const size_t at = LastCharStart(text);
    const auto first = uint8_t(text[at]);
    const size_t length = text.size() - at;
    if (first < 0x80 || length < 2) return char16_t(first);
    // The first byte's marker bits are masked off by length, then each further byte adds six bits:
    // C3 A9 gives 3 << 6 | 0x29, which is 0xE9. A code above 0xFFFF doesn't fit one char16_t and
    // becomes U+FFFD.
    uint32_t code = first & (length == 2 ? 0x1f : length == 3 ? 0x0f : 0x07);
    for (size_t i = at + 1; i < text.size(); ++i) code = code << 6 | (uint8_t(text[i]) & 0x3f);
    return code > 0xffff ? char16_t(0xfffd) : char16_t(code);
}

void AppendChar(std::string& text, char16_t character) {
    const auto code = uint32_t(character);
    if (code < 0x80) {
        text += char(code);
    } else if (code < 0x800) {
        text += char(0xc0 | code >> 6);
        text += char(0x80 | (code & 0x3f));
    } else {
        text += char(0xe0 | code >> 12);
        text += char(0x80 | (code >> 6 & 0x3f));
        text += char(0x80 | (code & 0x3f));
    }
}

}  // namespace

TextPage::TextPage() : _textPreview(std::make_shared<TextObject>()) {}

std::string TextPage::GetPageAsString() const {
    std::string text;
    for (const TextBlock& block : _textBlocks) text += block->Text + "\n";
    return text + _textPreview->Text;
}

TextBlock TextPage::GetLastTextBlock() const {
    return _textBlocks.empty() ? TextBlock() : _textBlocks.back();
}

void TextPage::_report() {
    // The text is put together only when someone listens.
    if (PageChangedCallback.HasSubscribers()) PageChangedCallback(GetPageAsString());
}

void TextPage::AddTextBlock(TextBlock block) {
    if (!block) return;
    _textBlocks.push_back(std::move(block));
    _report();
}

void TextPage::RemoveTextBlock(const TextBlock& block) {
    if (auto found = std::ranges::find(_textBlocks, block); found != _textBlocks.end()) _textBlocks.erase(found);
    _report();
}

void TextPage::AddTextPreview(TextBlock block) {
    if (!block) return;
    _textPreview = std::move(block);
    _report();
}

void TextPage::RemoveTextPreview() {
    _textPreview->Text.clear();
    _report();
}

void TextPage::ClearPage() {
    _textBlocks = {};
    _textPreview->Text.clear();
    _report();
}

void TextPage::RemoveCharFromTextBlock(const TextBlock& block) {
    if (!block) return;
    if (!block->Text.empty()) block->Text.erase(LastCharStart(block->Text));
    _report();
    if (block->Text.empty()) DoCommand(std::make_shared<DeleteCommand>(*this, block));
}

void TextPage::AddCharToTextBlock(const TextBlock& block, char16_t character) {
    if (!block) return;
    AppendChar(block->Text, character);
    _report();
}

void TextPage::DoCommand(std::shared_ptr<ICommand> command) {
    // Execute comes before the push, so a command issued while it runs, such as the DeleteCommand
    // for an emptied block, lies below it on the undo stack.
    command->Execute();
    _undoCommands.push(std::move(command));
    _redoCommands = {};
}

void TextPage::Undo() {
    if (_undoCommands.empty()) return;
    std::shared_ptr<ICommand> command = _undoCommands.top();
    _undoCommands.pop();
    command->UnExecute();
    _redoCommands.push(std::move(command));
}

void TextPage::Redo() {
    if (_redoCommands.empty()) return;
    std::shared_ptr<ICommand> command = _redoCommands.top();
    _redoCommands.pop();
    command->Execute();
    _undoCommands.push(std::move(command));
}

void WriteSingleCharacterCommand::Execute() {
    _page.AddCharToTextBlock(_block, _writeChar);
}

void WriteSingleCharacterCommand::UnExecute() {
    // Read before the removal, which destroys it; a redo then writes this character again.
    _writeChar = LastChar(_block->Text);
    _page.RemoveCharFromTextBlock(_block);
}

void DeleteSingleCharacterCommand::Execute() {
    _deletedChar = LastChar(_block->Text);
    _page.RemoveCharFromTextBlock(_block);
}

void DeleteSingleCharacterCommand::UnExecute() {
    _page.AddCharToTextBlock(_block, _deletedChar);
}

}  // namespace atrium::voice
