/*
 * Turns a HotSpotConfig into a flat run of bytes and back. ToByteArray drives a Writer that
 * appends to a growing buffer, and FromByteArray drives a Reader that moves a position forward
 * over a borrowed view. The bytes carry no field names or tags, so both functions must handle the
 * same fields in the same order and with the same types. A Reader method that meets a length,
 * count or placement it cannot accept throws, and the half-filled configuration is dropped with
 * it.
 */
#include "tools/content/hotspots/HotSpotConfig.h"

#include <bit>
#include <cstring>
#include <stdexcept>

namespace atrium::content {

namespace {

class Writer {
public:
    Bytes bytes;

    void Bool(bool value) { bytes.push_back(value ? 1 : 0); }
    // Shifts the bits out lowest byte first, whatever the machine's own byte order: 258 becomes 2,
    // 1, 0, 0 and -1 becomes four bytes of 255.
    void Int(int32_t value) {
        const auto bits = std::bit_cast<uint32_t>(value);
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(bits >> (8 * i)));
    }
    void Float(float value) { Int(std::bit_cast<int32_t>(value)); }
    // Length -1 stands for an absent text and 0 for an empty one, so the two stay apart after a
    // round trip. The length counts bytes, not characters: "de" gives 2, 0, 0, 0 and then its two
    // letters.
    void Text(const std::optional<std::string>& value) {
        if (!value) return Int(-1);
        Int(int32_t(value->size()));
        bytes.insert(bytes.end(), value->begin(), value->end());
    }
    void Vector(Vec3 v) {
        Float(v.x);
        Float(v.y);
        Float(v.z);
    }
    void Transform(const TransformObject& t) {
        Vector(t.position);
        Vector(t.rotation);
        Vector(t.scale);
    }
    void Clips(const std::optional<std::vector<AnimClip>>& clips) {
        if (!clips) return Int(-1);
        Int(int32_t(clips->size()));
        for (const AnimClip& clip : *clips) {
            Int(int32_t(clip.phase));
            Text(clip.clipName);
        }
    }
};

// Holds a view and copies the texts out of it, so the buffer must outlive the Reader but not the
// configuration that is read.
class Reader {
public:
    explicit Reader(ByteView bytes) : _bytes(bytes) {}

    bool Bool() { return _take(1)[0] != 0; }
    int32_t Int() {
        const ByteView four = _take(4);
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits |= uint32_t(four[i]) << (8 * i);
        return std::bit_cast<int32_t>(bits);
    }
    float Float() { return std::bit_cast<float>(Int()); }
    std::optional<std::string> Text() {
        const int32_t length = Int();
        // Tested before the cast to size_t, which would turn a negative length into a huge one.
        if (length < -1) throw std::runtime_error("A string's length is negative");
        if (length == -1) return std::nullopt;
        const ByteView text = _take(size_t(length));
        return std::string(text.begin(), text.end());
    }
    Vec3 Vector() {
        // Declarators are evaluated from left to right, which keeps the order x, y, z of
        // Writer::Vector.
        const float x = Float(), y = Float(), z = Float();
        // A placement that is not a number would carry on into the nodes that it places.
        if (!IsFinite(Vec3{x, y, z})) throw std::runtime_error("A placement is not finite");
        return {x, y, z};
    }
    TransformObject Transform() {
        TransformObject t;
        t.position = Vector();
        t.rotation = Vector();
        t.scale = Vector();
        return t;
    }
    std::optional<std::vector<AnimClip>> Clips() {
        // Tested against the bytes left before memory is reserved: with 20 left, 2 clips pass and
        // 3 do not, as 20 / 8 is 2.
        const int32_t count = Int();
        if (count < -1) throw std::runtime_error("A list's count is negative");
        if (count == -1) return std::nullopt;
        // Each clip takes at least eight bytes: a count that the rest cannot hold is refused before anything is
        // allocated for it.
        if (size_t(count) > (_bytes.size() - _at) / 8) throw std::runtime_error("A list's count runs past the end");
        std::vector<AnimClip> clips;
        clips.reserve(size_t(count));
        for (int32_t i = 0; i < count; ++i) {
            AnimClip& clip = clips.emplace_back();
            clip.phase = PhaseEnum(Int());
            clip.clipName = Text().value_or("");
        }
        return clips;
    }

private:
    // Compares the count with what is left instead of adding it to _at, so a huge count cannot
    // wrap round. As _at moves after the test, it never passes the end and the subtraction stays
    // valid.
    ByteView _take(size_t count) {
        if (count > _bytes.size() - _at) throw std::runtime_error("The configuration ends early");
        const ByteView part = _bytes.subspan(_at, count);
        _at += count;
        return part;
    }

