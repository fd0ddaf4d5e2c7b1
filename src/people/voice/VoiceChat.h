#pragma once

#include "platform/scene/Node.h"

namespace atrium::voice {

/// The child "Voice": the handler, its session and transport, and the room-wide triggers. `muteIcon` is shown
/// while the user is muted.
void AddVoiceChat(scene::Node& root, Ref<scene::Node> muteIcon = {});

/// An avatar's voice: the voice player at the mouth, the speaking and muted marks and the speak time on the name
/// tag; on the local avatar the access and zone handlers and the lip sync.
void AddAvatarVoice(scene::Node& avatar, scene::Node& mouth, bool isLocal);

// A location's voice areas. Each is a trigger box on the floor that stands `size` high, with its look.
/// A room of its own that takes its users out of the room-wide voice. It has no look: it is the inside of a room.
scene::Node& AddClosedRoom(scene::Node& parent, const std::string& name, Vec3 center, Vec3 size);
/// A zone of a priority; higher ones win where zones overlap. Its floor reads `caption`, or what its priority says.
scene::Node& AddVoiceZone(scene::Node& parent, const std::string& name, Vec3 center, Vec3 size, int priority,
                          bool mutesOnEnter = false, const std::string& caption = {});
/// A presenter's area: voices carry far, and the user who steps in is unmuted. `signShift` moves its sign along its
/// edge, by a share of the area's width, out from before what stands there.
scene::Node& AddPresenterZone(scene::Node& parent, const std::string& name, Vec3 center, Vec3 size,
                              float signShift = 0);
/// The zone layouts, one per zone level, under a `VoiceZonesController`.
scene::Node& AddZoneLayouts(scene::Node& parent, const std::function<void(scene::Node& layout, int level)>& build);

}  // namespace atrium::voice
