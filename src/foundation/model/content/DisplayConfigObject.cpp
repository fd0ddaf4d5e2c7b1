#include "foundation/model/content/DisplayConfigObject.h"

#include "platform/base/Fields.h"

namespace atrium::model {

void DisplayConfigObject::ListFields(Fields& fields) {
    ATRIUM_FIELDS(presetId, name, uid, scaleX, scaleY, offsetX, offsetY, offsetZ, toolOffsetY, showFrame, showShadow,
                  showTools, showLaser);
}

}  // namespace atrium::model