    ByteView _bytes;
    size_t _at = 0;
};

}  // namespace

// The order of these calls is the format: a field added, moved or retyped here needs the same
// change in FromByteArray. With every text and list absent the result is 225 bytes.
Bytes HotSpotConfig::ToByteArray() const {
    Writer w;
    w.Text(hotSpotPrefab);
    w.Text(sourceAssetId);
    w.Text(sourceAssetBundle);
    w.Bool(overridePrefabConfig);
    w.Int(int32_t(multiplayerConfiguration));
    for (bool flag : {activateCharacter, activateOptionalObject, activateVoiceOutput, activateTextCard,
                      activateOptionalSound, activatePlayerBar, activateVolumeBar, activateReplayBar, animateAlways,
                      additionalAnimtionForOptionalObject, objectIsGrabbable, objectIsScalable})
        w.Bool(flag);
    w.Int(int32_t(availableCharacterPhases));
    w.Clips(characterClipOverrides);
    w.Int(int32_t(availableObjectPhases));
    w.Clips(objectClipOverrides);
    w.Bool(allowTextRecording);
    w.Bool(overrideCharacterTransform);
    w.Transform(characterTransform);
    // The placement is written even when its flag is false, so the reader need not branch on the
    // flag.
    w.Bool(overrideObjectTransform);
    w.Transform(objectTransform);
    w.Bool(overrideTextCardTransform);
    w.Transform(textCardTransform);
    w.Bool(overrideUiCardTransform);
    w.Transform(uiCardTransform);
    w.Bool(activateFeatureAITranslation);
    w.Bool(activateFeatureAIVoice);
    w.Int(int32_t(inputLanguage));
    w.Text(inputLocale);
    w.Bool(overrideWithWorkspaceLanguageSettings);
    w.Int(int32_t(voiceGender));
    w.Int(int32_t(outputLanguage));
    w.Text(outputLocale);
    w.Text(outputVoice);
    w.Text(inputText);
    // A member is not moved out by a plain return, so the move saves a copy of the buffer.
    return std::move(w.bytes);
}

HotSpotConfig HotSpotConfig::FromByteArray(ByteView bytes) {
    Reader r(bytes);
    HotSpotConfig c;
    c.hotSpotPrefab = r.Text();
    c.sourceAssetId = r.Text();
    c.sourceAssetBundle = r.Text();
    c.overridePrefabConfig = r.Bool();
    c.multiplayerConfiguration = SynchronizationType(r.Int());
    // Pointers let one loop fill the fields; their order must match the list in ToByteArray, or
    // flags would silently change places.
    for (bool* flag :
         {&c.activateCharacter, &c.activateOptionalObject, &c.activateVoiceOutput, &c.activateTextCard,
          &c.activateOptionalSound, &c.activatePlayerBar, &c.activateVolumeBar, &c.activateReplayBar, &c.animateAlways,
          &c.additionalAnimtionForOptionalObject, &c.objectIsGrabbable, &c.objectIsScalable})
        *flag = r.Bool();
    c.availableCharacterPhases = PhaseFlags(r.Int());
    c.characterClipOverrides = r.Clips();
    c.availableObjectPhases = PhaseFlags(r.Int());
    c.objectClipOverrides = r.Clips();
    c.allowTextRecording = r.Bool();
    c.overrideCharacterTransform = r.Bool();
    c.characterTransform = r.Transform();
    c.overrideObjectTransform = r.Bool();
    c.objectTransform = r.Transform();
    c.overrideTextCardTransform = r.Bool();
    c.textCardTransform = r.Transform();
    c.overrideUiCardTransform = r.Bool();
    c.uiCardTransform = r.Transform();
    c.activateFeatureAITranslation = r.Bool();
    c.activateFeatureAIVoice = r.Bool();
    c.inputLanguage = HotSpotLanguage(r.Int());
    c.inputLocale = r.Text();
    c.overrideWithWorkspaceLanguageSettings = r.Bool();
    c.voiceGender = HotSpotGender(r.Int());
    c.outputLanguage = HotSpotLanguage(r.Int());
    c.outputLocale = r.Text();
    c.outputVoice = r.Text();
    c.inputText = r.Text();
    return c;
}

}  // namespace atrium::content
