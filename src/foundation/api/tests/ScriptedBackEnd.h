#pragma once

#include <gtest/gtest.h>

#include <map>

#include "foundation/api/ApiV2.h"
#include "foundation/api/IConnectivity.h"
#include "platform/base/Json.h"
#include "platform/base/Slot.h"
#include "tests/stage/Stage.h"

namespace atrium::test {

/// A back end that says what a test tells it to, however wrong.
class ScriptedBackEnd : public net::IHttp, public api::IConnectivity {
public:
    static constexpr std::string_view kUrl = "http://api.test";
    static constexpr int kTime = 1000;

    ScriptedBackEnd() { Succeed("/datetime", fmt::format(R"({{"time":{},"isLeapYear":false}})", kTime)); }

    // An empty route stands for all that have no answer of their own.
    void Answer(const std::string& route, int status, std::string body) { answers[route] = {status, std::move(body)}; }
    void Succeed(const std::string& route, std::string_view data) {
        Answer(route, 200, fmt::format(R"({{"statusCode":200,"data":{}}})", data));
    }
    void Refuse(const std::string& route, int status, std::string_view description) {
        Answer(route, status,
               fmt::format(R"({{"statusCode":{},"error":{{"type":"T","description":"{}","code":7}}}})", status,
                           description));
    }
    void Drop(const std::string& route) { answers[route] = {.failure = net::Failure::Unreachable}; }

    /// The requests since the last call, as "POST /route body" lines.
    std::string TakeCalls() {
        std::string lines;
        for (; _taken < requests.size(); ++_taken) {
            const net::Request& request = requests[_taken];
            lines += (lines.empty() ? "" : "\n") + request.method + " " + _routeOf(request);
            if (request.headers.Get("Content-Type").starts_with("application/json")) lines += " " + request.body;
        }
        return lines;
    }

    bool IsConnected() override { return isOnline; }
    Task<net::Response> Send(net::Request request) override {
        requests.push_back(request);
        const auto found = answers.find(_routeOf(request));
        return _later(found == answers.end() ? answers.at("") : found->second, delay);
    }

    bool isOnline = true;
    double delay = 0.01;
    std::map<std::string, net::Response> answers{{"", {200, R"({"statusCode":200})"}}};
    std::vector<net::Request> requests;

private:
    static std::string _routeOf(const net::Request& request) {
        return request.url.starts_with(kUrl) ? request.url.substr(kUrl.size()) : request.url;
    }
    static Task<net::Response> _later(net::Response response, double seconds) {
        co_await Seconds(seconds);
        co_return response;
    }

    size_t _taken = 0;
};

/// An app with a gateway to a scripted back end.
class GatewayTest : public testing::Test {
protected:
    GatewayTest() {
        Provide<net::IHttp>(backEnd);
        Provide<api::IConnectivity>(backEnd);
        Restart();
    }

    /// Replaces the gateway, as each load of the start-up scene does.
    void Restart() {
        int calls = 0;
        api::ApiV2::Current() = std::make_shared<api::ApiV2>([&] { ++calls; });
        stage.Run(1s);
        EXPECT_EQ(calls, 1);
        backEnd->TakeCalls();
    }

    /// Runs a call to its end, and gives the requests that it made.
    template <class T>
    std::string CallsOf(Task<T> task) {
        stage.Await(task);
        return backEnd->TakeCalls();
    }

    Stage stage{{.environment = {{"ATRIUM_API_URL", std::string(ScriptedBackEnd::kUrl)},
                                 {"ATRIUM_STORAGE_URL", "http://files.test"},
                                 {"ATRIUM_APP_TOKEN", "app-token"},
                                 {"ATRIUM_PASSPHRASE", "sixteen letters!"}}}};
    std::shared_ptr<ScriptedBackEnd> backEnd = std::make_shared<ScriptedBackEnd>();

    /// What the two callbacks were told: "ok;" for a success, and the text and ";" for an error.
    std::string told;
    Action<> onSuccess = [this] { told += "ok;"; };
    api::OnError onError = [this](const std::string& text) { told += text + ";"; };
};

}  // namespace atrium::test
