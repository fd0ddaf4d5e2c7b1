#include "platform/base/Settings.h"

#include "platform/base/App.h"
#include "platform/base/Files.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"

namespace atrium::inline base {
namespace {

struct SettingsFile {
    SettingsFile() {
        const App& app = App::Current();
        std::string named = app.Environment("ATRIUM_SETTINGS");
        Path path = named.empty() ? app.DataFolder() / "settings.json" : Path(named);
        try {
            if (std::optional<std::string> text = ReadTextFile(path)) {
                values = ParseJson(*text).AsMap();
            } else if (!named.empty()) {
                Log::Error("The settings file {} cannot be read", named);
            }
        } catch (const ValueError& error) {
            Log::Error("The settings file {} is faulty: {}", path.string(), error.what());
        }
    }

    Value::Map values;
};

}  // namespace

std::string Setting(std::string_view name, std::string fallback) {
    std::string fromEnvironment = App::Current().Environment(SettingVariable(name));
    if (!fromEnvironment.empty()) return fromEnvironment;
    const Value* value = Slot<SettingsFile>().values.Find(name);
    if (!value || value->IsNull()) return fallback;
    return value->Is(Value::Kind::Text) ? value->AsText() : WriteJson(*value);
}

std::string SettingVariable(std::string_view name) {
    std::string variable = "ATRIUM_";
    for (char c : name) {
        if (c >= 'A' && c <= 'Z') variable += '_';
        variable += c;
    }
    return ToUpper(variable);
}

}  // namespace atrium::inline base
