#include "platform/video/Register.h"

#include "platform/scene/Resources.h"
#include "platform/video/ClipPlayer.h"
#include "platform/video/FramePlayer.h"

namespace atrium::video {

void Register() {
    scene::RegisterComponent<FramePlayer>("FramePlayer");
    scene::RegisterComponent<ClipPlayer>("ClipPlayer");
    scene::RegisterComponent<ClipAudioOutput>("ClipAudioOutput");
}

}  // namespace atrium::video
