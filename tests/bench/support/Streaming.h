#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/audio/Speakers.h"
#include "platform/net/Http.h"
#include "tests/network/HarnessWork.h"

// What the benchmarks that stream a file share: a server of that one file and speakers that only mix.
namespace atrium::bench {

/// A server of one file, in pieces as they are asked for. A request without a range it can serve gets the whole file,
/// or a refusal (416) where `wholeWithoutRange` is false.
class OneFile final : public net::IHttp {
public:
    explicit OneFile(std::string file, bool wholeWithoutRange) : _file(std::move(file)), _whole(wholeWithoutRange) {}

    Task<net::Response> Send(net::Request request) override {
        net::Response response;
        {
            test::HarnessWork harness;
            size_t first = 0, last = 0;
            if (std::sscanf(request.headers.Get("Range").c_str(), "bytes=%zu-%zu", &first, &last) != 2 ||
                first >= _file.size()) {
                if (_whole)
                    response = {.status = 200, .body = _file};
                else
                    response.status = 416;
            } else {
                last = std::min(last, _file.size() - 1);
                response = {.status = 206, .body = _file.substr(first, last - first + 1)};
                response.headers.Set("Content-Range", fmt::format("bytes {}-{}/{}", first, last, _file.size()));
            }
        }
        co_return response;
    }

private:
    std::string _file;
    bool _whole;
};

/// Speakers that mix into the same buffer, a hundredth of a second at a time, as a sound card's thread would.
class Sink final : public audio::ISpeakers {
public:
    void Connect(Mix mix) override { _mix = std::move(mix); }
    void Advance(double seconds) override {
        _owed += seconds * audio::kOutputRate;
        for (; _owed >= kChunk && _mix; _owed -= kChunk) _mix(_buffer);
    }

private:
    static constexpr int kChunk = 480;
    Mix _mix;
    std::vector<float> _buffer = std::vector<float>(kChunk * 2);
    double _owed = 0;
};

}  // namespace atrium::bench
