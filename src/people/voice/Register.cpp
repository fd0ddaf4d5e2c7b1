/*
 * Connects the voice feature to the rest of the program in one call. Register makes the voice
 * component types known by name, offers the room a single object behind two interfaces, and adds
 * the voice to the parts that avatars are built from. That object goes to DissonanceHandler as it
 * stands at the moment of the call, and the methods that need an instance or a session answer with
 * a default when there is none.
 */
#include "people/voice/Register.h"

#include "people/voice/VoiceChat.h"
#include "people/voice/dictation/Dictation.h"
#include "people/voice/handler/DissonanceHandler.h"
#include "people/voice/indicator/PlayerDebug.h"
#include "people/voice/indicator/SpeakerIndicator.h"
#include "people/voice/input/InputManager.h"
#include "people/voice/lipsync/LipSync.h"
#include "people/voice/players/PhotonPlayer.h"
#include "people/voice/samples/AudioTest.h"
#include "people/voice/samples/MicrophoneStreamPlayback.h"
#include "people/voice/samples/StickyNoteSpeechInput.h"
#include "people/voice/synthesis/TextToSpeech.h"
#include "people/voice/zones/VoiceZones.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/rig/Rig.h"
#include "platform/voip/Register.h"
#include "world/room/ILocalVoice.h"
#include "world/room/IVoiceControl.h"

namespace atrium::voice {

namespace {

/// The room's and the user's controls, handed to the handler of the moment.
class VoicePorts final : public room::IVoiceControl, public room::ILocalVoice {
public:
    // With no handler the answer is true, so a missing voice chat does not read as a failed
    // microphone.
    Task<bool> CheckMic() override {
        auto handler = DissonanceHandler::Instance();
        if (!handler) co_return true;
        co_return co_await handler->CheckMic();
    }
    // Without a handler the request is dropped, not kept for one that comes later.
    void StartDissonance() override {
        if (auto handler = DissonanceHandler::Instance()) handler->StartDissonance();
    }
    void StopDissonance() override {
        if (auto handler = DissonanceHandler::Instance()) handler->StopDissonance();
    }
    bool IsRunning() const override { return DissonanceHandler::isRunning(); }
    // True needs a session whose capture exists and is not recording; without a session or a
    // capture the answer is false. Dictation stops this same capture while it listens, so a stall
    // can be reported then too.
    bool IsCaptureStalled() const override {
        auto comms = DissonanceHandler::DissonanceComms();
        return comms && comms->Capture() && !comms->Capture()->IsRecording();
    }
    void Reset(float delay) override { DissonanceHandler::Reset(delay); }

    bool IsMuted() const override {
        auto comms = DissonanceHandler::DissonanceComms();
        return comms && comms->isMuted;
    }
    void SetMute(bool muted) override { DissonanceHandler::ToggleMute(muted); }
    // Gives 0 when the play area or its indicator is missing. The indicator that was found is kept
    // between calls, which is why the field is mutable in a const method.
    double SpeakSeconds() const override {
        auto area = toolkit::Rig::PlayArea();
        if (!area) return 0;
        // The avatar, and its indicator with it, changes seldom: the play area's tree is searched only then.
        if (!_indicator || !_indicator->GetNode().IsWithin(*area))
            _indicator = area->GetInChildren<SpeakerIndicator>(scene::Search::All);
        return _indicator ? _indicator->GetCurrentSpeaktime() : 0;
    }

private:
    mutable Ref<SpeakerIndicator> _indicator;
};

}  // namespace

void Register() {
    voip::Register();
    using scene::RegisterComponent;
    RegisterComponent<DissonanceHandler>("DissonanceHandler");
    RegisterComponent<ResetComms>("ResetComms");
    RegisterComponent<PhotonPlayer>("PhotonPlayer");
    RegisterComponent<BoostPlayerVoice>("BoostPlayerVoice");
    RegisterComponent<RoomController>("RoomController");
    RegisterComponent<RoomAccessHandler>("RoomAccessHandler");
    RegisterComponent<RoomStateHandler>("RoomStateHandler");
    RegisterComponent<RoomPriorityHandler>("RoomPriorityHandler");
    RegisterComponent<RoomGroupHandler>("RoomGroupHandler");
    RegisterComponent<VoiceZonesController>("VoiceZonesController");
    RegisterComponent<SpeakerIndicator>("SpeakerIndicator");
    RegisterComponent<PlayerDebug>("PlayerDebug");
    RegisterComponent<DissonanceMicrophone>("DissonanceMicrophone");
    RegisterComponent<uLipSyncAvatar>("uLipSyncAvatar");
    RegisterComponent<uLipSyncBlendShapes>("uLipSyncBlendShapes");
    RegisterComponent<AvatarLipSync>("AvatarLipSync");
    RegisterComponent<PhotonPlayerNew>("PhotonPlayerNew");
    RegisterComponent<SpeechRecognition>("SpeechRecognition");
    RegisterComponent<MicrophoneStream>("MicrophoneStream");
    RegisterComponent<DissonanceStream>("DissonanceStream");
    RegisterComponent<InputManager>("InputManager");
    RegisterComponent<SpeechInputHandler>("SpeechInputHandler");
    RegisterComponent<KeyboardInputHandler>("KeyboardInputHandler");
    RegisterComponent<StickyNoteSpeechInput>("StickyNoteSpeechInput");
    // The dictation namespace has its own SpeechRecognition and InputManager. Their names carry a
    // prefix because the plain ones are taken above.
    RegisterComponent<dictation::SpeechRecognition>("TextInput.SpeechRecognition");
    RegisterComponent<dictation::InputManager>("TextInput.InputManager");
    RegisterComponent<dictation::TextInput>("TextInput");
    RegisterComponent<dictation::SpeechInput>("SpeechInput");
    RegisterComponent<TextToSpeech>("TextToSpeech");
    RegisterComponent<AudioDistanceController>("AudioDistanceController");
    RegisterComponent<AudioDistanceSource>("AudioDistanceSource");
    RegisterComponent<AudioTest>("AudioTest");
    RegisterComponent<SocketIO>("SocketIO");
    RegisterComponent<MicrophoneStreamSocket>("MicrophoneStreamSocket");
    RegisterComponent<MicrophoneStreamPlayback>("MicrophoneStreamPlayback");

    // One object serves both interfaces, and the shared pointers keep it alive after this function
    // returns.
    auto ports = std::make_shared<VoicePorts>();
    Provide<room::IVoiceControl>(ports);
    Provide<room::ILocalVoice>(ports);
    // The hook receives the avatar, its mouth and whether it is local, so it covers the user's own
    // avatar as well as the others.
    avatar::AddAvatarParts(AddAvatarVoice);
}

}  // namespace atrium::voice
