#pragma once

#include <gtest/gtest.h>

#include "foundation/api/ApiV2.h"
#include "foundation/api/IConnectivity.h"
#include "foundation/core/encryption/AES.h"
#include "people/avatar_api/api/AvatarApiFacade.h"
#include "people/editor/api/AvatarApiHandler.h"
#include "people/editor/app/AppHandler.h"
#include "people/editor/look/JsonHandler.h"
#include "people/editor/shaders/ShaderHandler.h"
#include "people/editor/shapes/BlendshapeHandler.h"
#include "people/editor/styles/StyleObjectHandler.h"
#include "people/editor/ui/ErrorHandler.h"
#include "platform/canvas/Text.h"
#include "platform/scene/Scenes.h"
#include "tests/harness/Simulation.h"

namespace atrium::editor::test {

using namespace atrium::test;

/// One app with a scene of the editor loaded alone, against the real back end with the demo site.
class EditorScene : public testing::Test {
protected:
    EditorScene() {
        sim.intercept = [this](const net::Request& request) -> std::optional<net::Response> {
            const std::string route = request.url.substr(std::min(request.url.size(), kBase.size()));
            if (route.starts_with("/avatar") || route.starts_with("/auth"))
                calls.push_back(request.method + " " + route);
            const auto found = scripted.find(request.method + " " + route);
            return found == scripted.end() ? std::nullopt : std::optional(found->second);
        };
    }

    Client& Open(std::string scene = "AvatarEditor", ClientOptions options = {}) {
        options.scene = std::move(scene);
        app = &sim.Launch("device", std::move(options));
        app->Use();
        sim.Run(1s);
        return *app;
    }
    /// As the stand-alone editor's login does.
    void LogIn() {
        if (!avatar_api::AvatarApiFacade::IsInitialized()) avatar_api::AvatarApiFacade::Init();
        ASSERT_EQ(sim.Await(avatar_api::AvatarApiFacade::Login("hana@atrium.example", "demo-hana")), "");
    }
    /// The editor opened and logged in, with the demo user's two identities listed; `firstIdentity` is the first's.
    void OpenWithIdentities() {
        Open();
        LogIn();
        AvatarApiHandler& api = *AvatarApiHandler::Instance();
        sim.Await(api.GetIdentityAll());
        ASSERT_EQ(api.identityUidList.size(), 2u);
        firstIdentity = api.identityUidList[0].uid;
    }
    /// As the lobby does, with a PIN, and hands the token to the avatar back end too.
    void LogInMain() {
        Provide<api::IConnectivity>(std::make_shared<Online>());
        if (!api::ApiV2::Current()) api::ApiV2::Current() = std::make_shared<api::ApiV2>();
        sim.Await(api::Gateway().AuthUser("cookie", core::AES().EncryptString(sim.PinOf("host")), "PC", true, {}, {}));
    }
    struct Online : api::IConnectivity {
        bool IsConnected() override { return true; }
    };
    /// Lets a test answer "PUT /avatar/current" in the back end's place.
    void Answer(std::string call, int status, std::string body = R"({"statusCode":500})") {
        scripted[std::move(call)] = net::Response{status, std::move(body)};
    }
    size_t Count(std::string_view call) const { return size_t(std::ranges::count(calls, call)); }
    /// The weight of a shape on the mirror avatar's head.
    float FaceWeight(const std::string& name) const {
        const auto& mesh = BlendshapeHandler::Instance()->avatarSkinnedMeshRenderer;
        return mesh->BlendShapeWeight(mesh->mesh->FindBlendShape(name));
    }
    std::string AlertText() const {
        const Ref<ErrorHandler> alerts = ErrorHandler::Instance();
        return alerts && alerts->IsShown() ? alerts->alertText->text : "";
    }

    static constexpr std::string_view kBase = "http://atrium.test";
    Simulation sim;
    Client* app = nullptr;
    std::string firstIdentity;
    std::vector<std::string> calls;
    std::map<std::string, net::Response> scripted;
};

}  // namespace atrium::editor::test
