#pragma once

#include <cstdint>
#include <string>

#include "foundation/model/Record.h"

namespace atrium::model {

enum class VoiceQualityEnum { Low, Medium, High };
/// How finely a location is cut into voice zones.
enum class ZoneLevelEnum { Global, Levels, Sectors };

/// The back end's older description of a quality profile.
struct QualityObject {
    std::string id, title, description;
    int clientLimit = 0, avatarLevel = 0, avatarStyle = 0, avatarLodOffset = 0;
    bool avatarBase = false;
    int voiceQuality = 0, voiceZoneLevel = 0, strokeLimit = 0, stickyLimit = 0, mediaSpawnLimit = 0;
    int primitivesLimit = 0, iconsLimit = 0, geoSymbolsLimit = 1500, geoModelsLimit = 100, specialAssetLimit = 0;
    bool glassSurfaces = false;
    void ListFields(Fields& fields);
};

/// A workspace's limits and quality levels.
struct QualityConfigObject {
    uint8_t clientLimit = 100;
    int avatarLodOffset = 0;
    VoiceQualityEnum voiceQuality = VoiceQualityEnum::Medium;
    ZoneLevelEnum voiceZoneLevel = ZoneLevelEnum::Levels;
    int strokeLimit = 600, stickyLimit = 200, specialAssetLimit = 200, primitivesLimit = 50, iconsLimit = 50;
    int geoSymbolsLimit = 1500, geoModelsLimit = 100, mediaSpawnLimit = 100;
    bool glassSurfaces = true;
    int textureLevel = 0;
    void ListFields(Fields& fields);

    static QualityConfigObject GetQualitySettings(const QualityObject& quality);

    /// What a room can hold of a workspace's own limit: at most 255, and `clientLimit` in place of one below 1.
    uint8_t RoomLimit(int numMaxUsers) const;
};

}  // namespace atrium::model
