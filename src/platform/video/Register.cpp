#include "platform/video/Register.h"

#include "platform/scene/Resources.h"
#include "platform/video/FramePlayer.h"

namespace atrium::video {

void Register() {
    scene::RegisterComponent<FramePlayer>("FramePlayer");
}

}  // namespace atrium::video
