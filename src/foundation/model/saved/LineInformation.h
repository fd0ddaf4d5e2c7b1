#pragma once

#include <string>
#include <vector>

#include "foundation/model/Record.h"
#include "foundation/model/wire/VRParentObjectType.h"
#include "platform/base/Color.h"

namespace atrium::model {

/// A line drawn in space, as it is saved.
struct LineInformation {
    int linePlayerId = 0, lineId = 0;
    /// -1 for a line that was never split.
    int groupRootLineId = -1;
    /// The first point, in the world.
    Vec3 linePosition;
    float lineRendererStartWidth = 0, lineRendererEndWidth = 0;
    Color lineRendererColor;
    /// In the line's own space.
    std::vector<Vec3> linePositions;

    int parentContainerParentViewId = 0;
    std::string parentContainerParentName;
    bool parentContainerHasParent = false;
    Vec3 parentContainerLocalPosition, parentContainerLocalEuler, parentContainerLocalScale;
    VRParentObjectType parentContainerChildType = VRParentObjectType::Line;
    VRParentObjectType parentContainerParentType = VRParentObjectType::Line;
    void ListFields(Fields& fields);
};

struct LineInformationList {
    std::vector<LineInformation> dataList;
    void ListFields(Fields& fields);
};

}  // namespace atrium::model
