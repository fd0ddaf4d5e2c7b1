/*
 * Settings live in memory as one map, read from a JSON file on construction and written back whole
 * after each change. Typed getters give the fallback when a key is missing or holds another kind.
 * Protected texts are encrypted and then stored as ordinary Base64 text through `Set`. Their key
 * and the device id both derive from a random secret in a second file, which `_key` creates on
 * first need.
 */
#include "platform/base/Preferences.h"

#include "platform/base/App.h"
#include "platform/base/Crypto.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"

namespace atrium::inline base {
namespace {
constexpr const char* kStoreFile = "preferences.json";
constexpr const char* kKeyFile = "profile.key";
constexpr size_t kKeySize = 32, kIvSize = 16;
}  // namespace

Preferences::Preferences(Path folder) : _folder(std::move(folder)) {
    std::optional<std::string> text = ReadTextFile(_folder / kStoreFile);
    if (!text) return;
    try {
        _values = ParseJson(*text).AsMap();
    } catch (const ValueError& error) {
        Log::Error("The settings store is damaged ({}); it is set aside as {}.damaged", error.what(), kStoreFile);
        std::error_code ignored;
        // Moved out of the way so that the next save does not overwrite it. A failed rename is
        // ignored, and the settings start empty either way.
        std::filesystem::rename(_folder / kStoreFile, _folder / (std::string(kStoreFile) + ".damaged"), ignored);
    }
}

Preferences& Preferences::Current() {
    // Supplies the app's data folder, so that the slot can build the object without arguments.
    struct AppPreferences : Preferences {
        AppPreferences() : Preferences(App::Current().DataFolder()) {}
    };
    return Slot<AppPreferences>();
}

bool Preferences::Has(std::string_view key) const {
    return _values.Contains(key);
}

std::vector<std::string> Preferences::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : _values) keys.push_back(key);
    return keys;
}

std::string Preferences::GetText(std::string_view key, std::string fallback) const {
    const Value* value = _values.Find(key);
    return value && value->Is(Value::Kind::Text) ? value->AsText() : fallback;
}

int Preferences::GetInt(std::string_view key, int fallback) const {
    const Value* value = _values.Find(key);
    // Fractions are cut and large numbers saturate: 3.9 gives 3 and 5e9 gives 2147483647.
    return value && value->IsNumber() ? TruncateToInt(value->ToDouble()) : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
    const Value* value = _values.Find(key);
    return value && value->IsNumber() ? float(value->ToDouble()) : fallback;
}

void Preferences::Set(std::string_view key, Value value) {
    _values[std::string(key)] = std::move(value);
    _save();
}

void Preferences::Remove(std::string_view key) {
    // Removing an absent key leaves the file untouched.
    if (_values.Remove(key)) _save();
}

void Preferences::Clear() {
    _values.clear();
    _save();
}

void Preferences::SetProtected(std::string_view key, std::string_view text) {
    // A fresh one for each call makes equal texts encrypt differently. Decryption needs it again,
    // so it is put in front of the result.
    Bytes iv = SecureRandomBytes(kIvSize);
    Bytes sealed = AesEncrypt(AesMode::Cbc, _key("protection"), iv, AsBytes(text));
    sealed.insert(sealed.begin(), iv.begin(), iv.end());
    Set(key, ToBase64(sealed));
}

std::optional<std::string> Preferences::GetProtected(std::string_view key) const {
    std::optional<Bytes> sealed = FromBase64(GetText(key));
    // Anything that is not Base64, or has no bytes after the leading 16, cannot hold a text.
    if (!sealed || sealed->size() <= kIvSize) return {};
    ByteView view = *sealed;
    std::optional<Bytes> plain =
        AesDecrypt(AesMode::Cbc, _key("protection"), view.first(kIvSize), view.subspan(kIvSize));
    return plain ? std::optional(std::string(AsText(*plain))) : std::nullopt;
}

std::string Preferences::DeviceId() const {
    // The id lasts as long as the key file: losing that file changes it.
    return ToHex(_key("device")).substr(0, 32);
}

void Preferences::_save() const {
    try {
        WriteFile(_folder / kStoreFile, AsBytes(WriteJson(_values, JsonLayout::Indented)));
    } catch (const std::filesystem::filesystem_error& error) {
        Log::Error("The settings store was not saved: {}", error.what());
    }
}

Bytes Preferences::_key(std::string_view purpose) const {
    std::optional<Bytes> secret = ReadFile(_folder / kKeyFile);
    // A missing secret or one of the wrong size is replaced, so even the const getters may write a
    // file. Texts protected under the earlier secret can then no longer be read.
    if (!secret || secret->size() != kKeySize) {
        secret = SecureRandomBytes(kKeySize);
        WriteFile(_folder / kKeyFile, *secret);
    }
    // Hashing the purpose under the secret gives each use its own key, so the device id does not
    // reveal the one for protection.
    return HmacSha256(*secret, AsBytes(purpose));
}

}  // namespace atrium::inline base
