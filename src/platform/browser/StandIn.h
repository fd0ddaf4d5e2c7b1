#pragma once

#include "platform/browser/Browser.h"

namespace atrium::browser {

/// A browser for tests, without a process of its own: it fetches pages through the app's HTTP port, so that the
/// harness's servers answer, and draws them itself, the same in every run. It reads the part of HTML that our own
/// pages use: links, fields and forms, buttons, pictures, the title, colours, text, boxes stacked or placed in pixels
/// or percent, and rows of a flex box. It follows a click on a link, types into the field that has the focus,
/// scrolls, keeps the history and the in-page addresses ("#part"), and understands the attributes of `Browser.h`.
/// It refuses what `CanLoad` refuses.
///
/// It runs no scripts. `RunScript` knows these expressions, with or without "window." or a closing ";", and gives
/// null for any other, as for a script that failed: "document.title", "location.href", "location.reload()",
/// "history.back()", "document.activeElement.id", "scrollY", and "document.getElementById('id').value", ".disabled"
/// or ".textContent".
class StandInBrowser final : public IBrowser {
public:
    StandInBrowser();
    ~StandInBrowser() override;

    std::unique_ptr<IWebPage> CreatePage(int width, int height) override;
    void SetUserAgent(std::string userAgent) override;
    void SetStorageEnabled(bool enabled) override;
    void SetIgnoreCertificateErrors(bool ignore) override;
    void SetHeaders(std::string address, std::vector<std::pair<std::string, std::string>> headers) override;
    void SetRemoteDebugging(bool enabled) override;
    Task<> ClearAllData() override;

    // What it was told, for tests.
    const std::string& UserAgent() const;
    bool IsStorageEnabled() const;
    bool IgnoresCertificateErrors() const;
    bool HasRemoteDebugging() const;
    /// How often all data was cleared.
    int TimesCleared() const;
    /// Pages that exist now.
    int PageCount() const;

    struct State;

private:
    std::shared_ptr<State> _state;
};

}  // namespace atrium::browser
