/*
 * Works on looks by editing lists of named elements. The setters and `Merge` all end in `Set`,
 * which treats the first element of a name as the one that counts. The two strip functions read
 * the same attribute tables in opposite directions, so between them they draw the line between
 * person and style. They change the look they are given, which is why `MergeIdentityAndStyle`
 * clones the style before it strips it and then lays the result over a clone of the identity.
 */
#include "foundation/model/user/LookRules.h"

#include <algorithm>
#include <charconv>

#include "foundation/core/json/JsonConverters.h"

namespace atrium::model {

namespace {

// These three tables hold prefixes, so "_ColorNails" also covers a name such as "_ColorNailsLeft".
// `StripToStyle` keeps what they match and `StripToIdentity` drops it: an entry added here moves
// that attribute from the person to the style in both.
constexpr std::string_view kSkinColorAttributes[] = {"_ColorLipstick", "_ColorNails", "_ColorMakeUp"};
constexpr std::string_view kSkinFloatAttributes[] = {"_IntensityMakeUp"};
constexpr std::string_view kSkinBoolAttributes[] = {"_MakeUp", "_NailLack", "_Beard"};
// Compared as a whole name, unlike the prefixes above.
constexpr std::string_view kBodyShapeAttributes[] = {"vcut"};

// Overwrites or appends, depending on whether the name is found. Later duplicates of a name stay
// as they are. `Element` must be an aggregate of a name followed by its value, because a new one
// is built from the two in that order.
template <class Element, class Value>
void Set(std::vector<Element>& list, std::string_view name, Value value, bool ignoreWhenExists) {
    auto found = std::ranges::find(list, name, &Element::n);
    if (found == list.end()) {
        list.push_back(Element{std::string(name), std::move(value)});
    } else if (!ignoreWhenExists) {
        // Has to be decided at compile time, since a colour has no `f` and the other elements have
        // no `c`.
        if constexpr (std::is_same_v<Element, ShaderColorElement>) {
            found->c = std::move(value);
        } else {
            found->f = std::move(value);
        }
    }
}

template <class Element>
void RemoveFirst(std::vector<Element>& list, std::string_view name) {
    auto found = std::ranges::find(list, name, &Element::n);
    if (found != list.end()) list.erase(found);
}

bool BeginsWithAny(std::string_view name, std::span<const std::string_view> prefixes) {
    return std::ranges::any_of(prefixes, [&](std::string_view prefix) { return name.starts_with(prefix); });
}

}  // namespace

// "0.98.5" gives {0, 98, 5, -1}. At least two parts are needed and at most four are taken, so "1"
// and "1.2.3.4.5" are both refused.
std::optional<LookVersion> ParseLookVersion(std::string_view text) {
    LookVersion version{-1, -1, -1, -1};
    size_t part = 0;
    while (!text.empty()) {
        if (part == version.size()) return std::nullopt;
        const size_t dot = text.find('.');
        const std::string_view number = text.substr(0, dot);
        int value = 0;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
        // `from_chars` stops quietly at the first character that is no digit, so "5b" is caught
        // only by the check of `end`. It also accepts a minus sign, hence the check for negative
        // values; a number too large for an int comes back as an error.
        if (number.empty() || error != std::errc() || end != number.data() + number.size() || value < 0)
            return std::nullopt;
        version[part++] = value;
        if (dot == std::string_view::npos) break;
        text.remove_prefix(dot + 1);
        // Without this, the loop would end normally after a trailing dot, and "1.2." would pass as
        // 1.2.
        if (text.empty()) return std::nullopt;
    }
    if (part < 2) return std::nullopt;
    return version;
}

LookVersion GetVersion(const AvatarLook& look) {
    return ParseLookVersion(look.editorVersion).value_or(LookVersion{0, 0, -1, -1});
}

bool EditorVersionNewerThan(const AvatarLook& look, const LookVersion& version) {
    // Arrays compare part by part from the left. A look of "0.98" is {0, 98, -1, -1} and so comes
    // before 0.98.5, while an unreadable version ranks with "0.0".
    return GetVersion(look) >= version;
}

bool EditorVersionNewerThan(const AvatarLook& look, int major, int minor, int build) {
    // With -1 as the revision, every revision of that build qualifies.
    return EditorVersionNewerThan(look, LookVersion{major, minor, build, -1});
}

bool EditorVersionNewerThan(const AvatarLook& look, std::string_view version) {
    const auto parsed = ParseLookVersion(version);
    return parsed && EditorVersionNewerThan(look, *parsed);
}

void SetValue(ShaderElements& group, const ShaderColorElement& element, bool ignoreWhenExists) {
    // An empty colour is skipped, so in `Merge` it cannot blank out one that the group already
    // has.
    if (!element.c.empty()) Set(group.shaderColorElements, element.n, element.c, ignoreWhenExists);
}

void SetValue(ShaderElements& group, const ShaderTextureElement& element, bool ignoreWhenExists) {
    if (!element.f.empty()) Set(group.shaderTextureElements, element.n, element.f, ignoreWhenExists);
}

void SetFloat(ShaderElements& group, std::string_view name, float value, bool ignoreWhenExists) {
    Set(group.shaderFloatElements, name, value, ignoreWhenExists);
}

void SetBool(ShaderElements& group, std::string_view name, float value, bool ignoreWhenExists) {
    Set(group.shaderBoolElements, name, value, ignoreWhenExists);
}

namespace {

// Text must be a number to its very end: " +1.5" gives 1.5, but "1.5 " and "1,5" throw.
float GeneralFloat(const Value& value) {
    if (value.IsNull()) return 0;
    if (value.Is(Value::Kind::Bool)) return value.AsBool() ? 1.f : 0.f;
    if (value.Is(Value::Kind::Text)) {
        const std::string& text = value.AsText();
        float parsed = 0;
        const char* begin = text.data();
        const char* end = begin + text.size();
        while (begin != end && *begin == ' ') ++begin;
        // `from_chars` does not accept a plus sign itself.
        if (begin != end && *begin == '+') ++begin;
        const auto [stop, error] = std::from_chars(begin, end, parsed);
        if (begin == end || error != std::errc() || stop != end)
            throw ValueError(fmt::format("\"{}\" is not a number", text));
        return parsed;
    }
    return value.ToFloat();
}

}  // namespace

// `ShaderBoolElement` adds nothing to its base and serves here as a tag: it sends the value to the
// list of switches instead of that of floats.
template <class Element>
void SetValue(ShaderElements& group, std::string_view name, const Value& value, bool ignoreWhenExists) {
    if constexpr (std::is_same_v<Element, ShaderColorElement> || std::is_same_v<Element, ShaderTextureElement>) {
        if (!value.Is(Value::Kind::Text) || value.AsText().empty()) return;
        if constexpr (std::is_same_v<Element, ShaderColorElement>) {
            Set(group.shaderColorElements, name, value.AsText(), ignoreWhenExists);
        } else {
            Set(group.shaderTextureElements, name, value.AsText(), ignoreWhenExists);
        }
    } else if constexpr (std::is_same_v<Element, ShaderBoolElement>) {
        Set(group.shaderBoolElements, name, GeneralFloat(value), ignoreWhenExists);
    } else if constexpr (std::is_same_v<Element, ShaderFloatElement>) {
        Set(group.shaderFloatElements, name, GeneralFloat(value), ignoreWhenExists);
    }
}

// The template's body is visible in this file alone, so other files can link only against the
// kinds instantiated here.
template void SetValue<ShaderColorElement>(ShaderElements&, std::string_view, const Value&, bool);
template void SetValue<ShaderTextureElement>(ShaderElements&, std::string_view, const Value&, bool);
template void SetValue<ShaderFloatElement>(ShaderElements&, std::string_view, const Value&, bool);
template void SetValue<ShaderBoolElement>(ShaderElements&, std::string_view, const Value&, bool);

// The group's elements keep their places and new names go to the end: {a: 1, b: 2} merged with {b:
// 3, c: 4} gives {a: 1, b: 3, c: 4}. A null `other` gives a plain copy.
ShaderElements Merge(const ShaderElements& group, const ShaderElements* other) {
    ShaderElements merged = group;
    if (!other) return merged;
    for (const auto& element : other->shaderColorElements) SetValue(merged, element, false);
    for (const auto& element : other->shaderBoolElements) SetBool(merged, element.n, element.f, false);
    for (const auto& element : other->shaderFloatElements) SetFloat(merged, element.n, element.f, false);
    for (const auto& element : other->shaderTextureElements) SetValue(merged, element, false);
    return merged;
}

void RemoveValue(ShaderElements& group, std::string_view name) {
    RemoveFirst(group.shaderColorElements, name);
    RemoveFirst(group.shaderFloatElements, name);
    RemoveFirst(group.shaderBoolElements, name);
    RemoveFirst(group.shaderTextureElements, name);
}

// With no prefixes this empties the list, whereas `SkipAttributes` would leave it whole.
template <class Element>
void SkipOtherAttributes(std::span<const std::string_view> prefixes, std::vector<Element>& list) {
    std::erase_if(list, [&](const Element& element) { return !BeginsWithAny(element.n, prefixes); });
}

template <class Element>
void SkipAttributes(std::span<const std::string_view> prefixes, std::vector<Element>& list) {
    std::erase_if(list, [&](const Element& element) { return BeginsWithAny(element.n, prefixes); });
}

// For the exact name "vcut", an element "vcut2" is no match: it goes when `exclusive` is set and
// stays otherwise.
template <class Element>
void RemoveValuesFromList(std::vector<Element>& list, std::span<const std::string_view> names, bool exactMatch,
                          bool exclusive) {
    std::erase_if(list, [&](const Element& element) {
        const bool matches = std::ranges::any_of(names, [&](std::string_view name) {
            return element.n == name || (!exactMatch && std::string_view(element.n).starts_with(name));
        });
        return exclusive ? !matches : matches;
    });
}

#define ATRIUM_LOOK_LISTS(Element)                                                               \
    template void SkipOtherAttributes(std::span<const std::string_view>, std::vector<Element>&); \
    template void SkipAttributes(std::span<const std::string_view>, std::vector<Element>&);      \
    template void RemoveValuesFromList(std::vector<Element>&, std::span<const std::string_view>, bool, bool);
// `ShaderBoolElement` needs no entry, since switches are stored in a vector of
// `ShaderFloatElement`.
ATRIUM_LOOK_LISTS(Shape)
ATRIUM_LOOK_LISTS(ShaderColorElement)
ATRIUM_LOOK_LISTS(ShaderFloatElement)
ATRIUM_LOOK_LISTS(ShaderTextureElement)
ATRIUM_LOOK_LISTS(BeardBoolElement)
#undef ATRIUM_LOOK_LISTS

AvatarLook CloneLook(const AvatarLook& look) {
    // A plain copy would keep absent optionals absent. `MergeIdentityAndStyle` assigns such parts
    // straight from the cloned style, so its promise that no part is missing rests on this.
    return core::ObjectExtensions::CloneObjectEngineJson(look);
}

// Edits in place and returns the same object. The head's textures are not filtered, so in a merge
// the style's replace the identity's of the same name.
AvatarLook& StripToStyle(AvatarLook& look) {
    look.head.shapes.clear();
    ShaderElements& skin = look.head.shaderElements;
    SkipOtherAttributes(kSkinColorAttributes, skin.shaderColorElements);
    SkipOtherAttributes(kSkinFloatAttributes, skin.shaderFloatElements);
    SkipOtherAttributes(kSkinBoolAttributes, skin.shaderBoolElements);
    RemoveValuesFromList(look.body.shapes, kBodyShapeAttributes, true, true);
    return look;
}

AvatarLook& StripToIdentity(AvatarLook& look) {
    ShaderElements& skin = look.head.shaderElements;
    SkipAttributes(kSkinColorAttributes, skin.shaderColorElements);
    SkipAttributes(kSkinFloatAttributes, skin.shaderFloatElements);
    SkipAttributes(kSkinBoolAttributes, skin.shaderBoolElements);
    RemoveValuesFromList(look.body.shapes, kBodyShapeAttributes, true, false);
    look.head.accessoriesList.reset();
    look.body.cloth.reset();
    return look;
}

std::optional<AvatarLook> MergeIdentityAndStyle(const AvatarLook* identity, const AvatarLook* style) {
    if (!identity) return std::nullopt;
    AvatarLook merged = CloneLook(*identity);
    if (!style) return merged;
    AvatarLook worn = CloneLook(*style);
    // Must come before the `Merge` below, or the style's own skin values would overwrite the
    // person's.
    StripToStyle(worn);
    merged.head.accessoriesList = worn.head.accessoriesList;
    // Only the head's shader values are combined name by name. The parts assigned around this line
    // are replaced whole, and everything else, such as shapes, hair and beard, stays the
    // identity's.
    merged.head.shaderElements = Merge(merged.head.shaderElements, &worn.head.shaderElements);
    merged.body.cloth = worn.body.cloth;
    merged.body.shaderColorElements = worn.body.shaderColorElements;
    merged.keyColor = worn.keyColor;
    return merged;
}

const std::string& KeyColorOf(const AvatarLook& look) {
    // Static, because a reference is returned. The other result refers into `look` and lives no
    // longer than its key colour does.
    static const std::string kNone;
    return look.keyColor ? look.keyColor->c : kNone;
}

bool IsResourceName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find(':') != std::string_view::npos)
        return false;
    // The last segment sets `start` to one past the size, which ends the loop. Whole segments are
    // compared, so "a/../b" is refused while "a..b" passes.
    for (size_t start = 0; start <= name.size();) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string_view segment = name.substr(start, end - start);
        if (segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string WithoutModelExtensions(std::string name) {
    for (std::string_view extension : {".fbx", ".glb"}) {
        // Searches from the beginning after each removal, so an extension formed by the removal
        // goes too: "a.f.fbxbx" becomes "a.fbx" and then "a". Case matters, and ".FBX" stays.
        for (size_t at; (at = name.find(extension)) != std::string::npos;) name.erase(at, extension.size());
    }
    return name;
}

}  // namespace atrium::model
