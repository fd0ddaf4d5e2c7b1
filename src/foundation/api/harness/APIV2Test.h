#pragma once

#include <string>

#include "platform/graphics/Renderer.h"

namespace atrium::api::harness {

/// Tries the storage API from end to end when its scene starts: gets a token, shows a room's first screenshot on a
/// quad and uploads it again. The token is had with the app's login, which must have been stored.
class APIV2Test : public scene::Component {
public:
    std::string apiBaseUrl = "http://localhost:8080";
    std::string roomId = "0000";
    /// Empty for the user who is logged in.
    std::string userId = "test-user";
    Ref<graphics::Renderer> quad;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(apiBaseUrl, roomId, userId, quad); }

private:
    void OnStart() override { _runTest(); }
    Task<> _runTest();
};

}  // namespace atrium::api::harness
