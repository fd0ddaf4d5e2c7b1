#pragma once

#include <memory>

#include "platform/base/Event.h"
#include "platform/graphics/InputEvent.h"

namespace atrium::graphics {

struct WindowOptions {
    std::string title;
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    bool verticalSync = true;
};

/// The current app's window on the desktop: `Provide(std::make_shared<Window>(options))`. It raises its events in
/// `Phase::Input`, tells the app of focus and of a request to close, and shows the cameras in `Phase::Render`.
class Window : public Object {
public:
    /// Throws `GraphicsError` when there is no display.
    explicit Window(const WindowOptions& options);
    ~Window() override;

    Event<const InputEvent&> OnInput;

    /// Hides and holds the pointer, so that only its moves count.
    void SetRelativeMouse(bool relative);
    void SetCursorVisible(bool visible);
    void SetTitle(const std::string& title);
    void SetSize(int width, int height);
    void SetFullScreen(bool fullScreen);
    void SetVerticalSync(bool enabled);
    std::string Clipboard() const;
    void SetClipboard(const std::string& text);

private:
    struct Native;

    void _poll();
    void _present();

    std::unique_ptr<Native> _native;
};

}  // namespace atrium::graphics
