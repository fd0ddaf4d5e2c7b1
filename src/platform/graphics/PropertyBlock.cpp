/*
 * Keeps shader values in a list that is searched by hashed name. Setting, finding and removing by
 * name go through `KeyOf`, so two spellings of one property meet in one entry, and the typed
 * getters turn a missing entry, or one of another type, into zero or null.
 */
#include "platform/graphics/PropertyBlock.h"

#include "platform/base/Slot.h"

namespace atrium::graphics {
namespace {

struct Globals {
    PropertyBlock values;
};

// `std::get_if` gives null for a null pointer as well as for another type, so the getters can pass
// on what `Find` returns without a check.
template <class T>
const T* Held(const PropertyValue* value) {
    return std::get_if<T>(value);
}

}  // namespace

PropertyBlock::PropertyBlock(std::initializer_list<std::pair<std::string_view, PropertyValue>> values) {
    for (const auto& [name, value] : values) Set(name, value);
}

uint64_t PropertyBlock::KeyOf(std::string_view name) {
    // A value set as "_BaseMap" is found as "_MainTex", since both hash the same text.
    if (name == "_BaseColor") name = kMainColor;
    if (name == "_BaseMap") name = kMainTexture;
    if (name == "_BaseMap_ST") name = "_MainTex_ST";
    return std::hash<std::string_view>()(name);
}

void PropertyBlock::Set(std::string_view name, PropertyValue value) {
    uint64_t key = KeyOf(name);
    for (Entry& entry : _entries) {
        if (entry.key != key) continue;
        // The entry keeps the name it was first set by: "_BaseColor" stays its name after a later
        // `Set` of "_Color".
        entry.value = std::move(value);
        return;
    }
    _entries.push_back({std::string(name), std::move(value), key});
}

const PropertyValue* PropertyBlock::Find(uint64_t key) const {
    for (const Entry& entry : _entries) {
        if (entry.key == key) return &entry.value;
    }
    return nullptr;
}

void PropertyBlock::Remove(std::string_view name) {
    std::erase_if(_entries, [key = KeyOf(name)](const Entry& entry) { return entry.key == key; });
}

float PropertyBlock::GetFloat(std::string_view name) const {
    const float* value = Held<float>(Find(name));
    return value ? *value : 0;
}

Vec4 PropertyBlock::GetVector(std::string_view name) const {
    const PropertyValue* value = Find(name);
    // A colour also reads as a vector, and `GetColor` reads a vector through this; a float reads
    // as zeros in both.
    if (const Color* color = Held<Color>(value)) return color->ToVector();
    const Vec4* vector = Held<Vec4>(value);
    return vector ? *vector : Vec4();
}

Color PropertyBlock::GetColor(std::string_view name) const {
    Vec4 value = GetVector(name);
    return {value.x, value.y, value.z, value.w};
}

std::shared_ptr<Texture> PropertyBlock::GetTexture(std::string_view name) const {
    const auto* texture = Held<std::shared_ptr<Texture>>(Find(name));
    return texture ? *texture : nullptr;
}

PropertyBlock& ShaderGlobals() {
    return Slot<Globals>().values;
}

}  // namespace atrium::graphics
