/*
 * Converts a clicked world point to the text's local space, looks up the link there and passes its
 * id to the navigation above.
 */
#include "foundation/core/navigation/TextMeshLinkHandler.h"

#include "foundation/core/navigation/QVXDoozyNavigation.h"
#include "platform/graphics/TextRenderer.h"

namespace atrium::core {

void TextMeshLinkHandler::Click(Vec3 point) {
    std::optional<std::string> link = Require<graphics::TextRenderer>()->Layout().LinkAt(GetNode().PointToLocal(point));
    if (link) GetNode().GetInParents<QVXDoozyNavigation>()->NavigateByTextLinkID(*link);
}

}  // namespace atrium::core
