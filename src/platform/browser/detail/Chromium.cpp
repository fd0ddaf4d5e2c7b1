// The system's Chromium, headless, driven over its debugging pipe: a target and a session for each page, frames by
// screencast, input as the protocol's own events.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "platform/base/App.h"
#include "platform/base/Jobs.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/base/Slot.h"
#include "platform/base/Text.h"
#include "platform/browser/Browser.h"
#include "platform/browser/Processes.h"
#include "platform/browser/detail/DevToolsPipe.h"
#include "platform/browser/detail/PageBase.h"
#include "platform/graphics/Texture.h"
#include "platform/net/Url.h"

namespace atrium::browser {

namespace {

/// A reply that a task waits for.
struct Reply {
    // Set for a failed command too, whose result stays null, so that whoever waits goes on in
    // either case.
    bool isDone = false;
    Value result;
    std::string error;
};

/// What an object of the browser's holds under those keys, one inside the other, or null: a browser that has gone wrong
/// may send anything where an object belongs.
template <class... Keys>
const Value& Field(const Value& object, std::string_view key, Keys... more) {
    // Static, because a reference to it is returned. A reference to a value that was found lives
    // only as long as the object that was passed in, so callers keep that object in a variable.
    static const Value kNull{};
    const Value& found = object.Is(Value::Kind::Map) ? object[key] : kNull;
    if constexpr (sizeof...(more) == 0) {
        return found;
    } else {
        // Field(tree, "frameTree", "frame", "id") steps down one key at a time; once one is
        // missing, the rest of the way yields null as well.
        return Field(found, more...);
    }
}

/// A number of the browser's as an `int32_t`, or nothing where it is none or does not fit.
std::optional<int32_t> Int32Of(const Value& number) {
    if (!number.IsNumber()) return std::nullopt;
    // A number that does not fit throws, and a bad message must not end the loop that reads them.
    try {
        return number.ToInt32();
    } catch (const ValueError&) {
        return std::nullopt;
    }
}

// The task holds its own share of the reply, because the browser drops its share as soon as the
// answer is in.
Task<Value> AwaitReply(std::shared_ptr<Reply> reply) {
    co_await Until([reply] { return reply->isDone; });
    co_return reply->result;
}

/// Every page's side of the host's bridge: `atrium.postMessage`, and the attributes that our own pages use instead of
/// scripts (`Browser.h`).
constexpr const char* kBridgeScript = R"js((() => {
window.atrium = { postMessage: (text) => __atriumPost(String(text)) };
// A page of the host's own is written into the blank one, which forgets the listeners: they come again then, once.
const old = window.__atriumBridge;
if (old) {
  document.removeEventListener('click', old.click, true);
  window.removeEventListener('message', old.message);
}
const click = (event) => {
  const element = event.target instanceof Element ? event.target.closest('[data-post]') : null;
  if (element && !element.disabled) atrium.postMessage(element.dataset.post);
};
const message = (event) => {
  if (typeof event.data !== 'string') return;
  let message;
  try { message = JSON.parse(event.data); } catch (error) { return; }
  if (!message || typeof message !== 'object') return;
  const entry = (element, name) => {
    const [type, key] = (element.dataset[name] || '').split(':');
    return message.type === type && key in message ? { value: message[key] } : null;
  };
  for (const element of document.querySelectorAll('[data-value]')) {
    const found = entry(element, 'value');
    if (found) element.value = found.value == null ? '' : String(found.value);
  }
  const isOn = (found) => found.value === true || found.value === 'true';
  for (const element of document.querySelectorAll('[data-enabled]')) {
    const found = entry(element, 'enabled');
    if (found) element.disabled = !isOn(found);
  }
  for (const element of document.querySelectorAll('[data-shown]')) {
    const found = entry(element, 'shown');
    if (found) element.hidden = !isOn(found);
  }
  document.querySelector('[autofocus]')?.focus();
};
document.addEventListener('click', click, true);
window.addEventListener('message', message);
window.__atriumBridge = { click, message };
})();)js";

/// The codes that keys without text need, so that the page sees them as a keyboard's.
int KeyCodeOf(std::string_view key) {
    static const std::map<std::string_view, int> codes{
        {"Backspace", 8}, {"Tab", 9},         {"Enter", 13},     {"Shift", 16}, {"Control", 17}, {"Escape", 27},
        {" ", 32},        {"PageUp", 33},     {"PageDown", 34},  {"End", 35},   {"Home", 36},    {"ArrowLeft", 37},
        {"ArrowUp", 38},  {"ArrowRight", 39}, {"ArrowDown", 40}, {"Delete", 46}};
    auto found = codes.find(key);
    if (found != codes.end()) return found->second;
    // Letters and digits use the code of their upper-case character: "a" and "A" both give 65, "7"
    // gives 55. Zero stands for no code, and Key then leaves the field out.
    if (key.size() == 1 && std::isalnum(uint8_t(key[0]))) return std::toupper(uint8_t(key[0]));
    return 0;
}

class Chromium;

