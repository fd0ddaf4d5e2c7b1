#include "foundation/model/content/CubeShelf.h"

#include "platform/base/Fields.h"

namespace atrium::model {

void CubeGroup::Entity::ListFields(Fields& fields) {
    ATRIUM_FIELDS(TitleDE, MainCubeColor, MainTextColor, id);
}

void CubeGroup::ListFields(Fields& fields) {
    ATRIUM_FIELDS(uid, TitleDE, MainCubeColor, MainTextColor, CubeEntities);
}

void CubeShelf::ListFields(Fields& fields) {
    ATRIUM_FIELDS(uid, active, description, version, createdByUser, created, lastModified, Title, color, textColor,
                  MainTextColor, MainCubeColor, Position, Rotatopm, Scale, CubeGroups);
}

void BloxTemplatesResponse::ListFields(Fields& fields) {
    ATRIUM_FIELDS(action, id, templates);
}

}  // namespace atrium::model
