/*
 * Sets up the browser for the app's pages and keeps the state that the static methods share in one
 * Settings slot. OnCreate marks the browser as not ready, hands over the settings, subscribes to
 * the login and begins `_startUp`, which raises the ready flag at its end. Each new manager goes
 * through this again, while the flags in the slot keep the once-a-run parts from repeating.
 */
#include "tools/media/webview/WebViewManager.h"

#include "foundation/api/ApiV2.h"
#include "foundation/core/device/DeviceInfo.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/session/LoginState.h"
#include "foundation/session/WebViewManager.h"
#include "platform/base/Text.h"
#include "platform/browser/Browser.h"

namespace atrium::media {
namespace {

struct Settings {
    bool isWebViewSettingsInitialized = false;
    /// By `ApplySettings`, which the first manager's start-up calls.
    bool isApplied = false;
    bool isProtectedMediaAllowed = false;
    bool isOffScreenRunning = false;
    std::unique_ptr<browser::IWebPage> offScreen;
};

Settings& State() {
    return Slot<Settings>();
}

}  // namespace

bool& WebViewManager::IsWebViewSettingsInitialized() {
    return State().isWebViewSettingsInitialized;
}

// The session's own flag, by reference: a write through either class is seen by both.
bool& WebViewManager::IsInitialized() {
    return session::WebViewManager::IsInitialized();
}

const std::vector<WebPluginType>& WebViewManager::PreferredPluginType() {
    static const std::vector<WebPluginType> preferred{WebPluginType::Android};
    return preferred;
}

bool& WebViewManager::IsWebViewOffScreenRunning() {
    return State().isOffScreenRunning;
}

bool WebViewManager::IsProtectedMediaAllowed() {
    return State().isProtectedMediaAllowed;
}

// The prefixes must go before the underscores: "Meta_Quest_3" becomes "Quest_3" and then "Quest
// 3". The other way round, "Meta_" would no longer be found and would stay in the name as "Meta ".
std::string WebViewManager::UserAgentFor(std::string_view model) {
    std::string name = Replace(Replace(Replace(model, "Meta_", ""), "Oculus_", ""), "_", " ");
    return "Mozilla/5.0 (X11; Linux x86_64; " + name +
           ") AppleWebKit/537.36 (KHTML, like Gecko) OculusBrowser/28.4.0.8.70.506346446 SamsungBrowser/4.0 "
           "Chrome/114.0.5735.196 VR Safari/537.36";
}

void WebViewManager::ApplySettings() {
    Settings& settings = State();
    // Has a flag of its own, because IsWebViewSettingsInitialized turns true only when a start-up
    // has ended. A second call before that stops here.
    if (settings.isApplied) return;
    browser::Current().SetUserAgent(UserAgentFor(EnumName(core::DeviceInfo::DeviceModel())));
    settings.isProtectedMediaAllowed = true;
    settings.isApplied = true;
}

Task<> WebViewManager::ResetWebView() {
    return session::WebViewManager::ResetWebView();
}

Task<> WebViewManager::LoadOffScreenBrowser() {
    Settings& settings = State();
    if (!settings.offScreen) {
        settings.offScreen = browser::Current().CreatePage(1, 1);
        Log::Info("Off screen browser created");
        settings.isOffScreenRunning = true;
    }
    co_await Seconds(0.1);
    // Needed when the page already exists: OnCreate lowers the flag but keeps the page, so the
    // branch above is skipped and this line raises the flag again.
    State().isOffScreenRunning = true;
}

void WebViewManager::DisposeOffScreenBrowser() {
    State().offScreen.reset();
}

// The slot keeps ownership. The pointer is good until DisposeOffScreenBrowser, so it should not be
// stored past that.
browser::IWebPage* WebViewManager::OffScreenBrowser() {
    return State().offScreen.get();
}

void WebViewManager::ListFields(Fields& fields) {
    ATRIUM_FIELDS(IgnoreSslErrors, StorageEnabled, EnableRemoteDebugging);
}

void WebViewManager::OnCreate() {
    IsInitialized() = false;
    IsWebViewOffScreenRunning() = false;
    // Skipped once a start-up has ended, so the field values of later managers do not reach the
    // browser.
    if (!IsWebViewSettingsInitialized()) {
        browser::IBrowser& browser = browser::Current();
        browser.SetIgnoreCertificateErrors(IgnoreSslErrors);
        browser.SetStorageEnabled(StorageEnabled);
        if (EnableRemoteDebugging) browser.SetRemoteDebugging(true);
    }
    session::LoginState& login = session::LoginState::Current();
    login.OnLogout.Add(this, &WebViewManager::_onLogout);
    // A login after start-up brings a new token, so the headers are handed over again.
    login.OnAuthSuccess.Add(this, [this](const auto&, const auto&) { _lendLogin(); });
    _startUp();
}

Task<> WebViewManager::_startUp() {
    // The login and the user agent are in place before the wait, and IsInitialized turns true
    // after it, so a page that waits for the flag starts with both.
    _lendLogin();
    if (!IsWebViewSettingsInitialized()) ApplySettings();
    co_await ResetWebView();
    IsInitialized() = true;
    IsWebViewSettingsInitialized() = true;
}

void WebViewManager::_onLogout() {
    _clearAllData();
}

// `_onLogout` does not wait for this task, so a failure is caught and logged here and not left to
// it.
Task<> WebViewManager::_clearAllData() {
    try {
        co_await browser::Current().ClearAllData();
    } catch (const std::exception&) {
        Log::CurrentException("clearing the browser's data");
    }
}

/// The back end's own pages, such as the slideshows, want the login: only they get it, and only in memory.
void WebViewManager::_lendLogin() {
    // Without a login the list stays empty and is still handed over for the API's base address.
    std::vector<std::pair<std::string, std::string>> headers;
    if (session::LoginState::IsLoggedIn()) {
        for (const auto& [name, value] : api::ApiV2::GetBrowserAuthToken()) headers.emplace_back(name, value);
    }
    browser::Current().SetHeaders(model::AppConfig::ApiBaseUrlV2(), std::move(headers));
}

}  // namespace atrium::media
