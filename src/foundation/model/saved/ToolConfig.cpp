/*
 * Lists the stored fields of a room's fixed tools, from the whole configuration down to one slot,
 * and empties a slot's record when asked.
 */
#include "foundation/model/saved/ToolConfig.h"

#include "foundation/model/TextOrNull.h"
#include "platform/base/Fields.h"

namespace atrium::model {

void ToolConfigItem::Clear() {
    toolIndex = -1;
    config = nullptr;
    mediaList.reset();
    media.reset();
    // Assigning a text leaves these three optionals holding a value, unlike the two media members,
    // which are reset to none.
    mediaContainerId = instanceConfig = spaceGridConfig = "";
}

void ToolConfigItem::ListFields(Fields& fields) {
    // `CurrentSpawnedItem` is left out, as it refers to a live node.
    ATRIUM_FIELDS(id, toolIndex, config, mediaList, media, mediaContainerId, instanceConfig, spaceGridConfig);
}

void BrowserConfig::ListFields(Fields& fields) {
    ATRIUM_FIELDS(browserSlideshowEnabled);
    fields.Add("browserSlideshowUrl", &browserSlideshowUrl, kTextOrNull);
}

void AlignmentConfig::ListFields(Fields& fields) {
    ATRIUM_FIELDS(providerId, providerJson);
}

void PlacedToolConfig::ListFields(Fields& fields) {
    ATRIUM_FIELDS(toolInstanceId, config);
}

void ToolConfig::ListFields(Fields& fields) {
    ATRIUM_FIELDS(toolLocations, browserConfig, alignmentConfigs, musicStationConfig, placedToolConfigs);
}

}  // namespace atrium::model