// A page moves through three states: without a target, attaching, and attached with a session.
// Commands that come before the session are queued and sent by _attach. When the process dies, the
// page falls back to the first state but keeps its size, scripts and last address, and the next
// load attaches it again. It holds a plain pointer to its browser, which either the page's
// destructor or Orphan resolves, whichever of the two goes first.
class ChromiumPage final : public detail::PageBase {
public:
    ChromiumPage(Chromium* browser, int width, int height);
    ~ChromiumPage() override;

    void LoadHtml(std::string html, std::string baseAddress) override;
    void Reload() override { _send("Page.reload", Value::Map{}); }
    void StopLoading() override { _send("Page.stopLoading", Value::Map{}); }

    Task<Value> RunScript(std::string script) override;
    void AddScriptForEachLoad(std::string script) override;
    void PostMessage(std::string text) override;

    void Resize(int width, int height) override;
    void SetRendering(bool on) override;
    void SetTransparent(bool transparent) override;

    void Pointer(const PointerEvent& event) override;
    void Touch(const std::vector<std::pair<int, int>>& points) override;
    void Key(const KeyEvent& event) override;
    void SetFocus(bool focused) override;

    // For the browser.
    void Attach();
    void Receive(const std::string& method, const Value& parameters);
    void Lose();
    /// Requests wait for the host's headers while any origin has some.
    void InterceptRequests(bool intercept);
    // Called when the browser goes before its pages. Code that reaches for the browser has to
    // check the pointer, after each wait too.
    void Orphan() {
        Lose();
        _browser = nullptr;
    }
    bool IsAttached() const { return !_session.empty(); }
    const std::string& Session() const { return _session; }

private:
    Task<> _attach();
    // Sends under the page's session and gives the answer, which is null when the command failed.
    Task<Value> _call(std::string method, Value parameters);
    // For commands whose answer does not matter; before there is a session they are queued in
    // order.
    void _send(std::string method, Value parameters);
    /// Input reaches the page's renderer by way of the browser, a script straight: scripts wait for the input sent
    /// before them.
    Task<> _sendInput(std::string method, Value parameters);
    void _startScreencast();
    /// `data` is the frame's text as the message holds it: a copy only shares it.
    Task<> _showFrame(Value data);
    void _load(std::string address) override;
    Task<> _goInHistory(int step) override;
    Task<bool> _canGo(int step) override;
    Task<> _navigate(std::string address);
    Task<> _setContent(std::string html);
    Task<> _post(std::string text);
    void _continueRequest(const Value& parameters);

    /// Null once the browser has gone.
    Chromium* _browser;
    // Empty when there is none; a placeholder while _attach waits for the real id, so that a
    // second attach does not begin.
    std::string _target;
    // Tags the page's commands and tells the browser which page an event belongs to; empty until
    // attached.
    std::string _session;
    // The main frame's id, which _setContent waits for and changes of address within the document
    // are compared with.
    std::string _frameId;
    /// Pages of the host's own that are being written: scripts and messages wait for them.
    int _settingContent = 0;
    // Input commands whose answers are still out; RunScript waits until there are none.
    int _pendingInput = 0;
    /// What to do once attached, and again after a restart: state first, then the last page.
    std::vector<std::pair<std::string, Value>> _queued;
    // Kept for the page's whole life: a new session knows none of them, and content written by
    // LoadHtml needs them run by hand.
    std::vector<std::string> _scriptsForEachLoad;
    // What to load after attaching; LoadHtml empties it.
    std::optional<std::string> _lastLoad;
    bool _isRendering = true;
    bool _isTransparent = false;
    bool _isTouching = false;
    // Also the sign for a decoding in progress to go on: Lose clears it, and the picture then
    // under way is dropped.
    bool _isDecoding = false;
    // The newest frame that came during a decoding; a later one replaces it.
    std::optional<Value> _waitingFrame;
    /// The pixels that the picture gave back for the last frame's, freed with the next frame's work.
    Bytes _spent;
};

// One browser process shared by all its pages, started by the first page that needs it and again
// after it has stopped. Commands go out through Call with a number, and answers come back through
// _advance, which runs in the network phase and matches them by that number; other messages are
// events and go to the page with their session. Settings are kept here, so that a new process or
// page can be given them.
class Chromium final : public IBrowser, public Object {
public:
    explicit Chromium(std::string program) : _program(std::move(program)) {
        App::Current().On(Phase::Network).Add(this, &Chromium::_advance);
    }
    ~Chromium() override {
        for (ChromiumPage* page : _pages) page->Orphan();
    }

