/*
 * Opens an SDL window and ties it to the app's frame. In the input phase, SDL events are
 * translated and passed to `OnInput`; in the render phase, the screen is drawn into an off-screen
 * picture and then shown. A window that brought the process its GL context is drawn to directly,
 * and one opened later gets the picture copied through memory. Both phases use the size in
 * `Screen::Current()`, which polling refreshes.
 */
#include "platform/graphics/Window.h"

#include <SDL.h>

#include "platform/base/App.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/gl/Uploads.h"
#include "platform/graphics/gl/Views.h"

namespace atrium::graphics {
namespace {

constexpr std::string_view kPresentShader = "Hidden/Present";
constexpr float kMinRenderScale = 0.1f, kMaxRenderScale = 2;

SDL_Window* Open(const WindowOptions& options, Uint32 flags) {
    flags |= SDL_WINDOW_RESIZABLE | (options.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    return SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                            options.height, flags);
}

/// A window that brings the process its context; null when that cannot be had.
SDL_Window* OpenWithContext(const WindowOptions& options) {
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    for (auto channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) SDL_GL_SetAttribute(channel, 8);
    // The window's own buffer receives just the finished picture, which needs no depth test.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    // Never unloaded, so that the context outlives the window.
    if (SDL_GL_LoadLibrary(nullptr) != 0) return nullptr;
    SDL_Window* window = Open(options, SDL_WINDOW_OPENGL);
    // The exchange leaves `window` null, so the caller learns of the failure and opens a plain
    // window instead.
    if (window && !SDL_GL_CreateContext(window)) SDL_DestroyWindow(std::exchange(window, nullptr));
    if (window) gl::AdoptCurrentContext();
    return window;
}

std::optional<InputEvent> Translate(const SDL_Event& event, int height) {
    using enum InputEvent::Kind;
    // SDL counts y from the top and the app from the bottom: at a height of 1080, 0 becomes 1079.
    // Mouse movement is negated below for the same reason.
    auto at = [&](int x, int y) { return Vec2(x, height - 1 - y); };
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Scancodes are cast straight to `Key`, so the numbering of `Key` has to follow SDL's.
            if (int(event.key.keysym.scancode) >= kKeyCount) return {};
            return InputEvent{event.type == SDL_KEYDOWN ? KeyDown : KeyUp, Key(event.key.keysym.scancode),
                              event.key.repeat != 0};
        case SDL_TEXTINPUT: return InputEvent{.kind = Text, .text = event.text.text};
        case SDL_MOUSEMOTION:
            return InputEvent{.kind = MouseMove,
                              .position = at(event.motion.x, event.motion.y),
                              .delta = {event.motion.xrel, -event.motion.yrel}};
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // In the order of SDL's button numbers, which start at `SDL_BUTTON_LEFT`. Further
            // buttons, such as those on the side of a mouse, are dropped.
            constexpr MouseButton kButtons[] = {MouseButton::Left, MouseButton::Middle, MouseButton::Right};
            if (event.button.button < SDL_BUTTON_LEFT || event.button.button > SDL_BUTTON_RIGHT) return {};
            return InputEvent{.kind = event.type == SDL_MOUSEBUTTONDOWN ? MouseDown : MouseUp,
                              .button = kButtons[event.button.button - SDL_BUTTON_LEFT],
                              .position = at(event.button.x, event.button.y)};
        }
        case SDL_MOUSEWHEEL:
            // Not negated: SDL's wheel already counts scrolling away from the user as positive.
            return InputEvent{.kind = Wheel,
                              .position = at(event.wheel.mouseX, event.wheel.mouseY),
                              .delta = {event.wheel.preciseX, event.wheel.preciseY}};
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) return InputEvent{FocusGained};
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return InputEvent{FocusLost};
            return {};
        case SDL_QUIT: return InputEvent{Close};
        default: return {};
    }
}

/// For a window that came after the context, and so cannot be drawn to directly.
void ShowByCopy(SDL_Window* window, Image image) {
    // Row 0 of the image is the bottom one, while a surface starts at the top.
    image.FlipRows();
    // The surface borrows the image's memory, so it must be freed before `image` goes.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                                             image.width * 4, SDL_PIXELFORMAT_RGBA32);
    // Without this, the picture's alpha would blend it with what the window showed before.
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    // Fetched each time, since resizing the window invalidates its surface. The surface belongs to
    // the window and isn't freed here. The blit stretches the picture to fill it.
    if (SDL_Surface* surface = SDL_GetWindowSurface(window)) SDL_BlitScaled(source, nullptr, surface, nullptr);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(window);
}

}  // namespace

