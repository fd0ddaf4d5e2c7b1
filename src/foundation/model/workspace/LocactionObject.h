#pragma once

#include <string>
#include <vector>

#include "foundation/model/Record.h"

namespace atrium::model {

/// A named room of a location.
struct RoomObject {
    std::string id, name, description;
    void ListFields(Fields& fields);
};

/// The building that a workspace is in.
struct LocactionObject {
    std::string id, Title, Description, Version;
    std::vector<int> AgeRatings;
    int PolyCount = 0, Capacity = 0, SquareMeter = 0, NumberOfRooms = 0;
    std::vector<int> Warnings, Purpose;
    std::vector<RoomObject> Rooms;
    void ListFields(Fields& fields);
};

/// One of a location's environments. The first of `Scenes` is the location scene.
struct LocationVariantObject {
    std::string id, Title, Description, Preview;
    std::vector<std::string> Scenes, AssetBundles, Addressables;
    void ListFields(Fields& fields);
};

}  // namespace atrium::model
