#pragma once

#include <functional>

#include "platform/browser/StandIn.h"

namespace atrium::media {

/// A page that passes everything on to a page of the stand-in browser, its news too; a test overrides what it watches
/// or changes.
class WrappedPage : public browser::IWebPage {
public:
    // Each slot hooked here raises the wrapper's slot of the same name, so listeners add
    // themselves to the wrapper alone. The lambdas hold this, so the wrapper must stay at its
    // address, as it does behind a unique_ptr. A slot added to IWebPage needs its own line here,
    // or its news stops at the inner page.
    explicit WrappedPage(std::unique_ptr<browser::IWebPage> page) : _page(std::move(page)) {
        _page->OnAddressChanged.Add([this](const std::string& address) { OnAddressChanged(address); });
        _page->OnLoaded.Add([this](const std::string& address) { OnLoaded(address); });
        _page->OnLoadFailed.Add(
            [this](const std::string& address, const std::string& why) { OnLoadFailed(address, why); });
        _page->OnFrame.Add([this] { OnFrame(); });
        _page->OnMessage.Add([this](const std::string& text) { OnMessage(text); });
    }

    void Load(std::string address) override { _page->Load(std::move(address)); }
    void LoadHtml(std::string html, std::string base) override { _page->LoadHtml(std::move(html), std::move(base)); }
    void Reload() override { _page->Reload(); }
    void StopLoading() override { _page->StopLoading(); }
    void GoBack() override { _page->GoBack(); }
    void GoForward() override { _page->GoForward(); }
    Task<bool> CanGoBack() override { return _page->CanGoBack(); }
    Task<bool> CanGoForward() override { return _page->CanGoForward(); }
    const std::string& Address() const override { return _page->Address(); }
    Task<Value> RunScript(std::string script) override { return _page->RunScript(std::move(script)); }
    void AddScriptForEachLoad(std::string script) override { _page->AddScriptForEachLoad(std::move(script)); }
    void PostMessage(std::string text) override { _page->PostMessage(std::move(text)); }
    void Resize(int width, int height) override { _page->Resize(width, height); }
    // Overriding this changes what callers are told, not what the inner page goes by: it still
    // draws at its own size.
    int Width() const override { return _page->Width(); }
    int Height() const override { return _page->Height(); }
    void SetRendering(bool on) override { _page->SetRendering(on); }
    void SetTransparent(bool transparent) override { _page->SetTransparent(transparent); }
    const std::shared_ptr<graphics::Texture>& Picture() const override { return _page->Picture(); }
    // WebPages::Page does without this override, so the interface has a default. Leaving it out
    // here would still compile, but would cut callers off from the inner page's frame.
    std::shared_ptr<const std::span<const uint8_t>> ShareFrame() override { return _page->ShareFrame(); }
    void Pointer(const browser::PointerEvent& event) override { _page->Pointer(event); }
    void Touch(const std::vector<std::pair<int, int>>& points) override { _page->Touch(points); }
    void Key(const browser::KeyEvent& event) override { _page->Key(event); }
    void SetFocus(bool focused) override { _page->SetFocus(focused); }

protected:
    std::unique_ptr<browser::IWebPage> _page;
};

/// The stand-in browser, whose pages a test wraps.
class WrappingBrowser final : public browser::IBrowser {
public:
    using Wrap = std::function<std::unique_ptr<browser::IWebPage>(std::unique_ptr<browser::IWebPage>)>;

    explicit WrappingBrowser(Wrap wrap) : _wrap(std::move(wrap)) {}

    std::unique_ptr<browser::IWebPage> CreatePage(int width, int height) override {
        // The function takes ownership of the fresh page and returns the one that the caller will
        // own.
        return _wrap(_browser.CreatePage(width, height));
    }
    void SetUserAgent(std::string userAgent) override { _browser.SetUserAgent(std::move(userAgent)); }
    void SetStorageEnabled(bool enabled) override { _browser.SetStorageEnabled(enabled); }
    void SetIgnoreCertificateErrors(bool ignore) override { _browser.SetIgnoreCertificateErrors(ignore); }
    void SetHeaders(std::string address, std::vector<std::pair<std::string, std::string>> headers) override {
        _browser.SetHeaders(std::move(address), std::move(headers));
    }
    void SetRemoteDebugging(bool enabled) override { _browser.SetRemoteDebugging(enabled); }
    Task<> ClearAllData() override { return _browser.ClearAllData(); }

private:
    Wrap _wrap;
    // One browser for the wrapper's whole life, so the settings passed on above reach the same
    // browser that makes the pages.
    browser::StandInBrowser _browser;
};

}  // namespace atrium::media
