#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/model/content/DisplayConfigObject.h"
#include "platform/base/Task.h"

namespace atrium::display {

/// A screen's whole geometry, as it travels between clients and into the room's saved state.
struct DisplayConfiguration {
    /// As selected, not lower-cased.
    std::string preset;
    /// -1 when not set.
    float aspect = -1;
    /// Only for "custom".
    std::optional<model::DisplayConfigObject> config;

    void ListFields(Fields& fields);
    std::string Serialize() const;
    static bool IsCustom(std::string_view preset);
};

/// The "DisplaySettings": the presets that screens can take by name. The back end's list replaces the built-in one.
class DisplayConfigScriptable : public std::enable_shared_from_this<DisplayConfigScriptable> {
public:
    /// Loaded from the resources on first use.
    static std::shared_ptr<DisplayConfigScriptable> Instance();

    /// Absent until a list is known.
    std::optional<std::vector<model::DisplayConfigObject>> displayConfigurations;

    /// None when the index is past the list.
    std::optional<model::DisplayConfigObject> GetConfig(int index) const;
    /// The first of exactly that id.
    std::optional<model::DisplayConfigObject> GetConfig(const std::string& presetId) const;
    /// The one after that id, round to the first; the first for an unknown id.
    std::optional<model::DisplayConfigObject> NextConfig(const std::string& presetId) const;
    /// Starts fetching the back end's presets, and returns at once.
    void UpdatePresets();

    /// A fetch that fails keeps the list there is, so that saved screens keep their size.
    static Task<> FetchPresets(std::shared_ptr<DisplayConfigScriptable> settings);
};

}  // namespace atrium::display