    std::unique_ptr<IWebPage> CreatePage(int width, int height) override {
        auto page = std::make_unique<ChromiumPage>(this, width, height);
        _pages.push_back(page.get());
        // A page is returned even when no browser could be started; its next load tries again.
        if (EnsureRunning()) page->Attach();
        return page;
    }

private:
    void _advance() {
        if (!_pipe) return;
        // What the process sent before it ended is still handled, as the end is checked
        // afterwards.
        for (const std::optional<Value>& message : _pipe->Take()) _receive(message);
        if (_pipe->HasEnded()) {
            Log::Error("The browser has stopped; it starts again with the next page that loads");
            _pipe.reset();
            // Without this, tasks that wait for an answer would wait for ever. They resume with a
            // null result.
            for (auto& [id, reply] : _replies) {
                reply->isDone = true;
                reply->error = "The browser has stopped";
            }
            _replies.clear();
            for (ChromiumPage* page : _pages) page->Lose();
        }
    }

public:
    void SetUserAgent(std::string userAgent) override {
        // Kept for pages that are not attached yet, which get it in _attach.
        _userAgent = std::move(userAgent);
        for (ChromiumPage* page : _pages) {
            if (page->IsAttached()) ApplyUserAgent(*page);
        }
    }
    // Read when a page attaches, so pages that are attached already stay as they are.
    void SetStorageEnabled(bool enabled) override { _storageEnabled = enabled; }
    void SetHeaders(std::string address, std::vector<std::pair<std::string, std::string>> headers) override {
        std::optional<net::Url> url = net::Url::Parse(address);
        if (!url) return Log::Warning("Headers were not set: the address has no origin");
        if (headers.empty()) {
            // An empty list takes the origin's headers away rather than storing nothing under it.
            _headers.erase(url->Origin());
        } else {
            _headers[url->Origin()] = std::move(headers);
        }
        // Interception costs a round trip for each request, so it is on only while some origin has
        // headers.
        for (ChromiumPage* page : _pages) page->InterceptRequests(!_headers.empty());
    }
    // Takes effect when the process next starts, since it is a command-line argument.
    void SetRemoteDebugging(bool enabled) override { _remoteDebugging = enabled; }
    void SetIgnoreCertificateErrors(bool ignore) override {
        // Kept as well as sent, because a new process has to be told again.
        _ignoreCertificateErrors = ignore;
        if (_pipe) Call("Security.setIgnoreCertificateErrors", Value::Map{{"ignore", ignore}});
    }
    Task<> ClearAllData() override;
    std::vector<int> Processes() const override { return _pipe ? ProcessTree(_pipe->ProcessId()) : std::vector<int>(); }

    /// Starts the process when it is not running; false when it cannot be.
    bool EnsureRunning() {
        if (_pipe) return true;
        std::filesystem::path profile = App::Current().DataFolder() / "browser";
        std::error_code ignored;
        std::filesystem::create_directories(profile, ignored);
        std::vector<std::string> arguments{"--headless=new",
                                           "--remote-debugging-pipe",
                                           "--user-data-dir=" + profile.string(),
                                           "--disable-gpu",
                                           "--no-first-run",
                                           "--no-default-browser-check",
                                           "--disable-extensions",
                                           "--disable-background-networking",
                                           "--disable-sync",
                                           "--mute-audio",
                                           "--hide-scrollbars",
                                           "about:blank"};
        // On this machine only: the browser listens on the loopback address.
        if (_remoteDebugging) arguments.insert(arguments.begin(), "--remote-debugging-port=9222");
        // Its sandbox cannot run as root; anyone else keeps it.
        if (geteuid() == 0) arguments.insert(arguments.begin(), "--no-sandbox");
        _pipe = detail::DevToolsPipe::Start(_program.empty() ? "chromium" : _program, arguments);
        if (!_pipe) {
            // Each load tries to start the browser again, so the error is logged once and not
            // every time.
            if (!_hasToldMissing) Log::Error("No browser could be started: install chromium, or set browserPath");
            _hasToldMissing = true;
            return false;
        }
        // The setting may have been made before there was a process, or have gone with the last
        // one.
        if (_ignoreCertificateErrors) Call("Security.setIgnoreCertificateErrors", Value::Map{{"ignore", true}});
        return true;
    }

    /// A command; `session` empty for the browser's own.
    Task<Value> Call(std::string method, Value parameters, const std::string& session = {}) {
        auto reply = std::make_shared<Reply>();
        // The caller gets an answer that is done already, so awaiting it ends and gives null.
        if (!_pipe) {
            reply->isDone = true;
            reply->error = "The browser is not running";
            return AwaitReply(reply);
        }
        // Numbers keep rising across restarts, so an answer is not mistaken for that of an earlier
        // process's command.
        int id = ++_lastId;
        Value::Map message{{"id", id}, {"method", std::move(method)}, {"params", std::move(parameters)}};
        if (!session.empty()) message.Append("sessionId", session);
        _replies[id] = reply;
        // A command that could not be sent will get no answer, so it counts as done.
        if (!_pipe->Send(WriteJson(Value(std::move(message))))) reply->isDone = true;
        return AwaitReply(reply);
    }

    void ApplyUserAgent(ChromiumPage& page) {
        if (!_userAgent.empty()) {
            Call("Network.setUserAgentOverride", Value::Map{{"userAgent", _userAgent}}, page.Session());
        }
    }

