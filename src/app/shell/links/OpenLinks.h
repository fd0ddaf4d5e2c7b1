#pragma once

#include "platform/base/Settings.h"
#include "platform/scene/Component.h"

namespace atrium::shell {

/// Opens an app's page in the headset's store. The settings "storePackage", "storeActivity" and "storeAddress" name
/// that store, and "storeAppId" this app in it.
class OpenStore : public scene::Component {
public:
    void Launch();
    /// Throws when the device has no such store.
    static void OpenOculusStorePDPAndroid(const std::string& targetAppID);
};

/// Opens a web page; or the store, for a link to an app's page there.
class OpenBrowser : public scene::Component {
public:
    /// By default the setting "webSite".
    std::string url = Setting("webSite");

    void Launch();
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(url); }
};

}  // namespace atrium::shell
