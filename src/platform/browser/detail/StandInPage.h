#pragma once

#include <map>
#include <memory>
#include <optional>

#include "platform/browser/StandIn.h"
#include "platform/browser/detail/Html.h"
#include "platform/browser/detail/PageBase.h"
#include "platform/browser/detail/PageLayout.h"
#include "platform/net/Http.h"

namespace atrium::browser {

/// What the stand-in browser and its pages share; the pages may outlive the browser.
struct StandInBrowser::State {
    std::string userAgent;
    bool isStorageEnabled = true;
    bool ignoresCertificateErrors = false;
    bool hasRemoteDebugging = false;
    int timesCleared = 0;
    int pageCount = 0;
    /// By origin.
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> headers;

    /// A GET of an address, with the user agent and the headers of its origin.
    net::Request RequestFor(const std::string& address) const;
};

namespace detail {

class StandInPage final : public PageBase {
public:
    StandInPage(std::shared_ptr<StandInBrowser::State> browser, int width, int height);
    ~StandInPage() override;

    void LoadHtml(std::string html, std::string baseAddress) override;
    void Reload() override;
    void StopLoading() override;

    Task<Value> RunScript(std::string script) override;
    void AddScriptForEachLoad(std::string script) override { _scriptsForEachLoad.push_back(std::move(script)); }
    void PostMessage(std::string text) override;

    void Resize(int width, int height) override;
    void SetRendering(bool on) override;
    void SetTransparent(bool transparent) override;

    void Pointer(const PointerEvent& event) override;
    void Touch(const std::vector<std::pair<int, int>>& points) override;
    void Key(const KeyEvent& event) override;
    void SetFocus(bool focused) override;

private:
    struct Entry {
        std::string address;
        /// A page of its own (`LoadHtml`), which is not fetched again.
        std::optional<std::string> html;
        std::string baseAddress;
        /// Where it was scrolled to when it was left.
        float scrollY = 0;
    };

    // Navigation and the document (StandInPage.cpp).
    Task<> _fetch(std::string address, int generation, bool isNewEntry);
    void _show(std::string address, std::string html, std::string baseAddress, bool isNewEntry);
    /// Tells of the page that is shown now, and of its end once its pictures are in.
    Task<> _complete(int generation);
    void _enterHistory(Entry entry, bool isNewEntry);
    void _load(std::string address) override;
    Task<> _goInHistory(int step) override;
    Task<bool> _canGo(int step) override;
    Task<> _loadPictures(int generation);
    std::string _resolve(std::string_view link) const;
    /// In the page, or another one; refuses what it may not open.
    void _follow(std::string_view link);
    void _advance();
    void _layOut();
    Value _evaluate(std::string_view script);

    // Input (StandInInput.cpp).
    void _press(Vec2 point);
    void _release(Vec2 point);
    void _click(int node);
    void _focus(int node);
    void _submit(int form);
    void _scrollBy(float pixels);
    void _scrollTo(float y);
    int _target(Vec2 point) const;
    void _applyMessage(const Value& message);

    std::shared_ptr<StandInBrowser::State> _browser;
    std::string _baseAddress = "about:blank";
    HtmlDocument _document = HtmlDocument::Parse("");
    PageLayout _layout;
    std::vector<Entry> _history{{.address = "about:blank", .html = std::string()}};
    size_t _at = 0;
    /// Counts navigations: an answer to an older one is dropped.
    int _generation = 0;
    std::vector<std::string> _scriptsForEachLoad;
    std::map<std::string, std::shared_ptr<const graphics::Image>> _pictures;
    float _scrollY = 0;
    int _focused = -1;
    /// The element that a press began on, for the click that its release makes.
    int _pressed = -1;
    std::optional<Vec2> _touchStart, _touchLast;
    bool _touchMoved = false;
    bool _isRendering = true;
    bool _isTransparent = false;
    bool _needsPaint = true;
};

}  // namespace detail
}  // namespace atrium::browser