    void Forget(ChromiumPage* page) { std::erase(_pages, page); }
    bool StorageEnabled() const { return _storageEnabled; }
    bool HasHeaders() const { return !_headers.empty(); }
    /// Those set for the address's origin.
    const std::vector<std::pair<std::string, std::string>>* HeadersFor(std::string_view address) const {
        // An address that cannot be parsed has no headers. Origins are compared, so one site on
        // two ports has two separate lists.
        std::optional<net::Url> url = net::Url::Parse(address);
        auto found = url ? _headers.find(url->Origin()) : _headers.end();
        return found == _headers.end() ? nullptr : &found->second;
    }
    /// Where pages have been, for clearing their storage.
    void Visit(std::string_view address) {
        if (std::optional<net::Url> url = net::Url::Parse(address))
            _origins.insert(url->scheme + "://" + url->host + _portText(*url));
    }

private:
    // A message with a number is an answer and goes to its waiting reply; one without is an event
    // and needs both a method and a session. Anything else is dropped, as the browser's messages
    // are checked field by field instead of being taken at their word.
    void _receive(const std::optional<Value>& received) {
        if (!received) return Log::Warning("The browser sent a message that is not JSON");
        const Value& message = *received;
        if (!message.Is(Value::Kind::Map)) return Log::Warning("The browser sent a message that is not an object");
        if (const Value& id = Field(message, "id"); id.IsNumber()) {
            const std::optional<int32_t> number = Int32Of(id);
            auto found = number ? _replies.find(*number) : _replies.end();
            // An answer that nobody waits for, such as one whose number is unknown or does not
            // fit.
            if (found == _replies.end()) return;
            found->second->isDone = true;
            found->second->result = Field(message, "result");
            if (Field(message, "error").Is(Value::Kind::Map)) found->second->error = WriteJson(Field(message, "error"));
            _replies.erase(found);
            return;
        }
        const Value& method = Field(message, "method");
        const Value& session = Field(message, "sessionId");
        if (!method.Is(Value::Kind::Text) || !session.Is(Value::Kind::Text)) return;
        for (ChromiumPage* page : _pages) {
            // The loop ends with the page that takes the event. Listeners called from there may
            // make or destroy pages, which changes the list.
            if (page->Session() == session.AsText()) return page->Receive(method.AsText(), Field(message, "params"));
        }
    }

    static std::string _portText(const net::Url& url) {
        // The scheme's usual port is left out, as in the browser's own origins: https on 443 adds
        // nothing, http on 8080 adds ":8080".
        bool isOwn = (url.scheme == "http" && url.port == 80) || (url.scheme == "https" && url.port == 443);
        return isOwn ? "" : fmt::format(":{}", url.port);
    }

    std::string _program;
    std::unique_ptr<detail::DevToolsPipe> _pipe;
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> _headers;
    // Collected from the addresses that main frames reach, because storage is cleared origin by
    // origin; emptied by ClearAllData.
    std::set<std::string> _origins;
    // Commands without an answer so far, by their number.
    std::map<int, std::shared_ptr<Reply>> _replies;
    // Not owned: CreatePage adds a page, and the page's destructor takes it out through Forget.
    std::vector<ChromiumPage*> _pages;
    std::string _userAgent;
    int _lastId = 0;
    bool _storageEnabled = true;
    bool _ignoreCertificateErrors = false;
    bool _hasToldMissing = false;
    bool _remoteDebugging = false;
};

// The page.

ChromiumPage::ChromiumPage(Chromium* browser, int width, int height) : PageBase(width, height), _browser(browser) {}

ChromiumPage::~ChromiumPage() {
    // The page's tasks end here, while the members that their frames change are still there.
    Expire();
    // Null after Orphan; then the browser is being destroyed and there is nothing to leave or
    // close.
    if (!_browser) return;
    _browser->Forget(this);
    if (!_session.empty()) _browser->Call("Target.closeTarget", Value::Map{{"targetId", _target}});
}

void ChromiumPage::Attach() {
    if (!_target.empty() || !_browser) return;
    // Set before the task starts, so that a load in the meantime sees an attach under way and
    // leaves its address to it.
    _target = "(attaching)";
    _attach();
}

// Makes a target, opens a session on it and brings it to the page's state. The order matters:
// bindings, scripts, user agent and headers come before the queued commands and the last address,
// so that the first real document already has them.
Task<> ChromiumPage::_attach() {
    Value::Map create{{"url", "about:blank"}};
    // With storage off, the page gets a browser context of its own, which works like a private
    // window and does not share the profile's cookies.
    if (!_browser->StorageEnabled()) {
        Value context = co_await _browser->Call("Target.createBrowserContext", Value::Map{});
        if (Field(context, "browserContextId").Is(Value::Kind::Text))
            create.Append("browserContextId", Field(context, "browserContextId"));
    }
    Value created = co_await _browser->Call("Target.createTarget", Value(std::move(create)));
    if (!Field(created, "targetId").Is(Value::Kind::Text)) {
        // Back to no target, so that a later load may try again.
        _target.clear();
        co_return;
    }
    _target = Field(created, "targetId").AsText();
    Value attached =
        co_await _browser->Call("Target.attachToTarget", Value::Map{{"targetId", _target}, {"flatten", true}});
    if (!Field(attached, "sessionId").Is(Value::Kind::Text)) co_return;
    // From here on _send goes straight to the browser instead of the queue.
    _session = Field(attached, "sessionId").AsText();

    _send("Page.enable", Value::Map{});
    _send("Runtime.enable", Value::Map{});
    _send("Emulation.setFocusEmulationEnabled", Value::Map{{"enabled", true}});
    _send("Runtime.addBinding", Value::Map{{"name", "__atriumPost"}});
    _send("Page.addScriptToEvaluateOnNewDocument", Value::Map{{"source", kBridgeScript}});
    for (const std::string& script : _scriptsForEachLoad) {
        _send("Page.addScriptToEvaluateOnNewDocument", Value::Map{{"source", script}});
    }
    if (!_browser) co_return;
    _browser->ApplyUserAgent(*this);
    if (_browser->HasHeaders()) InterceptRequests(true);
    // Sends the size and, if the page is rendering, starts the screencast with it.
    Resize(_width, _height);
    SetTransparent(_isTransparent);
    Value tree = co_await _call("Page.getFrameTree", Value::Map{});
    // Tasks that write the host's own content have waited for this id.
    if (Field(tree, "frameTree", "frame", "id").Is(Value::Kind::Text))
        _frameId = Field(tree, "frameTree", "frame", "id").AsText();
    // The queue is emptied before it is sent, so that a command is not repeated at the next
    // attach.
    for (auto& [method, parameters] : std::exchange(_queued, {})) _send(method, parameters);
    if (_lastLoad) Load(*_lastLoad);
}

