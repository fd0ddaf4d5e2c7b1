/*
 * Turns a screen's configuration into JSON and keeps the shared list of presets that screens look
 * up by index, by id or as the next in turn. `Instance` creates the list's owner on first use and
 * starts a fetch, which runs on its own, so a lookup made soon after may still find nothing. A
 * fetch that fails leaves the list as it was.
 */
#include "tools/display/config/DisplayConfiguration.h"

#include <algorithm>

#include "foundation/api/ApiV2.h"
#include "foundation/session/SessionManager.h"
#include "platform/base/App.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/scene/Resources.h"

namespace atrium::display {

void DisplayConfiguration::ListFields(Fields& fields) {
    ATRIUM_FIELDS(preset, aspect, config);
}

std::string DisplayConfiguration::Serialize() const {
    return ToJson(*this);
}

bool DisplayConfiguration::IsCustom(std::string_view preset) {
    // Lengths have to match too, so "Custom" passes and "customs" doesn't. The cast matters
    // because `tolower` is undefined for negative characters.
    return std::ranges::equal(preset, std::string_view("custom"),
                              [](char a, char b) { return std::tolower((unsigned char)a) == b; });
}

std::shared_ptr<DisplayConfigScriptable> DisplayConfigScriptable::Instance() {
    // A reference to the slot, so the assignments below fill it for later callers.
    auto& settings = Slot<std::shared_ptr<DisplayConfigScriptable>>();
    if (settings) return settings;
    settings = scene::LoadResource<DisplayConfigScriptable>("DisplaySettings");
    // Without the resource an empty object stands in, so callers needn't check for null.
    if (!settings) settings = std::make_shared<DisplayConfigScriptable>();
    settings->UpdatePresets();
    // And again whenever a workspace's tool configuration has loaded.
    session::SessionManager::Current().OnToolConfigLoadSuccess.Add(
        [known = std::weak_ptr(settings)](model::ToolConfig&) {
            // The handler holds the settings weakly and so doesn't keep them alive.
            if (const auto each = known.lock()) each->UpdatePresets();
        });
    return settings;
}

std::optional<model::DisplayConfigObject> DisplayConfigScriptable::GetConfig(int index) const {
    if (!displayConfigurations || index < 0 || size_t(index) >= displayConfigurations->size()) return std::nullopt;
    return (*displayConfigurations)[index];
}

std::optional<model::DisplayConfigObject> DisplayConfigScriptable::GetConfig(const std::string& presetId) const {
    if (!displayConfigurations) return std::nullopt;
    for (const auto& preset : *displayConfigurations) {
        if (preset.presetId == presetId) return preset;
    }
    return std::nullopt;
}

std::optional<model::DisplayConfigObject> DisplayConfigScriptable::NextConfig(const std::string& presetId) const {
    if (!displayConfigurations || displayConfigurations->empty()) return std::nullopt;
    const auto& list = *displayConfigurations;
    auto found = std::ranges::find(list, presetId, &model::DisplayConfigObject::presetId);
    // The test for `end` comes first, because `found + 1` is only valid on a real element. An
    // unknown id and the last preset both lead to the first.
    if (found == list.end() || found + 1 == list.end()) return list.front();
    return *(found + 1);
}

void DisplayConfigScriptable::UpdatePresets() {
    FetchPresets(shared_from_this()).Detach();
}

// Takes the pointer by value, so the settings live until the detached task has finished.
Task<> DisplayConfigScriptable::FetchPresets(std::shared_ptr<DisplayConfigScriptable> settings) {
    co_await Until([] { return api::ApiV2::Current() != nullptr; });
    api::Result<std::vector<model::DisplayConfigObject>> result;
    try {
        result = co_await api::ApiV2::Current()->GetDisplayPresets("");
    } catch (const api::RequestFailure& failure) {
        // A thrown failure becomes an error in the result, so both kinds end in the one warning
        // below.
        result.error = failure.what();
    }
    if (result.value) {
        settings->displayConfigurations = std::move(*result.value);
    } else {
        Log::Warning("The display presets could not be fetched, and the known ones stay: {}", result.error);
    }
}

}  // namespace atrium::display
