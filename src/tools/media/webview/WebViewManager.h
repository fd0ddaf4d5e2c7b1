#pragma once

#include <memory>
#include <vector>

#include "platform/scene/Component.h"

namespace atrium::browser {
class IWebPage;
}

namespace atrium::media {

/// The browser engines that a page may ask for, on a device that offers several. Here the system's browser draws
/// every page whatever is asked; the list is kept for the devices that have the choice.
enum class WebPluginType { Android, AndroidGecko };

/// Prepares the browser for every page of the app: its settings once a run, its user agent, the login that the back
/// end's own pages need, and clearing all of its data when the user logs out. It holds browser panels and web
/// displays back (`IsInitialized`) until it has started, and keeps an off-screen page. Its state is the app's, so it
/// outlives the scene that held it; every room has one.
class WebViewManager : public scene::Component {
public:
    // The materials and the shader that every web surface takes by name.
    static constexpr const char* AndroidWebMaterial = "AndroidWebMaterial";
    static constexpr const char* AndroidSinglePassWebMaterial = "AndroidWebMaterial";
    static constexpr const char* DefaultWebMaterial = "DefaultWebMaterial";
    static constexpr const char* WebDisplayShader = "UiWithMipMap";

    /// Pages whose certificates fail may still be shown.
    bool IgnoreSslErrors = false;
    /// Pages may keep cookies and local storage.
    bool StorageEnabled = true;
    /// Developers' tools may look into the pages, from this machine.
    bool EnableRemoteDebugging = false;

    /// The settings of the browser have been applied; they are, once a run.
    static bool& IsWebViewSettingsInitialized();
    /// Browsers may start: false from the creation of a manager until its start-up has ended.
    static bool& IsInitialized();
    /// What browsers ask for: the plain Android engine.
    static const std::vector<WebPluginType>& PreferredPluginType();
    static bool& IsWebViewOffScreenRunning();
    /// Pages may play protected media, where the engine can.
    static bool IsProtectedMediaAllowed();

    /// The user agent and the media settings, once a run; later calls do nothing.
    static void ApplySettings();
    /// "Mozilla/5.0 (X11; Linux x86_64; Quest 3) ..." for the model "Meta_Quest_3".
    static std::string UserAgentFor(std::string_view model);
    /// Waits 150 ms, and changes nothing: a moment for the browser to let go of the microphone.
    static Task<> ResetWebView();
    /// A page of 1 × 1 pixels that nobody sees, made once.
    static Task<> LoadOffScreenBrowser();
    static void DisposeOffScreenBrowser();
    /// Null without one.
    static browser::IWebPage* OffScreenBrowser();
    /// Called before a web display makes its page. The system's browser takes its input from the app, so there is
    /// nothing to mend.
    static void FixAndroidInputSystem() {}

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;

    Task<> _startUp();
    void _onLogout();
    Task<> _clearAllData();
    void _lendLogin();
};

}  // namespace atrium::media