// Forgets what belonged to the lost process. The last address, scripts, size and queue stay, as
// _attach needs them to bring the page back.
void ChromiumPage::Lose() {
    _target.clear();
    _session.clear();
    _frameId.clear();
    _isDecoding = false;
    _picture = graphics::Texture::Black();
}

Task<Value> ChromiumPage::_call(std::string method, Value parameters) {
    // After the browser has gone, commands end at once with null, so that tasks do not hang.
    if (!_browser) return AwaitReply(std::make_shared<Reply>(Reply{.isDone = true}));
    return _browser->Call(std::move(method), std::move(parameters), _session);
}

void ChromiumPage::_send(std::string method, Value parameters) {
    if (_session.empty()) {
        _queued.emplace_back(std::move(method), std::move(parameters));
        return;
    }
    // The task runs on without being awaited; its answer is dropped.
    _call(std::move(method), std::move(parameters));
}

void ChromiumPage::_load(std::string address) {
    // Noted first, because in two of the three cases below it is _attach that loads it.
    _lastLoad = address;
    if (_target.empty()) {
        // After a crash, or before the browser could start: the load starts it again.
        if (!_browser || !_browser->EnsureRunning()) return OnLoadFailed(address, "no browser");
        return Attach();
    }
    // Attaching is still under way, and it ends by loading the last address.
    if (_session.empty()) return;
    _navigate(std::move(address));
}

Task<> ChromiumPage::_navigate(std::string address) {
    Value answer = co_await _call("Page.navigate", Value::Map{{"url", address}});
    // Only a navigation that could not be made is told here; success comes later as an event in
    // Receive.
    if (Field(answer, "errorText").Is(Value::Kind::Text)) OnLoadFailed(address, Field(answer, "errorText").AsText());
}

void ChromiumPage::LoadHtml(std::string html, std::string baseAddress) {
    if (!CanLoad(baseAddress)) baseAddress = "about:blank";
    // The content is written into a blank page, so relative links need this tag to know their
    // base.
    if (baseAddress != "about:blank") html = "<base href=\"" + baseAddress + "\">" + html;
    // Otherwise an attach that ends later would load the old address over this content.
    _lastLoad.reset();
    // Raised before the task begins, so that a script or message sent right after this call
    // already waits for the content.
    ++_settingContent;
    _setContent(std::move(html));
}

Task<> ChromiumPage::_setContent(std::string html) {
    // Counts down when the task ends, also when it is destroyed at one of its waits; a count left
    // too high would block scripts and messages.
    struct Done {
        int& count;
        ~Done() { --count; }
    } done{_settingContent};
    co_await Until([this] { return !_frameId.empty(); });
    // Starts from an empty document, so that nothing of the page before is left.
    co_await _call("Page.navigate", Value::Map{{"url", "about:blank"}});
    co_await _call("Page.setDocumentContent", Value::Map{{"frameId", _frameId}, {"html", html}});
    // Writing content is not a new document for the browser, so the scripts registered for new
    // ones do not run and are evaluated by hand.
    co_await _call("Runtime.evaluate", Value::Map{{"expression", kBridgeScript}});
    for (const std::string& script : _scriptsForEachLoad) {
        co_await _call("Runtime.evaluate", Value::Map{{"expression", script}});
    }
    // With two loads under way the count is 2 when the first ends, and it stays silent; the last
    // one, at 1, tells that the page is in.
    if (_settingContent == 1) OnLoaded(_address);
}

void ChromiumPage::PostMessage(std::string text) {
    _post(std::move(text));
}

Task<> ChromiumPage::_post(std::string text) {
    // A message sent now would reach the blank page, before the listeners are there.
    co_await Until([this] { return _settingContent == 0; });
    _send("Runtime.evaluate",
          Value::Map{{"expression", fmt::format("window.dispatchEvent(new MessageEvent('message', {{data: {}}}))",
                                                WriteJson(Value(std::move(text))))}});
}

