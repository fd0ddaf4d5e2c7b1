#pragma once

#include "platform/scene/Component.h"

namespace atrium::core {

/// Opens other apps, and reads what this one was opened with.
class DeepLink {
public:
    using Extras = OrderedMap<std::string, std::string>;

    /// True when an activity was started. Extras with an empty key or value are left out.
    static bool LaunchAnotherApk(const std::string& packageName, const Extras& intentData = {});
    static bool LaunchAnotherApk(const std::string& packageName, const std::string& packageData);
    /// Opens an app's page in the headset's store.
    static void OpenOculusStorePDPAndroid(const std::string& targetAppId);

    /// Fills `IntentData` from the launch intent.
    static void GetLaunchIntentData();
    static const Extras& IntentData();
};

/// Opens a configured app, for binding to a button.
class DeepLinkLoader : public scene::Component {
public:
    struct Payload {
        std::string identifier, payload;
        ATRIUM_RECORD(identifier, payload)
    };

    std::string appIdentifier;
    /// Sent when there are no payloads.
    std::string intent_data;
    std::vector<Payload> payloads;

    /// Throws when two payloads have the same identifier.
    void Open() const;
    void OpenDeepLink(const std::string& identifier, const std::string& payload) const {
        DeepLink::LaunchAnotherApk(identifier, payload);
    }
    void OpenDeepLink(const std::string& identifier, const DeepLink::Extras& payload = {}) const {
        DeepLink::LaunchAnotherApk(identifier, payload);
    }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(appIdentifier, intent_data, payloads); }
};

}  // namespace atrium::core
