/*
 * Sends one generated JSON document to the storage API and logs the address to load it from.
 * MakeDocument fills the records with random names and ids, PutUrl supplies the address, and _put
 * restores the login, posts the document and reads the answer.
 */
#include "foundation/api/harness/PutJsonTest.h"

#include "foundation/api/ApiV2.h"
#include "foundation/api/harness/ApiRequest.h"
#include "foundation/core/util/StringUtil.h"
#include "foundation/model/config/AppConfig.h"
#include "platform/base/Json.h"
#include "platform/base/Settings.h"
#include "platform/net/Http.h"

namespace atrium::api::harness {
namespace {

using core::StringUtil;
using model::AppConfig;

constexpr int kFolder = 1478;
constexpr int kElementCount = 20;
constexpr size_t kNameLength = 16;

struct TestObjElement {
    int id = 0;
    std::string foo, name, guid;
    ATRIUM_RECORD(id, foo, name, guid)
};

struct TestObj {
    std::string name, id;
    std::vector<TestObjElement> elements;
    ATRIUM_RECORD(name, id, elements)
};

struct PutResponseObj {
    std::string action, path, error, message;
    ATRIUM_RECORD(action, path, error, message)
};

TestObj MakeDocument() {
    TestObj document{"TestObj", StringUtil::GetUid(kNameLength, "test_", "_object")};
    // Ids run from 0 to 19, while name and guid are drawn anew for each element.
    for (int id = 0; id < kElementCount; ++id) {
        document.elements.push_back(
            {id, "TestObjElement", StringUtil::RandomString(kNameLength), StringUtil::GetGuid()});
    }
    return document;
}

// kFolder also goes into the address that _put logs, so this default and that log line change
// together.
std::string PutUrl() {
    return Setting("putJsonUrl", fmt::format("{}/storage?action=put/json&id={}&path=test&name=mytestjson2",
                                             AppConfig::ApiBaseUrlV1(), kFolder));
}

}  // namespace

Task<> PutJsonTest::_put() {
    // The login has to be restored first, because the check and the token below depend on it.
    co_await RestoreAppLogin();
    // Only someone logged in to the app may write.
    net::Headers headers = ApiV2::IsAuthorized() ? ApiV2::GetBrowserAuthToken() : net::Headers();
    // Set after the choice above, so that the type is sent with or without a token.
    headers.Set("Content-Type", "application/json; charset=utf-8");
    const net::Request request{.method = "POST",
                               .url = PutUrl(),
                               .headers = std::move(headers),
                               .body = ToJson(MakeDocument(), Dialect::Plain)};
    const net::Response response = co_await net::Send(request);
    if (!response.IsSuccess()) co_return Log::Error("PutJsonTest: {}", response.Error());
    const auto answer = FromJson<PutResponseObj>(response.body, Dialect::Plain);
    if (answer.error.empty()) Log::Info("Load: {}/{}/{}", AppConfig::StorageUrl(), kFolder, answer.path);
}

}  // namespace atrium::api::harness