Task<Value> ChromiumPage::RunScript(std::string script) {
    // Goes on once attached, with content written and input answered. A page without any target
    // does not wait either, since no attach is under way that would end the wait.
    co_await Until(
        [this] { return (!_session.empty() || _target.empty()) && _settingContent == 0 && _pendingInput == 0; });
    Value answer =
        co_await _call("Runtime.evaluate",
                       Value::Map{{"expression", std::move(script)}, {"returnByValue", true}, {"awaitPromise", true}});
    // A script that threw gives null, the same as one without a result.
    if (Field(answer, "exceptionDetails").Is(Value::Kind::Map)) co_return Value();
    co_return Field(answer, "result", "value");
}

void ChromiumPage::AddScriptForEachLoad(std::string script) {
    _scriptsForEachLoad.push_back(script);
    // Not queued before there is a session: _attach registers the whole list, and the queue would
    // then add this one a second time.
    if (!_session.empty()) _send("Page.addScriptToEvaluateOnNewDocument", Value::Map{{"source", std::move(script)}});
}

void ChromiumPage::InterceptRequests(bool intercept) {
    if (intercept) {
        _send("Fetch.enable", Value::Map{{"patterns", Value::Array{Value::Map{{"urlPattern", "*"}}}}});
    } else {
        _send("Fetch.disable", Value::Map{});
    }
}

// Answers a request that the browser holds back. It stays paused until it is answered, so this
// sends an answer whether or not the host has headers for the origin.
void ChromiumPage::_continueRequest(const Value& parameters) {
    Value::Map answer{{"requestId", Field(parameters, "requestId")}};
    const Value& request = Field(parameters, "request");
    const auto* headers = _browser && Field(request, "url").Is(Value::Kind::Text)
                              ? _browser->HeadersFor(Field(request, "url").AsText())
                              : nullptr;
    // A header list in the answer replaces the request's whole list, so its own headers are copied
    // over. If the host sets "accept", the request's "Accept" is left out, as names ignore case.
    // Without host headers the field is missing, and the request goes on unchanged.
    if (headers) {
        Value::Array lines;
        if (Field(request, "headers").Is(Value::Kind::Map)) {
            for (const auto& [name, value] : Field(request, "headers").AsMap()) {
                bool isReplaced = std::ranges::any_of(
                    *headers, [&](const auto& line) { return EqualsIgnoringCase(line.first, name); });
                if (!isReplaced && value.Is(Value::Kind::Text))
                    lines.push_back(Value::Map{{"name", name}, {"value", value}});
            }
        }
        for (const auto& [name, value] : *headers) lines.push_back(Value::Map{{"name", name}, {"value", value}});
        answer.Append("headers", Value(std::move(lines)));
    }
    _call("Fetch.continueRequest", Value(std::move(answer)));
}

void ChromiumPage::Resize(int width, int height) {
    // The page keeps at least one pixel each way, also for zero or negative sizes.
    _width = std::max(width, 1);
    _height = std::max(height, 1);
    _send("Emulation.setDeviceMetricsOverride",
          Value::Map{{"width", _width}, {"height", _height}, {"deviceScaleFactor", 1}, {"mobile", false}});
    // The screencast has the size as its limit, so it is started anew with the new one.
    if (_isRendering) _startScreencast();
}

void ChromiumPage::_startScreencast() {
    _send("Page.startScreencast",
          Value::Map{{"format", "jpeg"}, {"quality", 85}, {"maxWidth", _width}, {"maxHeight", _height}});
}

void ChromiumPage::SetRendering(bool on) {
    if (on == _isRendering) return;
    // Resize and Receive read this: a resize while off does not start the frames again, and late
    // frames are dropped.
    _isRendering = on;
    if (on) {
        _startScreencast();
    } else {
        _send("Page.stopScreencast", Value::Map{});
    }
}

void ChromiumPage::SetTransparent(bool transparent) {
    _isTransparent = transparent;
    Value::Map parameters;
    // Without a colour the command takes the override away, and the page has its usual background
    // again.
    if (transparent) parameters.Append("color", Value::Map{{"r", 0}, {"g", 0}, {"b", 0}, {"a", 0}});
    _send("Emulation.setDefaultBackgroundColorOverride", Value(std::move(parameters)));
}

void ChromiumPage::Pointer(const PointerEvent& event) {
    // Indexed by the event's kind, so the order here has to follow that of PointerEvent::Kind.
    static constexpr const char* kTypes[] = {"mouseMoved", "mousePressed", "mouseReleased", "mouseWheel"};
    bool isButton = event.kind == PointerEvent::Kind::Down || event.kind == PointerEvent::Kind::Up;
    Value::Map parameters{{"type", kTypes[int(event.kind)]},
                          {"x", event.x},
                          {"y", event.y},
                          {"button", isButton ? "left" : "none"},
                          {"clickCount", isButton ? event.clickCount : 0}};
    if (event.kind == PointerEvent::Kind::Wheel) {
        parameters.Append("deltaX", event.deltaX);
        parameters.Append("deltaY", event.deltaY);
    }
    _sendInput("Input.dispatchMouseEvent", Value(std::move(parameters)));
}

