/*
 * Keeps the page that typed text goes into and mirrors its last line on the address field. Edits
 * go through the page, whose callback leads back to TextPageChanged; an edit made directly on a
 * block's text has to be announced instead. The public page methods create the page on demand, so
 * they work before OnCreate too.
 */
#include "tools/drawing/keyboard/VrKeyboardTarget.h"

#include "people/voice/input/InputManager.h"
#include "people/voice/input/TextPage.h"
#include "platform/base/Text.h"
#include "platform/graphics/TextRenderer.h"

namespace atrium::drawing {

void VrKeyboardTarget::OnCreate() {
    _ensurePage();
    if (!addressLine) {
        if (const Ref<scene::Node> line = GetNode().FindDeep("AddressLine"))
            addressLine = line->Get<graphics::TextRenderer>();
    }
}

void VrKeyboardTarget::_ensurePage() {
    // The early return keeps the blocks typed so far and makes sure the callback is added only
    // once per page.
    if (textPage) return;
    textPage = std::make_shared<voice::TextPage>();
    textPage->PageChangedCallback.Add(this, &VrKeyboardTarget::TextPageChanged);
}

void VrKeyboardTarget::TextPageChanged(const std::string& text) {
    // The page ends each block with a line feed: the field shows the last line.
    std::string_view shown = text;
    while (!shown.empty() && shown.back() == '\n') shown.remove_suffix(1);
    // From "one", feed, "two", feed, the loop drops the last feed and this cut leaves "two". Text
    // without a feed stays whole, and text of feeds alone empties the field.
    if (const size_t feed = shown.rfind('\n'); feed != std::string_view::npos) shown.remove_prefix(feed + 1);
    if (addressLine) addressLine->text = std::string(shown);
}

void VrKeyboardTarget::StartTyping() {
    // Without an input manager the call does nothing.
    if (const Ref<voice::InputManager>& input = voice::InputManager::Instance()) input->StartTyping(this);
}

void VrKeyboardTarget::StopTyping() {
    if (const Ref<voice::InputManager>& input = voice::InputManager::Instance()) input->StopTyping(this);
}

// The page, as the web views' binding writes the address line into it.

voice::TextBlock VrKeyboardTarget::_blockOf(const std::string& text) const {
    for (const voice::TextBlock& block : textPage->Blocks()) {
        // Compares addresses, not contents, so blocks with equal text stay distinct. The caller
        // must pass the very string GetLastTextBlock points to; a copy matches no block, and the
        // edit is dropped.
        if (&block->Text == &text) return block;
    }
    return nullptr;
}

void VrKeyboardTarget::ClearPage() {
    _ensurePage();
    textPage->ClearPage();
}

void VrKeyboardTarget::AddTextBlock() {
    _ensurePage();
    textPage->AddTextBlock(std::make_shared<voice::TextObject>());
}

std::string* VrKeyboardTarget::GetLastTextBlock() {
    _ensurePage();
    const voice::TextBlock last = textPage->GetLastTextBlock();
    // Points into the block itself, so it is good only while that block lives; null when the page
    // has no block.
    return last ? &last->Text : nullptr;
}

void VrKeyboardTarget::AddCharToTextBlock(std::string& block, const std::string& character) {
    _ensurePage();
    const voice::TextBlock found = _blockOf(block);
    if (!found) return;
    const std::u16string units = ToUtf16(character);
    // "é" as one code point is a single UTF-16 unit and takes this way; an emoji such as U+1F600
    // is two and falls through.
    if (units.size() == 1) return textPage->AddCharToTextBlock(found, units.front());
    // A character beyond one unit goes in whole.
    found->Text += character;
    // The text was changed behind the page's back, so the field is refreshed here.
    AnnouncePageChanged();
}

void VrKeyboardTarget::RemoveCharFromTextBlock(std::string& block) {
    _ensurePage();
    if (const voice::TextBlock found = _blockOf(block)) textPage->RemoveCharFromTextBlock(found);
}

void VrKeyboardTarget::AnnouncePageChanged() {
    _ensurePage();
    TextPageChanged(textPage->GetPageAsString());
}

void VrKeyboardTarget::ListFields(Fields& fields) {
    ATRIUM_FIELDS(addressLine);
}

}  // namespace atrium::drawing
