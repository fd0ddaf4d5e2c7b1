/*
 * Chooses between a real headset and a simulated desktop one, makes the window, and drives the app
 * frame by frame. Window events arrive in `_feed`, where the canvas gets them first and `Input`
 * receives what is left, with keys translated through the table of runs. `RunFrame` adds its own
 * delay when no headset sets the pace, then steps the app and passes a change of mouse capture on
 * to the window.
 */
#include "platform/xr/Viewer.h"

#include <thread>

#include "platform/base/App.h"
#include "platform/canvas/Pointer.h"
#include "platform/canvas/TextInput.h"
#include "platform/graphics/Rendering.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/Window.h"
#include "platform/xr/Input.h"
#include "platform/xr/OpenXrHeadset.h"
#include "platform/xr/SimulatedHeadset.h"
#include "platform/xr/Tracking.h"

namespace atrium::xr {
namespace {

/// Keeps the loop from spinning where nothing else paces it: without vertical sync, or while a headset sleeps.
constexpr std::chrono::microseconds kShortestFrame{1'000'000 / 144};
constexpr int kMirrorWidth = 640, kMirrorHeight = 360;

/// Keys that follow each other in both numberings.
struct KeyRun {
    graphics::Key first;
    Key to;
    // A lone key is a run of one.
    int count = 1;
};
using Place = graphics::Key;
// clang-format off
constexpr KeyRun kKeyRuns[] = {
    {Place::A, Key::A, 26}, {Place::Digit1, Key::Digit1, 9}, {Place::Digit0, Key::Digit0}, {Place::F1, Key::F1, 12},
    {Place::Keypad1, Key::Keypad1, 9}, {Place::Keypad0, Key::Keypad0}, {Place::KeypadPeriod, Key::KeypadPeriod},
    {Place::KeypadDivide, Key::KeypadDivide, 5},
    {Place::Return, Key::Return}, {Place::Escape, Key::Escape}, {Place::Backspace, Key::Backspace},
    {Place::Tab, Key::Tab}, {Place::Space, Key::Space}, {Place::Minus, Key::Minus}, {Place::Equals, Key::Equals},
    {Place::LeftBracket, Key::LeftBracket}, {Place::RightBracket, Key::RightBracket},
    {Place::Backslash, Key::Backslash}, {Place::Semicolon, Key::Semicolon}, {Place::Quote, Key::Quote},
    {Place::BackQuote, Key::BackQuote}, {Place::Comma, Key::Comma}, {Place::Period, Key::Period, 2},
    {Place::Insert, Key::Insert, 2}, {Place::PageUp, Key::PageUp}, {Place::PageDown, Key::PageDown},
    {Place::Delete, Key::Delete}, {Place::End, Key::End},
    {Place::Right, Key::RightArrow, 2}, {Place::Down, Key::DownArrow}, {Place::Up, Key::UpArrow},
    {Place::LeftControl, Key::LeftControl}, {Place::LeftShift, Key::LeftShift}, {Place::LeftAlt, Key::LeftAlt},
    {Place::RightControl, Key::RightControl}, {Place::RightShift, Key::RightShift}, {Place::RightAlt, Key::RightAlt},
};
// clang-format on

Key KeyAt(Place place) {
    // F3 lies 2 after F1, so it becomes 282 + 2 = 284, which is `Key::F3`. A key before a run
    // gives a negative offset, and one in no run gives `None`.
    for (const KeyRun& run : kKeyRuns) {
        int offset = int(place) - int(run.first);
        if (offset >= 0 && offset < run.count) return Key(int(run.to) + offset);
    }
    return Key::None;
}

std::shared_ptr<SimulatedHeadset> MakeDesktop(const Viewer::Options& options) {
    DeviceFacts facts = DeviceProfile("Desktop");
    FillHostFacts(facts);
    facts.screenWidth = facts.eyeWidth = options.width;
    facts.screenHeight = facts.eyeHeight = options.height;
    auto desktop = std::make_shared<SimulatedHeadset>(std::move(facts));
    desktop->battery = ReadHostBattery();
    return desktop;
}

}  // namespace

Viewer::Viewer(const Options& options) {
    // The window comes first: the GL context is made for it, and its events must reach `Input` before that is read.
    std::exception_ptr noWindow;
    try {
        auto window =
            std::make_shared<graphics::Window>(graphics::WindowOptions{options.title, options.width, options.height});
        window->OnInput.Add(this, &Viewer::_feed);
        // Taken before the pointer is moved away below.
        _window = *window;
        Provide(std::move(window));
    } catch (const graphics::GraphicsError&) {
        // Kept for later, since a headset can do without a window. It is thrown again if the
        // desktop turns out to be needed.
        noWindow = std::current_exception();
    }

    // With `forceDesktop` set, `Start` is not called, so no OpenXR session is made.
    if (auto headset = std::make_shared<OpenXrHeadset>(); !options.forceDesktop && headset->Start()) {
        _headset = *headset;
        PlugIn(std::move(headset));
        // The headset's own wait sets the pace; waiting for the monitor as well could hold its
        // frames back.
        if (_window) _window->SetVerticalSync(false);
        if (_window) _window->SetSize(kMirrorWidth, kMirrorHeight);
    } else {
        if (noWindow) std::rethrow_exception(noWindow);
        PlugIn(MakeDesktop(options));
    }
    Input::Current().FeedMouse(graphics::Screen::Current().Size() / 2.f);
}

void Viewer::RunFrame() {
    if (!_headset || !_headset->PacesFrames()) std::this_thread::sleep_until(_nextFrame);
    // Counted from the start of the frame, so its work is part of the 6944 microseconds: after
    // 5000 of work, about 1944 are slept. A late frame builds up no debt, and the first one does
    // not wait, as the deadline starts at the clock's zero.
    _nextFrame = std::chrono::steady_clock::now() + kShortestFrame;
    App::Current().Step();

    bool captures = Input::Current().capturesMouse;
    // Looked at after the step, in which the app may have changed it. The exchange stores the new
    // value and tells whether it differs, so the window is called on a change and not in each
    // frame.
    if (_window && captures != std::exchange(_capturesMouse, captures)) _window->SetRelativeMouse(captures);
}

void Viewer::_feed(const graphics::InputEvent& event) {
    using enum graphics::InputEvent::Kind;
    Input& input = Input::Current();
    // What a screen canvas or a text field uses is theirs alone; moves and releases must still get through.
    bool isUsed = canvas::CanvasInput::Current().Handle(event);
    bool isForField = canvas::CanvasInput::Current().Selected().As<canvas::TextInput>() && event.kind == KeyDown;
    // Releases pass even when used, or a key held down before a field was selected would stay down
    // in `Input`. Losing the focus passes for the same reason.
    if ((isUsed || isForField) && event.kind != MouseMove && event.kind != MouseUp && event.kind != KeyUp &&
        event.kind != FocusLost)
        return;

    switch (event.kind) {
        case KeyDown:
            // These keys are fed as characters too. Holding one repeats the character, while the
            // key itself goes down once.
            if (event.key == Place::Backspace) input.FeedText("\b");
            if (event.key == Place::Return || event.key == Place::KeypadEnter) input.FeedText("\n");
            if (!event.isRepeat) input.FeedKey(KeyAt(event.key), true);
            break;
        case KeyUp: input.FeedKey(KeyAt(event.key), false); break;
        case Text: input.FeedText(event.text); break;
        // While the mouse is captured the pointer stays where it is, and the movement alone
        // counts.
        case MouseMove: input.FeedMouse(_capturesMouse ? input.MousePosition() : event.position, event.delta); break;
        case MouseDown:
        // The button's number is used as it stands, so it must follow `MouseButton`: 0 left, 1
        // right, 2 middle.
        case MouseUp: input.FeedButton(MouseButton(event.button), event.kind == MouseDown); break;
        case Wheel: input.FeedWheel(event.delta.y); break;
        // Releases made while another window has the focus may not arrive here, so everything is
        // let go now.
        case FocusLost: input.ReleaseAll(); break;
        case FocusGained:
        case Close: break;
    }
}

}  // namespace atrium::xr
