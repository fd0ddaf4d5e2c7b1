// The spoken side of a hotspot: the language, the translation, the synthesis and the phase that follows it.

#include "foundation/core/scene_tools/DelayEvent.h"
#include "foundation/session/SessionManager.h"
#include "people/voice/synthesis/AzureTranslation.h"
#include "people/voice/synthesis/TextToSpeech.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/graphics/TextRenderer.h"
#include "tools/content/hotspots/ToolHotSpot.h"
#include "world/interaction/buttons/Toggle.h"

namespace atrium::content {

namespace {

// The pause between _startAction and the moment the action phase begins.
constexpr float kActionDelaySeconds = 2.0f;

/// "de" of "de-DE".
std::string CodeOf(const std::string& locale) {
    // Without a hyphen, find gives npos and substr returns the whole text, so "de" stays "de".
    return locale.substr(0, locale.find('-'));
}

}  // namespace

std::string ToolHotSpot::GetLanguageString(HotSpotLanguage language) {
    switch (language) {
        case HotSpotLanguage::De: return "de-DE";
        case HotSpotLanguage::En: return "en-US";
        case HotSpotLanguage::Fr: return "fr-FR";
        case HotSpotLanguage::Jp: return "ja-JP";
        case HotSpotLanguage::It: return "it-IT";
        case HotSpotLanguage::Es: return "es-ES";
        case HotSpotLanguage::Ru: return "ru-RU";
        case HotSpotLanguage::Zh: return "zh-CN";
        case HotSpotLanguage::Pl: return "pl-PL";
    }
    // Reached by a number that no case names, which an enum cast from an integer can hold.
    return "en-US";
}

// Ignores case and accepts both "jp" and "ja" for Japanese; a code that is not listed counts as
// English.
HotSpotLanguage ToolHotSpot::_getLanguage(std::string code) {
    code = ToLower(code);
    static const std::pair<const char*, HotSpotLanguage> kCodes[] = {
        {"de", HotSpotLanguage::De}, {"en", HotSpotLanguage::En}, {"fr", HotSpotLanguage::Fr},
        {"jp", HotSpotLanguage::Jp}, {"ja", HotSpotLanguage::Jp}, {"it", HotSpotLanguage::It},
        {"es", HotSpotLanguage::Es}, {"ru", HotSpotLanguage::Ru}, {"zh", HotSpotLanguage::Zh},
        {"pl", HotSpotLanguage::Pl}};
    for (auto [name, language] : kCodes)
        if (code == name) return language;
    return HotSpotLanguage::En;
}

// The workspace's language goes through its code, so its region is replaced by the one listed:
// "de-AT" becomes "de-DE", and "pt-BR" ends as "en-US". An empty setting falls back to
// outputLanguage.
std::string ToolHotSpot::_targetLocale() const {
    if (overrideWithWorkspaceLanguageSettings) {
        const auto& config = session::SessionManager::Current().SessionConfig;
        if (config && !config->SpeechLanguage.empty())
            return GetLanguageString(_getLanguage(CodeOf(config->SpeechLanguage)));
    }
    return GetLanguageString(outputLanguage);
}

// Translates and synthesizes only when the target differs from _previousToLanguage, the language
// last completed; a replay in the same language goes straight to the action. Where speech is
// generated, this routine does not start the action itself: that is left to _getDelayValue, which
// needs the length of the audio.
Task<> ToolHotSpot::_createAudio() {
    if (!(activateVoiceOutput && activateFeatureAIVoice) && !activateFeatureAITranslation) {
        _getDelayValue(audioClipForVoice ? audioClipForVoice->Length() : 0);
        co_return;
    }
    const std::string source = GetLanguageString(inputLanguage);
    std::string target = activateFeatureAITranslation ? _targetLocale() : source;
    // Kept in a local, because the hotspot may be gone when the translation returns; it must be
    // checked before any member is used again.
    const CancelToken destroyed = _destroyed.Token();

    if (!activateFeatureAITranslation) {
        // What an earlier run translated is in another language.
        _speechText.clear();
    } else if (target != _previousToLanguage) {
        if (inputText.empty()) {
            Log::Error("Source text is empty");
            _startAction();
            co_return;
        }
        if (source == target) {
            _speechText.clear();
        } else {
            std::optional<std::string> translated;
            try {
                translated = co_await HotSpotTranslator().Translate(inputText, CodeOf(target), CodeOf(source));
            } catch (const std::exception& e) {
                Log::Error("The hotspot's text was not translated: {}", e.what());
            }
            if (destroyed.IsCancelled()) co_return;
            if (!translated || translated->empty()) {
                // Language and text go back to the source together. As _previousToLanguage then
                // never becomes the wanted target, the next run asks for the translation again.
                target = source;
                _speechText.clear();
            } else {
                _speechText = *translated;
            }
        }
    }

    if (!activateFeatureAIVoice || !activateVoiceOutput) {
        _getDelayValue(audioClipForVoice ? audioClipForVoice->Length() : 0);
        // Set after _getDelayValue, which may itself store an older pending language.
        _previousToLanguage = target;
    } else if (target != _previousToLanguage) {
        if (inputText.empty()) {
            _startAction();
            co_return;
        }
        if (textToSpeech) {
            // Remembered once the audio comes: a synthesis without audio is tried again on replay.
            _pendingToLanguage = target;
            textToSpeech->GenerateSpeechFromText(SpokenText(), target, voiceGender == HotSpotGender::m ? "m" : "f");
        }
    } else {
        _startAction();
    }
    if (textInformation) textInformation->text = SpokenText();
}

float ToolHotSpot::SpokenPhaseSeconds() const {
    return delayEventSpeakTimeOff ? delayEventSpeakTimeOff->delay : 0;
}

void ToolHotSpot::_getDelayValue(float audioLength) {
    // Confirms the language that _createAudio left pending and empties it, so that it is counted
    // once.
    if (!_pendingToLanguage.empty()) _previousToLanguage = std::exchange(_pendingToLanguage, {});
    float objectLength = 0;
    if (activateOptionalObject) {
        for (const OptionalObjectAnimationStruct& entry : optionalObjectAnimations)
            if (entry.AnimationName == AnimationNames::object_action && !entry.AnimationClip.empty()) {
                objectLength = entry.clipLength;
                break;
            }
    }
    const float characterLength = activateCharacter ? characterActionLength : 0;
    // A card with no voice to go with it is timed by reading: at a speed of 120, 30 words take 15
    // seconds.
    if (activateTextCard && (!activateVoiceOutput || (!activateFeatureAIVoice && !audioClipForVoice))) {
        const size_t words = Split(inputText, " ").size();
        audioLength = float(words) / _averageReadingSpeed * 60.0f;
    }
    // The longest part decides, with a second to spare: audio 4, object 6.5 and character 3 give
    // 7.5.
    const float phase = std::max({audioLength, objectLength, characterLength}) + 1.0f;
    if (delayEventSpeakTimeOff) delayEventSpeakTimeOff->delay = phase;
    _startAction();
}

void ToolHotSpot::_startAction() {
    // Drops a start that is still waiting, so that two quick calls lead to one action.
    CancelCalls("Action");
    CallAfter("Action", kActionDelaySeconds, [this] {
        // The phase may have changed during the delay; a hotspot that is disappearing must not
        // start to act.
        if (_CurrentPhase == PhaseFlags::Disappear) return;
        if (_ownsView()) _pressToggle(toggleOnStart, false);
        // Comes before the mouth routine below, which ends at once while the state is Stop.
        SetPlaybackState(PlaybackState::Play);
        _changePhase(PhaseFlags::Action);
        if (activateVoiceOutput && voice) {
            if (const Ref<audio::AudioSource> speech = voice->Get<audio::AudioSource>(); speech && speech->clip)
                speech->Play();
        }
        // Counts from the start of the action, with the delay that _getDelayValue last stored; a
        // replay that skips that method reuses it.
        if (delayEventSpeakTimeOff) delayEventSpeakTimeOff->StartDelay();
        if (activateVoiceOutput && activateCharacter && _characterManager && textToSpeech)
            _characterManager->ExecuteVisemeCallback(textToSpeech->audioItem);
    });
}

}  // namespace atrium::content
