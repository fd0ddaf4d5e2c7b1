#pragma once

#include <string>
#include <string_view>

namespace atrium::api {

/// A path put together from the API's own pieces and from ids, which may come from a peer or the command line.
///
///     Route::OfWorkspace(id) + ApiRoutes::WorkspaceSlideshowGet
///     Route(ApiRoutes::WormholesGet) / portalId
class Route {
public:
    Route(const char* piece) : _text(piece) {}
    static Route OfWorkspace(std::string_view workspaceId);

    Route operator+(const char* piece) const;
    /// Appends an id as exactly one segment, whatever characters it holds.
    Route operator/(std::string_view id) const;

    /// Throws `std::invalid_argument` when an id was "." or "..", which no escaping keeps from being resolved.
    const std::string& Text() const;

private:
    std::string _text;
    bool _hasDotSegment = false;
};

}  // namespace atrium::api
