/*
 * Builds request paths piece by piece; each operator returns a longer copy and leaves its operand
 * unchanged.
 */
#include "foundation/api/Route.h"

#include "foundation/api/ApiRoutes.h"
#include "platform/base/Text.h"

namespace atrium::api {

Route Route::OfWorkspace(std::string_view workspaceId) {
    return Route(ApiRoutes::WorkspaceRoot) / workspaceId;
}

Route Route::operator+(const char* piece) const {
    Route longer = *this;
    longer._text += piece;
    return longer;
}

Route Route::operator/(std::string_view id) const {
    Route longer = *this;
    longer._text += "/" + PercentEncode(id);
    // Once set, the mark is copied into every longer route, so a ".." in the middle still makes
    // Text throw at the end.
    longer._hasDotSegment |= id == "." || id == "..";
    return longer;
}

const std::string& Route::Text() const {
    if (_hasDotSegment) throw std::invalid_argument("Invalid id in route " + _text);
    return _text;
}

}  // namespace atrium::api
