#include "foundation/model/workspace/QualityConfigObject.h"

#include <algorithm>

#include "platform/base/Fields.h"

namespace atrium::model {
namespace {

constexpr int kLargestRoom = 255;

}  // namespace

QualityConfigObject QualityConfigObject::GetQualitySettings(const QualityObject& quality) {
    return {
        .clientLimit = QualityConfigObject().RoomLimit(quality.clientLimit),
        .voiceQuality = VoiceQualityEnum(quality.voiceQuality),
        .voiceZoneLevel = ZoneLevelEnum(quality.voiceZoneLevel),
        .strokeLimit = quality.strokeLimit,
        .stickyLimit = quality.stickyLimit,
        .specialAssetLimit = quality.specialAssetLimit,
        .geoSymbolsLimit = quality.geoSymbolsLimit,
        .geoModelsLimit = quality.geoModelsLimit,
    };
}

uint8_t QualityConfigObject::RoomLimit(int numMaxUsers) const {
    return numMaxUsers < 1 ? clientLimit : uint8_t(std::min(numMaxUsers, kLargestRoom));
}

void QualityObject::ListFields(Fields& fields) {
    ATRIUM_FIELDS(id, title, description, clientLimit, avatarLevel, avatarStyle, avatarLodOffset, avatarBase,
                  voiceQuality, voiceZoneLevel, strokeLimit, stickyLimit, mediaSpawnLimit, primitivesLimit, iconsLimit,
                  geoSymbolsLimit, geoModelsLimit, specialAssetLimit, glassSurfaces);
}

void QualityConfigObject::ListFields(Fields& fields) {
    ATRIUM_FIELDS(clientLimit, avatarLodOffset, voiceQuality, voiceZoneLevel, strokeLimit, stickyLimit,
                  specialAssetLimit, primitivesLimit, iconsLimit, geoSymbolsLimit, geoModelsLimit, mediaSpawnLimit,
                  glassSurfaces, textureLevel);
}

}  // namespace atrium::model
