/*
 * Sets up the tracker from the settings and builds the reports that need more than one call.
 * Joining a room stores its name, which later reports attach as a dimension and put into page
 * addresses. The hits themselves go through the queues of the base class.
 */
#include "foundation/view/analytics/Analytics.h"

#include "foundation/model/config/AppConfig.h"
#include "foundation/view/analytics/Destinations.h"
#include "platform/base/Log.h"
#include "platform/base/Preferences.h"
#include "platform/base/Random.h"
#include "platform/base/Settings.h"
#include "platform/relay/Client.h"

namespace atrium::view {

void Analytics::OnStart() {
    AnalyticsController::OnStart();
    // Without a tracker no destination is added, yet tracking still starts: hits are queued, and
    // dropped when their turn comes.
    if (std::string tracker = Setting("trackerUrl"); !tracker.empty()) {
        auto matomo = std::make_shared<Matomo>();
        matomo->TrackerDomain = tracker;
        matomo->Domain = Setting("trackerSiteUrl");
        matomo->Token = Setting("trackerToken");
        matomo->PageId = "2";
        matomo->ClientId = _clientId();
        matomo->Branch = EnumName(model::AppConfig::DevelopmentBranch());
        analyticsWrappers.push_back(matomo);
    }
    // Comes last, because it starts a session on the destinations already in the list.
    StartTracking();
}

// Not the device's id, which is part of a login.
std::string Analytics::_clientId() {
    constexpr const char* kKey = "AnalyticsUserId";
    Preferences& preferences = Preferences::Current();
    // Made once and then kept, so later starts report under the same id.
    if (!preferences.Has(kKey)) preferences.Set(kKey, Random::Current().Uuid());
    return preferences.GetText(kKey);
}

void Analytics::ReportRoomJoined(Text roomName, Text teamId) {
    // Stored before `_room()` is called below, so that the page view names the new room. Team "t"
    // and room "r" give the page "/t/r".
    this->roomName = roomName;
    SendEvent("room", "room-joined", roomName, 0);
    SendPageView("/" + teamId + "/" + roomName, roomName, _room());
}

void Analytics::ReportEnterVoiceZone(Text name) {
    _report("voice", "enter_zone", name);
    SendPageView("/" + roomName + "/" + name, name, _room());
}

void Analytics::Report3DModelSwitch(Text model) {
    Log::Info("{}", model);
    _report("tools", "3dmodel", model);
}

void Analytics::_report(Text category, Text action, Text label, int value) {
    SendEvent(category, action, label, value, _room());
}

Dimension Analytics::_room() const {
    // The name outlives the room, so being in a room is what decides whether it is sent.
    return relay::Client::Current().InRoom() ? Dimension(DimensionItem{1, roomName}) : std::nullopt;
}

}  // namespace atrium::view