void ChromiumPage::Touch(const std::vector<std::pair<int, int>>& points) {
    // The type follows from the points before and now: none then one is a start, one then one a
    // move, and an empty list the end.
    const char* type = points.empty() ? "touchEnd" : _isTouching ? "touchMove" : "touchStart";
    _isTouching = !points.empty();
    Value::Array touches;
    for (auto [x, y] : points) touches.push_back(Value::Map{{"x", x}, {"y", y}});
    _sendInput("Input.dispatchTouchEvent", Value::Map{{"type", type}, {"touchPoints", Value(std::move(touches))}});
}

void ChromiumPage::Key(const KeyEvent& event) {
    // The protocol's bits: 8 for shift and 2 for control, so both together give 10.
    int modifiers = (event.shift ? 8 : 0) | (event.control ? 2 : 0);
    // A key that types sends its text with "keyDown"; one that does not, such as an arrow, is a
    // "rawKeyDown".
    Value::Map parameters{{"type", event.isDown ? (event.text.empty() ? "rawKeyDown" : "keyDown") : "keyUp"},
                          {"key", event.key},
                          {"modifiers", modifiers}};
    if (int code = KeyCodeOf(event.key)) parameters.Append("windowsVirtualKeyCode", code);
    if (event.isDown && !event.text.empty()) parameters.Append("text", event.text);
    _sendInput("Input.dispatchKeyEvent", Value(std::move(parameters)));
}

Task<> ChromiumPage::_sendInput(std::string method, Value parameters) {
    // Queued input is not counted, as its answer is not awaited.
    if (_session.empty()) {
        _send(std::move(method), std::move(parameters));
        co_return;
    }
    // Counted until the browser answers, which it also does, in effect, when it stops: its open
    // replies are then marked done.
    ++_pendingInput;
    co_await _call(std::move(method), std::move(parameters));
    --_pendingInput;
}

void ChromiumPage::SetFocus(bool focused) {
    _send("Emulation.setFocusEmulationEnabled", Value::Map{{"enabled", focused}});
    // Without emulated focus an element may still hold the caret, so it is made to let go.
    if (!focused) _send("Runtime.evaluate", Value::Map{{"expression", "document.activeElement?.blur()"}});
}

Task<> ChromiumPage::_goInHistory(int step) {
    Value history = co_await _call("Page.getNavigationHistory", Value::Map{});
    const std::optional<int32_t> current = Int32Of(Field(history, "currentIndex"));
    const Value& entries = Field(history, "entries");
    // Added in 64 bits, so that a large step cannot overflow. At entry 0 a step of -1 gives -1,
    // and nothing happens, as with an index past the last entry or a malformed answer.
    const int64_t index = current ? int64_t(*current) + step : -1;
    if (index < 0 || !entries.Is(Value::Kind::Array) || size_t(index) >= entries.Size()) co_return;
    co_await _call("Page.navigateToHistoryEntry", Value::Map{{"entryId", Field(entries.At(size_t(index)), "id")}});
}

Task<bool> ChromiumPage::_canGo(int step) {
    Value history = co_await _call("Page.getNavigationHistory", Value::Map{});
    const std::optional<int32_t> current = Int32Of(Field(history, "currentIndex"));
    const Value& entries = Field(history, "entries");
    if (!current || !entries.Is(Value::Kind::Array)) co_return false;
    const int64_t index = int64_t(*current) + step;
    // With three entries and the current one at 2, a step of 1 gives 3, which is not below 3: no.
    // A step of -1 gives 1: yes.
    co_return index >= 0 && size_t(index) < entries.Size();
}

// The page's events: frames, addresses, paused requests, loads and messages from the bridge.
// Parameters are checked before use, and an event that does not fit is ignored.
void ChromiumPage::Receive(const std::string& method, const Value& parameters) {
    if (method == "Page.screencastFrame") {
        // Acknowledged before anything else, also when the frame is dropped, because the browser
        // holds back further frames until it hears. This "sessionId" is the screencast's own
        // number, not the page's session.
        _call("Page.screencastFrameAck", Value::Map{{"sessionId", Field(parameters, "sessionId")}});
        if (!_isRendering || !Field(parameters, "data").Is(Value::Kind::Text)) return;
        // One picture is decoded at a time; of those that come meanwhile only the latest is kept. The text is shared,
        // not copied, and the worker that decodes it lets it go: the main thread never touches a frame's bytes.
        if (_isDecoding) {
            _waitingFrame = Field(parameters, "data");
        } else {
            _showFrame(Field(parameters, "data"));
        }
    } else if (method == "Page.frameNavigated") {
        const Value& frame = Field(parameters, "frame");
        // A frame with a parent is one inside the page, whose address is not the page's.
        if (Field(frame, "parentId").Is(Value::Kind::Text) || !Field(frame, "url").Is(Value::Kind::Text)) return;
        // Kept current, since writing content and the check of changes within the document depend
        // on it.
        if (Field(frame, "id").Is(Value::Kind::Text)) _frameId = Field(frame, "id").AsText();
        _address = Field(frame, "url").AsText();
        if (_browser) _browser->Visit(_address);
        OnAddressChanged(_address);
    } else if (method == "Fetch.requestPaused") {
        _continueRequest(parameters);
    } else if (method == "Page.navigatedWithinDocument") {
        // Changes of the address without a load, such as "#part"; those of inner frames do not
        // count.
        if (!Field(parameters, "url").Is(Value::Kind::Text) || Field(parameters, "frameId") != Value(_frameId)) return;
        _address = Field(parameters, "url").AsText();
        OnAddressChanged(_address);
    } else if (method == "Page.loadEventFired") {
        // The blank page that the host's own is written into has not loaded yet: that page tells when it is in.
        if (_settingContent == 0) OnLoaded(_address);
    } else if (method == "Runtime.bindingCalled") {
        // Only the bridge's binding with a text is a message for the host.
        if (Field(parameters, "name") == Value("__atriumPost") && Field(parameters, "payload").Is(Value::Kind::Text)) {
            OnMessage(Field(parameters, "payload").AsText());
        }
    }
}

