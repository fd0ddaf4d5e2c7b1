#pragma once

#include <gtest/gtest.h>

#include "foundation/api/ApiV2.h"
#include "foundation/api/IConnectivity.h"
#include "foundation/core/encryption/AES.h"
#include "people/avatar_api/api/AvatarApiFacade.h"
#include "platform/base/Json.h"
#include "platform/scene/Scenes.h"
#include "tests/harness/Simulation.h"

namespace atrium::avatar_api::test {

using namespace atrium::test;

/// One app against the real back end with the demo site, logged in on both back ends with the same token.
class AvatarBackEnd : public testing::Test {
protected:
    struct Online : api::IConnectivity {
        bool IsConnected() override { return true; }
    };

    AvatarBackEnd() { Start(); }

    /// Also a restart.
    Client& Start() {
        Client& client =
            *(app = &sim.Launch(
                  "device", {.scene = "Empty", .prepare = [] { scene::RegisterScene("Empty", [](scene::Node&) {}); }}));
        client.Use();
        Provide<api::IConnectivity>(std::make_shared<Online>());
        api::ApiV2::Current() = std::make_shared<api::ApiV2>();
        sim.Run(1s);
        return client;
    }
    /// Logs in with a PIN, as the lobby does, and hands the token over.
    void LogIn(const std::string& user) {
        sim.Await(api::Gateway().AuthUser("cookie", core::AES().EncryptString(sim.PinOf(user)), "PC", true, {}, {}));
        AvatarApiFacade::Init(api::ApiV2::Token());
    }
    /// "GET /avatar/current" lines of what reached the back end since the last call.
    std::string TakeCalls() {
        std::string lines;
        for (const net::Request& request : requests)
            lines += (lines.empty() ? "" : "\n") + request.method + " " + request.url.substr(kBase.size());
        requests.clear();
        return lines;
    }
    /// Lets a test answer a route in the back end's place.
    void Answer(std::string route, int status, std::string body) {
        scripted[std::move(route)] = net::Response{status, std::move(body)};
    }

    static constexpr std::string_view kBase = "http://atrium.test";
    Simulation sim;
    Client* app = nullptr;
    std::vector<net::Request> requests;
    std::map<std::string, net::Response> scripted;

private:
    int _hook = [this] {
        sim.intercept = [this](const net::Request& request) -> std::optional<net::Response> {
            const std::string route = request.url.substr(kBase.size());
            if (route.starts_with("/avatar") || route.starts_with("/lists") || route.starts_with("/auth"))
                requests.push_back(request);
            const auto found = scripted.find(route);
            return found == scripted.end() ? std::nullopt : std::optional(found->second);
        };
        return 0;
    }();
};

}  // namespace atrium::avatar_api::test
