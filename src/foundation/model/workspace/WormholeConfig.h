#pragma once

#include <optional>
#include <string>

#include "foundation/model/Record.h"
#include "foundation/model/workspace/Workspace.h"
#include "platform/base/EnumNames.h"
#include "platform/base/Math.h"

namespace atrium::model {

enum class TravelDirectionEnum { Bi, AToB, BToA };
ATRIUM_ENUM_NAMES(TravelDirectionEnum, Bi, AToB, BToA)
enum class LockModeEnum { NoLock, SoftLock, HardLock };
enum class AreaSizeEnum { S, M, L, All };
ATRIUM_ENUM_NAMES(AreaSizeEnum, S, M, L, All)
enum class PassengersEnum { PerUser, PerGroup };
ATRIUM_ENUM_NAMES(PassengersEnum, PerUser, PerGroup)
enum class AttendedTravelEnum { Off, Host, Admin };
ATRIUM_ENUM_NAMES(AttendedTravelEnum, Off, Host, Admin)

/// The settings of one end of a wormhole. A new one holds the defaults.
struct WormholePortalConfig {
    struct Area {
        bool showArea = true;
        AreaSizeEnum areaSize = AreaSizeEnum::L;
        void ListFields(Fields& fields);
    };
    struct TravelMode {
        bool isPortable = true;
        PassengersEnum passengers = PassengersEnum::PerUser;
        AttendedTravelEnum attendedTravel = AttendedTravelEnum::Off;
        void ListFields(Fields& fields);
    };
    struct GeoLocation {
        /// In the room, and in Euler angles.
        Vec3 position, rotation;
        float scale = 1;
        void ListFields(Fields& fields);
    };

    bool visibility = true;
    LockModeEnum portLock = LockModeEnum::NoLock;
    Area area;
    TravelMode travelModes;
    std::optional<GeoLocation> geoLocation{std::in_place, Vec3(), Vec3(), 1.f};
    void ListFields(Fields& fields);

    /// Where travellers arrive: a step in front of the port.
    std::optional<GeoLocation> SpawnLocation() const;
};

struct PortImages {
    struct ImageGroup {
        std::optional<FileItem> poster;
        void ListFields(Fields& fields);
    };

    ImageGroup gate;
    void ListFields(Fields& fields);
};

/// A pair of ports that joins two workspaces.
struct WormholeConfig {
    struct WorkspaceConfig {
        bool allowWormholes = true;
        void ListFields(Fields& fields);
    };

    std::string id, workspace_a_id, workspace_b_id;
    bool active = false;
    std::string direction, name, description, note, expires_at;
    PortImages port_a_images, port_b_images;
    std::string created_by, updated_at, created_at;
    WormholePortalConfig port_a_settings, port_b_settings;
    std::optional<WorkspaceConfig> workspace_a_config, workspace_b_config;
    void ListFields(Fields& fields);

    /// `direction` in any case; both ways when it names none.
    TravelDirectionEnum Direction() const;
};

}  // namespace atrium::model
