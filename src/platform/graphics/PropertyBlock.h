#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/base/Color.h"

namespace atrium::graphics {

class Texture;

/// Colours are sRGB here, and linear in shaders.
using PropertyValue =
    std::variant<float, Color, Vec4, Mat4, std::shared_ptr<Texture>, std::vector<float>, std::vector<Vec4>>;

/// "_BaseColor" is another name for the first, and "_BaseMap" for the second.
inline constexpr std::string_view kMainColor = "_Color", kMainTexture = "_MainTex";

/// Shader values by name, which read back exactly as they were set. What is missing reads as zero.
class PropertyBlock {
public:
    struct Entry {
        std::string name;
        PropertyValue value;
        uint64_t key = 0;
    };

    PropertyBlock() = default;
    PropertyBlock(std::initializer_list<std::pair<std::string_view, PropertyValue>> values);

    void Set(std::string_view name, PropertyValue value);
    void SetFloat(std::string_view name, float value) { Set(name, value); }
    void SetInt(std::string_view name, int value) { Set(name, float(value)); }
    void SetColor(std::string_view name, Color value) { Set(name, value); }
    void SetVector(std::string_view name, Vec4 value) { Set(name, value); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> value) { Set(name, std::move(value)); }

    float GetFloat(std::string_view name) const;
    int GetInt(std::string_view name) const { return int(GetFloat(name)); }
    Color GetColor(std::string_view name) const;
    Vec4 GetVector(std::string_view name) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;

    static uint64_t KeyOf(std::string_view name);
    const PropertyValue* Find(uint64_t key) const;
    const PropertyValue* Find(std::string_view name) const { return Find(KeyOf(name)); }
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    const std::vector<Entry>& Entries() const { return _entries; }
    bool IsEmpty() const { return _entries.empty(); }
    void Remove(std::string_view name);
    void Clear() { _entries.clear(); }

private:
    std::vector<Entry> _entries;
};

/// The current app's values for uniforms that no material sets.
PropertyBlock& ShaderGlobals();

}  // namespace atrium::graphics
