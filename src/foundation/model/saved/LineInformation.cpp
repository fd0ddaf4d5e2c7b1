/*
 * Lists the saved members of a drawn line and of the wrapper that holds many lines.
 */
#include "foundation/model/saved/LineInformation.h"

#include "platform/base/Fields.h"

namespace atrium::model {

void LineInformation::ListFields(Fields& fields) {
    // The parent container is stored flat, as prefixed members beside the line's own, so its pose
    // needs no nested record.
    ATRIUM_FIELDS(linePlayerId, lineId, groupRootLineId, linePosition, lineRendererStartWidth, lineRendererEndWidth,
                  lineRendererColor, linePositions, parentContainerParentViewId, parentContainerParentName,
                  parentContainerHasParent, parentContainerLocalPosition, parentContainerLocalEuler,
                  parentContainerLocalScale, parentContainerChildType, parentContainerParentType);
}

void LineInformationList::ListFields(Fields& fields) {
    ATRIUM_FIELDS(dataList);
}

}  // namespace atrium::model
