#pragma once

#include "platform/base/Math.h"

namespace atrium::scene {
class Node;
}

namespace atrium::media {

class VideoPlaybackAVPro;
class VideoPlaybackNative;

/// A screen's video face, facing -z: a surface of that size, a speaker in the room and a loading indicator.
VideoPlaybackNative& AddNativeVideoFace(scene::Node& parent, Vec2 size = {1.6f, 0.9f});
VideoPlaybackAVPro& AddAVProVideoFace(scene::Node& parent, Vec2 size = {1.6f, 0.9f});

/// "Media/VideoPlaybackNative" and "Media/VideoPlaybackAVPro", 1.6 m wide.
void RegisterVideoFaces();

}  // namespace atrium::media
