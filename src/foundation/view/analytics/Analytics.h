/*
 * Turns what happens in the app into named analytics events, mostly one line for each. Some
 * reports go straight to `SendEvent` and carry no room; the others pass through `_report`, which
 * adds the current room as a dimension. Both end in the queues of the base class, so a report
 * returns without waiting for the network. The shared instance is set when the component is
 * created, and callers test it before use.
 */
#pragma once

#include "foundation/view/analytics/AnalyticsController.h"

namespace atrium::view {

/// What the app counts: `if (auto& analytics = Analytics::Instance()) analytics->ReportSticky();`.
/// Nothing leaves the device unless the setting "trackerUrl" names a tracker.
class Analytics : public AnalyticsController {
public:
    using Text = const std::string&;

    // Empty until a component has been created; a component created later takes the place of the
    // earlier one.
    static Ref<Analytics>& Instance() { return Slot<Ref<Analytics>>(); }

    // The 0 is a real value: `SendEvent` takes an optional number, and leaving it out would send
    // the event without one.
    void ReportGameStart() { SendEvent("app", "general", "start", 0); }
    // The key travels as dimension 1, the index that carries the room's name in reports made
    // through `_report`.
    void ReportLogin(Text key) { SendEvent("user", "login", "successful", 0, DimensionItem{1, key}); }
    void ReportFailedLogin() { SendEvent("user", "login", "failed", 0); }
    void ReportRoomJoined(Text roomName, Text teamId);
    void ReportRejoin() { SendEvent("room", "re-joined", "successful", 0); }
    // The label is the unit and the value the amount: 90 seconds are sent as "session-length",
    // "seconds", 90.
    void ReportWebstreamSessionLength(int seconds) { _report("furioos", "session-length", "seconds", seconds); }
    // The network reports leave the room out, even while the user is in one.
    void ReportConnectionStatus(Text cause) { SendEvent("network", "status", cause, 0); }
    void ReportLostConnection(Text cause) { SendEvent("network", "disconnect", cause, 0); }
    void ReportMasterClientSwitch(Text cause) { SendEvent("network", "masterClientSwitch", cause, 0); }

    void ReportEnterVoiceZone(Text name);
    /// Counts nothing.
    void ReportSpeechQuality() {}
    void ReportSpeakTime(int seconds) { _report("voice", "speaktime", "seconds", seconds); }
    // Shares its action with `ReportSpeakTime`; only the category keeps the two apart.
    void ReportSpeakToText(int seconds) { _report("speechToText", "speaktime", "seconds", seconds); }
    void ReportAvatarPresetPreview(Text id) { _report("avatar", "avatar_preset_preview", id); }
    void ReportAvatarPresetSelected(Text id) { _report("avatar", "avatar_preset_selected", id); }

    void ReportSnapshotTaken() { _report("tools", "snapshot", "taken"); }
    void ReportLaserPointer() { _report("tools", "laserpointer", "activated"); }
    void ReportSlideshow() { _report("tools", "slideshow_display", "activated"); }
    void ReportWebDisplay() { _report("tools", "web_display", "activated"); }
    void ReportVideoDisplay() { _report("tools", "video_display", "activated"); }
    void ReportArchiveDrawer() { _report("tools", "archiv", "opened"); }
    void ReportSticky() { _report("tools", "sticky", "created"); }
    void ReportSpawn(Text toolName) { _report("tools", "spawn", toolName); }
    void ReportPaint3D() { _report("tools", "paint3d", "new stroke"); }
    // The three wrist reports share one action and differ in the label alone.
    void ReportWristVolume() { _report("tools", "wristwatch", "volume"); }
    void ReportWristRecord() { _report("tools", "wristwatch", "record"); }
    void ReportWristMute() { _report("tools", "wristwatch", "mute"); }
    void Report3DModelSwitch(Text model);
    void ReportWoolKnot() { _report("tools", "woolKnot", "grab"); }
    void ReportSelectCanvas(Text canvasName) { _report("tools", "canvas", canvasName); }
    // The two texts are joined without a separator: "a" and "b" are counted as "ab".
    void ReportCoverFlowSpawn(Text category, Text type) { _report("tools", "coverflow", category + type); }
    void ReportMusicNext() { _report("tools", "musicstation", "next"); }
    void ReportMusicPrevious() { _report("tools", "musicstation", "previous"); }

private:
    // Set at creation rather than at the start, so reports made in between already reach the
    // queues.
    void OnCreate() override { Instance() = this; }
    void OnStart() override;
    /// An event that names the room, while the user is in one.
    void _report(Text category, Text action, Text label, int value = 0);
    Dimension _room() const;
    static std::string _clientId();

public:
    /// The last room joined: the first dimension of what is reported in a room, this one or a later one.
    std::string roomName;
};

}  // namespace atrium::view
