/*
 * Makes the three audio components known to the scene system, each under a name that is the same
 * as that of its class.
 */
#include "platform/audio/Register.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SourceGroup.h"
#include "platform/scene/Resources.h"

namespace atrium::audio {

void Register() {
    scene::RegisterComponent<AudioSource>("AudioSource");
    scene::RegisterComponent<AudioListener>("AudioListener");
    scene::RegisterComponent<SourceGroup>("SourceGroup");
}

}  // namespace atrium::audio
