#include "foundation/model/workspace/LocactionObject.h"

#include "platform/base/Fields.h"

namespace atrium::model {

void RoomObject::ListFields(Fields& fields) {
    ATRIUM_FIELDS(id, name, description);
}

void LocactionObject::ListFields(Fields& fields) {
    ATRIUM_FIELDS(id, Title, Description, Version, AgeRatings, PolyCount, Capacity, SquareMeter, NumberOfRooms,
                  Warnings, Purpose, Rooms);
}

void LocationVariantObject::ListFields(Fields& fields) {
    ATRIUM_FIELDS(id, Title, Description, Preview, Scenes, AssetBundles, Addressables);
}

}  // namespace atrium::model
