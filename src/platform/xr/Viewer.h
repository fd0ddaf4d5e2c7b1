#pragma once

#include <memory>
#include <string>

#include "platform/base/Object.h"

namespace atrium::xr {

/// The app's way to the user: a headset when there is an OpenXR runtime, and a desktop window otherwise.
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

    /// Opens the window and plugs a headset into the current app. Throws when there is no way to show anything.
    explicit Viewer(Options options);
    ~Viewer() override;

    bool IsDesktop() const;
    /// Waits for the display, feeds `Input`, steps the app and presents its picture. Closing the window asks to quit.
    void RunFrame();

private:
    struct Parts;
    std::unique_ptr<Parts> _parts;
};

}  // namespace atrium::xr
