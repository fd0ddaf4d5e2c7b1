/*
 * Starts other apps through the `AndroidBridge`, and copies known extras of this app's own launch
 * intent into a shared slot. `LaunchAnotherApk` and `GetLaunchIntentData` both skip empty values.
 * `IntentData` is empty until `GetLaunchIntentData` has run, so that call has to come first.
 */
#include "foundation/core/android/DeepLink.h"

#include "foundation/core/android/AndroidBridge.h"

namespace atrium::core {

namespace {

constexpr const char* kStorePackage = "com.oculus.home";
constexpr const char* kStoreActivity = "com.oculus.home.HomeActivity";
constexpr const char* kLaunchKeys[] = {"intent_data", "token", "tokenData", "login", "joinme", "wormhole"};

struct LaunchData {
    DeepLink::Extras extras;
};

}  // namespace

bool DeepLink::LaunchAnotherApk(const std::string& packageName, const Extras& intentData) {
    std::optional<Intent> intent = AndroidBridge::Current().GetLaunchIntentForPackage(packageName);
    if (!intent) {
        Log::Warning("Launch Activity Not Found");
        return false;
    }
    for (const auto& [key, value] : intentData) {
        if (!key.empty() && !value.empty()) intent->extras[key] = value;
    }
    AndroidBridge::Current().StartActivity(*intent);
    return true;
}

bool DeepLink::LaunchAnotherApk(const std::string& packageName, const std::string& packageData) {
    // An empty `packageData` is dropped by the other overload, so it adds no extra.
    return LaunchAnotherApk(packageName, Extras{{"intent_data", packageData}});
}

void DeepLink::OpenOculusStorePDPAndroid(const std::string& targetAppId) {
    std::optional<Intent> intent = AndroidBridge::Current().GetLaunchIntentForPackage(kStorePackage);
    if (!intent) return;
    // The package's launch intent serves as the base, with another activity and action put in.
    intent->className = kStoreActivity;
    intent->action = "pdp";
    intent->extras["intent_cmd"] = targetAppId;
    AndroidBridge::Current().StartActivity(*intent);
}

void DeepLink::GetLaunchIntentData() {
    Intent intent = AndroidBridge::Current().GetIntent();
    for (const char* key : kLaunchKeys) {
        const std::string* value = intent.extras.Find(key);
        if (!value || value->empty()) continue;
        // Earlier entries are not cleared: a key that is missing from this intent keeps its old
        // value.
        Slot<LaunchData>().extras[key] = *value;
        // Only the key goes to the log, not the value, which may be a token.
        Log::Info("{}", key);
    }
}

const DeepLink::Extras& DeepLink::IntentData() {
    return Slot<LaunchData>().extras;
}

void DeepLinkLoader::Open() const {
    if (appIdentifier.empty()) return;
    if (payloads.empty()) return OpenDeepLink(appIdentifier, intent_data);

    DeepLink::Extras extras;
    for (const auto& [identifier, payload] : payloads) {
        // Checked while the extras are gathered, so a duplicate throws before any app is started.
        if (extras.Contains(identifier)) throw std::invalid_argument("Two payloads are named " + identifier);
        extras.Append(identifier, payload);
    }
    OpenDeepLink(appIdentifier, extras);
}

}  // namespace atrium::core