struct Window::Native {
    SDL_Window* window = nullptr;
    // Whether this window brought the context. It decides between swapping buffers and copying,
    // and whether vertical sync can be set.
    bool hasContext = false;
    std::shared_ptr<RenderTexture> picture;
    std::optional<Material> present;
};

Window::Window(const WindowOptions& options) : _native(std::make_unique<Native>()) {
    // Hints come before the video system starts, as some are read just then. The second keeps SDL
    // from backing window surfaces with a GPU context of its own; the last lets the click that
    // focuses the window also count as a click.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw GraphicsError(fmt::format("There is no display: {}", SDL_GetError()));
    // This driver starts without a display and shows nothing, so it counts as having none.
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen") throw GraphicsError("There is no display");
    if (!HasContext()) _native->window = OpenWithContext(options);
    _native->hasContext = _native->window != nullptr;
    // Reached when a context already exists or couldn't be made.
    if (!_native->window) _native->window = Open(options, 0);
    if (!_native->window) throw GraphicsError(fmt::format("Could not open a window: {}", SDL_GetError()));

    SetVerticalSync(options.verticalSync);
    // Sets the size before the first poll, so that the first events and frame don't work with an
    // older one.
    SDL_GetWindowSize(_native->window, &Screen::Current().width, &Screen::Current().height);
    // Must be registered before the material below asks for it by name. It encodes to sRGB, as the
    // window's buffer takes values as they are, and forces alpha to 1 so that the desktop doesn't
    // show through.
    RegisterShader({.name = std::string(kPresentShader),
                    .isLit = false,
                    .surface = "void Shade(inout Surface s) { s.albedo = ToSrgb(s.albedo); s.alpha = 1.0; }"});
    _native->present.emplace(kPresentShader);
    App::Current().On(Phase::Input).Add(this, &Window::_poll);
    App::Current().On(Phase::Render).Add(this, &Window::_present);
}

Window::~Window() {
    SDL_DestroyWindow(_native->window);
}

void Window::SetRelativeMouse(bool relative) {
    SDL_SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE);
}

void Window::SetCursorVisible(bool visible) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(_native->window, title.c_str());
}

void Window::SetSize(int width, int height) {
    SDL_SetWindowSize(_native->window, width, height);
}

void Window::SetFullScreen(bool fullScreen) {
    SDL_SetWindowFullscreen(_native->window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::SetVerticalSync(bool enabled) {
    if (_native->hasContext) SDL_GL_SetSwapInterval(enabled);
}

std::string Window::Clipboard() const {
    // SDL allocates the text, so `SDL_free` has to release it.
    std::unique_ptr<char, void (*)(void*)> text(SDL_GetClipboardText(), SDL_free);
    return text ? text.get() : "";
}

void Window::SetClipboard(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

void Window::_poll() {
    Screen& screen = Screen::Current();
    for (SDL_Event native; SDL_PollEvent(&native);) {
        // All events of one poll are flipped with the height from before it; the new size is read
        // after the loop.
        std::optional<InputEvent> event = Translate(native, screen.height);
        if (!event) continue;
        if (event->kind == InputEvent::Kind::FocusGained) App::Current().SetFocused(true);
        if (event->kind == InputEvent::Kind::FocusLost) App::Current().SetFocused(false);
        if (event->kind == InputEvent::Kind::Close) App::Current().Quit();
        OnInput(*event);
    }
    SDL_GetWindowSize(_native->window, &screen.width, &screen.height);
}

void Window::_present() {
    if (SDL_GetWindowFlags(_native->window) & SDL_WINDOW_MINIMIZED) return;
    const Screen& screen = Screen::Current();
    float scale = Clamp(RenderQuality::Current().renderScale, kMinRenderScale, kMaxRenderScale);
    // At least one pixel each way, even for an empty window. 1920 by 1080 at a scale of 0.5 gives
    // 960 by 540.
    glm::ivec2 size = glm::max(glm::round(screen.Size() * scale), 1.f);
    auto& picture = _native->picture;
    if (!picture || size != glm::ivec2(picture->Width(), picture->Height()))
        picture = std::make_shared<RenderTexture>(size.x, size.y);
    gl::RenderScreen(*picture);
    if (!_native->hasContext) return ShowByCopy(_native->window, ReadBack(*picture));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Drawn at the window's size, so this step undoes the render scale.
    gl::DrawTexture(picture, screen.width, screen.height, &*_native->present);
    SDL_GL_SwapWindow(_native->window);
}

}  // namespace atrium::graphics
