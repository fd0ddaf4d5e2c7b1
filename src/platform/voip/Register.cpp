/*
 * Makes the voice chat's component types known to the scene, each under a text name.
 */
#include "platform/voip/Register.h"

#include "platform/scene/Resources.h"
#include "platform/voip/VoiceSession.h"
#include "platform/voip/VoiceTransport.h"
#include "platform/voip/VoiceTriggers.h"
#include "platform/voip/VowelAnalyser.h"

namespace atrium::voip {

// The names are spelled out apart from the types, so renaming a class does not change the name it
// is registered under.
void Register() {
    scene::RegisterComponent<VoiceSession>("VoiceSession");
    scene::RegisterComponent<VoiceTransport>("VoiceTransport");
    scene::RegisterComponent<MicrophoneCapture>("MicrophoneCapture");
    scene::RegisterComponent<VoiceBroadcastTrigger>("VoiceBroadcastTrigger");
    scene::RegisterComponent<VoiceReceiptTrigger>("VoiceReceiptTrigger");
    scene::RegisterComponent<VowelAnalyser>("VowelAnalyser");
}

}  // namespace atrium::voip
