#pragma once

#include <optional>
#include <string>

#include "platform/base/Files.h"
#include "platform/base/Value.h"

namespace atrium::inline base {

/// The settings store: what a profile remembers between runs. Every change is written at once, atomically.
class Preferences {
public:
    explicit Preferences(Path folder);
    /// The store in the current app's data folder.
    static Preferences& Current();

    bool Has(std::string_view key) const;
    std::vector<std::string> Keys() const;
    /// These give the fallback when the key is absent or holds another type.
    std::string GetText(std::string_view key, std::string fallback = {}) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    void Set(std::string_view key, Value value);
    void Remove(std::string_view key);
    void Clear();

    /// A text that is enciphered with the profile's key file, and so cannot be read in the store itself.
    void SetProtected(std::string_view key, std::string_view text);
    std::optional<std::string> GetProtected(std::string_view key) const;

    /// 32 hex digits that stay the same for this profile, also after `Clear`.
    std::string DeviceId() const;

private:
    void _save() const;
    Bytes _key(std::string_view purpose) const;

    Path _folder;
    Value::Map _values;
};

}  // namespace atrium::inline base
