#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Bytes.h"
#include "platform/base/Fields.h"
#include "platform/base/Math.h"

namespace atrium::content {

/// Who sees a hotspot appear: each user on their own, or the room together.
enum class SynchronizationType : int32_t { IndividualUsers = 0, ActiveUsers = 1, AllUsers = 2 };
enum class HotSpotLanguage : int32_t { De = 0, En = 1, Fr = 2, Jp = 3, It = 4, Es = 5, Ru = 6, Zh = 7, Pl = 8 };
enum class HotSpotGender : int32_t { m = 0, f = 1 };

/// The phases of a hotspot, as bits.
enum class PhaseFlags : int32_t {
    None = 0,
    Loading = 1,
    Appear = 8,
    Idle = 64,
    Action = 512,
    Disappear = 4096,
    Any = -1
};
constexpr PhaseFlags operator|(PhaseFlags a, PhaseFlags b) {
    return PhaseFlags(int32_t(a) | int32_t(b));
}
enum class PhaseEnum : int32_t { Loading = 1, Appear = 8, Idle = 64, Action = 512, Disappear = 4096 };

/// A local placement: position, Euler angles in degrees, scale.
struct TransformObject {
    Vec3 position{}, rotation{}, scale{};
    bool operator==(const TransformObject&) const = default;
};

struct AnimClip {
    PhaseEnum phase = PhaseEnum::Loading;
    std::string clipName;
    bool operator==(const AnimClip&) const = default;
};

/// What a spawner tells every client's hotspot: what it shows, where, and in which language it speaks.
struct HotSpotConfig {
    std::optional<std::string> hotSpotPrefab, sourceAssetId, sourceAssetBundle;
    bool overridePrefabConfig = true;
    SynchronizationType multiplayerConfiguration = SynchronizationType::AllUsers;
    bool activateCharacter = false, activateOptionalObject = false, activateVoiceOutput = false,
         activateTextCard = false, activateOptionalSound = false, activatePlayerBar = false, activateVolumeBar = false,
         activateReplayBar = false, animateAlways = false, additionalAnimtionForOptionalObject = false,
         objectIsGrabbable = false, objectIsScalable = false;
    PhaseFlags availableCharacterPhases = PhaseFlags::Any;
    std::optional<std::vector<AnimClip>> characterClipOverrides;
    PhaseFlags availableObjectPhases = PhaseFlags::Any;
    std::optional<std::vector<AnimClip>> objectClipOverrides;
    bool allowTextRecording = false;
    bool overrideCharacterTransform = false;
    TransformObject characterTransform;
    bool overrideObjectTransform = false;
    TransformObject objectTransform;
    bool overrideTextCardTransform = false;
    TransformObject textCardTransform;
    bool overrideUiCardTransform = false;
    TransformObject uiCardTransform;
    bool activateFeatureAITranslation = true, activateFeatureAIVoice = true;
    HotSpotLanguage inputLanguage = HotSpotLanguage::En;
    std::optional<std::string> inputLocale = "en-US";
    bool overrideWithWorkspaceLanguageSettings = true;
    HotSpotGender voiceGender = HotSpotGender::m;
    HotSpotLanguage outputLanguage = HotSpotLanguage::En;
    std::optional<std::string> outputLocale = "en-US";
    std::optional<std::string> outputVoice;
    std::optional<std::string> inputText;

    bool operator==(const HotSpotConfig&) const = default;

    /// The fields one after another, little-endian, without a header.
    Bytes ToByteArray() const;
    /// Throws `std::runtime_error` when the bytes end early, a length or count cannot be right or a placement is not
    /// finite; bytes after the last field are ignored.
    static HotSpotConfig FromByteArray(ByteView bytes);
};

}  // namespace atrium::content
