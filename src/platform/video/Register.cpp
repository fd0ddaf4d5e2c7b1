/*
 * Registers five components of the video module with the scene, each under a text name spelled
 * like its class; the template argument picks the type.
 */
#include "platform/video/Register.h"

#include "platform/scene/Resources.h"
#include "platform/video/ClipPlayer.h"
#include "platform/video/FramePlayer.h"
#include "platform/video/Radio.h"

namespace atrium::video {

void Register() {
    scene::RegisterComponent<FramePlayer>("FramePlayer");
    scene::RegisterComponent<ClipPlayer>("ClipPlayer");
    scene::RegisterComponent<ClipAudioOutput>("ClipAudioOutput");
    scene::RegisterComponent<RadioPlayer>("RadioPlayer");
    scene::RegisterComponent<Loudspeaker>("Loudspeaker");
}

}  // namespace atrium::video