Task<> ChromiumPage::_showFrame(Value data) {
    // Set before the first wait, so that frames which arrive during the decoding go to
    // _waitingFrame.
    _isDecoding = true;
    while (true) {
        // Shared, as a task's result is copied to whoever waits for it.
        // What the worker holds ends there: the frame's text, and the pixels of the frame before the last.
        std::shared_ptr<graphics::Image> image = co_await OnWorker([data = std::move(data), spent = std::move(_spent)] {
            std::optional<Bytes> bytes = FromBase64(data.AsText());
            std::shared_ptr<graphics::Image> decoded;
            // Text that is not Base64, like a picture that cannot be decoded, gives null; the last
            // picture then stays.
            if (!bytes) return decoded;
            try {
                decoded = std::make_shared<graphics::Image>(graphics::Image::Decode(*bytes));
            } catch (const graphics::ImageError&) {
            }
            return decoded;
        });
        // The page was lost during the decoding, and its black picture must not be replaced by an
        // old frame.
        if (!_isDecoding) co_return;
        if (image) {
            _takeFrame(*image);
            // After _takeFrame the image holds the picture's former pixels. They are kept for the
            // next worker, which frees them off the main thread.
            _spent = std::move(image->pixels);
            OnFrame();
        }
        // A loop rather than a new task, so that frames are shown one after another and in order.
        if (!_waitingFrame) break;
        data = std::move(*_waitingFrame);
        _waitingFrame.reset();
    }
    _isDecoding = false;
}

Task<> Chromium::ClearAllData() {
    // The host's headers count as data too, and with none left interception is switched off.
    _headers.clear();
    for (ChromiumPage* page : _pages) page->InterceptRequests(false);
    if (!_pipe) {
        // Nothing holds the profile: it is made afresh at the next start.
        std::error_code ignored;
        std::filesystem::remove_all(App::Current().DataFolder() / "browser", ignored);
        co_return;
    }
    co_await Call("Storage.clearCookies", Value::Map{});
    // The set is emptied before the waits, so that an origin visited during the clearing is kept
    // for the next time.
    for (const std::string& origin : std::exchange(_origins, {})) {
        co_await Call("Storage.clearDataForOrigin", Value::Map{{"origin", origin}, {"storageTypes", "all"}});
    }
    // The cache is cleared through a page's session, so pages that are not attached are passed
    // over.
    for (ChromiumPage* page : _pages) {
        if (page->IsAttached()) co_await Call("Network.clearBrowserCache", Value::Map{}, page->Session());
    }
}

}  // namespace

// With an empty program, the name "chromium" is used when the process is started, which is not
// before the first page.
std::shared_ptr<IBrowser> MakeSystemBrowser(std::string program) {
    return std::make_shared<Chromium>(std::move(program));
}

IBrowser& Current() {
    if (IBrowser* browser = FindPort<IBrowser>()) return *browser;
    Provide<IBrowser>(MakeSystemBrowser());
    return Port<IBrowser>();
}

// Lets through the blank page and http or https with something after it; other schemes, and
// addresses with blanks or control characters from the list, are refused. LoadHtml checks its base
// with this before writing it into a tag.
bool CanLoad(std::string_view address) {
    if (address == "about:blank") return true;
    // The length is given because the list begins with a zero character, which would otherwise end
    // it at once.
    if (address.find_first_of(std::string_view("\0\r\n\t ", 5)) != std::string_view::npos) return false;
    auto hasScheme = [&](std::string_view scheme) {
        // The scheme, "://" and at least one character more: for "http" that is 8 or longer.
        if (address.size() <= scheme.size() + 3) return false;
        for (size_t i = 0; i < scheme.size(); ++i) {
            // The scheme may be in either case, so "HTTP" is taken like "http".
            if (std::tolower(uint8_t(address[i])) != scheme[i]) return false;
        }
        return address.substr(scheme.size(), 3) == "://";
    };
    return hasScheme("http") || hasScheme("https");
}

}  // namespace atrium::browser
