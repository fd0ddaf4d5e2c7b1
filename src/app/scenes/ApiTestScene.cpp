#include "app/scenes/ApiTestScene.h"

#include "foundation/api/harness/APIV2Test.h"
#include "foundation/api/harness/PutJsonTest.h"
#include "foundation/api/pictures/MediaInformationManager.h"
#include "platform/base/Settings.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/theme/Theme.h"
#include "world/room/device/DeviceStatusManager.h"

namespace atrium::scenes {

using namespace graphics;

void BuildApiTestScene(scene::Node& root) {
    scene::Node& eye = root.AddChild("Camera", {0, 0, -1.5f});
    eye.tag = "MainCamera";
    eye.Add<Camera>();

    // Tells the gateway that restores the login whether the device is online.
    root.AddChild("DeviceStatus").Add<room::DeviceStatusManager>();
    scene::Node& board = root.AddChild("Board");
    theme::AddCard(board, "Card", {1.76f, 1.2f});
    theme::AddLabel(board, "Title", "Storage API test", {-0.8f, 0.49f, 0},
                    {.size = theme::kFarBodySize, .align = Align::Left});

    auto& test = board.Add<api::harness::APIV2Test>();
    test.apiBaseUrl = Setting("apiUrl", test.apiBaseUrl);
    // A room of the demo site, as whoever has logged in.
    test.roomId = "studio";
    test.userId = "";
    test.quad = theme::AddPicture(board, "Quad", {1.6f, 0.9f}, {}, {0, -0.07f, 0});
    board.Add<api::harness::PutJsonTest>();
    board.Add<api::MediaInformationManager>();
}

}  // namespace atrium::scenes
