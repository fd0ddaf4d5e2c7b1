#pragma once

#include <stack>

#include "people/voice/speech/TextObjects.h"
#include "platform/base/Event.h"

namespace atrium::voice {

class TextPage;

/// An edit that can be undone.
class ICommand {
public:
    virtual ~ICommand() = default;
    virtual void Execute() = 0;
    virtual void UnExecute() = 0;
};

/// Lines of text and a preview line below them, with undo and redo. Blocks are told apart by identity.
class TextPage {
public:
    TextPage();

    /// Each change, with the page's text.
    Event<const std::string&> PageChangedCallback;

    /// Each block followed by a line feed, then the preview.
    std::string GetPageAsString() const;
    TextBlock GetLastTextBlock() const;
    const std::vector<TextBlock>& Blocks() const { return _textBlocks; }

    void AddTextBlock(TextBlock block);
    void RemoveTextBlock(const TextBlock& block);
    /// The block itself becomes the preview.
    void AddTextPreview(TextBlock block);
    void RemoveTextPreview();
    /// Not a command: undo and redo stay as they were.
    void ClearPage();
    /// The block's last character goes; a block left empty is deleted by a command of its own.
    void RemoveCharFromTextBlock(const TextBlock& block);
    void AddCharToTextBlock(const TextBlock& block, char16_t character);

    void DoCommand(std::shared_ptr<ICommand> command);
    void Undo();
    void Redo();
    size_t UndoCount() const { return _undoCommands.size(); }
    size_t RedoCount() const { return _redoCommands.size(); }

private:
    void _report();

    std::vector<TextBlock> _textBlocks;
    TextBlock _textPreview;
    std::stack<std::shared_ptr<ICommand>> _undoCommands;
    std::stack<std::shared_ptr<ICommand>> _redoCommands;
};

class WriteCommand final : public ICommand {
public:
    WriteCommand(TextPage& page, TextBlock block) : _page(page), _block(std::move(block)) {}
    void Execute() override { _page.AddTextBlock(_block); }
    void UnExecute() override { _page.RemoveTextBlock(_block); }

private:
    TextPage& _page;
    TextBlock _block;
};

class DeleteCommand final : public ICommand {
public:
    DeleteCommand(TextPage& page, TextBlock block) : _page(page), _block(std::move(block)) {}
    void Execute() override { _page.RemoveTextBlock(_block); }
    /// The block comes back at the end of the page.
    void UnExecute() override { _page.AddTextBlock(_block); }

private:
    TextPage& _page;
    TextBlock _block;
};

class WriteSingleCharacterCommand final : public ICommand {
public:
    WriteSingleCharacterCommand(TextPage& page, TextBlock block, char16_t character)
        : _page(page), _block(std::move(block)), _writeChar(character) {}
    void Execute() override;
    void UnExecute() override;

private:
    TextPage& _page;
    TextBlock _block;
    char16_t _writeChar;
};

class DeleteSingleCharacterCommand final : public ICommand {
public:
    DeleteSingleCharacterCommand(TextPage& page, TextBlock block) : _page(page), _block(std::move(block)) {}
    void Execute() override;
    void UnExecute() override;

private:
    TextPage& _page;
    TextBlock _block;
    char16_t _deletedChar = 0;
};

}  // namespace atrium::voice
