/*
 * Lists what a camera bookmark saves, under the members' own names.
 */
#include "foundation/model/saved/CameraBookmark.h"

#include "platform/base/Fields.h"

namespace atrium::model {

void CameraBookmark::ListFields(Fields& fields) {
    ATRIUM_FIELDS(Position, Rotation, KeyCode);
}

}  // namespace atrium::model
