/*
 * Answers whether a slot allows a tool by lining its flags up in an array that the enum's value
 * indexes, and lists the same flags for storage.
 */
#include "foundation/model/saved/ToolSelectorConfig.h"

#include "platform/base/Fields.h"

namespace atrium::model {

bool ToolSelectorConfig::Allows(ToolEnum tool) const {
    // The order must be that of `ToolEnum`: Canvas is 0 and ViewingPlatform 22. A flag out of
    // place would answer for another tool.
    const std::array flags{canvas,       blox,        whiteboard, poster,       display,        tablesmall,
                           tablemedium,  tablelarge,  taskdesk,   worldmap,     shelf,          deskremote,
                           musicstation, stage3d,     persona,    learnPod,     plateauFull,    plateauHalf,
                           plateauThird, plateauQuad, plateauSix, plateauThree, viewingPlatform};
    // `None` is 999, beyond the 23 flags, so it is refused before the array is read.
    return size_t(tool) < flags.size() && flags[size_t(tool)];
}

void ToolOffsetInfo::ListFields(Fields& fields) {
    ATRIUM_FIELDS(toolType, position, rotation);
}

void ToolSelectorConfig::ListFields(Fields& fields) {
    ATRIUM_FIELDS(id, canvas, blox, whiteboard, poster, display, tablesmall, tablemedium, tablelarge, taskdesk,
                  worldmap, shelf, deskremote, musicstation, stage3d, persona, learnPod, plateauFull, plateauHalf,
                  plateauThird, plateauQuad, plateauSix, plateauThree, viewingPlatform, offsets);
}

}  // namespace atrium::model
