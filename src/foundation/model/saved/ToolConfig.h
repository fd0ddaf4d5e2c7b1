#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/model/Record.h"
#include "foundation/model/media/MediaContainer.h"
#include "platform/base/Value.h"
#include "platform/scene/Node.h"

namespace atrium::model {

/// What stands at one selector's slot.
struct ToolConfigItem {
    std::string id;
    /// Into the selector's list of tools; -1 for none.
    int toolIndex = -1;
    /// The tool's own array, or null.
    Value config;
    std::optional<MediaContainer> mediaList;
    std::shared_ptr<MediaNode> media;
    std::optional<std::string> mediaContainerId, instanceConfig, spaceGridConfig;
    void ListFields(Fields& fields);

    Ref<scene::Node> CurrentSpawnedItem;

    /// Empties the slot's record; its id and `CurrentSpawnedItem` stay.
    void Clear();
};

struct BrowserConfig {
    bool browserSlideshowEnabled = false;
    std::string browserSlideshowUrl;
    void ListFields(Fields& fields);
};

struct AlignmentConfig {
    int providerId = 0;
    std::string providerJson;
    void ListFields(Fields& fields);
};

/// The configuration of a location's own tool, by its tool id.
struct PlacedToolConfig {
    int toolInstanceId = 0;
    Value config;
    void ListFields(Fields& fields);
};

/// The saved state of a room's fixed tools.
struct ToolConfig {
    /// Shared with the selectors, which write into their own.
    std::vector<std::shared_ptr<ToolConfigItem>> toolLocations;
    std::optional<BrowserConfig> browserConfig;
    std::optional<std::vector<AlignmentConfig>> alignmentConfigs;
    /// {song index, playing}, or null.
    Value musicStationConfig;
    /// Of the location's own tools that keep their configuration with the room.
    std::optional<std::vector<PlacedToolConfig>> placedToolConfigs;
    void ListFields(Fields& fields);
};

}  // namespace atrium::model
