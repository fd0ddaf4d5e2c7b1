#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/base/Ref.h"

namespace atrium::graphics {
class Window;
struct InputEvent;
}  // namespace atrium::graphics

namespace atrium::xr {

class OpenXrHeadset;

/// The app's way to the user: a headset when there is an OpenXR runtime, and a desktop window otherwise.
/// It provides the ports `IHeadset` and `graphics::Window`; beside a headset, the window is a small mirror.
///
///     App app(options);
///     xr::Viewer viewer({.title = "Atrium"});
///     ...                                         // register, and load the first scene
///     while (!app.HasQuit()) viewer.RunFrame();
class Viewer : public Object {
public:
    struct Options {
        std::string title;
        int width = 1280, height = 720;
        /// Does not look for a headset.
        bool forceDesktop = false;
    };

    /// For the current app. Throws when there is neither a display nor a headset.
    explicit Viewer(const Options& options);

    bool IsDesktop() const { return !_headset; }
    /// Steps the app at the display's pace: that reads the input, and presents the picture.
    void RunFrame();

private:
    void _feed(const graphics::InputEvent& event);

    Ref<graphics::Window> _window;
    Ref<OpenXrHeadset> _headset;
    bool _capturesMouse = false;
    std::chrono::steady_clock::time_point _nextFrame;
};

}  // namespace atrium::xr
