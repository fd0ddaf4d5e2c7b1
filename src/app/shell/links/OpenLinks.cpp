/*
 * Opens links, either in the headset's store through an Android intent or through the port that
 * opens addresses. Both components lead to the same static method for store pages.
 */
#include "app/shell/links/OpenLinks.h"

#include "foundation/core/android/AndroidBridge.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/base/Slot.h"
#include "platform/base/Text.h"

namespace atrium::shell {

void OpenStore::Launch() {
    OpenOculusStorePDPAndroid(Setting("storeAppId"));
}

void OpenStore::OpenOculusStorePDPAndroid(const std::string& targetAppID) {
    core::AndroidBridge& bridge = core::AndroidBridge::Current();
    std::string package = Setting("storePackage");
    std::optional<core::Intent> intent = bridge.GetLaunchIntentForPackage(package);
    if (!intent) throw std::runtime_error("This device has no store");
    // The launch intent serves as a base: its target, action and extras are set so that it opens
    // one item's page.
    intent->packageName = package;
    intent->className = Setting("storeActivity");
    intent->action = "android.intent.action.VIEW";
    intent->extras["uri"] = "/item/" + targetAppID;
    intent->extras["intent_data"] = Setting("storeAddress");
    bridge.StartActivity(*intent);
}

void OpenBrowser::Launch() {
    if (Contains(url, "experiences/zarn") || Contains(url, "experiences/quest")) {
        // The app's id is the last part of the address: ".../experiences/quest/123/" gives "123".
        // The closing slash has to go first, or the last part would be empty.
        OpenStore::OpenOculusStorePDPAndroid(Path(Trim(url, "/")).stem());
    } else {
        Port<IUrlOpener>().Open(url);
    }
}

}  // namespace atrium::shell
