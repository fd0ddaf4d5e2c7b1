/*
 * Connects the buttons and text field of a note panel to the input router. A press on the start,
 * stop or key button only sends a request to InputManager; the lamps, the stop button and
 * `_isTyping` change when the On... methods report what happened. Text takes another way: the text
 * page calls TextPageChanged, which writes the new text into the field. Children are found by node
 * name, so the names built by AddSpeechInputSample have to match those in OnStart.
 */
#include "people/voice/samples/StickyNoteSpeechInput.h"

#include "foundation/session/SessionManager.h"
#include "platform/canvas/Build.h"

namespace atrium::voice {

using session::SessionManager;

namespace {

constexpr Color kGreen{0, 1, 0, 1}, kWhite{1, 1, 1, 1};

void Debug(std::string_view line) {
    if (SessionManager::IsDebug()) Log::Info("StickyNoteSpeechInput: {}", line);
}

}  // namespace

void StickyNoteSpeechInput::OnStart() {
    _inputManager = InputManager::Instance();
    textPage = std::make_shared<TextPage>();
    // Subscribed before the buttons are bound, so that edits made through them show in the field.
    textPage->PageChangedCallback.Add(this, &StickyNoteSpeechInput::TextPageChanged);
    for (const Ref<canvas::Text>& text : GetNode().GetAllInChildren<canvas::Text>(scene::Search::All)) {
        if (text->GetNode().name == "TextField") _textField = text;
    }
    for (const Ref<canvas::Button>& button : GetNode().GetAllInChildren<canvas::Button>(scene::Search::All)) {
        const std::string& name = button->GetNode().name;
        // Keeps the button and connects its click in one step. Clear, Delete, Undo and Redo come
        // from TextInputTarget; their pointers convert to pointers to members of this class.
        auto bind = [&](Ref<canvas::Button>& slot, void (StickyNoteSpeechInput::*method)()) {
            slot = button;
            button->OnClick.Add(this, method);
        };
        if (name == "Start") bind(_buttonStart, &StickyNoteSpeechInput::StartRecording);
        if (name == "Stop") bind(_buttonStop, &StickyNoteSpeechInput::StopRecording);
        if (name == "Clear") bind(_buttonClear, &TextInputTarget::Clear);
        if (name == "Delete") bind(_buttonDelete, &TextInputTarget::Delete);
        if (name == "Undo") bind(_buttonUndo, &TextInputTarget::Undo);
        if (name == "Redo") bind(_buttonRedo, &TextInputTarget::Redo);
        if (name == "Key") bind(_buttonKeyEdit, &StickyNoteSpeechInput::_onKey);
    }
    auto markOf = [](const Ref<canvas::Button>& button) {
        // The lamp is the image on a child named "Mark"; a button without that child uses its own
        // background, and a missing button gives an empty reference, which the colour changes test
        // for.
        Ref<scene::Node> mark = button ? button->GetNode().Find("Mark") : Ref<scene::Node>();
        return mark ? mark->Get<canvas::Image>() : button ? button->background : Ref<canvas::Image>();
    };
    _buttonStartImage = markOf(_buttonStart);
    _buttonEditImage = markOf(_buttonKeyEdit);
    // Stays off until OnRecordingStarted, as there is nothing to stop yet.
    if (_buttonStop) _buttonStop->interactable = false;
}

void StickyNoteSpeechInput::_onKey() {
    // `_isTyping` follows the router's reports, not the click: if a start is not granted, the next
    // press asks to start again.
    _isTyping ? StopTyping() : StartTyping();
}

void StickyNoteSpeechInput::StartTyping() {
    // The manager may not have existed when OnStart kept it, so the instance is asked again here
    // and in the three methods below. Without either, the request is dropped.
    if (auto router = _inputManager ? _inputManager : InputManager::Instance()) router->StartTyping(this);
}

void StickyNoteSpeechInput::StopTyping() {
    if (auto router = _inputManager ? _inputManager : InputManager::Instance()) router->StopTyping(this);
}

void StickyNoteSpeechInput::StartRecording() {
    if (auto router = _inputManager ? _inputManager : InputManager::Instance()) router->StartSpeechText(this);
}

void StickyNoteSpeechInput::StopRecording() {
    if (auto router = _inputManager ? _inputManager : InputManager::Instance()) router->StopSpeechText(this);
}

void StickyNoteSpeechInput::OnTypingStarted() {
    _isTyping = true;
    if (_buttonEditImage) _buttonEditImage->color = kGreen;
}

void StickyNoteSpeechInput::OnTypingStopped() {
    _isTyping = false;
    if (_buttonEditImage) _buttonEditImage->color = kWhite;
}

void StickyNoteSpeechInput::OnRecordingStarted() {
    Debug("Recording Started");
    if (_buttonStartImage) _buttonStartImage->color = kGreen;
    if (_buttonStop) _buttonStop->interactable = true;
}

void StickyNoteSpeechInput::OnRecordingStopped() {
    Debug("Recording Stopped");
    if (_buttonStartImage) _buttonStartImage->color = kWhite;
    if (_buttonStop) _buttonStop->interactable = false;
}

void StickyNoteSpeechInput::OnError(const std::string& message) {
    // Logged even outside debug mode. The lamp and the stop button stay as they are until
    // OnRecordingStopped.
    Log::Info("OnError: {}", message);
}

void StickyNoteSpeechInput::TextPageChanged(const std::string& text) {
    if (_textField) _textField->SetText(text);
}

scene::Node& AddSpeechInputSample(scene::Node& parent, std::string name, Vec3 position) {
    using canvas::Place;
    scene::Node& root = canvas::AddCanvas(parent, std::move(name), {560, 420}, position).GetNode();
    scene::Node& card = canvas::AddCard(root).GetNode();
    canvas::AddText(card, "Title", "Speech input", Place::Top(16, 28, 20), canvas::kHeading);
    canvas::AddCard(card, "Field", Place::Fill(20, 56, 20, 124), graphics::theme::kWell);
    canvas::AddText(
        card, "TextField", "", Place::Fill(32, 64, 32, 132),
        {.size = 18, .verticalAlign = graphics::VerticalAlign::Top, .overflow = graphics::Overflow::Truncate});
    const char* names[] = {"Start", "Stop", "Clear", "Delete", "Undo", "Redo", "Key"};
    for (int i = 0; i < 7; ++i) {
        // Four buttons in the first row, three in the second: "Undo" has i = 5, so x = -195 + 1 *
        // 130 = -65 and y = -170. Steps of 130 leave gaps of 10 between buttons 120 wide. The lamp
        // test below goes by position, so reordering the names means changing 0 and 6 too.
        const float x = -195 + float(i % 4) * 130, y = i < 4 ? -122 : -170;
        auto& button = canvas::AddButton(card, names[i], names[i], Place::At({x, y}, {120, 40}));
        // The lamps of the start and key buttons: green while recording or typing.
        if (i == 0 || i == 6)
            canvas::AddImage(button.GetNode(), "Mark", Place::Pinned({0, 0.5f}, {14, 0}, {10, 10}), kWhite, 5);
    }
    // Added after the children, which OnStart looks for by name.
    card.Add<StickyNoteSpeechInput>();
    return root;
}

}  // namespace atrium::voice
