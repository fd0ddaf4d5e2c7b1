#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "foundation/model/media/MediaNode.h"
#include "platform/base/Text.h"
#include "platform/graphics/Image.h"
#include "platform/net/Http.h"
#include "platform/net/Url.h"
#include "tests/stage/Stage.h"

namespace atrium::test {

/// The storage's picture route, for pictures of given sizes: it answers with ASTC files no wider than asked, and
/// notes each request as "path@width".
class PictureStorage : public net::IHttp {
public:
    static constexpr std::string_view kUrl = "http://api.test";

    struct Picture {
        int width = 0, height = 0;
        Color color = kWhite;
    };

    Task<net::Response> Send(net::Request request) override {
        std::string path, width;
        for (std::string_view part : Split(net::Url::Parse(request.url)->query, "&")) {
            const size_t equals = part.find('=');
            const std::string_view name = part.substr(0, equals), value = part.substr(equals + 1);
            if (name == "path") path = PercentDecode(value);
            if (name == "width") width = value;
        }
        requests.push_back(path + "@" + width);
        return _answer(path, width.empty() ? 0 : std::stoi(width));
    }

    /// How many requests asked for that path, at any width.
    int RequestsFor(std::string_view path) const {
        return int(std::ranges::count_if(requests, [&](const std::string& r) { return r.starts_with(path); }));
    }

    std::map<std::string, Picture, std::less<>> pictures;
    /// Never answered.
    std::set<std::string, std::less<>> hanging;
    double delay = 0.1;
    std::vector<std::string> requests;

private:
    Task<net::Response> _answer(std::string path, int maxWidth) {
        if (hanging.contains(path)) co_await Until([] { return false; });
        co_await Seconds(delay);
        const auto found = pictures.find(path);
        if (found == pictures.end()) co_return net::Response{404, "Not found"};
        const Picture& picture = found->second;
        const int width = maxWidth > 0 ? std::min(maxWidth, picture.width) : picture.width;
        const int height = std::max(1, picture.height * width / picture.width);
        co_return net::Response{
            200, std::string(AsText(graphics::Image::Filled(width, height, picture.color).EncodeAstc()))};
    }
};

/// An app with a storage of pictures behind the picture route.
class PicturesTest : public testing::Test {
protected:
    PicturesTest() { Provide<net::IHttp>(storage); }

    /// A node of a stored picture; "/w/wide.png" has the file name "wide.png".
    std::shared_ptr<model::ImageNode> Stored(std::string path, int width, int height, Color color = kWhite,
                                             int lastModified = 7) {
        storage->pictures[path] = {width, height, color};
        auto node = std::make_shared<model::ImageNode>(path);
        node->FullFilePath = path;
        node->FileName = path.substr(path.rfind('/') + 1);
        node->LastModified = lastModified;
        return node;
    }

    Stage stage{{.environment = {{"ATRIUM_API_URL", std::string(PictureStorage::kUrl)}}}};
    std::shared_ptr<PictureStorage> storage = std::make_shared<PictureStorage>();
};

}  // namespace atrium::test
