// The stand-in browser's pages: what they load, what they remember, and what they show.

#include "platform/browser/detail/StandInPage.h"

#include <algorithm>

#include "platform/base/App.h"
#include "platform/base/Jobs.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/graphics/Texture.h"
#include "platform/net/Url.h"

namespace atrium::browser {

using detail::StandInPage;

namespace {

/// A bigger page is not shown.
constexpr size_t kMaxPageBytes = 16 << 20;
/// Pictures of a page that are fetched, at most.
constexpr size_t kMaxPictures = 64;
// Holds for each request by itself, the page's and each picture's.
constexpr double kTimeoutSeconds = 30;

/// An address as browsers write it: the scheme and host in lower case, the port only when it is not the scheme's
/// own, and a path of at least "/". Empty when it is no address.
std::string Canonical(std::string_view address) {
    // The fragment is set aside before parsing and put back unchanged at the end.
    size_t hash = address.find('#');
    std::string_view fragment = hash == std::string_view::npos ? "" : address.substr(hash);
    std::optional<net::Url> url = net::Url::Parse(address.substr(0, hash));
    if (!url) return {};
    std::string text = url->scheme + "://" + url->host;
    bool isOwnPort = (url->scheme == "http" && url->port == 80) || (url->scheme == "https" && url->port == 443);
    if (!isOwnPort && url->port != 0) text += fmt::format(":{}", url->port);
    // "a/./b" and "a/x/../b" are "a/b".
    std::vector<std::string> segments;
    for (const std::string& segment : Split(url->path, "/")) {
        if (segment == ".") continue;
        if (segment == "..") {
            // This can also remove the empty segment in front of the first slash, so "/../b" joins
            // to "b"; the slash is put back below.
            if (!segments.empty()) segments.pop_back();
            continue;
        }
        segments.push_back(segment);
    }
    std::string path = Join(segments, "/");
    if (!path.starts_with('/')) path.insert(0, "/");
    // A path that ends in a dot segment names a directory: "/a/b/.." becomes "/a/", not "/a".
    if ((url->path.ends_with("/.") || url->path.ends_with("/..")) && !path.ends_with('/')) path += '/';
    // "%" is among the characters kept, so that an escape already in the path, such as "%20", is
    // not escaped a second time.
    text += PercentEncode(path, "/%:@!$&'()*+,;=~-._");
    if (!url->query.empty()) text += "?" + url->query;
    return text + std::string(fragment);
}

std::string WithoutFragment(std::string_view address) {
    return std::string(address.substr(0, address.find('#')));
}

bool IsBlank(std::string_view address) {
    return address == "about:blank";
}

/// The text between the quotes of "f('x')".
std::optional<std::string> Quoted(std::string_view text, std::string_view before, std::string_view after) {
    if (!text.starts_with(before) || !text.ends_with(after)) return std::nullopt;
    std::string_view inside = text.substr(before.size(), text.size() - before.size() - after.size());
    // At least two characters, or a lone quote would pass as both the opening and the closing one.
    // What is between them is taken as written, without reading escapes.
    if (inside.size() < 2 || (inside.front() != '\'' && inside.front() != '"') || inside.back() != inside.front())
        return std::nullopt;
    return std::string(inside.substr(1, inside.size() - 2));
}

}  // namespace

// Used for pages and pictures alike. Extra headers are looked up by the origin of the requested
// address, not of the page, so a picture from another origin does not get the page's headers.
net::Request StandInBrowser::State::RequestFor(const std::string& address) const {
    net::Request request{.url = address, .timeoutSeconds = kTimeoutSeconds};
    if (!userAgent.empty()) request.headers.Set("User-Agent", userAgent);
    std::optional<net::Url> url = net::Url::Parse(address);
    auto found = url ? headers.find(url->Origin()) : headers.end();
    if (found != headers.end()) {
        for (const auto& [name, value] : found->second) request.headers.Set(name, value);
    }
    return request;
}

// The browser.

StandInBrowser::StandInBrowser() : _state(std::make_shared<State>()) {}
StandInBrowser::~StandInBrowser() = default;

// Pages share the browser's state instead of copying it, so a later SetUserAgent or SetHeaders
// counts from a page's next request. The shared pointer also keeps the state alive for pages that
// outlive the browser.
std::unique_ptr<IWebPage> StandInBrowser::CreatePage(int width, int height) {
    return std::make_unique<StandInPage>(_state, width, height);
}

void StandInBrowser::SetUserAgent(std::string userAgent) {
    _state->userAgent = std::move(userAgent);
}

void StandInBrowser::SetStorageEnabled(bool enabled) {
    _state->isStorageEnabled = enabled;
}

void StandInBrowser::SetIgnoreCertificateErrors(bool ignore) {
    _state->ignoresCertificateErrors = ignore;
}

// Replaces the whole list of the address's origin; an empty list removes it. The path of the
// address plays no part.
void StandInBrowser::SetHeaders(std::string address, std::vector<std::pair<std::string, std::string>> headers) {
    std::optional<net::Url> url = net::Url::Parse(address);
    if (!url) return Log::Warning("Headers were not set: the address has no origin");
    if (headers.empty()) {
        _state->headers.erase(url->Origin());
    } else {
        _state->headers[url->Origin()] = std::move(headers);
    }
}

void StandInBrowser::SetRemoteDebugging(bool enabled) {
    _state->hasRemoteDebugging = enabled;
}

Task<> StandInBrowser::ClearAllData() {
    _state->headers.clear();
    ++_state->timesCleared;
    co_await NextFrame();
}

const std::string& StandInBrowser::UserAgent() const {
    return _state->userAgent;
}
bool StandInBrowser::IsStorageEnabled() const {
    return _state->isStorageEnabled;
}
bool StandInBrowser::IgnoresCertificateErrors() const {
    return _state->ignoresCertificateErrors;
}
bool StandInBrowser::HasRemoteDebugging() const {
    return _state->hasRemoteDebugging;
}
int StandInBrowser::TimesCleared() const {
    return _state->timesCleared;
}
int StandInBrowser::PageCount() const {
    return _state->pageCount;
}

// The page.

namespace detail {

// Lays out at once, so that there is a layout to hit and paint before anything is loaded.
StandInPage::StandInPage(std::shared_ptr<StandInBrowser::State> browser, int width, int height)
    : PageBase(width, height), _browser(std::move(browser)) {
    ++_browser->pageCount;
    App::Current().On(Phase::Network).Add(this, &StandInPage::_advance);
    _layOut();
}

StandInPage::~StandInPage() {
    --_browser->pageCount;
}

// Raising _generation makes whatever is still loading stale: each coroutine keeps the number it
// started with and gives up after a wait if the two differ. This happens even when the new address
// turns out to be invalid.
void StandInPage::_load(std::string address) {
    int generation = ++_generation;
    if (IsBlank(address)) {
        _fetch(std::move(address), generation, true);
        return;
    }
    std::string canonical = Canonical(address);
    if (canonical.empty()) {
        OnLoadFailed(address, "net::ERR_INVALID_URL");
        return;
    }
    _fetch(std::move(canonical), generation, true);
}

// The page's address is "about:blank" and only its links resolve against baseAddress. A base that
// cannot be loaded is dropped.
void StandInPage::LoadHtml(std::string html, std::string baseAddress) {
    if (!CanLoad(baseAddress)) baseAddress = "about:blank";
    ++_generation;
    _show("about:blank", std::move(html), std::move(baseAddress), true);
}

void StandInPage::Reload() {
    const Entry& entry = _history[_at];
    if (entry.html) {
        ++_generation;
        // The arguments are copies, which matters because _show overwrites the very entry they
        // come from. HTML given by the host exists nowhere else, so it is shown again from the
        // history instead of being fetched.
        _show(entry.address, *entry.html, entry.baseAddress, false);
    } else {
        _fetch(entry.address, ++_generation, false);
    }
}

void StandInPage::StopLoading() {
    // Nothing is aborted: a running request ends by itself, and its result is dropped because the
    // number no longer fits.
    ++_generation;
}

// Gets an address and hands it to _show, unless a newer load has begun meanwhile. Clear
// isNewEntry, as Reload and _goInHistory do, always gets the page anew and replaces the current
// history entry.
Task<> StandInPage::_fetch(std::string address, int generation, bool isNewEntry) {
    if (IsBlank(address)) {
        co_await NextFrame();
        if (generation == _generation) _show(address, "", "about:blank", isNewEntry);
        co_return;
    }
    // Within the page: only the address changes.
    if (isNewEntry && WithoutFragment(address) == WithoutFragment(_address) && address.find('#') != std::string::npos &&
        !_history[_at].html) {
        co_await NextFrame();
        if (generation != _generation) co_return;
        // Before the scroll below, because it saves the present scroll position in the entry being
        // left.
        _enterHistory({.address = address, .baseAddress = address}, true);
        _address = address;
        int target = _document.FindById(address.substr(address.find('#') + 1));
        if (const PageBox* box = target >= 0 ? _layout.Of(target) : nullptr) _scrollTo(box->area.y);
        OnAddressChanged(_address);
        co_return;
    }
    // The fragment is for the browser alone and is not sent.
    net::Response response = co_await net::Send(_browser->RequestFor(WithoutFragment(address)));
    if (generation != _generation) co_return;
    // Only a missing answer is a failure here; an error status with a body is shown as a page.
    if (!response.WasAnswered()) {
        OnLoadFailed(address, response.Error());
        co_return;
    }
    if (response.body.size() > kMaxPageBytes) {
        OnLoadFailed(address, "The page is too large");
        co_return;
    }
    std::string html = std::move(response.body);
    std::string type = ToLower(response.headers.Get("Content-Type"));
    // A picture opened by itself gets a small page around it. _loadPictures then fetches it by its
    // address, like any other picture. An answer without a type is taken as HTML.
    if (type.starts_with("image/")) {
        html = fmt::format(
            "<body style=\"margin:0;background:#0e0e0e\"><img src=\"{}\" style=\"display:block;margin:0 "
            "auto;width:100%;height:100%\"></body>",
            WithoutFragment(address));
    } else if (!type.empty() && !type.starts_with("text/html") && !type.starts_with("application/xhtml")) {
        // Other types are shown as plain text. The ampersand has to go first, or the one in the
        // escape for "<" would be escaped again.
        html = "<pre>" + Replace(Replace(html, "&", "&amp;"), "<", "&lt;") + "</pre>";
    }
    _show(address, std::move(html), address, isNewEntry);
}

// Makes the HTML the current document and starts reporting it. Callers raise _generation first,
// since _complete runs under the number that is current here.
void StandInPage::_show(std::string address, std::string html, std::string baseAddress, bool isNewEntry) {
    bool isOwnHtml = IsBlank(address);
    // Has to come before _scrollY is reset, as a new entry saves the old page's position. The HTML
    // is kept only for "about:blank", which cannot be fetched again.
    _enterHistory(
        {.address = address, .html = isOwnHtml ? std::optional(html) : std::nullopt, .baseAddress = baseAddress},
        isNewEntry);
    _document = HtmlDocument::Parse(html);
    // Set first because _resolve reads it: a relative "href" in the base element is resolved
    // against the page's own base.
    _baseAddress = baseAddress;
    if (int base = _document.Find("base"); base >= 0 && _document[base].Has("href")) {
        std::string resolved = _resolve(*_document[base].Attribute("href"));
        if (!resolved.empty()) _baseAddress = resolved;
    }
    _scrollY = 0;
    // The focused and pressed nodes are indices into the old document and mean nothing in the new
    // one.
    _focused = -1;
    _pressed = -1;
    _pictures.clear();
    _layOut();
    for (size_t index = 0; index < _document.nodes.size(); ++index) {
        if (_document.nodes[index].Has("autofocus")) {
            _focus(int(index));
            break;
        }
    }
    _address = std::move(address);
    _complete(_generation);
}

// Reports a page in order: its address, then its pictures, then OnLoaded. The number is checked
// again at the end, because a listener or another load may have replaced the page during the
// waits.
Task<> StandInPage::_complete(int generation) {
    // News comes in a later frame, also of a page that needs nothing from the network.
    co_await NextFrame();
    if (generation != _generation) co_return;
    OnAddressChanged(_address);
    co_await _loadPictures(generation);
    if (generation == _generation) OnLoaded(_address);
}

// Keeps _at on an existing entry. A page that is not new overwrites the entry at _at and leaves
// those around it alone.
void StandInPage::_enterHistory(Entry entry, bool isNewEntry) {
    if (!isNewEntry) {
        _history[_at] = std::move(entry);
        return;
    }
    // The first page replaces the blank one that every page starts with.
    bool isFirst = _history.size() == 1 && IsBlank(_history[0].address) && _history[0].html == std::string();
    if (isFirst) {
        _history[0] = std::move(entry);
        return;
    }
    _history[_at].scrollY = _scrollY;
    // A new page drops whatever lay ahead: after going back from the third entry to the first, one
    // entry stays, the new one becomes the second, and _at is 1.
    _history.resize(_at + 1);
    _history.push_back(std::move(entry));
    _at = _history.size() - 1;
}

// Fetches pictures one after another, each address once however many elements show it. One that
// fails to arrive or to decode is left out and does not keep the page from being reported as
// loaded.
Task<> StandInPage::_loadPictures(int generation) {
    std::vector<std::string> wanted;
    for (size_t index = 0; index < _document.nodes.size() && wanted.size() < kMaxPictures; ++index) {
        const HtmlNode& node = _document.nodes[index];
        if (node.tag != "img" || !node.Has("src") || !_layout.Of(int(index))) continue;
        std::string address = _resolve(*node.Attribute("src"));
        // The limit counts different web addresses, not elements. The list holds copies, so it
        // survives a change of document during the waits.
        if (net::IsWebAddress(address) && std::ranges::find(wanted, address) == wanted.end()) wanted.push_back(address);
    }
    for (const std::string& address : wanted) {
        net::Response response = co_await net::Send(_browser->RequestFor(address));
        if (generation != _generation) co_return;
        if (!response.IsSuccess()) continue;
        // The worker holds the bytes through its own pointer and touches nothing of the page,
        // which may change while it decodes.
        auto bytes = std::make_shared<std::string>(std::move(response.body));
        std::optional<graphics::Image> picture = co_await OnWorker([bytes] {
            std::optional<graphics::Image> decoded;
            try {
                decoded = graphics::Image::Decode(AsBytes(*bytes), 2048);
            } catch (const graphics::ImageError&) {
            }
            return decoded;
        });
        if (generation != _generation) co_return;
        if (picture) {
            // The key is what _resolve gave, the same text pictureOf gives when painting. A new
            // paint is enough, as the layout is worked out from the document and the view's size
            // alone.
            _pictures[address] = std::make_shared<const graphics::Image>(std::move(*picture));
            _needsPaint = true;
        }
    }
}

Task<> StandInPage::_goInHistory(int step) {
    co_await NextFrame();
    // Signed, because one step back from entry 0 has to give -1 and not wrap around. A step out of
    // range returns before _generation is raised, so a running load goes on.
    auto index = int64_t(_at) + step;
    if (index < 0 || size_t(index) >= _history.size()) co_return;
    Entry& from = _history[_at];
    from.scrollY = _scrollY;
    _at = size_t(index);
    // A copy, since _show replaces the entry in the history.
    Entry entry = _history[_at];
    int generation = ++_generation;
    // _address is still that of the page being left. Entries that differ only in their fragment
    // share a document, so the scroll position is restored without loading.
    bool isSameDocument = !entry.html && !from.html && WithoutFragment(entry.address) == WithoutFragment(_address);
    if (isSameDocument) {
        _address = entry.address;
        _scrollTo(entry.scrollY);
        OnAddressChanged(_address);
    } else if (entry.html) {
        _show(entry.address, *entry.html, entry.baseAddress, false);
    } else {
        co_await _fetch(entry.address, generation, false);
    }
}

Task<bool> StandInPage::_canGo(int step) {
    co_await NextFrame();
    auto index = int64_t(_at) + step;
    co_return index >= 0 && size_t(index) < _history.size();
}

// Turns a link into a full address. Without a usable base, only absolute addresses and
// "about:blank" work, and a relative link gives "", which _follow ignores.
std::string StandInPage::_resolve(std::string_view link) const {
    std::string trimmed = Trim(link);
    // A bare fragment stays on the page itself, even where a base element points elsewhere; HTML
    // from the host has no address of its own, so there the base stands in.
    if (trimmed.starts_with('#')) return WithoutFragment(IsBlank(_address) ? _baseAddress : _address) + trimmed;
    std::optional<net::Url> base = net::Url::Parse(WithoutFragment(_baseAddress));
    if (!base) {
        std::optional<net::Url> absolute = net::Url::Parse(trimmed);
        return absolute ? Canonical(trimmed) : IsBlank(trimmed) ? trimmed : std::string();
    }
    std::string followed = base->Follow(trimmed.substr(0, trimmed.find('#')));
    if (size_t hash = trimmed.find('#'); hash != std::string::npos) followed += trimmed.substr(hash);
    if (IsBlank(followed)) return followed;
    std::string canonical = Canonical(followed);
    // What Canonical cannot read is passed on as it is.
    return canonical.empty() ? followed : canonical;
}

void StandInPage::_follow(std::string_view link) {
    std::string address = _resolve(link);
    if (address.empty()) return;
    Load(std::move(address));
}

void StandInPage::_layOut() {
    _layout = PageLayout::Of(_document, _width, _height);
    // Brings the position back into range when the page got shorter or the view taller. It asks
    // for a paint only if the position moved, hence the line below.
    _scrollTo(_scrollY);
    _needsPaint = true;
}

void StandInPage::_advance() {
    // While rendering is off the flag stays set, and changes add up to one paint later.
    if (!_needsPaint || !_isRendering) return;
    // Cleared before OnFrame, so that a change made by its listener is painted the next time and
    // not lost.
    _needsPaint = false;
    PaintState state{.width = _width,
                     .height = _height,
                     .scrollY = _scrollY,
                     .isTransparent = _isTransparent,
                     .focused = _focused,
                     .pictures = &_pictures,
                     .pictureOf = [this](int node) {
                         const std::string* source = _document[node].Attribute("src");
                         return source ? _resolve(*source) : std::string();
                     }};
    graphics::Image image = Paint(_layout, state);
    _takeFrame(image);
    OnFrame();
}

void StandInPage::Resize(int width, int height) {
    // Keeps both sides at one pixel or more, so that a view is never empty.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == _width && height == _height) return;
    _width = width;
    _height = height;
    _layOut();
}

void StandInPage::SetRendering(bool on) {
    if (on == _isRendering) return;
    _isRendering = on;
    if (on) _needsPaint = true;
}

void StandInPage::SetTransparent(bool transparent) {
    _isTransparent = transparent;
    _needsPaint = true;
}

void StandInPage::SetFocus(bool focused) {
    // Gaining the focus picks no field; only losing it takes the caret away.
    if (!focused) _focus(-1);
}

void StandInPage::PostMessage(std::string text) {
    Value message;
    try {
        message = ParseJson(text);
    } catch (const std::exception&) {
        // Text that is not JSON is ignored, as is JSON that is not a map.
        return;
    }
    if (message.Is(Value::Kind::Map)) _applyMessage(message);
}

// No script engine: _evaluate knows a few fixed expressions and gives an empty Value for anything
// else.
Task<Value> StandInPage::RunScript(std::string script) {
    co_await NextFrame();
    co_return _evaluate(script);
}

Value StandInPage::_evaluate(std::string_view script) {
    // Spaces and semicolons at the ends and a leading "window." make no difference:
    // "window.scrollY;" is read as "scrollY".
    std::string text = Trim(script, " \t\r\n;");
    if (text.starts_with("window.")) text.erase(0, 7);
    if (text == "document.title") {
        int title = _document.Find("title");
        return title >= 0 ? _document.TextOf(title) : "";
    }
    if (text == "location.href" || text == "document.location.href") return _address;
    if (text == "scrollY" || text == "pageYOffset") return double(_scrollY);
    if (text == "location.reload()") {
        Reload();
        return Value();
    }
    if (text == "history.back()") {
        GoBack();
        return Value();
    }
    if (text == "document.activeElement.id") {
        const std::string* id = _focused >= 0 ? _document[_focused].Attribute("id") : nullptr;
        return id ? *id : "";
    }
    for (const char* property : {".value", ".disabled", ".textContent"}) {
        // Tries each property as the ending, so "document.getElementById('name').value" matches
        // the first with "name" as the id. An unknown id gives an empty Value, while an element
        // without a value attribute gives "".
        std::optional<std::string> id = Quoted(text, "document.getElementById(", std::string(")") + property);
        if (!id) continue;
        int node = _document.FindById(*id);
        if (node < 0) return Value();
        const HtmlNode& element = _document[node];
        if (std::string_view(property) == ".disabled") return element.Has("disabled");
        if (std::string_view(property) == ".textContent") return _document.TextOf(node);
        const std::string* value = element.Attribute("value");
        return value ? *value : "";
    }
    return Value();
}

}  // namespace detail
}  // namespace atrium::browser
