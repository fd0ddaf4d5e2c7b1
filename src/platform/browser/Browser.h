#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Event.h"
#include "platform/base/Task.h"
#include "platform/base/Value.h"

namespace atrium::graphics {
class Texture;
}

// Web pages drawn off screen: one browser for the app, a page for each web view.
namespace atrium::browser {

/// A pointer on a page, in its pixels from the top left.
struct PointerEvent {
    enum class Kind { Move, Down, Up, Wheel };
    Kind kind = Kind::Move;
    int x = 0;
    int y = 0;
    int clickCount = 1;
    /// For `Wheel`, in pixels; down is positive.
    int deltaX = 0;
    int deltaY = 0;
};

/// A key by its W3C name ("a", "Enter", "Backspace", "ArrowLeft"); `text` is what it types, if anything.
struct KeyEvent {
    std::string key;
    std::string text;
    bool isDown = true;
    bool shift = false;
    bool control = false;
};

// Our own pages (the keyboard, a control bar, the demo site) need no scripts of their own for the little that they
// do with the host: every page understands these attributes, the stand-in's too.
//   data-post="text"            a click on the element, unless it is disabled, posts the text (`OnMessage`);
//   data-value="TYPE:key"       a message of the host (`PostMessage`) {"type": "TYPE", "key": ...} sets its value;
//   data-enabled="TYPE:key"     such a message enables it when that entry is true, and disables it otherwise;
//   data-shown="TYPE:key"       such a message shows it when that entry is true, and hides it otherwise;
//   autofocus                   it takes the focus when the page has loaded, and again with each message of the host.

/// One page. Its calls are for the main thread and never wait; news comes by its events in a later frame.
class IWebPage {
public:
    virtual ~IWebPage() = default;

    /// Only addresses that `CanLoad` accepts; others are refused with a line in the log and `OnLoadFailed`.
    virtual void Load(std::string address) = 0;
    /// A page of its own, as if it came from `baseAddress`.
    virtual void LoadHtml(std::string html, std::string baseAddress = "about:blank") = 0;
    virtual void Reload() = 0;
    virtual void StopLoading() = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual Task<bool> CanGoBack() = 0;
    virtual Task<bool> CanGoForward() = 0;
    /// The address shown now, in-page changes included.
    virtual const std::string& Address() const = 0;

    /// The script's result as a value (JSON's kinds); null when it failed or returned nothing.
    virtual Task<Value> RunScript(std::string script) = 0;
    /// Runs at the start of every page that loads from now on.
    virtual void AddScriptForEachLoad(std::string script) = 0;
    /// The page's `window` hears it as a "message" event whose `data` is the text.
    virtual void PostMessage(std::string text) = 0;

    /// In pixels. Frames come at that size.
    virtual void Resize(int width, int height) = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    /// Off, no frames are drawn or sent.
    virtual void SetRendering(bool on) = 0;
    /// Where the page has no background of its own it shows through.
    virtual void SetTransparent(bool transparent) = 0;
    /// The last frame; the bottom row first, like every texture. Black until the first.
    virtual const std::shared_ptr<graphics::Texture>& Picture() const = 0;
    /// The last frame's pixels, `Picture()`'s own and not a copy, for a worker to read: they stay as they are for as
    /// long as they are held, as the frames that come meanwhile go to pictures of their own. Main thread only; the
    /// holder may let go on any thread. A page that never changes a picture in place need not override it.
    virtual std::shared_ptr<const std::span<const uint8_t>> ShareFrame();

    virtual void Pointer(const PointerEvent& event) = 0;
    /// A touch screen's points, in the page's pixels; an empty list ends the touch.
    virtual void Touch(const std::vector<std::pair<int, int>>& points) = 0;
    virtual void Key(const KeyEvent& event) = 0;
    virtual void SetFocus(bool focused) = 0;

    /// The address after a navigation, or a change within the page.
    Event<const std::string&> OnAddressChanged;
    Event<const std::string&> OnLoaded;
    /// The address and what went wrong.
    Event<const std::string&, const std::string&> OnLoadFailed;
    /// A new frame is in `Picture()`.
    Event<> OnFrame;
    /// What the page posted with `atrium.postMessage(text)`.
    Event<const std::string&> OnMessage;
};

/// The port through which pages are made: `Provide<IBrowser>(...)`. It joins the frame loop of the app that made
/// it, and tells its pages' news from there.
class IBrowser {
public:
    virtual ~IBrowser() = default;

    /// A blank page ("about:blank") of that size in pixels.
    virtual std::unique_ptr<IWebPage> CreatePage(int width, int height) = 0;
    virtual void SetUserAgent(std::string userAgent) = 0;
    /// Cookies and local storage; without, every page starts afresh.
    virtual void SetStorageEnabled(bool enabled) = 0;
    virtual void SetIgnoreCertificateErrors(bool ignore) = 0;
    /// Sent with every request to the origin of `address` (its scheme, host and port) and to no other, such as the
    /// login for the back end's own pages; none removes them. They are kept in memory only.
    virtual void SetHeaders(std::string address, std::vector<std::pair<std::string, std::string>> headers) = 0;
    /// Lets a developer's tools look into the pages, on this machine only, from the next start of the browser.
    virtual void SetRemoteDebugging(bool enabled) = 0;
    /// Cookies, storage and caches of every page, and the headers set for origins.
    virtual Task<> ClearAllData() = 0;
    /// The browser's own processes, its main one first: none while it is not running, and none for a browser that
    /// runs inside the app.
    virtual std::vector<int> Processes() const { return {}; }
};

/// The system's Chromium, started when the first page is made and again on the next after a crash. Its profile lives
/// in the app's data folder. `program` is its path, or found on the PATH when empty.
std::shared_ptr<IBrowser> MakeSystemBrowser(std::string program = {});
/// The current app's browser; the system's when none was provided.
IBrowser& Current();

/// Only http, https and "about:blank": pages come from peers and saved rooms.
bool CanLoad(std::string_view address);

}  // namespace atrium::browser
