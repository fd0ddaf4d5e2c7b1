/*
 * Builds the two video faces in code. Both start from the same child node with a surface, a
 * speaker and a loading indicator; then comes the player, and last the adapter, which is given
 * references to the parts made before it. The templates build the same faces under a root node at
 * the default size.
 */
#include "tools/media/video/VideoFaces.h"

#include "platform/audio/AudioSource.h"
#include "platform/graphics/Texture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/scene/Resources.h"
#include "platform/video/ClipPlayer.h"
#include "platform/video/FramePlayer.h"
#include "tools/media/video/VideoPlaybackAVPro.h"
#include "tools/media/video/VideoPlaybackNative.h"

namespace atrium::media {

using namespace graphics;

namespace {

// Carries the shared parts from AddFaceParts to the function that wires them into a player and an
// adapter.
struct FaceParts {
    Ref<scene::Node> node;
    Ref<MeshRenderer> surface;
    Ref<audio::AudioSource> speaker;
    Ref<TextRenderer> indicator;
};

// The face looks along -z, so the indicator's negative z puts it in front of the surface and the
// speaker's positive z puts that behind.
FaceParts AddFaceParts(scene::Node& parent, const std::string& name, Vec2 size) {
    scene::Node& node = parent.AddChild(name);
    MeshRenderer& surface = theme::AddPicture(node, "Surface", size, Texture::Black());
    surface.castsShadows = false;
    auto& speaker = node.AddChild("Speaker", {0, 0, 0.02f}).Add<audio::AudioSource>();
    // VideoPlaybackAVPro::OnCreate reads this blend: above 0, it sets the player's audio mode to
    // Scene.
    speaker.spatialBlend = 1;
    speaker.minDistance = 1.5f;
    speaker.maxDistance = 25;
    // The text scales with the face: at 1.6 by 0.9 the letters are 0.072 high and the box is 1.44
    // by 0.81.
    TextRenderer& indicator =
        theme::AddLabel(node, "Loading", std::string(VideoPlayback::kLoadingText), {0, 0, -2 * theme::kLift},
                        {.size = size.y * 0.08f, .color = theme::kText, .box = size * 0.9f});
    return {node, surface, speaker, indicator};
}

}  // namespace

VideoPlaybackNative& AddNativeVideoFace(scene::Node& parent, Vec2 size) {
    FaceParts parts = AddFaceParts(parent, "VideoPlaybackNative", size);
    // Added before the adapter, whose setup stores a reference to it.
    auto& player = parts.node->Add<video::FramePlayer>([&](video::FramePlayer& player) {
        player.targetRenderer = parts.surface;
        player.audioOutput = parts.speaker;
    });
    return parts.node->Add<VideoPlaybackNative>([&](VideoPlaybackNative& face) {
        face.videoPlayer = player;
        face.audioSource = parts.speaker;
        face.loadingIndicator = parts.indicator;
    });
}

VideoPlaybackAVPro& AddAVProVideoFace(scene::Node& parent, Vec2 size) {
    FaceParts parts = AddFaceParts(parent, "VideoPlaybackAVPro", size);
    auto& player =
        parts.node->Add<video::ClipPlayer>([&](video::ClipPlayer& player) { player.targetRenderer = parts.surface; });
    // Here a component of its own joins player and speaker; the native player takes the speaker
    // directly as its audioOutput.
    auto& output = parts.node->Add<video::ClipAudioOutput>([&](video::ClipAudioOutput& output) {
        output.player = player;
        output.source = parts.speaker;
    });
    return parts.node->Add<VideoPlaybackAVPro>([&](VideoPlaybackAVPro& face) {
        face.videoPlayer = player;
        face.audioOutput = output;
        face.audioSource = parts.speaker;
        // The same surface as the player's target, so that the adapter can hide and show it.
        face.videoPlayerRenderTarget = parts.surface;
        face.loadingIndicator = parts.indicator;
    });
}

void RegisterVideoFaces() {
    scene::RegisterTemplate("Media/VideoPlaybackNative", [](scene::Node& root) { AddNativeVideoFace(root); });
    scene::RegisterTemplate("Media/VideoPlaybackAVPro", [](scene::Node& root) { AddAVProVideoFace(root); });
}

}  // namespace atrium::media
