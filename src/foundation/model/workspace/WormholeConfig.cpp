/*
 * Lists the fields of a wormhole's record and of its nested settings, and derives two values from
 * them. Each struct names only its own members, so the parts of a port's settings are listed by
 * their own types. The arrival point and the travel direction are worked out anew on each call and
 * stored nowhere.
 */
#include "foundation/model/workspace/WormholeConfig.h"

#include "platform/base/Fields.h"
#include "platform/base/Text.h"

namespace atrium::model {
namespace {

constexpr float kSpawnDistance = 0.5f;

}  // namespace

std::optional<WormholePortalConfig::GeoLocation> WormholePortalConfig::SpawnLocation() const {
    if (!geoLocation) return std::nullopt;
    // Euler(rotation) turns kForward to the port's facing; with zero rotation the point lies 0.5
    // along kForward itself. The port's scale is not passed on, so the result keeps the default of
    // 1.
    return GeoLocation{geoLocation->position + Euler(geoLocation->rotation) * kForward * kSpawnDistance,
                       geoLocation->rotation};
}

TravelDirectionEnum WormholeConfig::Direction() const {
    if (EqualsIgnoringCase(direction, "AToB")) return TravelDirectionEnum::AToB;
    // Anything but the two one-way names, an empty text included, ends as Bi.
    return EqualsIgnoringCase(direction, "BToA") ? TravelDirectionEnum::BToA : TravelDirectionEnum::Bi;
}

void WormholePortalConfig::Area::ListFields(Fields& fields) {
    ATRIUM_FIELDS(showArea, areaSize);
}

void WormholePortalConfig::TravelMode::ListFields(Fields& fields) {
    ATRIUM_FIELDS(isPortable, passengers, attendedTravel);
}

void WormholePortalConfig::GeoLocation::ListFields(Fields& fields) {
    ATRIUM_FIELDS(position, rotation, scale);
}

void WormholePortalConfig::ListFields(Fields& fields) {
    ATRIUM_FIELDS(visibility, portLock, area, travelModes, geoLocation);
}

void PortImages::ImageGroup::ListFields(Fields& fields) {
    ATRIUM_FIELDS(poster);
}

void PortImages::ListFields(Fields& fields) {
    ATRIUM_FIELDS(gate);
}

void WormholeConfig::WorkspaceConfig::ListFields(Fields& fields) {
    ATRIUM_FIELDS(allowWormholes);
}

void WormholeConfig::ListFields(Fields& fields) {
    ATRIUM_FIELDS(id, workspace_a_id, workspace_b_id, active, direction, name, description, note, expires_at,
                  port_a_images, port_b_images, created_by, updated_at, created_at, port_a_settings, port_b_settings,
                  workspace_a_config, workspace_b_config);
}

}  // namespace atrium::model
