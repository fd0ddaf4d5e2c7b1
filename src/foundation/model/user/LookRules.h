#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "foundation/model/user/AvatarLook.h"
#include "platform/base/Value.h"

// The rules of a look: its editor's version, setting and merging shader values, and splitting it into the person (an
// identity) and what is worn (a style).
namespace atrium::model {

/// Major, minor, build and revision; a missing part is -1, below any given one.
using LookVersion = std::array<int, 4>;

/// {0, 0, -1, -1} when empty or not a version.
LookVersion GetVersion(const AvatarLook& look);
std::optional<LookVersion> ParseLookVersion(std::string_view text);
/// At or after that version. Looks from 0.98.5 on name their accessories by catalogue id.
bool EditorVersionNewerThan(const AvatarLook& look, int major, int minor, int build);
bool EditorVersionNewerThan(const AvatarLook& look, const LookVersion& version);
/// False for a text that is no version.
bool EditorVersionNewerThan(const AvatarLook& look, std::string_view version);

/// Sets the first element of that name, or adds one. A colour or texture must be non-empty; a switch is 0 or 1.
void SetValue(ShaderElements& group, const ShaderColorElement& element, bool ignoreWhenExists);
void SetValue(ShaderElements& group, const ShaderTextureElement& element, bool ignoreWhenExists);
void SetFloat(ShaderElements& group, std::string_view name, float value, bool ignoreWhenExists);
void SetBool(ShaderElements& group, std::string_view name, float value, bool ignoreWhenExists);
/// The same for a value of any form, into the list of `Element`'s kind. A colour or texture must be a non-empty text;
/// a float or switch takes a number, a bool as 1 or 0, a number written as text, or nothing as 0, and throws for any
/// other text.
template <class Element>
void SetValue(ShaderElements& group, std::string_view name, const Value& value, bool ignoreWhenExists);
/// `other` wins on names that both have, and adds those that this group lacks.
ShaderElements Merge(const ShaderElements& group, const ShaderElements* other);
/// The first element of that name, in each of the four lists.
void RemoveValue(ShaderElements& group, std::string_view name);

/// Keeps only the elements whose names begin with one of the prefixes, or drops them (`SkipAttributes`).
template <class Element>
void SkipOtherAttributes(std::span<const std::string_view> prefixes, std::vector<Element>& list);
template <class Element>
void SkipAttributes(std::span<const std::string_view> prefixes, std::vector<Element>& list);
/// With `exclusive`, keeps only what matches a name; else drops it. A match is equal, or without `exactMatch` begins
/// with the name.
template <class Element>
void RemoveValuesFromList(std::vector<Element>& list, std::span<const std::string_view> names, bool exactMatch,
                          bool exclusive);
template <class Element>
void RemoveValueFromList(std::vector<Element>& list, std::string_view name, bool exactMatch, bool exclusive) {
    RemoveValuesFromList(list, std::span(&name, 1), exactMatch, exclusive);
}

/// A deep copy in which nothing is missing: an absent part comes out empty.
AvatarLook CloneLook(const AvatarLook& look);
/// Keeps only what is worn.
AvatarLook& StripToStyle(AvatarLook& look);
/// Keeps only the person.
AvatarLook& StripToIdentity(AvatarLook& look);
/// The identity's person in the style's clothes, from copies: the inputs stay as they are, and the result misses no
/// part. Nothing without an identity.
std::optional<AvatarLook> MergeIdentityAndStyle(const AvatarLook* identity, const AvatarLook* style);
inline std::optional<AvatarLook> MergeWithStyle(const AvatarLook& look, const AvatarLook* style) {
    return MergeIdentityAndStyle(&look, style);
}
inline std::optional<AvatarLook> MergeWithIdentity(const AvatarLook& look, const AvatarLook* identity) {
    return MergeIdentityAndStyle(identity, &look);
}
/// The look's key colour, or an empty text.
const std::string& KeyColorOf(const AvatarLook& look);

/// Whether a name from a look (a model, a texture) may be looked up among the built-in resources: a relative path
/// without "." or ".." segments or back-slashes.
bool IsResourceName(std::string_view name);
/// Without any ".fbx" or ".glb": model files are known by their names alone.
std::string WithoutModelExtensions(std::string name);

}  // namespace atrium::model
